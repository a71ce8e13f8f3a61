// UnicodeGroupProber: the UTF-16 pre-screen, the front-of-list dropping of
// failed machines and the names they leave, the UTF-8 machine on legal and
// illegal sequences, and real text from the LibreOffice help.

#include "encodingprober/models/escunicodemodels_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
#include "proberfixtures.h"

#include <QtCore/QStringEncoder>
#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

class tst_UnicodeGroupProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preScreen_data();
    void preScreen();
    void preScreenOncePerProber();
    void shortChunkExcludes();
    void utf8Machine_data();
    void utf8Machine();
    void byteOrderMarkAccepts();
    void nameFollowsSurvivor();
    void realText_data();
    void realText();
};

void tst_UnicodeGroupProber::preScreen_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("le");
    QTest::addColumn<bool>("be");

    const QByteArray eightBit100(100, '\xE9');
    const QByteArray eightBit10(10, '\xE9');
    QTest::newRow("odd length") << QByteArray("A\0B\0C", 5) << false << false;
    QTest::newRow("100 bytes of 8-bit text: ratio 0.2") << eightBit100 << false << false;
    QTest::newRow("10 bytes of 8-bit text: ratio 0.4") << eightBit10 << false << true;
    QTest::newRow("little-endian start") << QByteArray("A\0B\0", 4) << true << false;
    QTest::newRow("big-endian start") << QByteArray("\0A\0B", 4) << false << true;
    QTest::newRow("Cyrillic UTF-16LE") << QByteArray("\x1F\x04\x40\x04\x38\x04", 6) << false
                                       << true; // 0x1F is not printable: read as big endian
    QTest::newRow("non-printable first byte") << QByteArray("\x01\0\x02\0", 4) << false << true;
}

void tst_UnicodeGroupProber::preScreen()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, le);
    QFETCH(bool, be);
    UnicodeGroupProber prober;
    feed(prober, chunk);
    QCOMPARE(prober.isActive("UTF-16LE"), le);
    QCOMPARE(prober.isActive("UTF-16BE"), be);
}

// The pre-screen runs on the first chunk of two or more bytes a prober sees;
// each prober has its own, and reset() does not run it again.
void tst_UnicodeGroupProber::preScreenOncePerProber()
{
    UnicodeGroupProber first;
    feed(first, QByteArray(100, 'a')); // pure ASCII: no bytes 00-04
    QCOMPARE(first.activeCount(), 1);
    first.reset();
    QCOMPARE(first.activeCount(), 3);
    feed(first, QByteArray(100, 'a'));
    QCOMPARE(first.activeCount(), 3); // not screened again: 'a' is legal in both UTF-16 forms

    UnicodeGroupProber second;
    feed(second, QByteArray("A\0B\0", 4));
    QCOMPARE(second.activeCount(), 2);
    QVERIFY(second.isActive("UTF-16LE"));
}

void tst_UnicodeGroupProber::shortChunkExcludes()
{
    UnicodeGroupProber prober;
    QCOMPARE(feed(prober, QByteArray("plain text")), Undecided);
    QCOMPARE(feed(prober, QByteArray("x")), Excluded);
    QCOMPARE(feed(prober, QByteArray()), Excluded);
    prober.reset();
    QCOMPARE(feed(prober, QByteArray("\xFF\xFE" "A\0", 4)), Detected);
    QCOMPARE(feed(prober, QByteArray("x")), Excluded); // even after Detected
}

void tst_UnicodeGroupProber::utf8Machine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("legal");
    // RFC 3629 section 4
    QTest::newRow("ASCII") << QByteArray("hello") << true;
    QTest::newRow("two bytes") << QByteArray("\xC3\xA9") << true;
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("E0 A0 80") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("ED 9F BF") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("U+1F600") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("F0 90 80 80") << QByteArray("\xF0\x90\x80\x80") << true;
    QTest::newRow("overlong C0 80") << QByteArray("\xC0\x80") << false;
    QTest::newRow("overlong E0 80 80") << QByteArray("\xE0\x80\x80") << false;
    QTest::newRow("overlong F0 80 80 80") << QByteArray("\xF0\x80\x80\x80") << false;
    QTest::newRow("overlong F0 8F BF BF") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("surrogate ED A0 80") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
    QTest::newRow("truncated then ASCII") << QByteArray("\xE2\x82" "a") << false;
    QTest::newRow("FE") << QByteArray("a\xFE") << false;
    QTest::newRow("ESC") << QByteArray("a\x1B") << false;
}

void tst_UnicodeGroupProber::utf8Machine()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, legal);
    CodingStateMachine machine(&UTF8Model);
    bool error = false;
    for (char c : input)
        error = error || machine.nextState(c) == Error;
    QCOMPARE(!error, legal);
    if (legal)
        QCOMPARE(machine.currentState(), Start);
}

void tst_UnicodeGroupProber::byteOrderMarkAccepts()
{
    UnicodeGroupProber be;
    QCOMPARE(feed(be, QByteArray("\xFE\xFF\0A\0B", 6)), Detected);
    QCOMPARE(be.charSetName(), "UTF-16BE");
    QCOMPARE(be.confidence(), 0.99f);

    // The UTF-16LE model accepts FF FE only at the start, and there the
    // pre-screen has already dropped it: byte 1 (FE) is not 00-04, so the
    // chunk does not look like a little-endian start. The public front end
    // recognises byte-order marks before this prober sees them.
    UnicodeGroupProber leFirst;
    QCOMPARE(feed(leFirst, QByteArray("\xFF\xFE" "A\0B\0", 6)), Excluded);
}

void tst_UnicodeGroupProber::nameFollowsSurvivor()
{
    UnicodeGroupProber prober;
    QCOMPARE(prober.charSetName(), "UTF-8");
    QCOMPARE(prober.confidence(), 0.0f);
    // Valid UTF-16LE whose 0x80 byte kills the UTF-8 machine.
    QCOMPARE(feed(prober, QByteArray("A\0\x80\0B\0", 6)), Undecided);
    QCOMPARE(prober.activeCount(), 1);
    QCOMPARE(prober.charSetName(), "UTF-16LE");
    QCOMPARE(prober.confidence(), 0.0f);

    // With only UTF-8 left, it stays Undecided until UTF-8 fails.
    UnicodeGroupProber utf8Only;
    QCOMPARE(feed(utf8Only, QByteArray("Le caf\xC3\xA9 est pr\xC3\xAAt, servez-vous !")),
             Undecided);
    QCOMPARE(utf8Only.activeCount(), 1);
    QCOMPARE(utf8Only.charSetName(), "UTF-8");
    QCOMPARE(feed(utf8Only, QByteArray("caf\xE9!")), Excluded);
}

void tst_UnicodeGroupProber::realText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Russian UTF-8") << fixture("unicode-ru.utf-8") << int(Undecided) << QByteArray("UTF-8");
    QTest::newRow("Japanese UTF-8") << fixture("unicode-ja.utf-8") << int(Undecided) << QByteArray("UTF-8");
    // Without a mark: this page mixes Japanese with English (bytes 00), so
    // the screen keeps the byte order of its first character. The UTF-16LE
    // model's pair rules fail on it, the UTF-16BE model's do not.
    QTest::newRow("Japanese UTF-16LE") << fixture("unicode-ja.utf-16le") << int(Excluded)
                                       << QByteArray();
    QTest::newRow("Japanese UTF-16BE") << fixture("unicode-ja.utf-16be") << int(Undecided)
                                       << QByteArray("UTF-16BE");
    // ASCII text in UTF-16 is also legal UTF-8 (NUL included): the name stays
    // that of the first-placed machine.
    QStringEncoder toUtf16le(QStringConverter::Utf16LE);
    QTest::newRow("English UTF-16LE")
        << QByteArray(toUtf16le(QStringLiteral("Load and save options for documents.")))
        << int(Undecided) << QByteArray("UTF-8");
    QTest::newRow("Russian UTF-16BE with mark") << QByteArray("\xFE\xFF") + fixture("unicode-ru.utf-16be")
                                                << int(Detected) << QByteArray("UTF-16BE");
}

void tst_UnicodeGroupProber::realText()
{
    QFETCH(QByteArray, data);
    QFETCH(int, state);
    QFETCH(QByteArray, name);
    // Whole, and in chunks whose boundaries split UTF-8 characters (even
    // sizes: an odd first chunk rules out UTF-16 in the pre-screen).
    for (int chunk : {int(data.size()), 512, 256}) {
        UnicodeGroupProber prober;
        ProbingState st = Undecided;
        for (int i = 0; i < data.size(); i += chunk)
            st = prober.handleData(data.constData() + i,
                                   unsigned(qMin(chunk, int(data.size()) - i)));
        QCOMPARE(int(st), state);
        if (state != Excluded)
            QCOMPARE(QByteArray(prober.charSetName()), name);
    }
}

QTEST_APPLESS_MAIN(tst_UnicodeGroupProber)
#include "tst_unicodegroupprober.moc"
