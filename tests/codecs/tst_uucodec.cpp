// Uudecoding: the begin and end lines, length characters, both spellings of
// the value 0 (space and grave accent), damage from transports, and
// streaming in pieces.

#include "codecs/uucodec_p.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <memory>

using namespace Tarsin;

namespace {

// The count character # stands for 35 - 32 = 3 bytes. The group 0V%T holds the values 16, 54, 5
// and 52, which join to 0x43 0x61 0x74, "Cat". The lone grave accent is a line of length 0.
const QByteArray catFile("begin 644 cat.txt\n#0V%T\n`\nend\n");

// 60 bytes, every fourth one 0, as Python's binascii.b2a_uu writes them:
// the traditional form with a space for 0, and with backtick=True.
const QByteArray sixtyBytes = QByteArray::fromHex(
    "00254a6f00b9de03004d729700e1062b00759abf00092e53009dc2e70031567b"
    "00c5ea0f00597ea300ed12370081a6cb00153a5f00a9cef3003d6287");
// M announces 77 - 32 = 45 bytes and / announces 15, together 60. The first line ends in a space
// that is data, the last value of its 15th group, so editors that strip trailing blanks would
// spoil this constant.
const QByteArray sixtySpaces(
    "M \"5*;P\"YW@, 37*7 .$&*P!UFK\\ \"2Y3 )W\"YP Q5GL Q>H/ %E^HP#M$C< \n"
    "/@:;+ !4Z7P\"ISO, /6*'\n"
    " \n");
// A plain replace is enough because the spaces in sixtySpaces stand for the value 0 and nowhere
// for padding.
const QByteArray sixtyGraves(QByteArray(sixtySpaces).replace(' ', '`'));

// Runs one decoder over input in pieces of at most piece bytes, with room bytes of output space
// per call. A breach of the streaming rules comes back as a marker text in angle brackets, which
// then fails the caller's comparison; a write past the room aborts at once.
QByteArray decodeInPieces(const QByteArray &input, int piece, int room)
{
    UUDecoder dec(Codec::NewlineLF);
    QByteArray out;
    // The 8 bytes after the room are canaries. The buffer is not refilled between calls, so a
    // stray write stays visible until the check after the piece.
    QByteArray buffer(room + 8, '\xa5');
    qsizetype pos = 0;
    int calls = 0;
    while (pos < input.size()) {
        const char *s = input.constData() + pos;
        const char *const se = s + qMin<qsizetype>(piece, input.size() - pos);
        // A false return means the decoder needs more room. What it wrote is taken out and the
        // same window is offered again from its start, while s keeps its place in the piece.
        for (;;) {
            char *d = buffer.data();
            const bool done = dec.decode(s, se, d, buffer.constData() + room);
            out.append(buffer.constData(), d - buffer.constData());
            if (done)
                break;
            // The counter runs over the whole input, not per piece, and turns a decoder that keeps
            // returning false into a failed comparison instead of a hang.
            if (++calls > 100000)
                return "<no progress>";
        }
        if (buffer.mid(room) != QByteArray(8, '\xa5'))
            qFatal("write past the destination end");
        // The next piece starts where the decoder stopped reading, not at a fixed step.
        pos = s - input.constData();
    }
    // finish() has to succeed at the first call and write nothing: by then the decoder must have
    // delivered its bytes through decode().
    char *d = buffer.data();
    if (!dec.finish(d, buffer.constData() + room) || d != buffer.constData())
        return "<finish wrote>";
    return out;
}

} // namespace

class tst_UUCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void cannotEncode();
    void streamingMatchesOneShot();
};

void tst_UUCodec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Rows that expect an empty result pin what does not count as a begin line; the others show
    // which bytes come out once one was found.
    QTest::newRow("one line") << catFile << QByteArray("Cat");
    QTest::newRow("CR LF line ends") << QByteArray(catFile).replace("\n", "\r\n") << QByteArray("Cat");
    QTest::newRow("text before begin") << "hello\n" + catFile << QByteArray("Cat");
    QTest::newRow("no begin line") << QByteArray("#0V%T\n") << QByteArray();
    QTest::newRow("upper-case BEGIN") << QByteArray("BEGIN 644 x\n#0V%T\nend\n") << QByteArray();
    // This row and the next pin the search for begin: it may match in the middle of a line, but
    // the second b, which breaks the match begun by the first, is not taken as a new start.
    QTest::newRow("bbegin missed") << QByteArray("bbegin 644 x\n#0V%T\n`\nend\n") << QByteArray();
    QTest::newRow("xbegin found") << QByteArray("xbegin 644 x\n#0V%T\n`\nend\n") << QByteArray("Cat");
    QTest::newRow("begin without LF") << QByteArray("begin 644 x") << QByteArray();
    // the end line
    QTest::newRow("data after end") << catFile + "#0V%T\n" << QByteArray("Cat");
    // A line that starts with e but is not the end line gives no bytes, and decoding goes on with
    // the line after it.
    QTest::newRow("exit is not end") << QByteArray("begin 644 x\n#0V%T\nexit\n#0V%T\nend\n")
                                     << QByteArray("CatCat");
    QTest::newRow("no end line") << QByteArray("begin 644 x\n#0V%T\n") << QByteArray("Cat");
    // length characters
    QTest::newRow("count 2") << QByteArray("begin 644 x\n\"0V%T\n") << QByteArray("Ca");
    // The count cuts the group: 0V%T would give three bytes, but ! is 33 - 32 = 1, so "C" alone
    // remains.
    QTest::newRow("count 1") << QByteArray("begin 644 x\n!0V%T\n") << QByteArray("C");
    QTest::newRow("more groups than announced")
        << "begin 644 x\nM" + QByteArray("0V%T").repeated(100) + '\n' << QByteArray("Cat").repeated(15);
    // the value 0: space (traditional encoders) and grave accent (newer ones)
    QTest::newRow("zeros as spaces") << "begin 644 x\n" + sixtySpaces + "end\n" << sixtyBytes;
    QTest::newRow("zeros as grave accents") << "begin 644 x\n" + sixtyGraves + "end\n" << sixtyBytes;
    // The values 0, 0, 1 and 33 give the bytes 0, 0 and 1 * 64 + 33 = 0x61. The expected array
    // needs its explicit length, or it would end at the first NUL.
    QTest::newRow("space inside a group") << QByteArray("begin 644 x\n#  !A\nend\n") << QByteArray("\0\0\x61", 3);
    // blanks a transport added at line ends do not shift the next line
    QTest::newRow("trailing blanks") << QByteArray("begin 644 x\n#0V%T  \n#0V%T \t\r\n#0V%T\nend\n")
                                     << QByteArray("CatCatCat");
    QTest::newRow("trailing blanks, zeros as graves")
        << "begin 644 x\n" + QByteArray(sixtyGraves).replace("\n", "   \n") + "end\n" << sixtyBytes;
    // a short line (its last group cut) does not shift the next line either
    QTest::newRow("short line") << QByteArray("begin 644 x\n#0V%\n#0V%T\nend\n") << QByteArray("CaCat");
}

void tst_UUCodec::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const UUCodec codec;
    QCOMPARE(codec.decode(input, Codec::NewlineLF), expected);
    QCOMPARE(decodeInPieces(input, 1, 1), expected);
}

void tst_UUCodec::cannotEncode()
{
    const UUCodec codec;
    QCOMPARE(codec.name(), "x-uuencode");
    QVERIFY(!codec.makeEncoder(Codec::NewlineLF));
    // Both messages must be announced before encode() runs, and the test fails if one does not
    // come. The texts are compared literally, so a change of wording in the codec has to be
    // repeated here.
    QTest::ignoreMessage(QtWarningMsg, "makeEncoder failed for x-uuencode");
    QTest::ignoreMessage(QtCriticalMsg, "x-uuencode codec lies about it's mEncodedSizeFor()");
    QCOMPARE(codec.encode(QByteArrayView("abc"), Codec::NewlineLF), QByteArray());
}

void tst_UUCodec::streamingMatchesOneShot()
{
    // Random mixes of begin lines, data lines, blanks and end lines: every
    // split in two, small pieces and rooms give the one-shot bytes, which
    // fit the size bound.
    QRandomGenerator rng(1983);
    // Most fragments are incomplete on purpose, so that joins form near misses such as "b" +
    // "begin". The M line announces 45 bytes but carries a single group and a trailing blank.
    static const QByteArray pieces[] = {"begin 644 f\n", "#0V%T\n", "M 0V%` \n", "end\n", "e",
                                        "\r\n", " ", "`", "x", "\"0V", "b", "begin"};
    const UUCodec codec;
    for (int round = 0; round < 300; ++round) {
        QByteArray input;
        // Between 0 and 11 fragments, so empty input occurs too.
        const int n = int(rng.bounded(12));
        for (int i = 0; i < n; ++i)
            input += pieces[rng.bounded(int(std::size(pieces)))];

        // The buffer has exactly the promised maximum size. If the bound were too small, decode()
        // would run out of room and not return true.
        QByteArray bounded(codec.maxDecodedSizeFor(input.size(), Codec::NewlineLF), Qt::Uninitialized);
        const char *s = input.constData();
        char *d = bounded.data();
        QVERIFY(codec.decode(s, s + input.size(), d, bounded.constData() + bounded.size(), Codec::NewlineLF));
        const QByteArray reference = bounded.left(d - bounded.constData());

        // The splits 0 and input.size() are included, which hands the decoder an empty piece first
        // or last. The decoder is new for each split because it carries state from call to call,
        // and o runs on through both calls.
        for (int split = 0; split <= input.size(); ++split) {
            UUDecoder dec(Codec::NewlineLF);
            QByteArray out(input.size() + 8, '\xa5');
            char *o = out.data();
            const char *src = input.constData();
            QVERIFY(dec.decode(src, src + split, o, out.constData() + out.size()));
            src = input.constData() + split;
            QVERIFY(dec.decode(src, input.constData() + input.size(), o, out.constData() + out.size()));
            QCOMPARE(out.left(o - out.constData()), reference);
        }
        for (int piece = 1; piece <= 4; ++piece)
            for (int room = 1; room <= 3; ++room)
                QCOMPARE(decodeInPieces(input, piece, room), reference);
    }
}

QTEST_GUILESS_MAIN(tst_UUCodec)
#include "tst_uucodec.moc"
