// The streaming contract, checked for every codec of the registry: feeding an
// encoder or decoder its input in random pieces, with random room in the
// destination for each call, gives exactly the one-shot result. Every call
// stays inside its buffers (canary bytes after the room are never touched),
// moves the cursors only forward, and makes progress whenever it returns
// false with room left, so a caller that follows the contract cannot hang.
// Then decode(encode(x)) == x for the codecs that can encode.
//
// Inputs come from a fixed seed: random bytes, text built from the bytes
// each format treats specially, valid encodings of random data, and such
// encodings with damage.

#include <tarsin/codecs.h>

#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <random>

using namespace Tarsin;

namespace {

constexpr char canary = '\xa5';
constexpr int canarySize = 8;

using StepFunction = std::function<bool(const char *&, const char *, char *&, const char *)>;
using FinishFunction = std::function<bool(char *&, const char *)>;

struct Splitter {
    std::mt19937 *random;
    int maxPiece;
    int maxRoom;

    int pick(int limit)
    {
        // Mostly tiny or small amounts, where the edge cases are, else any.
        switch ((*random)() % 3) {
        case 0:
            return int((*random)() % qMin(limit, 3)) + 1;
        case 1:
            return int((*random)() % qMin(limit, 80)) + 1;
        default:
            return int((*random)() % limit) + 1;
        }
    }
    int piece() { return (*random)() % 16 == 0 ? 0 : pick(maxPiece); }
    int room() { return pick(maxRoom); }
};

// Runs step over input piece by piece and then finish, as the contract
// describes, and returns everything written. On a breach of the contract
// *error describes it and the result is incomplete.
QByteArray drive(const StepFunction &step, const FinishFunction &finish, bool isEncoder,
                 const QByteArray &input, Splitter split, QString *error)
{
    QByteArray out;
    QByteArray buffer;
    const auto fail = [&](const char *what, qsizetype pos) {
        *error = QStringLiteral("%1 (input offset %2, output so far %3 bytes)")
                     .arg(QLatin1String(what))
                     .arg(pos)
                     .arg(out.size());
    };

    qsizetype pos = 0;
    do {
        const qsizetype pieceEnd = qMin(input.size(), pos + split.piece());
        const char *s = input.constData() + pos;
        const char *const send = input.constData() + pieceEnd;
        for (;;) {
            const int room = split.room();
            buffer.fill(canary, room + canarySize);
            char *d = buffer.data();
            const char *const dend = buffer.constData() + room;
            const char *const sBefore = s;
            const bool done = step(s, send, d, dend);
            if (buffer.mid(room) != QByteArray(canarySize, canary))
                return fail("wrote past the destination end", pos), out;
            if (s < sBefore || s > send || d < buffer.data() || d > dend)
                return fail("cursor out of range", pos), out;
            out.append(buffer.constData(), d - buffer.constData());
            if (done) {
                if (isEncoder && s != send)
                    return fail("encoder returned true with input left", s - input.constData()), out;
                break; // a decoder that saw the end of its data may leave input
            }
            if (s == sBefore && d == buffer.data())
                return fail("false without progress though there was room", s - input.constData()),
                       out;
        }
        pos = pieceEnd;
    } while (pos < input.size());

    for (int calls = 0;; ++calls) {
        const int room = split.room();
        buffer.fill(canary, room + canarySize);
        char *d = buffer.data();
        const char *const dend = buffer.constData() + room;
        const bool done = finish(d, dend);
        if (buffer.mid(room) != QByteArray(canarySize, canary))
            return fail("finish wrote past the destination end", pos), out;
        if (d < buffer.data() || d > dend)
            return fail("finish cursor out of range", pos), out;
        out.append(buffer.constData(), d - buffer.constData());
        if (done)
            break;
        if (d == buffer.data())
            return fail("finish returned false without progress", pos), out;
        if (calls > 1000000)
            return fail("finish does not end", pos), out;
    }
    return out;
}

QByteArray streamEncode(const Codec &codec, Codec::NewlineType newline, const QByteArray &input,
                        Splitter split, QString *error)
{
    const std::unique_ptr<Encoder> encoder(codec.makeEncoder(newline));
    return drive(
        [&](const char *&s, const char *send, char *&d, const char *dend) {
            return encoder->encode(s, send, d, dend);
        },
        [&](char *&d, const char *dend) { return encoder->finish(d, dend); }, true, input, split,
        error);
}

QByteArray streamDecode(const Codec &codec, Codec::NewlineType newline, const QByteArray &input,
                        Splitter split, QString *error)
{
    const std::unique_ptr<Decoder> decoder(codec.makeDecoder(newline));
    return drive(
        [&](const char *&s, const char *send, char *&d, const char *dend) {
            return decoder->decode(s, send, d, dend);
        },
        [&](char *&d, const char *dend) { return decoder->finish(d, dend); }, false, input, split,
        error);
}

QByteArray randomFrom(std::mt19937 &random, QByteArrayView alphabet, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = alphabet.isEmpty() ? char(random()) : alphabet[random() % alphabet.size()];
    return bytes;
}

int randomSize(std::mt19937 &random)
{
    // Mostly short, now and then several lines' worth.
    return random() % 8 == 0 ? int(random() % 3000) : int(random() % 200);
}

// uuencoded text of data, written as uuencode(1) does; zeroAsSpace selects
// the traditional space for the value 0 instead of the grave accent.
QByteArray uuencoded(const QByteArray &data, bool zeroAsSpace, const QByteArray &lineEnd)
{
    const auto character = [&](int value) {
        return value == 0 ? (zeroAsSpace ? ' ' : '`') : char(32 + value);
    };
    QByteArray text = "begin 644 data.bin" + lineEnd;
    for (qsizetype start = 0; start < data.size(); start += 45) {
        const QByteArray line = data.mid(start, 45);
        text += character(int(line.size()));
        for (qsizetype i = 0; i < line.size(); i += 3) {
            const uchar a = uchar(line[i]);
            const uchar b = i + 1 < line.size() ? uchar(line[i + 1]) : 0;
            const uchar c = i + 2 < line.size() ? uchar(line[i + 2]) : 0;
            text += character(a >> 2);
            text += character((a << 4 | b >> 4) & 0x3F);
            text += character((b << 2 | c >> 6) & 0x3F);
            text += character(c & 0x3F);
        }
        text += lineEnd;
    }
    return text + character(0) + lineEnd + "end" + lineEnd;
}

// Bytes with a meaning in some format: escapes, line ends, blanks, padding,
// the characters quoted-printable protects at a line start, and so on.
constexpr char specialBytes[] = "=%_ \t\r\n-.F!*+/?{~`\"#0Aaf9Gg\xe9\xff\x7f";

QList<QByteArray> encoderInputs(std::mt19937 &random)
{
    QList<QByteArray> inputs{QByteArray(), QByteArray("a"), QByteArray("\n"), QByteArray("\r\n")};
    for (int i = 0; i < 120; ++i) {
        inputs << randomFrom(random, {}, randomSize(random));
        inputs << randomFrom(random, specialBytes, randomSize(random));
        // text with long lines, as quoted-printable sees it
        inputs << randomFrom(random, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx =\t\n\xc3", randomSize(random));
    }
    return inputs;
}

QList<QByteArray> decoderInputs(std::mt19937 &random, const Codec &codec)
{
    QList<QByteArray> inputs = encoderInputs(random);
    const std::unique_ptr<Encoder> canEncode(codec.makeEncoder(Codec::NewlineLF));
    for (int i = 0; i < 120; ++i) {
        const QByteArray data = randomFrom(random, i % 2 ? QByteArrayView() : specialBytes,
                                           randomSize(random));
        QByteArray text;
        if (canEncode)
            text = codec.encode(data, i % 3 ? Codec::NewlineLF : Codec::NewlineCRLF);
        else
            text = uuencoded(data, i % 2, i % 3 ? "\n" : "\r\n");
        inputs << text;
        // damage: bytes replaced, dropped or inserted
        for (int damage = 1 + int(random() % 4); damage > 0 && !text.isEmpty(); --damage) {
            const qsizetype at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = specialBytes[random() % (sizeof specialBytes - 1)];
                break;
            case 1:
                text.remove(at, 1);
                break;
            default:
                text.insert(at, specialBytes[random() % (sizeof specialBytes - 1)]);
                break;
            }
        }
        inputs << text;
    }
    return inputs;
}

// Collects every message; the tests expect none.
QStringList messages;
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages << message;
}

const QList<QByteArray> &registryNames()
{
    static const QList<QByteArray> names{"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                         "x-uuencode", "x-yencode"};
    return names;
}

} // namespace

class tst_Streaming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void encoderMatchesOneShot_data();
    void encoderMatchesOneShot();
    void decoderMatchesOneShot_data();
    void decoderMatchesOneShot();
    void roundTrip_data();
    void roundTrip();

private:
    QtMessageHandler previousHandler = nullptr;
};

void tst_Streaming::init()
{
    messages.clear();
    previousHandler = qInstallMessageHandler(collectMessages);
}

void tst_Streaming::cleanup()
{
    qInstallMessageHandler(previousHandler);
    // No "codec lies about ..." and no overflow message, nothing else either.
    QCOMPARE(messages, QStringList());
}

void tst_Streaming::encoderMatchesOneShot_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("newline");
    for (const QByteArray &name : registryNames()) {
        QTest::addRow("%s, LF", name.constData()) << name << int(Codec::NewlineLF);
        QTest::addRow("%s, CRLF", name.constData()) << name << int(Codec::NewlineCRLF);
    }
}

void tst_Streaming::encoderMatchesOneShot()
{
    QFETCH(QByteArray, name);
    QFETCH(int, newline);
    const Codec *codec = Codec::codecForName(name);
    QVERIFY(codec);
    const auto nl = Codec::NewlineType(newline);
    if (!std::unique_ptr<Encoder>(codec->makeEncoder(nl)))
        QSKIP("this codec cannot encode");

    std::mt19937 random(20450 + newline);
    for (const QByteArray &input : encoderInputs(random)) {
        const QByteArray oneShot = codec->encode(input, nl);
        QVERIFY(oneShot.size() <= codec->maxEncodedSizeFor(input.size(), nl));
        for (Splitter split : {Splitter{&random, 1, 1}, Splitter{&random, 7, 5},
                               Splitter{&random, 300, 300}, Splitter{&random, 4096, 64}}) {
            QString error;
            const QByteArray streamed = streamEncode(*codec, nl, input, split, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error + QLatin1String(" for input ")
                                                 + QString::fromLatin1(input.toPercentEncoding())));
            QCOMPARE(streamed, oneShot);
        }
    }
}

void tst_Streaming::decoderMatchesOneShot_data()
{
    // Decoders ignore the newline type (the quoted-printable family only
    // warns about CRLF), so LF is enough.
    QTest::addColumn<QByteArray>("name");
    for (const QByteArray &name : registryNames())
        QTest::newRow(name.constData()) << name;
}

void tst_Streaming::decoderMatchesOneShot()
{
    QFETCH(QByteArray, name);
    const Codec *codec = Codec::codecForName(name);
    QVERIFY(codec);

    std::mt19937 random(9285);
    for (const QByteArray &input : decoderInputs(random, *codec)) {
        const QByteArray oneShot = codec->decode(input);
        QVERIFY(oneShot.size() <= codec->maxDecodedSizeFor(input.size()));
        for (Splitter split : {Splitter{&random, 1, 1}, Splitter{&random, 7, 5},
                               Splitter{&random, 300, 300}, Splitter{&random, 4096, 64}}) {
            QString error;
            const QByteArray streamed = streamDecode(*codec, Codec::NewlineLF, input, split, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error + QLatin1String(" for input ")
                                                 + QString::fromLatin1(input.toPercentEncoding())));
            QCOMPARE(streamed, oneShot);
        }
    }
}

void tst_Streaming::roundTrip_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("newline");
    for (const char *name : {"base64", "b", "quoted-printable", "q", "x-mesk-rfc2231", "x-yencode"}) {
        QTest::addRow("%s, LF", name) << QByteArray(name) << int(Codec::NewlineLF);
        QTest::addRow("%s, CRLF", name) << QByteArray(name) << int(Codec::NewlineCRLF);
    }
}

void tst_Streaming::roundTrip()
{
    QFETCH(QByteArray, name);
    QFETCH(int, newline);
    const Codec *codec = Codec::codecForName(name);
    QVERIFY(codec);
    const auto nl = Codec::NewlineType(newline);

    std::mt19937 random(2047);
    for (QByteArray input : encoderInputs(random)) {
        // Quoted-printable encodes text: a line end of the input, LF or CR
        // LF, becomes a line end of the output, and decodes to LF.
        while (name == "quoted-printable" && input.contains("\r\n"))
            input.replace("\r\n", "\n");
        const QByteArray encoded = codec->encode(input, nl);
        QCOMPARE(codec->decode(encoded), input);

        QString error;
        const QByteArray streamed =
            streamDecode(*codec, Codec::NewlineLF,
                         streamEncode(*codec, nl, input, Splitter{&random, 50, 50}, &error),
                         Splitter{&random, 50, 50}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(streamed, input);
    }
}

QTEST_APPLESS_MAIN(tst_Streaming)
#include "tst_streaming.moc"
