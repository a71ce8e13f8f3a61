// The multi-byte probers and dxMBCSGroupProber: detection of real text in
// each encoding (held-out samples of the LibreOffice help, converted with
// iconv by tools/langstats/make_mbcs_fixtures.sh), characters split across
// chunks, exclusion at the first illegal byte, and the decision rules.

#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/mbcsprobers_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

#include <memory>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

enum Kind { Big5, EUCKR, GB18030, SJIS, EUCJP };

// What a prober made of a stream.
struct Outcome {
    ProbingState state;
    float confidence;
    quint64 totalChars;
    quint64 frequentChars;
    quint32 pairs; // hiragana pairs, Japanese probers only

    bool operator==(const Outcome &o) const
    {
        return state == o.state && confidence == o.confidence && totalChars == o.totalChars
            && frequentChars == o.frequentChars && pairs == o.pairs;
    }
};

char *toString(const Outcome &o)
{
    return qstrdup(qPrintable(QStringLiteral("state %1, confidence %2, %3 chars, %4 frequent, %5 pairs")
                                  .arg(int(o.state)).arg(o.confidence).arg(o.totalChars)
                                  .arg(o.frequentChars).arg(o.pairs)));
}

template <class Prober>
Outcome outcomeOf(Prober &prober, const QByteArray &bytes, int piece)
{
    ProbingState state = prober.state();
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const qsizetype n = qMin<qsizetype>(piece, bytes.size() - at);
        state = prober.handleData(bytes.constData() + at, unsigned(n));
    }
    quint32 pairs = 0;
    if constexpr (std::is_base_of_v<JapaneseContextAnalysis,
                                    std::decay_t<decltype(prober.contextAnalysis())>>)
        pairs = prober.contextAnalysis().totalPairs();
    return Outcome{state, prober.confidence(), prober.distributionAnalysis().totalChars(),
                   prober.distributionAnalysis().frequentChars(), pairs};
}

Outcome run(int kind, const QByteArray &bytes, int piece)
{
    switch (kind) {
    case Big5: { dxBig5Prober p; return outcomeOf(p, bytes, piece); }
    case EUCKR: { dxEUCKRProber p; return outcomeOf(p, bytes, piece); }
    case GB18030: { dxGB18030Prober p; return outcomeOf(p, bytes, piece); }
    case SJIS: { dxSJISProber p; return outcomeOf(p, bytes, piece); }
    default: { dxEUCJPProber p; return outcomeOf(p, bytes, piece); }
    }
}

std::unique_ptr<dxCharSetProber> make(int kind)
{
    switch (kind) {
    case Big5: return std::make_unique<dxBig5Prober>();
    case EUCKR: return std::make_unique<dxEUCKRProber>();
    case GB18030: return std::make_unique<dxGB18030Prober>();
    case SJIS: return std::make_unique<dxSJISProber>();
    default: return std::make_unique<dxEUCJPProber>();
    }
}

QByteArray repeated(const QByteArray &unit, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

} // namespace

class tst_MbcsProbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realText_data();
    void realText();
    void otherEncodingsNotDetected_data();
    void otherEncodingsNotDetected();
    void chunkBoundaries_data();
    void chunkBoundaries();
    void splitCharacter();
    void heldOutHiraganaPairs();
    void illegalByte_data();
    void illegalByte();
    void gb18030FourByteSequence();
    void fresh_data();
    void fresh();
    void enoughCharacters_data();
    void enoughCharacters();
    void enoughHiraganaPairs_data();
    void enoughHiraganaPairs();
    void emptyChunkAndReset();
    void groupOnUtf8();
};

void tst_MbcsProbers::realText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("Japanese, Shift_JIS") << QByteArray("mbcs-ja.shift_jis.txt") << int(SJIS) << QByteArray("Shift_JIS");
    QTest::newRow("Japanese, EUC-JP") << QByteArray("mbcs-ja.euc-jp.txt") << int(EUCJP) << QByteArray("EUC-JP");
    QTest::newRow("Simplified Chinese, GB18030") << QByteArray("mbcs-zh-cn.gb18030.txt") << int(GB18030) << QByteArray("gb18030");
    QTest::newRow("Traditional Chinese, Big5") << QByteArray("mbcs-zh-tw.big5.txt") << int(Big5) << QByteArray("Big5");
    QTest::newRow("Korean, EUC-KR") << QByteArray("mbcs-ko.euc-kr.txt") << int(EUCKR) << QByteArray("EUC-KR");
}

// Each sample is detected by its own prober and named by the group, which
// reaches the decision on its own.
void tst_MbcsProbers::realText()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QByteArray, name);
    const QByteArray text = fixture(file.constData());

    const std::unique_ptr<dxCharSetProber> prober = make(kind);
    QCOMPARE(prober->handleData(text.constData(), unsigned(text.size())), Detected);
    QCOMPARE(prober->charSetName(), name.constData());

    dxMBCSGroupProber group;
    QCOMPARE(group.handleData(text.constData(), unsigned(text.size())), Detected);
    QCOMPARE(group.charSetName(), name.constData());
    QCOMPARE(group.confidence(), 0.99f);

    // The same in 100-byte chunks, with only the first chunks: the group
    // names the right encoding before it is sure.
    dxMBCSGroupProber early;
    for (qsizetype at = 0; at < 1000; at += 100)
        early.handleData(text.constData() + at, 100);
    QCOMPARE(early.charSetName(), name.constData());
}

void tst_MbcsProbers::otherEncodingsNotDetected_data()
{
    realText_data();
}

// A prober is not sure of a sample in another encoding.
void tst_MbcsProbers::otherEncodingsNotDetected()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    const QByteArray text = fixture(file.constData());

    for (int other = Big5; other <= EUCJP; ++other) {
        if (other == kind)
            continue;
        const std::unique_ptr<dxCharSetProber> prober = make(other);
        const ProbingState state = prober->handleData(text.constData(), unsigned(text.size()));
        QVERIFY2(state != Detected, prober->charSetName());
        QVERIFY2(state == Excluded || prober->confidence() < 0.5f, prober->charSetName());
    }
}

void tst_MbcsProbers::chunkBoundaries_data()
{
    realText_data();
}

// Chunks of any size give the counts of the whole stream: every character
// split across chunks is analysed once.
void tst_MbcsProbers::chunkBoundaries()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    const QByteArray text = fixture(file.constData());

    const Outcome whole = run(kind, text, int(text.size()));
    QVERIFY(whole.totalChars > 256);
    for (int piece : {1, 2, 3, 5, 64, 333}) {
        const Outcome pieces = run(kind, text, piece);
        QVERIFY2(pieces == whole, qPrintable(QStringLiteral("pieces of %1").arg(piece)));
    }
}

void tst_MbcsProbers::splitCharacter()
{
    // EUC-KR "한" (C7 D1) split after its lead byte.
    dxEUCKRProber korean;
    korean.handleData("\xc7", 1);
    QCOMPARE(korean.distributionAnalysis().totalChars(), 0u);
    korean.handleData("\xd1" "a", 2);
    QCOMPARE(korean.distributionAnalysis().totalChars(), 1u);

    // Shift_JIS "して" with the second hiragana split: one pair, from bytes
    // of both chunks.
    dxSJISProber japanese;
    japanese.handleData("\x82\xb5\x82", 3);
    japanese.handleData("\xc4", 1);
    QCOMPARE(japanese.distributionAnalysis().totalChars(), 2u);
    QCOMPARE(japanese.contextAnalysis().totalPairs(), 1u);
}

// Text that the pair table was not made from still has hardly any pair of
// category 0, in either Japanese encoding.
void tst_MbcsProbers::heldOutHiraganaPairs()
{
    const QByteArray sjis = fixture("mbcs-ja.shift_jis.txt");
    dxSJISProber sjisProber;
    sjisProber.handleData(sjis.constData(), unsigned(sjis.size()));
    const QByteArray eucjp = fixture("mbcs-ja.euc-jp.txt");
    dxEUCJPProber eucjpProber;
    eucjpProber.handleData(eucjp.constData(), unsigned(eucjp.size()));

    const JapaneseContextAnalysis &a = sjisProber.contextAnalysis();
    const JapaneseContextAnalysis &b = eucjpProber.contextAnalysis();
    QVERIFY(a.gotEnoughData());
    QCOMPARE(a.totalPairs(), b.totalPairs());
    QCOMPARE(a.pairCount(0), b.pairCount(0));
    QVERIFY2(a.confidence() > 0.95f, qPrintable(QString::number(a.confidence())));
}

void tst_MbcsProbers::illegalByte_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("analysed");

    QTest::newRow("Big5 0xFF") << int(Big5) << QByteArray("\xa4\x40\xa4\x40\xff\xa4\x40") << 2u;
    QTest::newRow("EUC-KR lead 0x80") << int(EUCKR) << QByteArray("\xb0\xa1\xb0\xa1\x80\xb0\xa1") << 2u;
    QTest::newRow("EUC-KR lead 0xA0") << int(EUCKR) << QByteArray("\xb0\xa1\xa0\xb0\xa1") << 1u;
    QTest::newRow("GB18030 ESC") << int(GB18030) << QByteArray("\xb0\xa1\x1b\xb0\xa1") << 1u;
    QTest::newRow("Shift_JIS lead 0xF0") << int(SJIS) << QByteArray("\x88\x9f\xf0\x40\x88\x9f") << 1u;
    QTest::newRow("EUC-JP ASCII trail") << int(EUCJP) << QByteArray("\xb0\xa1\xb0\x41\xb0\xa1") << 1u;
}

// The first illegal byte excludes the encoding in that chunk; nothing after
// it is analysed, and the prober stays excluded.
void tst_MbcsProbers::illegalByte()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, analysed);

    const Outcome outcome = run(kind, bytes, int(bytes.size()));
    QCOMPARE(outcome.state, Excluded);
    QCOMPARE(outcome.totalChars, analysed);

    const std::unique_ptr<dxCharSetProber> prober = make(kind);
    prober->handleData(bytes.constData(), unsigned(bytes.size()));
    QCOMPARE(prober->handleData("a", 1), Excluded);
}

void tst_MbcsProbers::gb18030FourByteSequence()
{
    dxGB18030Prober prober;
    QCOMPARE(prober.handleData("\x81\x30\x81\x30", 4), Detected);
    QCOMPARE(prober.handleData("\xb0\xa1", 2), Detected);

    dxMBCSGroupProber group;
    QCOMPARE(group.handleData("\xb0\xa1\x81\x30\x81\x30", 6), Detected);
    QCOMPARE(group.charSetName(), "gb18030");
}

void tst_MbcsProbers::fresh_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Big5") << int(Big5) << QByteArray("Big5");
    QTest::newRow("EUC-KR") << int(EUCKR) << QByteArray("EUC-KR");
    QTest::newRow("GB18030") << int(GB18030) << QByteArray("gb18030");
    QTest::newRow("Shift_JIS") << int(SJIS) << QByteArray("Shift_JIS");
    QTest::newRow("EUC-JP") << int(EUCJP) << QByteArray("EUC-JP");
}

// No character counted: 0.01 (the Japanese context says -1, which the
// distribution value outbids).
void tst_MbcsProbers::fresh()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, name);

    const std::unique_ptr<dxCharSetProber> prober = make(kind);
    QCOMPARE(prober->state(), Undecided);
    QCOMPARE(prober->confidence(), 0.01f);
    QCOMPARE(prober->charSetName(), name.constData());
    // ASCII completes one-byte characters only, which count for nothing.
    QCOMPARE(prober->handleData("plain text", 10), Undecided);
    QCOMPARE(prober->confidence(), 0.01f);

    dxSJISProber japanese;
    QCOMPARE(japanese.contextAnalysis().confidence(), -1.0f);
}

void tst_MbcsProbers::enoughCharacters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("state");

    const int undecided = Undecided, detected = Detected;
    for (int count : {256, 257}) {
        const int want = count > 256 ? detected : undecided;
        const QByteArray suffix = ' ' + QByteArray::number(count);
        QTest::newRow("Big5" + suffix) << int(Big5) << QStringLiteral(u"的") << QByteArray("Big5") << count << want;
        QTest::newRow("EUC-KR" + suffix) << int(EUCKR) << QStringLiteral(u"이") << QByteArray("EUC-KR") << count << want;
        QTest::newRow("GB18030" + suffix) << int(GB18030) << QStringLiteral(u"的") << QByteArray("GB18030") << count << want;
    }
}

// More than 256 characters, all frequent, make the Chinese and Korean
// probers sure; 256 do not.
void tst_MbcsProbers::enoughCharacters()
{
    QFETCH(int, kind);
    QFETCH(QString, character);
    QFETCH(QByteArray, codec);
    QFETCH(int, count);
    QFETCH(int, state);

    QStringEncoder encoder(codec.constData());
    QVERIFY2(encoder.isValid(), codec.constData()); // Qt with ICU converters
    const QByteArray bytes = repeated(encoder.encode(character), count);
    const Outcome outcome = run(kind, bytes, int(bytes.size()));
    QCOMPARE(outcome.frequentChars, quint64(count)); // the character is frequent
    QCOMPARE(outcome.confidence, 0.99f);
    QCOMPARE(int(outcome.state), state);
}

void tst_MbcsProbers::enoughHiraganaPairs_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("state");

    const int undecided = Undecided, detected = Detected;
    QTest::newRow("Shift_JIS 100") << int(SJIS) << QByteArray("Shift_JIS") << 100 << undecided;
    QTest::newRow("Shift_JIS 101") << int(SJIS) << QByteArray("Shift_JIS") << 101 << detected;
    QTest::newRow("EUC-JP 100") << int(EUCJP) << QByteArray("EUC-JP") << 100 << undecided;
    QTest::newRow("EUC-JP 101") << int(EUCJP) << QByteArray("EUC-JP") << 101 << detected;
}

// The Japanese probers decide on the hiragana pairs: a confidence above 0.95
// with 100 pairs or none keeps them undecided, 101 pairs decide.
void tst_MbcsProbers::enoughHiraganaPairs()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, codec);
    QFETCH(int, pairs);
    QFETCH(int, state);

    QStringEncoder encoder(codec.constData());
    QVERIFY2(encoder.isValid(), codec.constData()); // Qt with ICU converters
    // "して" is one pair; the kanji after it starts over.
    const QByteArray kanji = repeated(encoder.encode(u"字"), 300);
    const QByteArray text = kanji + repeated(encoder.encode(u"して字"), pairs);
    const Outcome outcome = run(kind, text, int(text.size()));
    QCOMPARE(outcome.pairs, quint32(pairs));
    QCOMPARE(outcome.confidence, 1.0f); // every pair is a seen one
    QCOMPARE(int(outcome.state), state);

    const Outcome noPairs = run(kind, kanji, int(kanji.size()));
    QCOMPARE(noPairs.confidence, 0.99f);
    QCOMPARE(noPairs.state, Undecided);
}

void tst_MbcsProbers::emptyChunkAndReset()
{
    dxEUCKRProber prober;
    const QByteArray text = fixture("mbcs-ko.euc-kr.txt");
    QCOMPARE(prober.handleData(text.constData(), unsigned(text.size())), Detected);
    const quint64 total = prober.distributionAnalysis().totalChars();
    QCOMPARE(prober.handleData("", 0), Detected);
    QCOMPARE(prober.distributionAnalysis().totalChars(), total);

    QCOMPARE(prober.handleData("\x80", 1), Excluded);
    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    QCOMPARE(prober.confidence(), 0.01f);
    QCOMPARE(prober.distributionAnalysis().totalChars(), 0u);
    QCOMPARE(prober.handleData(text.constData(), unsigned(text.size())), Detected);
}

// UTF-8 is illegal in EUC-KR and EUC-JP and scores poorly in the others; the
// Unicode member's UTF-8 is what the group names.
void tst_MbcsProbers::groupOnUtf8()
{
    const QByteArray text = fixture("mbcs-ja.utf-8.txt");
    dxMBCSGroupProber group;
    QCOMPARE(group.handleData(text.constData(), unsigned(text.size())), Undecided);
    QCOMPARE(group.charSetName(), "UTF-8");
}

QTEST_APPLESS_MAIN(tst_MbcsProbers)
#include "tst_mbcsprobers.moc"
