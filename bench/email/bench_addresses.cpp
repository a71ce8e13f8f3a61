// Address lists as found in To and Cc headers: splitting and parsing them
// with VelEmailAddress beside GMime 3's internet_address_list_parse, and
// normalising them beside GMime's parse followed by
// internet_address_list_to_string.
//
// The corpus (a thousand lists of one to five addresses) is generated from a
// fixed seed: bare addresses, plain, quoted and UTF-8 display names,
// comments, "B" and "Q" encoded words and ACE domains. Every Tarsin run
// starts from the UTF-8 bytes, as GMime does, so the conversion to QString
// is part of its cost. After the runs the throughput ratios are printed: of
// the medians when the runs are repeated (--benchmark_repetitions), else of
// the single runs. The machine is shared, so repeat to see through the noise.

#include <tarsin/velemailaddress.h>

#include "../benchreport.h"
#include "../encodedwords.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

#include <cstdio>

namespace {

using TarsinBench::bWord;
using TarsinBench::qWord;

const char *const firstNames[] = {"Joe", "Jane", "Ann", "Peter", "Maria", "Li", "Ahmed",
                                  "Olga", "Kim", "Carlos", "Fatima", "Tom"};
const char *const lastNames[] = {"Doe", "Smith", "Miller", "Nguyen", "Schmidt", "Rossi",
                                 "Kowalski", "Tanaka", "Garcia", "Jensen", "Brown"};
const char *const domains[] = {"example.org", "mail.example.com", "lists.example.net",
                               "corp.example.co.uk", "xn--bcher-kva.de", "students.example.edu"};
const char *const utf8Names[] = {"Jörg Müller", "Zoë Renée", "Łukasz Żółć", "Андрей Петров",
                                 "王小明", "Søren Ærø", "José Peña", "Ελένη Παπά"};
const char *const latin1Names[] = {"François Côté", "Günther Größ", "Inés Núñez", "Åsa Öst"};

template<typename T, std::size_t N>
const T &pick(QRandomGenerator &random, const T (&table)[N])
{
    return table[random.bounded(int(N))];
}

QByteArray address(QRandomGenerator &random)
{
    const QByteArray first = pick(random, firstNames);
    const QByteArray last = pick(random, lastNames);
    const QByteArray spec = first.toLower() + '.' + last.toLower() + '@' + pick(random, domains);
    switch (random.bounded(10)) {
    case 0: // bare
        return spec;
    case 1: case 2: // plain display name
        return first + ' ' + last + " <" + spec + '>';
    case 3: // quoted "Last, First"
        return '"' + last + ", " + first + "\" <" + spec + '>';
    case 4: // old style: comment after the address
        return spec + " (" + first + ' ' + last + ')';
    case 5: // raw UTF-8 name, quoted
        return '"' + QByteArray(pick(random, utf8Names)) + "\" <" + spec + '>';
    case 6: case 7: // UTF-8 "B" word
        return bWord(pick(random, utf8Names)) + " <" + spec + '>';
    case 8: // ISO-8859-1 "Q" word
        return qWord(pick(random, latin1Names)) + " <" + spec + '>';
    default: // name with a comment
        return first + ' ' + last + " (work) <" + spec + '>';
    }
}

struct Corpus {
    QList<QByteArray> lists;
    qint64 bytes = 0;
    qint64 addresses = 0;
};

const Corpus &corpus()
{
    static const Corpus c = [] {
        Corpus c;
        QRandomGenerator random(5322);
        for (int i = 0; i < 1000; ++i) {
            const int count = 1 + random.bounded(5);
            QByteArray list;
            for (int n = 0; n < count; ++n) {
                if (n)
                    list += ", ";
                list += address(random);
            }
            c.lists.append(list);
            c.bytes += list.size();
            c.addresses += count;
        }
        return c;
    }();
    return c;
}

// Runs `perList` on every list of the corpus once per iteration.
template<class PerList>
void overLists(benchmark::State &state, PerList perList)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        for (const QByteArray &list : c.lists)
            perList(list);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * c.addresses);
}

// splitAddressList, then splitAddress of each entry (text forms).
void BM_Tarsin_SplitAndParse(benchmark::State &state)
{
    QString displayName, addrSpec, comment;
    overLists(state, [&](const QByteArray &list) {
        const QStringList entries = VelEmailAddress::splitAddressList(QString::fromUtf8(list));
        for (const QString &entry : entries) {
            VelEmailAddress::EmailParseResult result =
                VelEmailAddress::splitAddress(entry, displayName, addrSpec, comment);
            benchmark::DoNotOptimize(result);
        }
    });
}

// splitAddressList alone.
void BM_Tarsin_Split(benchmark::State &state)
{
    overLists(state, [](const QByteArray &list) {
        QStringList entries = VelEmailAddress::splitAddressList(QString::fromUtf8(list));
        benchmark::DoNotOptimize(entries);
    });
}

void BM_GMime_Parse(benchmark::State &state)
{
    overLists(state, [](const QByteArray &list) {
        InternetAddressList *addresses = internet_address_list_parse(nullptr, list.constData());
        benchmark::DoNotOptimize(addresses);
        g_object_unref(addresses);
    });
}

void BM_Tarsin_Normalize(benchmark::State &state)
{
    overLists(state, [](const QByteArray &list) {
        QString text = VelEmailAddress::normalizeAddressesAndDecodeIdn(QString::fromUtf8(list));
        benchmark::DoNotOptimize(text);
    });
}

// GMime's nearest equivalent: parse (which decodes the names) and write the
// list back out unencoded.
void BM_GMime_ParseAndFormat(benchmark::State &state)
{
    overLists(state, [](const QByteArray &list) {
        InternetAddressList *addresses = internet_address_list_parse(nullptr, list.constData());
        char *text = internet_address_list_to_string(addresses, nullptr, FALSE);
        benchmark::DoNotOptimize(text);
        g_free(text);
        g_object_unref(addresses);
    });
}

BENCHMARK(BM_Tarsin_SplitAndParse);
BENCHMARK(BM_Tarsin_Split);
BENCHMARK(BM_GMime_Parse);
BENCHMARK(BM_Tarsin_Normalize);
BENCHMARK(BM_GMime_ParseAndFormat);

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    std::printf("corpus: %lld lists, %lld addresses, %lld bytes\n",
                qlonglong(corpus().lists.size()), qlonglong(corpus().addresses),
                qlonglong(corpus().bytes));
    const int status = TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        reporter.printTable(
            "Address lists, MB/s of input",
            {{"split and parse / GMime parse", "BM_Tarsin_SplitAndParse", "BM_GMime_Parse"},
             {"split / GMime parse", "BM_Tarsin_Split", "BM_GMime_Parse"},
             {"normalize / GMime parse and format", "BM_Tarsin_Normalize",
              "BM_GMime_ParseAndFormat"}});
    });
    g_mime_shutdown();
    return status;
}
