// Accuracy and throughput of the Universal prober kind, with ICU's charset
// detector (ucsdet) on the same samples in the same run.
//
// The samples are held-out running text from the LibreOffice help and
// translation packages, converted with iconv into every encoding the detector
// can name, in sizes of about 64 B, 256 B, 1 KiB, 4 KiB and 16 KiB; they are made by
// make_accuracy_samples.py (build target accuracy_samples). Each sample is fed
// to a new VelEncodingProber in 4096-byte chunks until it is no longer
// Searching, as "tarsin detect" does; ICU sees the whole sample at once.
//
// A guess is right when it names the sample's encoding (or an alias of it:
// ICU's "ISO-8859-8-I" for logical Hebrew, "GB2312"/"GBK" for GB18030 text,
// ...), or when decoding the sample with it gives exactly the text that the
// true encoding gives (a sibling code page, or UTF-8 for ASCII). Visual
// Hebrew is judged by name only.
//
// The table has a row per label and size, then the totals over the cells
// measured before the newer languages were added ("old cells": the first 29
// labels at 256 B and more), over the others, over UTF-16 without a
// byte-order mark and over everything else, and the count of samples that
// are not UTF-16 but were answered as UTF-16.
//
// Peers that are not C++ libraries (charset-normalizer, chardetng) are run
// by peer_accuracy.py (build target peer_accuracy), which scores them by the
// same rule and writes SAMPLE_DIR/peer-accuracy.tsv; when that file is there,
// their figures stand beside Universal's and ICU's in every row, followed by
// the count of their verdicts that decoding with Qt would give otherwise (a
// check that both sides apply one rule) and the list of the cells where a
// peer is ahead of Universal.
//
// A last pair of runs measures UnicodeGroupProber (the prober of the Unicode
// kind) on 1 MiB made of the UTF-8 samples of all languages, fed in 64 KiB
// chunks, against ICU on the same bytes.
//
// Throughput is measured per sample size over all samples, and at 1 KiB and
// 16 KiB also for a few languages and encodings alone, with a new detector
// for each sample; the table at the end gives Universal against ICU (the
// medians when the runs are repeated).
//
// Run: build/bench/bench/encodingprober/bench_universalaccuracy [SAMPLE_DIR]
// It prints the accuracy table first, then the throughput benchmarks; on a
// shared machine add --benchmark_repetitions=3.

#include <tarsin/velencodingprober.h>

#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
#include "encodingprober/universaldetector_p.h"

#include "../benchreport.h"

#include <benchmark/benchmark.h>
#include <unicode/ucsdet.h>

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Sample {
    QByteArray path;     // relative to the sample folder
    QByteArray data;
    QByteArray label;    // e.g. "ru.KOI8-R"
    int size;            // nominal size in bytes
    QByteArray encoding; // the true encoding, as Qt and ICU name it
};

std::vector<Sample> samples;
const int sizes[] = {64, 256, 1024, 4096, 16384};

// Names that count as right besides the true one, compared without case.
const QHash<QByteArray, QByteArrayList> aliases = {
    {"x-mac-cyrillic", {"MacCyrillic", "x-mac-ukrainian"}},
    {"IBM866", {"cp866"}},
    {"windows-1255", {"ISO-8859-8-I"}},
    {"GB18030", {"gb18030", "GB2312", "GBK"}},
    {"Big5", {"Big5-HKSCS"}},
};

// A text reads the same in sibling code pages as long as it holds none of
// the bytes they read differently (Estonian with no letters beyond o, a, u
// with their marks is windows-1252 too). Visual Hebrew is the exception: as
// windows-1255 it would decode to the same letters in the wrong order.
bool judgedByText(const QByteArray &label)
{
    return label != "he.ISO-8859-8-visual";
}

// The cells measured before the Central European, Turkish, Baltic,
// Ukrainian, Belarusian, Arabic, Persian, Thai, Vietnamese, ISO-8859-15 and
// per-language UTF-16 samples were added (64 B is new for all of them).
const QByteArrayList oldLabels = {
    "bg.ISO-8859-5", "bg.windows-1251", "el.ISO-8859-7", "el.windows-1253", "en.ASCII",
    "he.ISO-8859-8-visual", "he.windows-1255", "ja.EUC-JP", "ja.ISO-2022-JP",
    "ja.Shift_JIS", "ko.EUC-KR", "ko.ISO-2022-KR", "mixed.UTF-16BE", "mixed.UTF-16BE-BOM",
    "mixed.UTF-16LE", "mixed.UTF-16LE-BOM", "mixed.UTF-8", "ru.IBM855", "ru.IBM866",
    "ru.ISO-8859-5", "ru.KOI8-R", "ru.windows-1251", "ru.x-mac-cyrillic",
    "western.ISO-8859-1", "western.windows-1252", "zh-cn.HZ-GB-2312", "zh-cn.ISO-2022-CN",
    "zh-cn.gb18030", "zh-tw.Big5",
};

bool isOldCell(const QByteArray &label, int size)
{
    return size != 64 && oldLabels.contains(label);
}

// UTF-16 without a byte-order mark.
bool isBareUtf16(const QByteArray &label)
{
    return label.endsWith(".UTF-16LE") || label.endsWith(".UTF-16BE");
}

bool namesUtf16(const QByteArray &guess)
{
    return guess.startsWith("UTF-16");
}

QString decodeAs(const QByteArray &encoding, const QByteArray &data, bool *ok)
{
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        *ok = false;
        return QString();
    }
    const QString text = decoder(data);
    *ok = !decoder.hasError();
    return text;
}

bool isRight(const Sample &sample, const QByteArray &guess)
{
    if (guess.compare(sample.encoding, Qt::CaseInsensitive) == 0)
        return true;
    for (const QByteArray &alias : aliases.value(sample.encoding)) {
        if (guess.compare(alias, Qt::CaseInsensitive) == 0)
            return true;
    }
    if (judgedByText(sample.label)) {
        bool trueOk = false, guessOk = false;
        const QString expected = decodeAs(sample.encoding, sample.data, &trueOk);
        const QString got = decodeAs(guess, sample.data, &guessOk);
        return trueOk && guessOk && got == expected;
    }
    return false;
}

// chunk: the size of the pieces fed, 0 for the whole sample at once.
QByteArray universalGuess(const QByteArray &data, float *confidence = nullptr,
                          qsizetype chunk = 4096)
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    if (chunk == 0)
        chunk = qMax<qsizetype>(data.size(), 1);
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        if (prober.feed(QByteArrayView(data).sliced(at, qMin(chunk, data.size() - at)))
            != VelEncodingProber::Searching)
            break;
    }
    if (confidence)
        *confidence = prober.confidence();
    return prober.encoding();
}

struct IcuDetector {
    IcuDetector()
    {
        UErrorCode status = U_ZERO_ERROR;
        detector = ucsdet_open(&status);
    }
    ~IcuDetector() { ucsdet_close(detector); }
    // confidence: ICU's 0-100 as 0.0-1.0.
    QByteArray guess(const QByteArray &data, float *confidence = nullptr)
    {
        UErrorCode status = U_ZERO_ERROR;
        ucsdet_setText(detector, data.constData(), int32_t(data.size()), &status);
        const UCharsetMatch *match = ucsdet_detect(detector, &status);
        if (confidence)
            *confidence = 0.0f;
        if (!match || U_FAILURE(status))
            return QByteArray();
        if (confidence)
            *confidence = float(ucsdet_getConfidence(match, &status)) / 100.0f;
        const char *name = ucsdet_getName(match, &status);
        return U_SUCCESS(status) && name ? QByteArray(name) : QByteArray();
    }
    UCharsetDetector *detector = nullptr;
};

bool loadSamples(const QString &directory)
{
    QFile manifest(directory + QStringLiteral("/manifest.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return false;
    while (!manifest.atEnd()) {
        const QByteArrayList fields = manifest.readLine().trimmed().split('\t');
        if (fields.size() != 4)
            continue;
        QFile file(directory + u'/' + QString::fromUtf8(fields[0]));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        samples.push_back({fields[0], file.readAll(), fields[1], fields[2].toInt(), fields[3]});
    }
    return !samples.empty();
}

// What peer_accuracy.py recorded: per peer, per sample path, the guess and
// whether it was right.
struct PeerAnswer {
    QByteArray guess;
    bool right = false;
};
std::vector<QByteArray> peerNames;
std::vector<QHash<QByteArray, PeerAnswer>> peerAnswers;

void loadPeerAnswers(const QString &directory)
{
    QFile file(directory + QStringLiteral("/peer-accuracy.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        const QByteArrayList fields = file.readLine().trimmed().split('\t');
        if (fields.size() != 4)
            continue;
        auto peer = std::find(peerNames.begin(), peerNames.end(), fields[1]);
        if (peer == peerNames.end()) {
            peerNames.push_back(fields[1]);
            peerAnswers.emplace_back();
            peer = peerNames.end() - 1;
        }
        peerAnswers[size_t(peer - peerNames.begin())].insert(fields[0],
                                                             {fields[2], fields[3] == "1"});
    }
}

struct Score {
    int right = 0;
    int total = 0;
};

void printAccuracy()
{
    // Column 0 is Universal, 1 ICU, then the peers of peer-accuracy.tsv.
    const size_t columns = 2 + peerNames.size();
    using Cells = std::map<int, std::vector<Score>>; // size -> score per column
    std::map<QByteArray, Cells> table;
    Cells all, oldCells, newCells, bareUtf16, notUtf16;
    std::map<int, std::vector<int>> falseUtf16; // size -> count per column
    std::map<QByteArray, std::map<QByteArray, int>> wrongGuesses; // label -> guess -> count (1 KiB+)
    std::vector<int> peerDisagreements(peerNames.size());
    std::vector<int> peerMissing(peerNames.size());
    IcuDetector icu;
    // Per size, for Universal and ICU: answers given with confidence 0.9 or
    // more, and how many of them are wrong.
    std::map<int, Score> sureUniversal, sureIcu;
    // Per size: samples of which some chunking gives another answer than
    // the whole sample at once.
    std::map<int, Score> chunkingDiffers;
    for (const Sample &sample : samples) {
        float universalConfidence = 0.0f, icuConfidence = 0.0f;
        std::vector<QByteArray> guesses = {universalGuess(sample.data, &universalConfidence),
                                           icu.guess(sample.data, &icuConfidence)};
        std::vector<bool> right = {isRight(sample, guesses[0]), isRight(sample, guesses[1])};
        for (size_t peer = 0; peer < peerNames.size(); ++peer) {
            const auto answer = peerAnswers[peer].constFind(sample.path);
            if (answer == peerAnswers[peer].constEnd()) {
                ++peerMissing[peer];
                guesses.push_back(QByteArray());
                right.push_back(false);
                continue;
            }
            guesses.push_back(answer->guess);
            right.push_back(answer->right);
            peerDisagreements[peer] += isRight(sample, answer->guess) != answer->right;
        }
        std::vector<Cells *> rows = {&table[sample.label], &all};
        rows.push_back(isOldCell(sample.label, sample.size) ? &oldCells : &newCells);
        rows.push_back(isBareUtf16(sample.label) ? &bareUtf16 : &notUtf16);
        for (Cells *cells : rows) {
            std::vector<Score> &cell = (*cells)[sample.size];
            cell.resize(columns);
            for (size_t k = 0; k < columns; ++k) {
                cell[k].right += right[k];
                cell[k].total += 1;
            }
        }
        if (!isBareUtf16(sample.label) && !sample.label.contains("UTF-16")) {
            std::vector<int> &counts = falseUtf16[sample.size];
            counts.resize(columns);
            for (size_t k = 0; k < columns; ++k)
                counts[k] += namesUtf16(guesses[k]);
        }
        if (!right[0] && sample.size >= 1024)
            ++wrongGuesses[sample.label][guesses[0]];
        for (auto [sure, confidence, isRightAnswer] :
             {std::tuple(&sureUniversal, universalConfidence, bool(right[0])),
              std::tuple(&sureIcu, icuConfidence, bool(right[1]))}) {
            if (confidence >= 0.9f) {
                (*sure)[sample.size].total += 1;
                (*sure)[sample.size].right += !isRightAnswer; // counts the wrong ones
            }
        }
        if (sample.size >= 256 && sample.size <= 4096) {
            const QByteArray whole = universalGuess(sample.data, nullptr, 0);
            bool differs = false;
            for (qsizetype chunk : {1, 2, 3, 7, 64})
                differs |= universalGuess(sample.data, nullptr, chunk) != whole;
            chunkingDiffers[sample.size].total += 1;
            chunkingDiffers[sample.size].right += differs;
        }
    }

    auto percent = [](const Score &s) { return s.total ? 100.0 * s.right / s.total : 0.0; };
    QByteArrayList names = {"Universal", "ICU"};
    for (const QByteArray &peer : peerNames)
        names.append(peer);
    const int width = int(7 * columns - 2); // a cell is 7 characters per column and 1
    std::printf("Accuracy in %% (%s), %zu samples\n", names.join(" / ").constData(),
                samples.size());
    std::printf("%-24s", "encoding");
    for (int size : sizes)
        std::printf(" %*d B", width, size);
    std::printf("\n");
    auto row = [&](const char *name, Cells &cells) {
        std::printf("%-24s", name);
        for (int size : sizes) {
            const std::vector<Score> &cell = cells[size];
            if (cell.empty() || !cell[0].total) {
                std::printf("   %*s", width, "-");
                continue;
            }
            std::printf("  ");
            for (size_t k = 0; k < columns; ++k)
                std::printf("%s%5.1f", k ? " /" : " ", percent(cell[k]));
        }
        std::printf("\n");
    };
    for (auto &[label, cells] : table)
        row(label.constData(), cells);
    row("ALL old cells", oldCells);
    row("ALL new cells", newCells);
    row("ALL UTF-16 without BOM", bareUtf16);
    row("ALL but UTF-16 w/o BOM", notUtf16);
    row("ALL", all);
    std::printf("%-24s", "false UTF-16 answers");
    for (int size : sizes) {
        std::vector<int> &counts = falseUtf16[size];
        counts.resize(columns);
        std::printf("  ");
        for (size_t k = 0; k < columns; ++k)
            std::printf("%s%5d", k ? " /" : " ", counts[k]);
    }
    std::printf("\n");

    if (!peerNames.empty()) {
        std::printf("\nPeer verdicts that decoding with Qt would give otherwise:");
        for (size_t peer = 0; peer < peerNames.size(); ++peer)
            std::printf(" %s %d", peerNames[peer].constData(), peerDisagreements[peer]);
        std::printf("\nSamples missing from peer-accuracy.tsv:");
        for (size_t peer = 0; peer < peerNames.size(); ++peer)
            std::printf(" %s %d", peerNames[peer].constData(), peerMissing[peer]);
        std::printf("\n");
    }

    std::printf("%-24s", "sure (>= 0.9) wrong, %");
    for (const auto &[size, cell] : all) {
        std::printf("  ");
        int k = 0;
        for (const std::map<int, Score> *sure : {&sureUniversal, &sureIcu}) {
            const Score score = sure->count(size) ? sure->at(size) : Score{};
            std::printf("%s%5.1f", k++ ? " /" : " ", percent(score));
        }
        std::printf("%*s", int(7 * (columns - 2)), "");
    }
    std::printf("  (Universal / ICU: wrong among the answers given with 0.9 or more)\n");
    std::printf("%-24s", "sure answers");
    for (const auto &[size, cell] : all) {
        std::printf("  ");
        int k = 0;
        for (const std::map<int, Score> *sure : {&sureUniversal, &sureIcu}) {
            const Score score = sure->count(size) ? sure->at(size) : Score{};
            std::printf("%s%5d", k++ ? " /" : " ", score.total);
        }
        std::printf("%*s", int(7 * (columns - 2)), "");
    }
    std::printf("\n");
    std::printf("Samples of 256 B to 4 KiB with another answer in chunks of 1, 2, 3, 7 or 64 B:");
    for (const auto &[size, score] : chunkingDiffers)
        std::printf(" %d B %d of %d", size, score.right, score.total);
    std::printf("\n");

    std::printf("\nCells where a peer is ahead of Universal (Universal / peer):\n");
    for (auto &[label, cells] : table) {
        for (int size : sizes) {
            const std::vector<Score> &cell = cells[size];
            for (size_t k = 1; k < cell.size(); ++k) {
                if (cell[k].right > cell[0].right)
                    std::printf("  %-24s %6d B  %-18s %5.1f / %5.1f\n", label.constData(), size,
                                names[qsizetype(k)].constData(), percent(cell[0]),
                                percent(cell[k]));
            }
        }
    }

    std::printf("\nWrong Universal guesses at 1 KiB and more:\n");
    for (const auto &[label, guesses] : wrongGuesses) {
        std::printf("  %-24s", label.constData());
        for (const auto &[guess, count] : guesses)
            std::printf(" %s x%d", guess.constData(), count);
        std::printf("\n");
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Throughput over the samples of one size (and one label, unless empty):
// a new detector for each sample, as a mail client makes one per part.
template<class Guess>
void overSamples(benchmark::State &state, int size, const QByteArray &label, Guess guess)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const Sample &sample : samples) {
            if (sample.size != size || (!label.isEmpty() && sample.label != label))
                continue;
            benchmark::DoNotOptimize(guess(sample.data));
            bytes += sample.data.size();
        }
    }
    state.SetBytesProcessed(bytes);
}

void BM_Universal(benchmark::State &state, int size, const QByteArray &label)
{
    overSamples(state, size, label, [](const QByteArray &data) { return universalGuess(data); });
}

void BM_ICU(benchmark::State &state, int size, const QByteArray &label)
{
    IcuDetector icu;
    overSamples(state, size, label, [&icu](const QByteArray &data) { return icu.guess(data); });
}

QByteArray utf8Text; // 1 MiB of the UTF-8 samples

// The stages of the universal detector's high-byte stage one by one, each a
// new prober per sample of one size, on all samples that are not UTF-16 or
// pure ASCII (the ones that reach these stages): where the time of a
// detector goes.
template<class Prober>
void BM_Stage(benchmark::State &state, int size)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const Sample &sample : samples) {
            if (sample.size != size || sample.label.contains("UTF-16") || sample.label == "en.ASCII")
                continue;
            Prober prober;
            for (qsizetype at = 0; at < sample.data.size(); at += 4096)
                prober.handleData(sample.data.constData() + at,
                                  unsigned(qMin<qsizetype>(4096, sample.data.size() - at)));
            benchmark::DoNotOptimize(prober.confidence());
            bytes += sample.data.size();
        }
    }
    state.SetBytesProcessed(bytes);
}

// The universal detector's own pass: the UTF-16 screen and the UTF-8 check.
struct ScreenStage {
    velencodingprober::Utf16Screen screen;
    quint32 utf8 = 0;
    bool valid = true;
    void handleData(const char *data, unsigned int length)
    {
        screen.feed(data, length);
        if (valid)
            valid = velencodingprober::dxUniversalDetector::followUtf8(&utf8, data, length);
    }
    float confidence() const { return valid ? 1.0f : 0.0f; }
};

void BM_UnicodeGroupProber(benchmark::State &state)
{
    constexpr qsizetype chunk = 64 << 10;
    for (auto _ : state) {
        velencodingprober::UnicodeGroupProber prober;
        for (qsizetype at = 0; at < utf8Text.size(); at += chunk)
            prober.handleData(utf8Text.constData() + at,
                              unsigned(qMin(chunk, utf8Text.size() - at)));
        benchmark::DoNotOptimize(prober.charSetName());
        if (prober.state() == velencodingprober::Excluded)
            state.SkipWithError("the UTF-8 text was not taken for UTF-8");
    }
    state.SetBytesProcessed(state.iterations() * utf8Text.size());
}

void BM_ICUOnUtf8(benchmark::State &state)
{
    IcuDetector icu;
    for (auto _ : state)
        benchmark::DoNotOptimize(icu.guess(utf8Text));
    state.SetBytesProcessed(state.iterations() * utf8Text.size());
}

// Samples by language and encoding whose throughput is also shown alone.
const char *const shownLabels[] = {
    "ru.windows-1251", "el.ISO-8859-7", "he.windows-1255", "western.windows-1252",
    "ja.Shift_JIS",    "zh-cn.gb18030", "ko.EUC-KR",       "mixed.UTF-8",
};
const int shownSizes[] = {1024, 16384};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                       : QStringLiteral(TARSIN_ACCURACY_SAMPLES);
    if (!loadSamples(directory)) {
        std::fprintf(stderr,
                     "no samples in %s: build the target accuracy_samples first "
                     "(needs the corpus packages of scripts/packages-dev.txt)\n",
                     qPrintable(directory));
        return 2;
    }
    loadPeerAnswers(directory);
    printAccuracy();

    std::vector<TarsinBench::Ratio> rows;
    auto add = [&rows](int size, const QByteArray &label) {
        std::string suffix = "/" + std::to_string(size) + "B";
        if (!label.isEmpty())
            suffix += "/" + label.toStdString();
        benchmark::RegisterBenchmark(("Universal" + suffix).c_str(), BM_Universal, size, label);
        benchmark::RegisterBenchmark(("ICU ucsdet" + suffix).c_str(), BM_ICU, size, label);
        const std::string what = label.isEmpty() ? "all samples" : label.toStdString();
        rows.push_back({"Universal / ICU, " + std::to_string(size) + " B, " + what,
                        "Universal" + suffix, "ICU ucsdet" + suffix});
    };
    for (int size : sizes)
        add(size, QByteArray());
    for (int size : shownSizes) {
        for (const char *label : shownLabels)
            add(size, label);
    }
    for (const Sample &sample : samples) {
        if (sample.label == "mixed.UTF-8" && sample.size >= 4096)
            utf8Text += sample.data;
    }
    const QByteArray pieces = utf8Text;
    while (!pieces.isEmpty() && utf8Text.size() < (1 << 20))
        utf8Text += pieces;
    std::vector<TarsinBench::Ratio> stages;
    for (int size : {1024, 16384}) {
        const std::string at = "/" + std::to_string(size) + "B";
        benchmark::RegisterBenchmark(("Stage screen and UTF-8" + at).c_str(), BM_Stage<ScreenStage>, size);
        benchmark::RegisterBenchmark(("Stage multi-byte group" + at).c_str(),
                                     BM_Stage<velencodingprober::dxMBCSGroupProber>, size);
        benchmark::RegisterBenchmark(("Stage single-byte group" + at).c_str(),
                                     BM_Stage<velencodingprober::dxSBCSGroupProber>, size);
        benchmark::RegisterBenchmark(("Stage Latin-1" + at).c_str(),
                                     BM_Stage<velencodingprober::dxLatin1Prober>, size);
        for (const char *stage : {"screen and UTF-8", "multi-byte group", "single-byte group", "Latin-1"})
            stages.push_back({std::string(stage) + " / Universal, " + std::to_string(size) + " B",
                              "Stage " + std::string(stage) + at, "Universal" + at});
    }
    benchmark::RegisterBenchmark("UTF-8 1 MiB/UnicodeGroupProber", BM_UnicodeGroupProber);
    benchmark::RegisterBenchmark("UTF-8 1 MiB/ICU ucsdet", BM_ICUOnUtf8);

    TarsinBench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printTable("Detection, a new detector per sample, MB/s", rows);
    reporter.printTable("Stages of the high-byte stage alone, a new prober per sample (not UTF-16 "
                        "or ASCII), MB/s, against Universal on all samples",
                        stages);
    reporter.printTable("Unicode group on 1 MiB of UTF-8, MB/s",
                        {{"UnicodeGroupProber / ICU", "UTF-8 1 MiB/UnicodeGroupProber",
                          "UTF-8 1 MiB/ICU ucsdet"}});
    return 0;
}
