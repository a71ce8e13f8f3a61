// Throughput of dxMBCSGroupProber on 1 MiB of Japanese, Chinese and Korean
// text in each multi-byte encoding, and of UnicodeGroupProber on 1 MiB of
// UTF-8, with ICU's charset detector (ucsdet) on the same bytes in the same
// run. The text is the first 1 MiB of the language's corpus
// (tools/langstats/corpus.py, lines that are at least half non-ASCII) when
// python3 and the LibreOffice corpus packages are installed, converted with
// iconv; otherwise the committed samples of tests/encodingprober/
// data, repeated to 1 MiB. It is fed in 64 KiB chunks to a freshly reset
// prober per iteration.
//
// Each prober benchmark also counts the calls of operator new while data is
// fed ("news"): the probers allocate nothing per byte or per chunk; the
// group's filter buffer comes from malloc, one per chunk.
//
// Run: build/bench/bench/encodingprober/bench_mbcsgroupprober
//      [--benchmark_filter=Korean] [--benchmark_repetitions=5]
// After the runs a table gives each text's throughput (the median when
// repeated) and the ratio of the prober's to ICU's.

#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

#include "../benchreport.h"
#include "proberbench.h"

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace velencodingprober;
using namespace TarsinBench;

namespace {


QByteArray toOneMebibyte(const QByteArray &sample)
{
    QByteArray text;
    text.reserve(textSize + sample.size());
    while (text.size() < textSize)
        text += sample;
    text.truncate(textSize);
    return text;
}

QByteArray fromFixture(const char *fixture)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(fixture));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        std::fprintf(stderr, "cannot read %s\n", fixture);
        std::exit(2);
    }
    return toOneMebibyte(file.readAll());
}

// Empty when the corpus is not available. Characters that the encoding lacks
// are dropped by iconv -c (a converter's substitution bytes would not be
// text in the encoding).
QByteArray fromCorpus(const char *language, const char *codec)
{
    const QString command =
        QStringLiteral("python3 '" TARSIN_SOURCE_DIR "/tools/langstats/corpus.py' --dense 0.5 "
                       "--max-bytes %1 %2 | iconv -c -f UTF-8 -t %3")
            .arg(2 * textSize)
            .arg(QLatin1String(language), QLatin1String(codec));
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(120000) || shell.exitStatus() != QProcess::NormalExit)
        return {};
    const QByteArray text = shell.readAllStandardOutput();
    if (text.size() < 10000)
        return {};
    return toOneMebibyte(text);
}


struct Sample {
    const char *label;
    const char *language; // of the corpus
    const char *codec; // for iconv
    const char *fixture;
    bool unicode; // UnicodeGroupProber instead of the multi-byte group
};

const Sample samples[] = {
    {"Japanese Shift_JIS", "ja", "SHIFT_JIS", "mbcs-ja.shift_jis.txt", false},
    {"Japanese EUC-JP", "ja", "EUC-JP", "mbcs-ja.euc-jp.txt", false},
    {"Simplified Chinese GB18030", "zh-cn", "GB18030", "mbcs-zh-cn.gb18030.txt", false},
    {"Traditional Chinese Big5", "zh-tw", "BIG5", "mbcs-zh-tw.big5.txt", false},
    {"Korean EUC-KR", "ko", "EUC-KR", "mbcs-ko.euc-kr.txt", false},
    {"Japanese UTF-8", "ja", "UTF-8", "mbcs-ja.utf-8.txt", true},
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<QByteArray> texts;
    texts.reserve(std::size(samples));
    for (const Sample &sample : samples) {
        QByteArray text = fromCorpus(sample.language, sample.codec);
        std::printf("%s: %s\n", sample.label, text.isEmpty() ? "committed sample, repeated" : "corpus");
        texts.push_back(text.isEmpty() ? fromFixture(sample.fixture) : text);
        const std::string label = sample.label;
        if (sample.unicode)
            benchmark::RegisterBenchmark((label + "/UnicodeGroupProber").c_str(),
                                         BM_Tarsin<UnicodeGroupProber>, texts.back());
        else
            benchmark::RegisterBenchmark((label + "/dxMBCSGroupProber").c_str(),
                                         BM_Tarsin<dxMBCSGroupProber>, texts.back());
        benchmark::RegisterBenchmark((label + "/ICU ucsdet").c_str(), BM_ICU, texts.back());
    }
    return TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        std::vector<TarsinBench::Ratio> rows;
        for (const Sample &sample : samples) {
            const std::string label = sample.label;
            const char *prober = sample.unicode ? "/UnicodeGroupProber" : "/dxMBCSGroupProber";
            rows.push_back({label, label + prober, label + "/ICU ucsdet"});
        }
        reporter.printTable("1 MiB of text: prober / ICU ucsdet", rows);
    });
}
