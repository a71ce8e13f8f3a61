// The detector's fast paths against its plain ways: the universal
// detector's UTF-8 check (an expanded table, ASCII eight bytes at a time)
// against UTF8Model's coding state machine; and the universal detector that
// holds the groups' chunks while the text is valid UTF-8 against one that
// feeds them at once, chunk by chunk, on text that stays UTF-8, stops being
// UTF-8 at every kind of place, or never was: the answers (chunk result,
// state, name, confidence) must be identical after every chunk.

#include "encodingprober/models/escunicodemodels_p.h"
#include "encodingprober/universaldetector_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

// Feeds both detectors the same chunks; QCOMPARE reports the first difference.
// (What handleData returns, the Latin-1 prober's state, may differ while the
// held detector's probers wait; the detectors' answers may not.)
#define COMPARE_FEEDING(input, chunk)                                                              \
    do {                                                                                           \
        const QByteArray in_ = (input);                                                            \
        const int chunk_ = (chunk);                                                                \
        dxUniversalDetector held_(dxUniversalDetector::HoldWhileUtf8);                             \
        dxUniversalDetector plain_(dxUniversalDetector::FeedAtOnce);                               \
        for (int at_ = 0; at_ < in_.size(); at_ += chunk_) {                                       \
            const unsigned n_ = unsigned(qMin(chunk_, int(in_.size()) - at_));                     \
            held_.handleData(in_.constData() + at_, n_);                                           \
            plain_.handleData(in_.constData() + at_, n_);                                          \
            QCOMPARE(held_.state(), plain_.state());                                               \
            QCOMPARE(QByteArray(held_.charSetName()), QByteArray(plain_.charSetName()));           \
            QCOMPARE(held_.confidence(), plain_.confidence());                                     \
        }                                                                                          \
    } while (false)

QByteArray utf8Text()
{
    return fixture("unicode-ru.utf-8") + fixture("mbcs-ja.utf-8.txt") + fixture("universal-el.utf-8")
           + fixture("universal-fr.utf-8");
}

} // namespace

class tst_ProberFastPaths : public QObject
{
    Q_OBJECT

private slots:
    void utf8CheckAsMachine_data();
    void utf8CheckAsMachine();
    void utf8ThatStopsBeingUtf8_data();
    void utf8ThatStopsBeingUtf8();
    void legacyText_data();
    void legacyText();
    void moreThanIsHeld();
    void resetInBetween();
};

void tst_ProberFastPaths::utf8CheckAsMachine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("UTF-8 text") << utf8Text();
    // Every byte value, alone and after ASCII runs of every length up to 17.
    for (int b = 0; b < 256; ++b) {
        QByteArray input;
        for (int run = 0; run <= 17; ++run)
            input += QByteArray(run, 'a') + char(b) + "\xC3\xA9";
        QTest::addRow("byte %02x", b) << input;
    }
    QTest::newRow("random") << randomBytes(4000);
    QTest::newRow("random ASCII with SO, SI and ESC")
        << randomBytes(4000, QByteArray("abc \r\n\x0E\x0F\x1B\x7F"));
    QTest::newRow("random sequences") << randomBytes(
        4000, QByteArray("aZ \x80\x9F\xA0\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF8\xFC\xFD\xFE"));
}

// Chunk by chunk, the state carried from one to the next.
void tst_ProberFastPaths::utf8CheckAsMachine()
{
    QFETCH(QByteArray, input);
    for (const int chunk : {1, 3, 8, 9, 64, int(input.size())}) {
        CodingStateMachine machine(&UTF8Model);
        quint32 state = Start;
        bool valid = true;
        for (int at = 0; at < input.size() && valid; at += chunk) {
            const int n = qMin(chunk, int(input.size()) - at);
            const char *cursor = input.constData() + at;
            const bool machineValid = machine.feedUntilFinal(&cursor, cursor + n) != Error;
            valid = dxUniversalDetector::followUtf8(&state, input.constData() + at, unsigned(n));
            QCOMPARE(valid, machineValid);
            if (valid)
                QCOMPARE(state, quint32(machine.currentState()));
        }
    }
}

void tst_ProberFastPaths::utf8ThatStopsBeingUtf8_data()
{
    QTest::addColumn<QByteArray>("input");
    const QByteArray utf8 = utf8Text();
    QTest::newRow("stays UTF-8") << utf8;
    // A Latin-1, a windows-1251, a lone continuation and a cut sequence, at
    // the start, inside and at the end of the text.
    const QList<QByteArray> breakers = {" caf\xE9 ", "\xCF\xF0\xE8\xE2\xE5\xF2", "\x80", "\xE2\x82"};
    for (const QByteArray &breaker : breakers) {
        for (const qsizetype at : {qsizetype(0), qsizetype(7), utf8.size() / 3, utf8.size()}) {
            QByteArray input = utf8;
            input.insert(at, breaker);
            QTest::addRow("%s at %lld", breaker.toHex().constData(), qlonglong(at)) << input;
        }
    }
    // Legacy text behind a UTF-8 start: the groups must learn both parts.
    QTest::newRow("then windows-1251") << utf8.left(3000) + fixture("sbcs-ru.windows-1251.txt");
    QTest::newRow("then Shift_JIS") << utf8.left(900) + fixture("mbcs-ja.shift_jis.txt");
    QTest::newRow("then GB18030, sure") << utf8.left(500) + QByteArray("\x81\x30\x81\x30")
                                                + fixture("sbcs-ru.windows-1251.txt");
}

void tst_ProberFastPaths::utf8ThatStopsBeingUtf8()
{
    QFETCH(QByteArray, input);
    for (const int chunk : {1, 13, 100, 4096, int(input.size())})
        COMPARE_FEEDING(input, chunk);
}

void tst_ProberFastPaths::legacyText_data()
{
    QTest::addColumn<QByteArray>("input");
    for (const char *name : {"sbcs-ru.koi8-r.txt", "sbcs-el.iso-8859-7.txt", "sbcs-he.windows-1255.txt",
                             "mbcs-zh-tw.big5.txt", "mbcs-ko.euc-kr.txt", "universal-de.windows-1252",
                             "unicode-ru.utf-16le", "esc-ja.iso-2022-jp"})
        QTest::newRow(name) << fixture(name);
    QTest::newRow("ASCII, then Latin-1") << QByteArray("Subject: hello\r\n\r\n")
                                                + fixture("universal-de.windows-1252");
}

void tst_ProberFastPaths::legacyText()
{
    QFETCH(QByteArray, input);
    for (const int chunk : {1, 100, 4096})
        COMPARE_FEEDING(input, chunk);
}

// Valid UTF-8 beyond what is held: the groups get the held chunks and then
// every chunk at once; a break far behind is judged on all of the text.
void tst_ProberFastPaths::moreThanIsHeld()
{
    QByteArray input;
    while (input.size() < 3 * 64 * 1024)
        input += utf8Text();
    COMPARE_FEEDING(input + fixture("sbcs-ru.windows-1251.txt"), 4096);
    COMPARE_FEEDING(input + fixture("sbcs-ru.windows-1251.txt"), 100000);
}

// reset() drops the held chunks: the next stream is judged on its own.
void tst_ProberFastPaths::resetInBetween()
{
    const QByteArray utf8 = utf8Text();
    const QByteArray legacy = fixture("sbcs-el.iso-8859-7.txt");
    dxUniversalDetector held(dxUniversalDetector::HoldWhileUtf8);
    dxUniversalDetector plain(dxUniversalDetector::FeedAtOnce);
    for (dxUniversalDetector *detector : {&held, &plain}) {
        feed(*detector, utf8, 512);
        detector->reset();
        feed(*detector, legacy, 512);
    }
    QCOMPARE(held.state(), plain.state());
    QCOMPARE(QByteArray(held.charSetName()), QByteArray(plain.charSetName()));
    QCOMPARE(held.confidence(), plain.confidence());
    QCOMPARE(QByteArray(held.charSetName()), QByteArray("ISO-8859-7"));
}

QTEST_GUILESS_MAIN(tst_ProberFastPaths)
#include "tst_proberfastpaths.moc"
