// dxEscCharSetProber: the designation sequences of each escape encoding, the
// bytes that rule them all out, and real text converted from the LibreOffice
// help (iconv; HZ with Python's "hz" codec) fed whole and in small chunks.

#include "encodingprober/probers/escprober_p.h"
#include "encodingprober/models/escunicodemodels_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

// Runs the escape prober over short byte strings with known outcomes and over longer converted
// samples, and drives the ISO-2022-CN state machine directly. Each slot ending in _data fills a
// table of rows, and Qt Test calls the slot of the same name without the suffix once per row,
// where QFETCH reads the columns by name. These tests build a new prober or machine for each row,
// so nothing carries over between rows. excludedAndReset has no table: it takes one prober through
// a fixed series of chunks, and the order of its steps matters.
class tst_EscProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designations_data();
    void designations();
    void realText_data();
    void realText();
    void excludedAndReset();
    void iso2022cnMachine_data();
    void iso2022cnMachine();
};

void tst_EscProber::designations_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("state");
    // Compared only in rows that expect Detected; the others leave it empty, because the test then
    // expects a null name.
    QTest::addColumn<QByteArray>("name");

    // RFC 1468
    QTest::newRow("JP ESC $ B") << QByteArray("\x1B$B") << int(Detected) << QByteArray("ISO-2022-JP");
    QTest::newRow("JP ESC $ @") << QByteArray("\x1B$@") << int(Detected) << QByteArray("ISO-2022-JP");
    QTest::newRow("JP ESC ( J") << QByteArray("ab\x1B(J") << int(Detected) << QByteArray("ISO-2022-JP");
    QTest::newRow("JP ESC ( I") << QByteArray("\x1B(I") << int(Detected) << QByteArray("ISO-2022-JP");
    QTest::newRow("JP ESC $ ( D") << QByteArray("\x1B$(D") << int(Detected) << QByteArray("ISO-2022-JP");
    // RFC 1557
    QTest::newRow("KR ESC $ ) C") << QByteArray("\x1B$)C") << int(Detected) << QByteArray("ISO-2022-KR");
    // RFC 1922
    QTest::newRow("CN ESC $ ) A") << QByteArray("\x1B$)A") << int(Detected) << QByteArray("ISO-2022-CN");
    QTest::newRow("CN ESC $ ) G") << QByteArray("\x1B$)G") << int(Detected) << QByteArray("ISO-2022-CN");
    QTest::newRow("CN ESC $ * H") << QByteArray("\x1B$*H") << int(Detected) << QByteArray("ISO-2022-CN");
    QTest::newRow("CN ESC N") << QByteArray("x\x1BN") << int(Detected) << QByteArray("ISO-2022-CN");
    // RFC 1843
    QTest::newRow("HZ") << QByteArray("~{AB~}") << int(Detected) << QByteArray("HZ-GB-2312");
    // In HZ, ~~ stands for one literal tilde, so the prober has to be back in plain text after it
    // to recognise the ~{ that follows the b.
    QTest::newRow("HZ after escaped tilde") << QByteArray("a~~b~{AB~}") << int(Detected)
                                            << QByteArray("HZ-GB-2312");
    // Incomplete or unknown sequences decide nothing yet, or rule all out.
    QTest::newRow("ESC $ alone") << QByteArray("\x1B$") << int(Undecided) << QByteArray();
    QTest::newRow("HZ unterminated") << QByteArray("~{ABCD") << int(Undecided) << QByteArray();
    QTest::newRow("ESC $ ) X") << QByteArray("\x1B$)X") << int(Excluded) << QByteArray();
    // The explicit length keeps the bytes after the NUL; without it the QByteArray would end at ab
    // and the row would test plain ASCII.
    QTest::newRow("NUL") << QByteArray("ab\0cd", 5) << int(Excluded) << QByteArray();
    QTest::newRow("8-bit byte") << QByteArray("caf\xE9") << int(Excluded) << QByteArray();
}

void tst_EscProber::designations()
{
    QFETCH(QByteArray, input);
    QFETCH(int, state);
    QFETCH(QByteArray, name);
    dxEscCharSetProber prober;
    QCOMPARE(int(prober.handleData(input.constData(), unsigned(input.size()))), state);
    QCOMPARE(int(prober.state()), state);
    if (state == Detected) {
        QCOMPARE(QByteArray(prober.charSetName()), name);
        QCOMPARE(prober.confidence(), 0.99f);
    } else {
        // Undecided and Excluded alike give a null name, so a caller has to check for null before
        // using it as a string.
        QCOMPARE(prober.charSetName(), nullptr);
    }
}

void tst_EscProber::realText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Japanese ISO-2022-JP") << fixture("esc-ja.iso-2022-jp") << QByteArray("ISO-2022-JP");
    QTest::newRow("Korean ISO-2022-KR") << fixture("esc-ko.iso-2022-kr") << QByteArray("ISO-2022-KR");
    QTest::newRow("Chinese ISO-2022-CN (GB 2312)") << fixture("esc-zh.iso-2022-cn")
                                                   << QByteArray("ISO-2022-CN");
    QTest::newRow("Chinese ISO-2022-CN (CNS 11643)") << fixture("esc-zhtw.iso-2022-cn")
                                                     << QByteArray("ISO-2022-CN");
    QTest::newRow("Chinese HZ-GB-2312") << fixture("esc-zh.hz") << QByteArray("HZ-GB-2312");
}

void tst_EscProber::realText()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    // The first size hands over the sample in one call. The small ones cut escape sequences of
    // three and four bytes at varying places, so they pass only if the prober keeps its position
    // between calls. Each size needs a new prober, since a decided one ignores further chunks.
    for (int chunk : {int(data.size()), 1, 2, 3, 7}) {
        dxEscCharSetProber prober;
        QCOMPARE(feed(prober, data, chunk), Detected);
        QCOMPARE(QByteArray(prober.charSetName()), name);
    }
}

void tst_EscProber::excludedAndReset()
{
    dxEscCharSetProber prober;
    QCOMPARE(prober.handleData("", 0), Undecided);
    // Seven bytes: six of ASCII text, then the 0x80 that excludes.
    QCOMPARE(prober.handleData("plain \x80", 7), Excluded);
    QCOMPARE(prober.activeCount(), 0);
    // A decided prober ignores further chunks.
    QCOMPARE(prober.handleData("\x1B$B", 3), Excluded);
    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    // As many as the encodings named in designations_data: ISO-2022-JP, ISO-2022-KR, ISO-2022-CN
    // and HZ-GB-2312.
    QCOMPARE(prober.activeCount(), 4);
    QCOMPARE(prober.handleData("\x1B$)C", 4), Detected);
    QCOMPARE(prober.charSetName(), "ISO-2022-KR");
    // Detected is as final as Excluded: a byte that would rule out an undecided prober no longer
    // changes the state.
    QCOMPARE(prober.handleData("\xFF", 1), Detected);
}

// The ISO-2022-CN machine alone: every designation of RFC 1922 that the
// table provides for is accepted, anything else after ESC is an error.
void tst_EscProber::iso2022cnMachine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("last");
    QTest::newRow("ESC $ ) A") << QByteArray("\x1B$)A") << int(Accept);
    QTest::newRow("ESC $ ) G") << QByteArray("\x1B$)G") << int(Accept);
    QTest::newRow("ESC $ * H") << QByteArray("\x1B$*H") << int(Accept);
    QTest::newRow("ESC N") << QByteArray("\x1BN") << int(Accept);
    // The literal is split after each control byte because A and c are hex digits and would
    // otherwise be read as part of the escape before them.
    QTest::newRow("SO SI text") << QByteArray("a\x0E" "AB\x0F" "c") << int(Start);
    QTest::newRow("ESC $ A (ISO-2022-JP's GB 2312)") << QByteArray("\x1B$A") << int(Error);
    QTest::newRow("ESC $ ) H") << QByteArray("\x1B$)H") << int(Error);
    QTest::newRow("ESC $ * A") << QByteArray("\x1B$*A") << int(Error);
    QTest::newRow("ESC $ + I (CNS plane 3, -EXT only)") << QByteArray("\x1B$+I") << int(Error);
    QTest::newRow("ESC O (SS3, -EXT only)") << QByteArray("\x1BO") << int(Error);
    QTest::newRow("ESC ( B") << QByteArray("\x1B(B") << int(Error);
}

void tst_EscProber::iso2022cnMachine()
{
    QFETCH(QByteArray, input);
    QFETCH(int, last);
    CodingStateMachine machine(&ISO2022CNModel);
    MachineState st = Start;
    // The loop does not stop at Accept or Error, so the state compared is the one after the last
    // byte. An accepting row therefore has to end with the byte that completes its sequence.
    for (char c : input)
        st = machine.nextState(c);
    QCOMPARE(int(st), last);
}

// Supplies main() without creating an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_EscProber)
#include "tst_escprober.moc"
