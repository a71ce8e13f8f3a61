// Decoding realistic header values: Tarsin::decodeRFC2047String beside
// GMime 3's g_mime_utils_header_decode_text, and headers without any "="
// beside QString::fromUtf8, the cost floor of any decoder that returns text.
//
// The corpus (about a thousand values) is generated from a fixed seed: ASCII
// subjects, UTF-8 "B" words, ISO-8859-1 "Q" words, runs of adjacent words and
// folded lines. After the runs the throughput ratios are printed (from the
// medians when repeated). On a shared machine run for example
//   bench_rfc2047decoder --benchmark_repetitions=8 \
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2

// GMime first: glib names members "signals", which Qt defines as a macro.
#include <gmime/gmime.h>

#include <tarsin/codecs.h>

#include "../benchreport.h"
#include "../encodedwords.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

#include <cstdio>

namespace {

using TarsinBench::bWord;
using TarsinBench::qWord;

const char *const asciiWords[] = {
    "Re:", "Fwd:", "Meeting", "notes", "for", "the", "quarterly", "review", "project",
    "update", "invoice", "#4711", "(draft)", "status", "report", "release", "candidate",
    "build", "failed", "on", "main", "tomorrow", "lunch?", "agenda", "minutes", "[list]",
};
const char *const utf8Phrases[] = {
    "Grüße aus Köln", "Überweisung bestätigt", "Réunion à 15 h", "Ça marche très bien",
    "Привет, как дела?", "会议纪要", "日本語のテキスト", "Ελληνικά κείμενα", "naïve café",
    "Zażółć gęślą jaźń", "smörgåsbord och kaffe", "¿Qué tal?",
};
const char *const latin1Phrases[] = {
    "Café crème", "Réponse à votre demande", "Größe und Übersicht", "Señor Muñoz",
    "Prêt à partir", "façade", "Smørrebrød", "Ærø og Fanø",
};

QByteArray pickAscii(QRandomGenerator &random, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += asciiWords[random.bounded(int(std::size(asciiWords)))];
    }
    return out;
}

struct Corpus {
    QList<QByteArray> all;      // every kind of value
    QList<QByteArray> noEquals; // values without any "=" (ASCII and raw UTF-8 subjects)
    qint64 allBytes = 0;
    qint64 noEqualsBytes = 0;
};

const Corpus &corpus()
{
    static const Corpus c = [] {
        Corpus c;
        QRandomGenerator random(2047);
        for (int i = 0; i < 1000; ++i) {
            QByteArray value;
            const int utf8 = random.bounded(int(std::size(utf8Phrases)));
            const int latin1 = random.bounded(int(std::size(latin1Phrases)));
            switch (i % 10) {
            case 0: case 1: case 2: // ASCII subject
                value = pickAscii(random, 3 + random.bounded(8));
                break;
            case 3: case 4: // one UTF-8 "B" word
                value = pickAscii(random, 1) + ' ' + bWord(utf8Phrases[utf8]) + ' '
                        + pickAscii(random, 2);
                break;
            case 5: case 6: // one ISO-8859-1 "Q" word
                value = pickAscii(random, 2) + ' ' + qWord(latin1Phrases[latin1]);
                break;
            case 7: // adjacent words
                value = bWord(utf8Phrases[utf8]) + ' ' + bWord(utf8Phrases[(utf8 + 1) % std::size(utf8Phrases)])
                        + ' ' + qWord(latin1Phrases[latin1]);
                break;
            case 8: // folded over lines
                value = pickAscii(random, 4) + "\r\n " + bWord(utf8Phrases[utf8]) + "\r\n "
                        + bWord(utf8Phrases[(utf8 + 3) % std::size(utf8Phrases)]) + "\r\n "
                        + pickAscii(random, 3);
                break;
            case 9: // raw UTF-8 subject, as sent by many mailers today
                value = pickAscii(random, 2) + ' ' + utf8Phrases[utf8] + ' ' + pickAscii(random, 2);
                break;
            }
            c.all.append(value);
            c.allBytes += value.size();
            if (!value.contains('=')) {
                c.noEquals.append(value);
                c.noEqualsBytes += value.size();
            }
        }
        return c;
    }();
    return c;
}

// Decodes every value of the list once per iteration.
template<class Decode>
void overValues(benchmark::State &state, const QList<QByteArray> &values, qint64 bytes,
                Decode decode)
{
    for (auto _ : state) {
        for (const QByteArray &value : values)
            decode(value);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Lambdas rather than functions, so that the call is inlined as a loop
// body would be.
const auto tarsinDecode = [](const QByteArray &value) {
    QString text = Tarsin::decodeRFC2047String(value, nullptr);
    benchmark::DoNotOptimize(text);
};

const auto gmimeDecode = [](const QByteArray &value) {
    char *text = g_mime_utils_header_decode_text(nullptr, value.constData());
    benchmark::DoNotOptimize(text);
    g_free(text);
};

void BM_Tarsin_Decode(benchmark::State &state)
{
    overValues(state, corpus().all, corpus().allBytes, tarsinDecode);
}

void BM_Tarsin_DecodeUsedCharset(benchmark::State &state)
{
    QByteArray used;
    overValues(state, corpus().all, corpus().allBytes, [&used](const QByteArray &value) {
        QString text = Tarsin::decodeRFC2047String(value, &used);
        benchmark::DoNotOptimize(text);
    });
}

void BM_GMime_Decode(benchmark::State &state)
{
    overValues(state, corpus().all, corpus().allBytes, gmimeDecode);
}

void BM_Tarsin_DecodeNoEquals(benchmark::State &state)
{
    overValues(state, corpus().noEquals, corpus().noEqualsBytes, tarsinDecode);
}

void BM_QString_FromUtf8NoEquals(benchmark::State &state)
{
    overValues(state, corpus().noEquals, corpus().noEqualsBytes, [](const QByteArray &value) {
        QString text = QString::fromUtf8(value);
        benchmark::DoNotOptimize(text);
    });
}

void BM_GMime_DecodeNoEquals(benchmark::State &state)
{
    overValues(state, corpus().noEquals, corpus().noEqualsBytes, gmimeDecode);
}

BENCHMARK(BM_Tarsin_Decode);
BENCHMARK(BM_Tarsin_DecodeUsedCharset);
BENCHMARK(BM_GMime_Decode);
BENCHMARK(BM_Tarsin_DecodeNoEquals);
BENCHMARK(BM_QString_FromUtf8NoEquals);
BENCHMARK(BM_GMime_DecodeNoEquals);

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    std::printf("corpus: %lld values, %lld bytes; %lld values without '=', %lld bytes\n",
                qlonglong(corpus().all.size()), qlonglong(corpus().allBytes),
                qlonglong(corpus().noEquals.size()), qlonglong(corpus().noEqualsBytes));
    const int status = TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        reporter.printTable(
            "Header decoding, MB/s of input",
            {{"Tarsin / GMime, all values", "BM_Tarsin_Decode", "BM_GMime_Decode"},
             {"Tarsin (used charset) / GMime, all values", "BM_Tarsin_DecodeUsedCharset",
              "BM_GMime_Decode"},
             {"Tarsin / QString::fromUtf8, no '='", "BM_Tarsin_DecodeNoEquals",
              "BM_QString_FromUtf8NoEquals"},
             {"Tarsin / GMime, no '='", "BM_Tarsin_DecodeNoEquals", "BM_GMime_DecodeNoEquals"}});
    });
    g_mime_shutdown();
    return status;
}
