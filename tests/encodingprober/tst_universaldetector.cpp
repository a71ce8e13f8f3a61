// The language groups and dxUniversalDetector: the three input stages, the
// escape stage on real ISO-2022 text, the high-byte stage on real multi-byte
// text, the best-of-three answer, and the pure-ASCII "UTF-8" that entering
// the high-byte stage discards.

#include "encodingprober/probers/languagegroupprobers_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/universaldetector_p.h"
#include "proberfixtures.h"

#include <QtCore/QStringConverter>
#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

class tst_UniversalDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languageGroupDefaults();
    void languageGroups_data();
    void languageGroups();

    void unfed();
    void pureAscii();
    void escapeStageSwitch_data();
    void escapeStageSwitch();
    void escapeText_data();
    void escapeText();
    void escapeThenHighByte();
    void highByteText_data();
    void highByteText();
    void asciiAnswerDiscardedByHighBytes();
    void validUtf8BeatsStatistics_data();
    void validUtf8BeatsStatistics();
    void laterSureProberNames();
    void highByteChunkGivesLatin1Result();
    void doneIgnoresChunks();
    void resetKeepsProbers();
};

void tst_UniversalDetector::languageGroupDefaults()
{
    ChineseGroupProber chinese;
    QCOMPARE(chinese.charSetName(), "gb18030");
    QCOMPARE(chinese.confidence(), 0.01f);
    JapaneseGroupProber japanese;
    QCOMPARE(japanese.charSetName(), "Shift_JIS");
    QCOMPARE(japanese.memberCount(), 3);
}

void tst_UniversalDetector::languageGroups_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Chinese group, GB18030") << true << fixture("mbcs-zh-cn.gb18030.txt")
                                            << QByteArray("gb18030");
    QTest::newRow("Chinese group, Big5") << true << fixture("mbcs-zh-tw.big5.txt") << QByteArray("Big5");
    QTest::newRow("Japanese group, Shift_JIS") << false << fixture("mbcs-ja.shift_jis.txt")
                                               << QByteArray("Shift_JIS");
    QTest::newRow("Japanese group, EUC-JP") << false << fixture("mbcs-ja.euc-jp.txt")
                                            << QByteArray("EUC-JP");
}

void tst_UniversalDetector::languageGroups()
{
    QFETCH(bool, chinese);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    std::unique_ptr<dxCharSetProber> group;
    if (chinese)
        group.reset(new ChineseGroupProber);
    else
        group.reset(new JapaneseGroupProber);
    feed(*group, data, 1000);
    QCOMPARE(QByteArray(group->charSetName()), name);
    QVERIFY(group->confidence() > 0.5f);
}

void tst_UniversalDetector::unfed()
{
    dxUniversalDetector detector;
    QCOMPARE(detector.charSetName(), "UTF-8");
    QCOMPARE(detector.confidence(), 0.2f);
    QCOMPARE(detector.state(), Undecided);
    // An empty chunk is no data.
    QCOMPARE(detector.handleData("", 0), Undecided);
    QCOMPARE(detector.confidence(), 0.2f);
}

void tst_UniversalDetector::pureAscii()
{
    dxUniversalDetector detector;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(feed(detector, QByteArray("Load and save options.\r\n")), Undecided);
    QCOMPARE(detector.charSetName(), "UTF-8");
    QCOMPARE(detector.confidence(), 0.99f);
    QCOMPARE(detector.state(), Undecided);
    // A no-break space counts as ASCII.
    feed(detector, QByteArray("100\xA0km"));
    QCOMPARE(detector.inputKind(), dxUniversalDetector::AsciiOnly);
    QCOMPARE(detector.confidence(), 0.99f);
}

void tst_UniversalDetector::escapeStageSwitch_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("kind");
    QTest::newRow("ESC anywhere") << QByteArrayList{"plain", "text \x1B here"}
                                  << int(dxUniversalDetector::EscapeSequences);
    QTest::newRow("~{ across chunks") << QByteArrayList{"a~", "{b"}
                                      << int(dxUniversalDetector::EscapeSequences);
    QTest::newRow("~ and { apart") << QByteArrayList{"a~b{c"} << int(dxUniversalDetector::AsciiOnly);
    QTest::newRow("~ A0 { is not HZ") << QByteArrayList{"~\xA0{"} << int(dxUniversalDetector::AsciiOnly);
    QTest::newRow("high byte") << QByteArrayList{"caf\xE9"} << int(dxUniversalDetector::HighBytes);
}

void tst_UniversalDetector::escapeStageSwitch()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, kind);
    dxUniversalDetector detector;
    for (const QByteArray &chunk : std::as_const(chunks))
        feed(detector, chunk);
    QCOMPARE(int(detector.inputKind()), kind);
}

void tst_UniversalDetector::escapeText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("ISO-2022-JP") << fixture("esc-ja.iso-2022-jp") << QByteArray("ISO-2022-JP");
    QTest::newRow("ISO-2022-KR") << fixture("esc-ko.iso-2022-kr") << QByteArray("ISO-2022-KR");
    QTest::newRow("ISO-2022-CN") << fixture("esc-zh.iso-2022-cn") << QByteArray("ISO-2022-CN");
    QTest::newRow("HZ-GB-2312") << fixture("esc-zh.hz") << QByteArray("HZ-GB-2312");
    // The '~' of the first "~{" ends a chunk: the escape prober still gets it.
    QTest::newRow("HZ, ~{ across chunks") << QByteArray("a~") + fixture("esc-zh.hz").mid(1)
                                          << QByteArray("HZ-GB-2312");
    QTest::newRow("ASCII, then ISO-2022-JP")
        << QByteArray("Subject: hello\r\n\r\n") + fixture("esc-ja.iso-2022-jp")
        << QByteArray("ISO-2022-JP");
}

void tst_UniversalDetector::escapeText()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    for (int chunk : {0, 2, 5}) {
        dxUniversalDetector detector;
        QCOMPARE(feed(detector, data, chunk), Detected);
        QCOMPARE(QByteArray(detector.charSetName()), name);
        QCOMPARE(detector.confidence(), 0.99f);
    }
}

void tst_UniversalDetector::escapeThenHighByte()
{
    dxUniversalDetector detector;
    feed(detector, QByteArray("a\x1B" "b"));
    QCOMPARE(detector.inputKind(), dxUniversalDetector::EscapeSequences);
    feed(detector, QByteArray("caf\xE9 "));
    QCOMPARE(detector.inputKind(), dxUniversalDetector::HighBytes);
    // The escape prober is gone: a designation no longer decides.
    QCOMPARE(feed(detector, QByteArray("\x1B$B")), Undecided);
    QCOMPARE(detector.state(), Undecided);
    QCOMPARE(detector.inputKind(), dxUniversalDetector::HighBytes);
}

void tst_UniversalDetector::highByteText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Shift_JIS") << fixture("mbcs-ja.shift_jis.txt") << QByteArray("Shift_JIS");
    QTest::newRow("EUC-JP") << fixture("mbcs-ja.euc-jp.txt") << QByteArray("EUC-JP");
    QTest::newRow("EUC-KR") << fixture("mbcs-ko.euc-kr.txt") << QByteArray("EUC-KR");
    QTest::newRow("GB18030") << fixture("mbcs-zh-cn.gb18030.txt") << QByteArray("gb18030");
    QTest::newRow("Big5") << fixture("mbcs-zh-tw.big5.txt") << QByteArray("Big5");
    QTest::newRow("UTF-8 Japanese") << fixture("mbcs-ja.utf-8.txt") << QByteArray("UTF-8");
    QTest::newRow("UTF-8 Russian") << fixture("unicode-ru.utf-8") << QByteArray("UTF-8");
}

void tst_UniversalDetector::highByteText()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    for (int chunk : {0, 4096, 333}) {
        dxUniversalDetector detector;
        feed(detector, data, chunk);
        QCOMPARE(QByteArray(detector.charSetName()), name);
    }
}

// A pure-ASCII first chunk must not fix the answer at "UTF-8" 0.99: from the
// first high byte on, the answer is what the high-byte probers make of the
// chunks they have seen, exactly as for a stream without the ASCII prefix.
void tst_UniversalDetector::asciiAnswerDiscardedByHighBytes()
{
    const QByteArray ascii("Content-Type: text/plain\r\n\r\nSee below.\r\n");
    const QByteArray shiftJis = fixture("mbcs-ja.shift_jis.txt").left(120);
    const QByteArray latin1("Le caf\xE9 est pr\xEAt.");

    const struct {
        QByteArray rest;
        QByteArray name;
    } cases[] = {{shiftJis, "Shift_JIS"}, {latin1, "windows-1252"}};
    for (const auto &[rest, name] : cases) {
        dxUniversalDetector withPrefix;
        feed(withPrefix, ascii);
        QCOMPARE(withPrefix.confidence(), 0.99f);
        feed(withPrefix, rest);

        dxUniversalDetector without;
        feed(without, rest);

        QCOMPARE(withPrefix.state(), without.state());
        QCOMPARE(QByteArray(withPrefix.charSetName()), QByteArray(without.charSetName()));
        QCOMPARE(withPrefix.confidence(), without.confidence());
        QCOMPARE(QByteArray(withPrefix.charSetName()), name);
    }
}

// A fixture in a legacy encoding, re-encoded as UTF-8.
static QByteArray asUtf8(const char *name, const char *encoding)
{
    QStringDecoder decoder(encoding);
    const QString text = decoder(fixture(name));
    return decoder.hasError() ? QByteArray() : text.toUtf8();
}

// Held-out UTF-8 text that the statistics of the single-byte and multi-byte
// probers alone would name "KOI8-R", "windows-1252" and "gb18030" (in Hebrew
// and Chinese the GB18030 prober is even sure), and the same text in a
// legacy encoding, which must not be taken for UTF-8.
void tst_UniversalDetector::validUtf8BeatsStatistics_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Greek UTF-8") << fixture("universal-el.utf-8") << QByteArray("UTF-8");
    QTest::newRow("French UTF-8") << fixture("universal-fr.utf-8") << QByteArray("UTF-8");
    QTest::newRow("German UTF-8") << fixture("universal-de.utf-8") << QByteArray("UTF-8");
    QTest::newRow("Hebrew UTF-8") << asUtf8("sbcs-he.windows-1255.txt", "windows-1255")
                                  << QByteArray("UTF-8");
    QTest::newRow("Chinese UTF-8") << asUtf8("mbcs-zh-cn.gb18030.txt", "GB18030")
                                   << QByteArray("UTF-8");
    QTest::newRow("Greek ISO-8859-7") << fixture("universal-el.iso-8859-7")
                                      << QByteArray("ISO-8859-7");
    QTest::newRow("German windows-1252") << fixture("universal-de.windows-1252")
                                         << QByteArray("windows-1252");
}

void tst_UniversalDetector::validUtf8BeatsStatistics()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    QVERIFY(!data.isEmpty());
    for (int chunk : {0, 100}) {
        dxUniversalDetector detector;
        feed(detector, data, chunk);
        QCOMPARE(detector.state(), Undecided);
        QCOMPARE(QByteArray(detector.charSetName()), name);
        if (name == "UTF-8")
            QCOMPARE(detector.confidence(), 0.99f);
    }
    // One byte that breaks UTF-8 ends the sure UTF-8 answer: another
    // encoding, or "UTF-8" only as the fallback of 0.2 when nothing else
    // is likely.
    if (name == "UTF-8") {
        dxUniversalDetector detector;
        feed(detector, data);
        feed(detector, QByteArray(" caf\xE9 "));
        QVERIFY(QByteArray(detector.charSetName()) != "UTF-8" || detector.confidence() == 0.2f);
    }
}

// One chunk that makes both groups sure: a GB18030 four-byte sequence for
// the multi-byte group, then Russian windows-1251 text for the single-byte
// group. The later prober in order names the encoding.
void tst_UniversalDetector::laterSureProberNames()
{
    const QByteArray chunk = QByteArray("\x81\x30\x81\x30") + fixture("sbcs-ru.windows-1251.txt");
    dxMBCSGroupProber mbcs;
    QCOMPARE(feed(mbcs, chunk), Detected);
    QCOMPARE(mbcs.charSetName(), "gb18030");
    dxSBCSGroupProber sbcs;
    QCOMPARE(feed(sbcs, chunk), Detected);
    QCOMPARE(sbcs.charSetName(), "windows-1251");

    dxUniversalDetector detector;
    feed(detector, chunk);
    QCOMPARE(detector.state(), Detected);
    QCOMPARE(detector.charSetName(), "windows-1251");
    QCOMPARE(detector.confidence(), 0.99f);
}

// In the high-byte stage a chunk returns what the Latin-1 prober, fed last,
// returned; the detector itself is never Excluded.
void tst_UniversalDetector::highByteChunkGivesLatin1Result()
{
    dxUniversalDetector detector;
    // 0x81 is undefined in windows-1252.
    QCOMPARE(feed(detector, QByteArray("caf\x81 au lait")), Excluded);
    QCOMPARE(detector.state(), Undecided);
    QCOMPARE(feed(detector, QByteArray("Le caf\xE9")), Excluded);
    QCOMPARE(detector.state(), Undecided);

    dxUniversalDetector latin1;
    QCOMPARE(feed(latin1, QByteArray("Le caf\xE9 est pr\xEAt.")), Undecided);
}

void tst_UniversalDetector::doneIgnoresChunks()
{
    dxUniversalDetector detector;
    QCOMPARE(feed(detector, QByteArray("\x1B$)C")), Detected);
    QCOMPARE(feed(detector, QByteArray("caf\xE9 \xFF\xFE")), Detected);
    QCOMPARE(detector.inputKind(), dxUniversalDetector::EscapeSequences);
    QCOMPARE(detector.charSetName(), "ISO-2022-KR");
}

void tst_UniversalDetector::resetKeepsProbers()
{
    dxUniversalDetector detector;
    feed(detector, fixture("mbcs-ko.euc-kr.txt"));
    QCOMPARE(detector.charSetName(), "EUC-KR");
    detector.reset();
    QCOMPARE(detector.state(), Undecided);
    QCOMPARE(detector.inputKind(), dxUniversalDetector::AsciiOnly);
    QCOMPARE(detector.charSetName(), "UTF-8");
    QCOMPARE(detector.confidence(), 0.2f);
    feed(detector, fixture("mbcs-ja.euc-jp.txt"));
    QCOMPARE(detector.charSetName(), "EUC-JP");
}

QTEST_APPLESS_MAIN(tst_UniversalDetector)
#include "tst_universaldetector.moc"
