// Probers on streams of any length: every counter and score of a prober or
// analysis, set close to the 32-bit and 64-bit limits that a stream of many
// gigabytes (or one that never ends) reaches, keeps counting without wrapping
// and keeps its confidence in range; and an empty or null chunk, fed to any
// prober or filter at any point, changes nothing.

#include "proberfixtures.h"

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/probers/escprober_p.h"
#include "encodingprober/probers/hebrewprober_p.h"
#include "encodingprober/probers/languagegroupprobers_p.h"
#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/mbcsprobers_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
#include "encodingprober/streamcount_p.h"
#include "encodingprober/universaldetector_p.h"

#include <QtTest/QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

namespace velencodingprober {

// The test hook of streamcount_p.h: direct access to the counters.
struct StreamCountAccess {
    static StreamCount &totalPairs(dxSingleByteCharSetProber &p) { return p.mTotalPairs; }
    static StreamCount &pairCount(dxSingleByteCharSetProber &p, int category)
    {
        return p.mPairCounts[category];
    }
    static StreamCount &totalChars(dxSingleByteCharSetProber &p) { return p.mTotalChars; }
    static StreamCount &frequentChars(dxSingleByteCharSetProber &p) { return p.mFrequentChars; }

    static StreamCount &logicalScore(dxHebrewProber &p) { return p.mFinalCharLogicalScore; }
    static StreamCount &visualScore(dxHebrewProber &p) { return p.mFinalCharVisualScore; }

    static StreamCount &frequencyCount(dxLatin1Prober &p, int f) { return p.mFreqCounter[f]; }

    template <class Prober>
    static StreamCount &totalChars(Prober &p)
    {
        return p.mDistribution.mTotalChars;
    }
    template <class Prober>
    static StreamCount &frequentChars(Prober &p)
    {
        return p.mDistribution.mFreqChars;
    }
};

} // namespace velencodingprober

using namespace velencodingprober;
using namespace proberfixtures;
using Access = StreamCountAccess;

namespace {

// start + added as the counters are meant to add: no wrap, stop at the top.
StreamCount saturated(StreamCount start, StreamCount added)
{
    return start > MaxStreamCount - added ? MaxStreamCount : start + added;
}

bool isSane(float confidence)
{
    return std::isfinite(confidence) && confidence >= 0.0f && confidence <= 1.0f;
}

QByteArray describe(float confidence)
{
    return QByteArray::number(double(confidence), 'g', 9);
}

// Each test starts its counters just below a limit: the signed and the
// unsigned 32-bit one (what a few gigabytes of input reach) and the 64-bit one.
void addStarts()
{
    QTest::addColumn<quint64>("start");
    QTest::newRow("below 2^31") << quint64((quint64(1) << 31) - 2);
    QTest::newRow("below 2^32") << quint64((quint64(1) << 32) - 2);
    QTest::newRow("below 2^64") << quint64(MaxStreamCount - 2);
}

} // namespace

class tst_ProberLimits : public QObject
{
    Q_OBJECT

private slots:
    void singleByteCounters_data() { addStarts(); }
    void singleByteCounters();
    void hebrewScores_data();
    void hebrewScores();
    void latin1Counters_data() { addStarts(); }
    void latin1Counters();
    void distributionCounters_data() { addStarts(); }
    void distributionCounters();
    void hiraganaPairsStop();

    void emptyChunks_data();
    void emptyChunks();
    void filtersOnEmptyChunk();
};

void tst_ProberLimits::singleByteCounters()
{
    QFETCH(quint64, start);
    const QByteArray text = highByteWords(fixture(QStringLiteral("sbcs-ru.windows-1251.txt")));

    dxSingleByteCharSetProber fresh(&win1251RussianModel);
    feed(fresh, text);
    QVERIFY(fresh.totalPairs() > 1024);

    // Half of the pairs positive and half of the characters frequent: a
    // confidence of about a quarter, far from either decision.
    dxSingleByteCharSetProber prober(&win1251RussianModel);
    Access::totalPairs(prober) = start;
    Access::pairCount(prober, 3) = start / 2;
    Access::pairCount(prober, 2) = start - start / 2;
    Access::totalChars(prober) = start;
    Access::frequentChars(prober) = start / 2;
    feed(prober, text);

    QCOMPARE(prober.totalPairs(), saturated(start, fresh.totalPairs()));
    QCOMPARE(prober.pairCount(3), saturated(start / 2, fresh.pairCount(3)));
    QCOMPARE(prober.pairCount(2), saturated(start - start / 2, fresh.pairCount(2)));
    QCOMPARE(prober.pairCount(1), fresh.pairCount(1));
    QCOMPARE(prober.totalChars(), saturated(start, fresh.totalChars()));
    QCOMPARE(prober.frequentChars(), saturated(start / 2, fresh.frequentChars()));
    const float c = prober.confidence();
    QVERIFY2(isSane(c) && c > 0.2f && c < 0.3f, describe(c));
    QCOMPARE(prober.state(), Undecided);

    // Everything positive and frequent, at the very top.
    dxSingleByteCharSetProber top(&win1251RussianModel);
    Access::totalPairs(top) = start;
    Access::pairCount(top, 3) = start;
    Access::totalChars(top) = start;
    Access::frequentChars(top) = start;
    feed(top, text);
    QVERIFY(top.pairCount(3) <= top.totalPairs());
    QVERIFY(top.frequentChars() <= top.totalChars());
    QVERIFY2(isSane(top.confidence()) && top.confidence() > 0.95f, describe(top.confidence()));
    QCOMPARE(top.state(), Detected);
}

void tst_ProberLimits::hebrewScores_data()
{
    QTest::addColumn<quint64>("logicalStart");
    QTest::addColumn<quint64>("visualStart");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");

    // A large lead of one order survives text of the other order.
    const QString logicalText = QStringLiteral("sbcs-he.windows-1255.txt");
    const QString visualText = QStringLiteral("sbcs-he.visual.iso-8859-8.txt");
    const quint64 below31 = (quint64(1) << 31) - 2;
    const quint64 below32 = (quint64(1) << 32) - 2;
    const quint64 top = MaxStreamCount - 2;
    QTest::newRow("logical below 2^31") << below31 << quint64(0) << visualText
                                        << QByteArray("windows-1255");
    QTest::newRow("visual below 2^31") << quint64(0) << below31 << logicalText
                                       << QByteArray("ISO-8859-8");
    QTest::newRow("logical below 2^32") << below32 << quint64(0) << visualText
                                        << QByteArray("windows-1255");
    QTest::newRow("visual below 2^32") << quint64(0) << below32 << logicalText
                                       << QByteArray("ISO-8859-8");
    QTest::newRow("logical below 2^64") << top << quint64(0) << visualText
                                        << QByteArray("windows-1255");
    QTest::newRow("visual below 2^64") << quint64(0) << top << logicalText
                                       << QByteArray("ISO-8859-8");
    // Both near the top: visual text takes the visual score there first,
    // which leaves it ahead by less than the decisive distance.
    QTest::newRow("both below 2^64") << top << top << visualText << QByteArray("ISO-8859-8");
    // Both at the top: a tie, which goes to logical Hebrew.
    QTest::newRow("both at 2^64 - 1") << MaxStreamCount << MaxStreamCount << visualText
                                      << QByteArray("windows-1255");
}

void tst_ProberLimits::hebrewScores()
{
    QFETCH(quint64, logicalStart);
    QFETCH(quint64, visualStart);
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    const QByteArray text = highByteWords(fixture(file));

    dxHebrewProber fresh;
    feed(fresh, text);
    QVERIFY(fresh.logicalScore() + fresh.visualScore() > 10);

    dxHebrewProber prober;
    Access::logicalScore(prober) = logicalStart;
    Access::visualScore(prober) = visualStart;
    feed(prober, text);
    QCOMPARE(prober.logicalScore(), saturated(logicalStart, fresh.logicalScore()));
    QCOMPARE(prober.visualScore(), saturated(visualStart, fresh.visualScore()));
    QCOMPARE(QByteArray(prober.charSetName()), name);
}

void tst_ProberLimits::latin1Counters()
{
    QFETCH(quint64, start);
    const QByteArray text = fixture(QStringLiteral("sbcs-western.windows-1252.txt"));

    dxLatin1Prober fresh;
    feed(fresh, text);
    QCOMPARE(fresh.state(), Undecided);

    // Start with a tenth of the pairs very unlikely: confidence 0.
    dxLatin1Prober prober;
    Access::frequencyCount(prober, 3) = start - start / 10;
    Access::frequencyCount(prober, 1) = start / 10;
    feed(prober, text);
    for (int f = 1; f < dxLatin1Prober::FrequencyCategories; ++f) {
        const StreamCount startOfF = f == 3 ? start - start / 10 : f == 1 ? start / 10 : 0;
        QCOMPARE(prober.frequencyCount(f), saturated(startOfF, fresh.frequencyCount(f)));
    }
    QCOMPARE(prober.confidence(), 0.0f);

    // Only very likely pairs: the highest confidence there is.
    dxLatin1Prober likely;
    Access::frequencyCount(likely, 3) = start;
    Access::frequencyCount(likely, 2) = start; // below 2^64: the sum is past the top
    Access::frequencyCount(likely, 1) = 0;
    feed(likely, text);
    const float c = likely.confidence();
    QVERIFY2(isSane(c) && c > 0.2f && c <= 0.5f, describe(c));
}

namespace {

// Sets a multi-byte prober's distribution counters to start and half of it,
// feeds its own encoding and checks what it counted.
template <class Prober>
void checkDistribution(StreamCount start, const char *file)
{
    const QByteArray text = fixture(file);
    Prober fresh;
    feed(fresh, text);
    const StreamCount total = fresh.distributionAnalysis().totalChars();
    const StreamCount frequent = fresh.distributionAnalysis().frequentChars();
    QVERIFY2(total > 256, file);

    Prober prober;
    Access::totalChars(prober) = start;
    Access::frequentChars(prober) = start / 2;
    feed(prober, text);
    QCOMPARE(prober.distributionAnalysis().totalChars(), saturated(start, total));
    QCOMPARE(prober.distributionAnalysis().frequentChars(), saturated(start / 2, frequent));
    const float c = prober.distributionAnalysis().confidence();
    QVERIFY2(isSane(c) && c > 0.0f && c <= 0.99f, describe(c));
    QVERIFY2(isSane(prober.confidence()), file);

    // Both at the top: only frequent characters as far as the counts can tell.
    Prober top;
    Access::totalChars(top) = start;
    Access::frequentChars(top) = start;
    feed(top, text);
    QVERIFY(top.distributionAnalysis().frequentChars() <= top.distributionAnalysis().totalChars());
    QVERIFY2(isSane(top.distributionAnalysis().confidence()), file);
}

} // namespace

void tst_ProberLimits::distributionCounters()
{
    QFETCH(quint64, start);
    checkDistribution<dxBig5Prober>(start, "mbcs-zh-tw.big5.txt");
    checkDistribution<dxEUCKRProber>(start, "mbcs-ko.euc-kr.txt");
    checkDistribution<dxGB18030Prober>(start, "mbcs-zh-cn.gb18030.txt");
    checkDistribution<dxSJISProber>(start, "mbcs-ja.shift_jis.txt");
    checkDistribution<dxEUCJPProber>(start, "mbcs-ja.euc-jp.txt");
}

// The hiragana pair counts have a limit of their own: counting stops after
// 1000 pairs, however much text follows.
void tst_ProberLimits::hiraganaPairsStop()
{
    // "あい" in Shift_JIS and EUC-JP, repeated: one pair per character.
    const QByteArray sjis = QByteArray("\x82\xa0\x82\xa2").repeated(2000);
    const QByteArray eucjp = QByteArray("\xa4\xa2\xa4\xa4").repeated(2000);
    dxSJISProber sjisProber;
    dxEUCJPProber eucjpProber;
    for (int round = 0; round < 3; ++round) {
        feed(sjisProber, sjis);
        feed(eucjpProber, eucjp);
    }
    QCOMPARE(sjisProber.contextAnalysis().totalPairs(), 1001u);
    QCOMPARE(eucjpProber.contextAnalysis().totalPairs(), 1001u);
    QVERIFY(isSane(sjisProber.contextAnalysis().confidence()));
    QVERIFY(isSane(eucjpProber.contextAnalysis().confidence()));
}

namespace {

using ProberFactory = std::function<dxCharSetProber *()>;

struct EmptyChunkCase {
    const char *name;
    ProberFactory make;
    const char *file;
};

// Every prober kind, with a stream that keeps it busy for a while. The
// single-byte probers get what their group would give them.
const EmptyChunkCase emptyChunkCases[] = {
    {"escape", [] { return new dxEscCharSetProber; }, "esc-ja.iso-2022-jp"},
    {"Unicode", [] { return new UnicodeGroupProber; }, "unicode-ru.utf-16le"},
    {"Big5", [] { return new dxBig5Prober; }, "mbcs-zh-tw.big5.txt"},
    {"EUC-KR", [] { return new dxEUCKRProber; }, "mbcs-ko.euc-kr.txt"},
    {"GB18030", [] { return new dxGB18030Prober; }, "mbcs-zh-cn.gb18030.txt"},
    {"Shift_JIS", [] { return new dxSJISProber; }, "mbcs-ja.shift_jis.txt"},
    {"EUC-JP", [] { return new dxEUCJPProber; }, "mbcs-ja.euc-jp.txt"},
    {"multi-byte group", [] { return new dxMBCSGroupProber; }, "mbcs-ja.euc-jp.txt"},
    {"Chinese group", [] { return new ChineseGroupProber; }, "mbcs-zh-cn.gb18030.txt"},
    {"Japanese group", [] { return new JapaneseGroupProber; }, "mbcs-ja.shift_jis.txt"},
    {"single-byte model", [] { return new dxSingleByteCharSetProber(&koi8rRussianModel); },
     "sbcs-ru.koi8-r.txt"},
    {"Hebrew", [] { return new dxHebrewProber; }, "sbcs-he.windows-1255.txt"},
    {"Latin-1", [] { return new dxLatin1Prober; }, "sbcs-western.windows-1252.txt"},
    {"single-byte group", [] { return new dxSBCSGroupProber; }, "sbcs-el.iso-8859-7.txt"},
    {"universal", [] { return new dxUniversalDetector; }, "universal-de.windows-1252"},
    {"universal, escapes", [] { return new dxUniversalDetector; }, "esc-ko.iso-2022-kr"},
};

struct Answer {
    ProbingState state;
    QByteArray name;
    float confidence;

    bool operator==(const Answer &o) const
    {
        return state == o.state && name == o.name && confidence == o.confidence;
    }
};

// The confidence first: a group's name is the member that its last
// confidence() found best.
Answer answerOf(dxCharSetProber &prober)
{
    const float confidence = prober.confidence();
    const char *name = prober.charSetName();
    return Answer{prober.state(), name ? QByteArray(name) : QByteArray("(null)"), confidence};
}

char *toString(const Answer &a)
{
    return qstrdup(a.name + " state " + QByteArray::number(int(a.state)) + " confidence "
                   + describe(a.confidence));
}

} // namespace

void tst_ProberLimits::emptyChunks_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(emptyChunkCases)); ++i)
        QTest::newRow(emptyChunkCases[i].name) << i;
}

// Empty chunks, with a null or a valid pointer, before the first chunk and
// between all others, leave every answer as the same stream without them
// gives it, chunk by chunk.
void tst_ProberLimits::emptyChunks()
{
    QFETCH(int, index);
    const EmptyChunkCase &c = emptyChunkCases[index];
    QByteArray text = fixture(c.file).left(6000);
    if (std::strcmp(c.name, "single-byte model") == 0 || std::strcmp(c.name, "Hebrew") == 0)
        text = highByteWords(text);

    const std::unique_ptr<dxCharSetProber> plain(c.make());
    const std::unique_ptr<dxCharSetProber> withEmpty(c.make());
    const Answer fresh = answerOf(*plain);
    QCOMPARE(withEmpty->handleData(nullptr, 0), fresh.state);
    QCOMPARE(withEmpty->handleData("", 0), fresh.state);
    QCOMPARE(answerOf(*withEmpty), fresh);

    const int piece = 1000;
    for (int at = 0; at < text.size(); at += piece) {
        const unsigned int n = unsigned(qMin(piece, int(text.size()) - at));
        plain->handleData(text.constData() + at, n);
        withEmpty->handleData(text.constData() + at, n);
        const Answer expected = answerOf(*plain);
        QCOMPARE(answerOf(*withEmpty), expected);
        QCOMPARE(withEmpty->handleData(nullptr, 0), expected.state);
        QCOMPARE(withEmpty->handleData(text.constData() + at, 0), expected.state);
        QCOMPARE(answerOf(*withEmpty), expected);
    }
}

void tst_ProberLimits::filtersOnEmptyChunk()
{
    using Filter = bool (*)(const char *, unsigned int, char **, unsigned int *);
    for (Filter filter : {&dxCharSetProber::keepAfterHighByte,
                          &dxCharSetProber::filterHighByteWords,
                          &dxCharSetProber::filterOutsideTags}) {
        for (const char *input : {static_cast<const char *>(nullptr), "abc"}) {
            char *out = nullptr;
            unsigned int length = 12345;
            QVERIFY(filter(input, 0, &out, &length));
            QVERIFY(out);
            QCOMPARE(length, 0u);
            std::free(out);
        }
    }
}

QTEST_GUILESS_MAIN(tst_ProberLimits)
#include "tst_proberlimits.moc"
