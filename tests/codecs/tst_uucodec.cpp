// Uudecoding: the begin and end lines, length characters, both spellings of
// the value 0 (space and grave accent), damage from transports, and
// streaming in pieces. Uuencoding: known files, every decoding input's data
// encoded and decoded back, and streaming at every split and room.

#include "codecs/uucodec_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <memory>

using namespace Tarsin;

namespace {

// The "#" before the data is the count 3 (35 - 32), and "0V%T" stands for 16, 54, 5, 52, whose 24
// bits are the bytes of "Cat". The grave accent line announces 0 bytes and closes the data before
// the end line.
const QByteArray catFile("begin 644 cat.txt\n#0V%T\n`\nend\n");

// 60 bytes, every fourth one 0, as Python's binascii.b2a_uu writes them:
// the traditional form with a space for 0, and with backtick=True.
const QByteArray sixtyBytes = QByteArray::fromHex(
    "00254a6f00b9de03004d729700e1062b00759abf00092e53009dc2e70031567b"
    "00c5ea0f00597ea300ed12370081a6cb00153a5f00a9cef3003d6287");
// "M" announces 45 bytes (77 - 32), "/" the other 15, and the single space on the last line is a
// count of 0. The begin and end lines are left to the tests that use this.
const QByteArray sixtySpaces(
    "M \"5*;P\"YW@, 37*7 .$&*P!UFK\\ \"2Y3 )W\"YP Q5GL Q>H/ %E^HP#M$C< \n"
    "/@:;+ !4Z7P\"ISO, /6*'\n"
    " \n");
// Each space above is a value 0, counts included, so one replacement gives the other spelling.
// This constant must stay below sixtySpaces: constants at this level are built in the order they
// are defined.
const QByteArray sixtyGraves(QByteArray(sixtySpaces).replace(' ', '`'));

// Feeds at most piece bytes at a time and offers room bytes of output for each call. Trouble comes
// back as a marker text, which the caller's comparison then shows as a mismatch.
QByteArray decodeInPieces(const QByteArray &input, int piece, int room)
{
    UUDecoder dec(Codec::NewlineLF);
    QByteArray out;
    // The 8 extra bytes lie behind the end that the decoder is told about and must keep their fill
    // value.
    QByteArray buffer(room + 8, '\xa5');
    qsizetype pos = 0;
    int calls = 0;
    while (pos < input.size()) {
        const char *s = input.constData() + pos;
        const char *const se = s + qMin<qsizetype>(piece, input.size() - pos);
        // decode() moves s and d itself. False is taken as lack of room, so the same piece goes on
        // with an emptied buffer.
        for (;;) {
            char *d = buffer.data();
            const bool done = dec.decode(s, se, d, buffer.constData() + room);
            out.append(buffer.constData(), d - buffer.constData());
            if (done)
                break;
            // A decoder that keeps asking for room without getting on fails the test here instead
            // of hanging it.
            if (++calls > 100000)
                return "<no progress>";
        }
        if (buffer.mid(room) != QByteArray(8, '\xa5'))
            qFatal("write past the destination end");
        pos = s - input.constData();
    }
    char *d = buffer.data();
    // finish() must succeed at once and write nothing: the last decode() call has to have
    // delivered every byte, even with room for one.
    if (!dec.finish(d, buffer.constData() + room) || d != buffer.constData())
        return "<finish wrote>";
    return out;
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot it belongs to once for each row.
// The two streaming tests have no rows and loop over their cases themselves.
class tst_UUCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void encodeRoundTrips_data();
    void encodeRoundTrips();
    void encoderStreaming();
    void streamingMatchesOneShot();
};

void tst_UUCodec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("one line") << catFile << QByteArray("Cat");
    QTest::newRow("CR LF line ends") << QByteArray(catFile).replace("\n", "\r\n") << QByteArray("Cat");
    QTest::newRow("text before begin") << "hello\n" + catFile << QByteArray("Cat");
    QTest::newRow("no begin line") << QByteArray("#0V%T\n") << QByteArray();
    QTest::newRow("upper-case BEGIN") << QByteArray("BEGIN 644 x\n#0V%T\nend\n") << QByteArray();
    // The second "b" does not start a new match after the first one failed, so no data is found.
    // The next row shows that "begin" need not stand at a line start.
    QTest::newRow("bbegin missed") << QByteArray("bbegin 644 x\n#0V%T\n`\nend\n") << QByteArray();
    QTest::newRow("xbegin found") << QByteArray("xbegin 644 x\n#0V%T\n`\nend\n") << QByteArray("Cat");
    QTest::newRow("begin without LF") << QByteArray("begin 644 x") << QByteArray();
    // the end line
    QTest::newRow("data after end") << catFile + "#0V%T\n" << QByteArray("Cat");
    // A line that starts with "e" like the end line gives no bytes, and the data line after it
    // still counts.
    QTest::newRow("exit is not end") << QByteArray("begin 644 x\n#0V%T\nexit\n#0V%T\nend\n")
                                     << QByteArray("CatCat");
    QTest::newRow("no end line") << QByteArray("begin 644 x\n#0V%T\n") << QByteArray("Cat");
    // length characters
    QTest::newRow("count 2") << QByteArray("begin 644 x\n\"0V%T\n") << QByteArray("Ca");
    // "!" is the count 1, so only the first of the group's three bytes is kept.
    QTest::newRow("count 1") << QByteArray("begin 644 x\n!0V%T\n") << QByteArray("C");
    // "M" allows 45 bytes, which is 15 groups of three; the other 85 groups are ignored.
    QTest::newRow("more groups than announced")
        << "begin 644 x\nM" + QByteArray("0V%T").repeated(100) + '\n' << QByteArray("Cat").repeated(15);
    // the value 0: space (traditional encoders) and grave accent (newer ones)
    QTest::newRow("zeros as spaces") << "begin 644 x\n" + sixtySpaces + "end\n" << sixtyBytes;
    QTest::newRow("zeros as grave accents") << "begin 644 x\n" + sixtyGraves + "end\n" << sixtyBytes;
    // The values 0, 0, 1, 33 give the bytes 0, 0 and (1 << 6) + 33 = 0x61. The expected array
    // needs its explicit length because it starts with NUL.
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
    // One byte in and one byte of room make every state of the decoder survive a return to the
    // caller.
    QCOMPARE(decodeInPieces(input, 1, 1), expected);
}

void tst_UUCodec::encode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("three letters") << QByteArray("Cat") << QByteArray("cat.txt") << 0644 << catFile;
    QTest::newRow("empty file") << QByteArray() << QByteArray("e") << 0600
                                << QByteArray("begin 600 e\n`\nend\n");
    // 0x43 splits into 16 ("0") and 3 << 4 = 48 ("P"); two zero values fill the group to four
    // characters, and the count "!" tells the decoder to drop them.
    QTest::newRow("one byte, last group filled with zero bits")
        << QByteArray("C") << QByteArray("c") << 0755 << QByteArray("begin 755 c\n!0P``\n`\nend\n");
    // Python's binascii.b2a_uu(..., backtick=True), line by line.
    QTest::newRow("sixty bytes") << sixtyBytes << QByteArray("x") << 0644
                                 << "begin 644 x\n" + sixtyGraves + "end\n";
    // A raw newline would end the begin line early and turn the rest of the name into data, so it
    // becomes "_".
    QTest::newRow("name with blanks, newline in it")
        << QByteArray("Cat") << QByteArray("my\ncat.txt") << 0644
        << QByteArray("begin 644 my_cat.txt\n#0V%T\n`\nend\n");
    QTest::newRow("no name, mode bits beyond 777 dropped")
        << QByteArray("Cat") << QByteArray() << 04755
        << QByteArray("begin 755 -\n#0V%T\n`\nend\n");
}

void tst_UUCodec::encode()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);

    QCOMPARE(uuencode(data, name, mode), expected);
    // Replacing is enough because LF occurs in the expected text only as a line end.
    QByteArray crlf = expected;
    crlf.replace("\n", "\r\n");
    QCOMPARE(uuencode(data, name, mode, Codec::NewlineCRLF), crlf);
    QCOMPARE(uudecode(expected), data);
    QCOMPARE(uudecode(crlf), data);
}

// Whatever a decoding test reads, written again and read back.
void tst_UUCodec::encodeRoundTrips_data()
{
    // The rows are shared, but only their "expected" column is fetched, as the data to encode.
    decode_data();
}

void tst_UUCodec::encodeRoundTrips()
{
    QFETCH(QByteArray, expected);
    const UUCodec codec;
    const QByteArray encoded = codec.encode(expected, Codec::NewlineLF);
    QVERIFY(encoded.startsWith("begin 644 -\n"));
    QVERIFY(encoded.endsWith("`\nend\n"));
    QCOMPARE(codec.decode(encoded, Codec::NewlineLF), expected);
    QCOMPARE(uudecode(uuencode(expected, "x", 0644, Codec::NewlineCRLF)), expected);
}

void tst_UUCodec::encoderStreaming()
{
    // Every size around the line length, fed in pieces into rooms of every
    // small size: the one-shot bytes, within the bound, nothing written
    // past the destination.
    QRandomGenerator rng(1980);
    // A full line holds 45 bytes, so these sizes lie just below, at and above one and two lines; 0
    // has no data line at all.
    for (int size : {0, 1, 2, 3, 44, 45, 46, 89, 90, 91, 200}) {
        QByteArray data(size, Qt::Uninitialized);
        for (char &c : data)
            c = char(rng.bounded(256));
        const QByteArray reference = uuencode(data, "f.bin", 0644);
        QVERIFY(reference.size() <= UUEncoder::maxEncodedSizeFor(size, "f.bin"));
        QCOMPARE(uudecode(reference), data);
        for (int piece : {1, 2, 7, 45, 64}) {
            // A full line with its LF takes 1 + 60 + 1 = 62 characters. 1000 holds the whole
            // output, which is 300 characters for 200 bytes.
            for (int room : {1, 2, 3, 62, 63, 64, 1000}) {
                UUEncoder encoder("f.bin", 0644);
                QByteArray out;
                QByteArray buffer(room + 8, '\xa5');
                qsizetype pos = 0;
                int calls = 0;
                bool done = false;
                // The result of encode() is not needed: pos follows what was consumed, and unread
                // data is offered again. Only finish() can end the loop, after as many calls as
                // the room demands.
                while (!done && ++calls < 100000) {
                    char *d = buffer.data();
                    if (pos < size) {
                        const char *s = data.constData() + pos;
                        const char *const se = data.constData() + qMin<qsizetype>(size, pos + piece);
                        encoder.encode(s, se, d, buffer.constData() + room);
                        pos = s - data.constData();
                    } else {
                        done = encoder.finish(d, buffer.constData() + room);
                    }
                    out.append(buffer.constData(), d - buffer.constData());
                    QCOMPARE(buffer.mid(room), QByteArray(8, '\xa5'));
                }
                QVERIFY(done);
                QCOMPARE(out, reference);
            }
        }
    }
}

void tst_UUCodec::streamingMatchesOneShot()
{
    // Random mixes of begin lines, data lines, blanks and end lines: every
    // split in two, small pieces and rooms give the one-shot bytes, which
    // fit the size bound.
    QRandomGenerator rng(1983);
    // The fragments include broken ones: a line that announces 45 bytes but holds far fewer, and
    // bits of "begin" and "end" that may join up or stay incomplete.
    static const QByteArray pieces[] = {"begin 644 f\n", "#0V%T\n", "M 0V%` \n", "end\n", "e",
                                        "\r\n", " ", "`", "x", "\"0V", "b", "begin"};
    const UUCodec codec;
    for (int round = 0; round < 300; ++round) {
        QByteArray input;
        const int n = int(rng.bounded(12));
        for (int i = 0; i < n; ++i)
            input += pieces[rng.bounded(int(std::size(pieces)))];

        // The buffer has exactly the promised size, so a true result from decode() below also
        // proves the bound.
        QByteArray bounded(codec.maxDecodedSizeFor(input.size(), Codec::NewlineLF), Qt::Uninitialized);
        const char *s = input.constData();
        char *d = bounded.data();
        QVERIFY(codec.decode(s, s + input.size(), d, bounded.constData() + bounded.size(), Codec::NewlineLF));
        const QByteArray reference = bounded.left(d - bounded.constData());

        // Splits at 0 and at the full size are included, where one half is empty. The pointer o
        // runs on through both calls, so out collects one continuous result.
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
        // Four piece sizes and three room sizes shift the four-character groups and three-byte
        // results against the buffer ends in different ways.
        for (int piece = 1; piece <= 4; ++piece)
            for (int room = 1; room <= 3; ++room)
                QCOMPARE(decodeInPieces(input, piece, room), reference);
    }
}

QTEST_GUILESS_MAIN(tst_UUCodec)
#include "tst_uucodec.moc"
