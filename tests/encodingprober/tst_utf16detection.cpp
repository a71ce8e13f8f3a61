// UTF-16 without a byte-order mark: Utf16Screen, and the Universal and
// Unicode kinds that run it. Held-out text of every script, written as
// UTF-16LE and UTF-16BE, is recognised in its byte order from its first
// 64 bytes on, whole or in chunks of any size; ASCII, UTF-8, 8-bit and legacy
// CJK text and binary data with scattered NULs never are.

#include "encodingprober/probers/utf16screen_p.h"
#include "proberfixtures.h"

#include <tarsin/velencodingprober.h>

#include <QtCore/QStringDecoder>
#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

// One held-out fixture and the encoding its bytes are in. recognised_data() decodes the file with
// that name before writing the text out again as UTF-16.
struct Text {
    const char *file;
    const char *encoding;
    bool cjk; // a short piece may lack the ASCII byte that CJK text needs
};

// An ordinary entry gives six rows, two byte orders by three sizes; a cjk entry gives four,
// because its 64-byte rows are skipped.
const Text texts[] = {
    {"sbcs-ru.windows-1251.txt", "windows-1251", false},
    {"sbcs-el.iso-8859-7.txt", "ISO-8859-7", false},
    {"sbcs-he.windows-1255.txt", "windows-1255", false},
    {"sbcs-pl.iso-8859-2.txt", "ISO-8859-2", false},
    {"sbcs-tr.iso-8859-9.txt", "ISO-8859-9", false},
    {"sbcs-lt.iso-8859-13.txt", "ISO-8859-13", false},
    {"sbcs-uk.koi8-u.txt", "KOI8-U", false},
    {"sbcs-ar.windows-1256.txt", "windows-1256", false},
    {"sbcs-fa.windows-1256.txt", "windows-1256", false},
    {"sbcs-th.tis-620.txt", "TIS-620", false},
    {"sbcs-vi.windows-1258.txt", "windows-1258", false},
    {"sbcs-fr.windows-1252.txt", "windows-1252", false},
    {"mbcs-ja.utf-8.txt", "UTF-8", true},
    {"mbcs-zh-cn.gb18030.txt", "GB18030", true},
    {"mbcs-zh-tw.big5.txt", "Big5", true},
    {"mbcs-ko.euc-kr.txt", "EUC-KR", true},
};

// Writes no byte-order mark, so the screen has only the text to go by. Each 16-bit unit is split
// by itself: U+0416 becomes 16 04 in little endian and 04 16 in big endian, and a surrogate pair
// stays two units in their usual order.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

// Feeds one new screen piece by piece and returns its verdict after the last piece, which qMin
// cuts to the bytes left. chunk must be above zero or the loop would not advance; empty data skips
// the loop.
Utf16Screen::Verdict screen(const QByteArray &data, int chunk)
{
    Utf16Screen s;
    for (int at = 0; at < data.size(); at += chunk)
        s.feed(data.constData() + at, unsigned(qMin(chunk, int(data.size()) - at)));
    return s.verdict();
}

// A new prober for each call keeps one answer from influencing the next.
QByteArray answerOf(VelEncodingProber::ProberType kind, const QByteArray &data)
{
    VelEncodingProber prober(kind);
    prober.feed(data);
    return prober.encoding();
}

// Printable ASCII with NULs at random places: a binary record layout.
QByteArray asciiWithScatteredNuls(int size)
{
    QByteArray data = randomBytes(size, QByteArray("abcdefghij klmnopqrstuvwxyz0123456789.,"));
    const QByteArray where = randomBytes(size / 8);
    // The quint8 cast keeps the offset from going negative where char is signed. 131 is odd and i
    // * 8 even, so with an even size the drawn byte decides the parity: 2 at i = 2 gives 278, 3
    // gives 409. NULs thus can land in either half of a 16-bit unit. Two draws may hit the same
    // offset, so size / 8 is an upper limit.
    for (int i = 0; i < where.size(); ++i)
        data[(quint8(where[i]) * 131 + i * 8) % size] = '\0';
    return data;
}

} // namespace

class tst_Utf16Detection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognised_data();
    void recognised();
    void neverForOtherData_data();
    void neverForOtherData();
    void screenLimits();
};

void tst_Utf16Detection::recognised_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("littleEndian");
    for (const Text &t : texts) {
        const QString text = QStringDecoder(t.encoding)(fixture(t.file));
        for (bool little : {true, false}) {
            const QByteArray data = utf16(text, little);
            // Even sizes keep the last 16-bit unit whole; 64 bytes are 32 units. left() returns
            // the whole text if it is shorter than the size asked for.
            for (int size : {64, 256, 4096}) {
                if (size == 64 && t.cjk)
                    continue;
                QTest::addRow("%s %s %d", t.file, little ? "LE" : "BE", size)
                    << data.left(size) << little;
            }
        }
    }
    // Every second byte NUL: ASCII text in UTF-16.
    QTest::newRow("ASCII LE") << utf16(QString::fromLatin1(fixture("universal-de.windows-1252")), true)
                              << true;
}

void tst_Utf16Detection::recognised()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, littleEndian);
    const auto order = littleEndian ? Utf16Screen::LittleEndian : Utf16Screen::BigEndian;
    const QByteArray name = littleEndian ? "UTF-16LE" : "UTF-16BE";
    // Chunks of 7 and 1 split 16-bit units between calls, so the verdict must not depend on where
    // a chunk ends.
    for (int chunk : {int(data.size()), 64, 7, 1})
        QCOMPARE(screen(data, chunk), order);
    QCOMPARE(answerOf(VelEncodingProber::Universal, data), name);
    QCOMPARE(answerOf(VelEncodingProber::Unicode, data), name);
    // answerOf() returns just the name, so state and confidence need a prober that is still at
    // hand.
    VelEncodingProber unicode(VelEncodingProber::Unicode);
    unicode.feed(data);
    QCOMPARE(unicode.state(), VelEncodingProber::Found);
    QCOMPARE(unicode.confidence(), 0.99f);
}

void tst_Utf16Detection::neverForOtherData_data()
{
    QTest::addColumn<QByteArray>("data");
    const char *files[] = {
        "sbcs-ru.windows-1251.txt", "sbcs-ru.koi8-r.txt", "sbcs-ru.ibm866.txt",
        "sbcs-ru.x-mac-cyrillic.txt", "sbcs-el.iso-8859-7.txt", "sbcs-he.windows-1255.txt",
        "sbcs-pl.iso-8859-2.txt", "sbcs-tr.iso-8859-9.txt", "sbcs-th.tis-620.txt",
        "sbcs-vi.windows-1258.txt", "sbcs-fr.windows-1252.txt", "sbcs-ar.iso-8859-6.txt",
        "mbcs-ja.shift_jis.txt", "mbcs-ja.euc-jp.txt", "mbcs-ja.utf-8.txt",
        "mbcs-zh-cn.gb18030.txt", "mbcs-zh-tw.big5.txt", "mbcs-ko.euc-kr.txt",
        "esc-ja.iso-2022-jp", "esc-zh.hz", "universal-de.utf-8", "universal-el.utf-8",
    };
    for (const char *file : files) {
        const QByteArray data = fixture(file);
        // 65 leaves a single byte without a partner after 32 full pairs.
        for (int size : {64, 65, 256, 4096})
            QTest::addRow("%s %d", file, size) << data.left(size);
        // Shifted by one byte: the other pairing.
        QTest::addRow("%s from 1", file) << data.mid(1, 1024);
    }
    QTest::newRow("ASCII") << QByteArray(fixture("universal-de.windows-1252")).replace('\xfc', 'u');
    // 2 * 47 characters and the NUL make 95 bytes: enough for a verdict, with the NUL as an
    // unpaired last byte.
    QTest::newRow("ASCII, NUL at the end") << QByteArray("Plain text that ends in a NUL, as C strings do.")
                                                  .repeated(2)
                                                  .append('\0');
    QTest::newRow("ASCII with scattered NULs") << asciiWithScatteredNuls(4096);
    QTest::newRow("random bytes") << randomBytes(4096);
    // The explicit length is needed because the literal contains NULs. Read as little-endian
    // pairs, every second unit is 0000.
    QTest::newRow("UTF-32LE") << QByteArray("H\0\0\0e\0\0\0l\0\0\0l\0\0\0o\0\0\0 \0\0\0", 24).repeated(6);
    // As little-endian units these are 0005, 0012, 0030 and 0107, so half the high bytes pattern
    // looks like text but control codes are among them.
    QTest::newRow("16-bit numbers") << QByteArray("\x05\x00\x12\x00\x30\x00\x07\x01", 8).repeated(12);
}

void tst_Utf16Detection::neverForOtherData()
{
    QFETCH(QByteArray, data);
    for (int chunk : {int(data.size()), 7}) {
        // Undecided passes as well as NotUtf16; what must not appear is a byte order.
        const Utf16Screen::Verdict v = screen(data, chunk);
        QVERIFY(v != Utf16Screen::LittleEndian && v != Utf16Screen::BigEndian);
    }
    QVERIFY(!answerOf(VelEncodingProber::Universal, data).startsWith("UTF-16"));
    QVERIFY(!answerOf(VelEncodingProber::Unicode, data).startsWith("UTF-16"));
}

void tst_Utf16Detection::screenLimits()
{
    const QString text = QStringDecoder("windows-1251")(fixture("sbcs-ru.windows-1251.txt"));
    const QByteArray data = utf16(text, true);

    // Fewer than 64 bytes say nothing yet.
    Utf16Screen s;
    QCOMPARE(s.feed(data.constData(), 62), Utf16Screen::Undecided);
    QVERIFY(s.mayBeUtf16());
    QCOMPARE(s.name(), nullptr);
    // The 64 bytes are counted over all calls: 62 + 2 reaches the limit.
    QCOMPARE(s.feed(data.constData() + 62, 2), Utf16Screen::LittleEndian);
    QCOMPARE(s.name(), "UTF-16LE");
    // A decided screen ignores what follows.
    QCOMPARE(s.feed("\x00\x00\x00\x00", 4), Utf16Screen::LittleEndian);

    // Both readings broken: given up at once. Nothing decided in the first
    // 4 KiB: given up then.
    Utf16Screen broken;
    // Little endian reads 0001 0100 and big endian 0100 0001, so each reading meets the control
    // code 0001. This verdict does not wait for 64 bytes.
    QCOMPARE(broken.feed("\x01\x00\x00\x01", 4), Utf16Screen::NotUtf16);
    // 17 characters * 300 are 5100 bytes, enough for both calls below. The first stops at 4000,
    // short of 4096; the second passes it.
    const QByteArray ascii = QByteArray("plain ASCII text ").repeated(300);
    Utf16Screen plain;
    QCOMPARE(plain.feed(ascii.constData(), 4000), Utf16Screen::Undecided);
    QCOMPARE(plain.feed(ascii.constData() + 4000, 1000), Utf16Screen::NotUtf16);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_Utf16Detection)
#include "tst_utf16detection.moc"
