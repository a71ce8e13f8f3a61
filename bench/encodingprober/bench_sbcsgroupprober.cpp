// Throughput of dxSBCSGroupProber on 1 MiB of Russian (six code pages),
// Bulgarian, Greek and Hebrew (logical and visual) text, and of
// dxLatin1Prober on 1 MiB of Western European text, with ICU's charset
// detector (ucsdet) on the same bytes in the same run. The text is the
// held-out samples of tests/encodingprober/data, repeated to 1 MiB, and is
// fed in 64 KiB chunks to a freshly reset prober per iteration.
//
// Each prober benchmark also counts the calls of operator new while data is
// fed ("news"): the probers allocate nothing per byte or per chunk; the
// filter buffers come from malloc, one per chunk.
//
// Run: build/bench/bench/encodingprober/bench_sbcsgroupprober
//      [--benchmark_filter=Greek]
// After the runs a table gives each text's throughput and the ratio of the
// prober's to ICU's.

#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"

#include "../benchreport.h"
#include "proberbench.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace velencodingprober;
using namespace TarsinBench;

namespace {


QByteArray oneMebibyte(const char *fixture)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(fixture));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", fixture);
        std::exit(2);
    }
    const QByteArray sample = file.readAll();
    QByteArray text;
    text.reserve(textSize + sample.size());
    while (text.size() < textSize)
        text += sample;
    text.truncate(textSize);
    return text;
}


struct Sample {
    const char *label;
    const char *fixture;
    bool latin1; // dxLatin1Prober instead of the single-byte group
};

const Sample samples[] = {
    {"Russian windows-1251", "sbcs-ru.windows-1251.txt", false},
    {"Russian KOI8-R", "sbcs-ru.koi8-r.txt", false},
    {"Russian ISO-8859-5", "sbcs-ru.iso-8859-5.txt", false},
    {"Russian x-mac-cyrillic", "sbcs-ru.x-mac-cyrillic.txt", false},
    {"Russian IBM866", "sbcs-ru.ibm866.txt", false},
    {"Russian IBM855", "sbcs-ru.ibm855.txt", false},
    {"Bulgarian windows-1251", "sbcs-bg.windows-1251.txt", false},
    {"Greek ISO-8859-7", "sbcs-el.iso-8859-7.txt", false},
    {"Hebrew windows-1255", "sbcs-he.windows-1255.txt", false},
    {"Hebrew visual ISO-8859-8", "sbcs-he.visual.iso-8859-8.txt", false},
    {"Western windows-1252", "sbcs-western.windows-1252.txt", true},
};

const char *proberLabel(const Sample &sample)
{
    return sample.latin1 ? "/dxLatin1Prober" : "/dxSBCSGroupProber";
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<QByteArray> texts;
    texts.reserve(std::size(samples));
    for (const Sample &sample : samples) {
        texts.push_back(oneMebibyte(sample.fixture));
        const QByteArray &text = texts.back();
        const std::string label = sample.label;
        if (sample.latin1)
            benchmark::RegisterBenchmark((label + proberLabel(sample)).c_str(),
                                         BM_Tarsin<dxLatin1Prober>, text);
        else
            benchmark::RegisterBenchmark((label + proberLabel(sample)).c_str(),
                                         BM_Tarsin<dxSBCSGroupProber>, text);
        benchmark::RegisterBenchmark((label + "/ICU ucsdet").c_str(), BM_ICU, text);
    }
    return TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        std::vector<TarsinBench::Ratio> rows;
        for (const Sample &sample : samples) {
            const std::string label = sample.label;
            rows.push_back({label, label + proberLabel(sample), label + "/ICU ucsdet"});
        }
        reporter.printTable("1 MiB of text: prober / ICU ucsdet", rows);
    });
}
