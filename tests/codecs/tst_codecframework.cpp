// The codec framework: the encoder's overflow buffer and line ends, and the
// whole-buffer and one-shot conversions every codec inherits.

#include <tarsin/codecs.h>

#include "codecs/base64codec_p.h"

#include <QtTest/QTest>

using namespace Tarsin;

namespace {

// Exposes the helpers of Encoder; encode() and finish() are never called.
class ProbeEncoder : public Encoder
{
public:
    explicit ProbeEncoder(Codec::NewlineType newline) : Encoder(newline) {}
    bool encode(const char *&, const char *const, char *&, const char *const) override
    {
        return true;
    }
    bool finish(char *&, const char *const) override { return true; }
};

// Writes each input byte twice and claims a bound of `bound` bytes, so that
// a test can make it lie. Decoding copies. With noEncoder it cannot encode.
class DoublingCodec : public Codec
{
public:
    qsizetype bound = 0;
    bool noEncoder = false;

    class DoublingEncoder : public Encoder
    {
    public:
        bool encode(const char *&s, const char *const send, char *&d, const char *const dend) override
        {
            while (s != send && d != dend) {
                if (!flushOutputBuffer(d, dend))
                    return false;
                write(*s, d, dend);
                write(*s++, d, dend);
            }
            flushOutputBuffer(d, dend);
            return s == send;
        }
        bool finish(char *&d, const char *const dend) override { return flushOutputBuffer(d, dend); }
    };
    class CopyDecoder : public Decoder
    {
    public:
        bool decode(const char *&s, const char *const send, char *&d, const char *const dend) override
        {
            while (s != send && d != dend)
                *d++ = *s++;
            return s == send;
        }
        bool finish(char *&, const char *const) override { return true; }
    };

    qsizetype maxEncodedSizeFor(qsizetype, NewlineType) const override { return bound; }
    qsizetype maxDecodedSizeFor(qsizetype, NewlineType) const override { return bound; }
    Encoder *makeEncoder(NewlineType) const override
    {
        return noEncoder ? nullptr : new DoublingEncoder;
    }
    Decoder *makeDecoder(NewlineType) const override { return new CopyDecoder; }
    const char *name() const override { return "doubling"; }
};

} // namespace

class tst_CodecFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overflowBuffer();
    void flushEmptyBuffer();
    void writeCRLF_data();
    void writeCRLF();
    void wholeBufferWithoutRoom();
    void codecWithoutEncoder();
    void oneShotTruncates();
    void lyingBound();
};

void tst_CodecFramework::overflowBuffer()
{
    ProbeEncoder encoder(Codec::NewlineLF);
    char buffer[16];
    char *d = buffer;

    // Eight bytes into a full destination wait in the overflow buffer.
    for (char c = '1'; c <= '8'; ++c)
        QVERIFY(!encoder.write(c, d, d));
    QTest::ignoreMessage(QtCriticalMsg, "Tarsin::Encoder: internal buffer overflow!");
    QVERIFY(!encoder.write('9', d, d));
    QVERIFY(d == buffer);

    // They come out in order, as far as there is room.
    QVERIFY(!encoder.flushOutputBuffer(d, buffer + 3));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("123"));
    QVERIFY(encoder.flushOutputBuffer(d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("12345678"));

    // With the buffer empty again, write goes straight to the destination.
    QVERIFY(encoder.write('x', d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("12345678x"));
}

void tst_CodecFramework::flushEmptyBuffer()
{
    ProbeEncoder encoder(Codec::NewlineLF);
    char buffer[1];
    char *d = buffer;
    QVERIFY(encoder.flushOutputBuffer(d, d));
    QVERIFY(d == buffer);
}

void tst_CodecFramework::writeCRLF_data()
{
    QTest::addColumn<int>("newline");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("flushed");

    // One byte of room: the CR fits, the LF waits.
    QTest::newRow("CRLF") << int(Codec::NewlineCRLF) << QByteArray("\r") << false << QByteArray("\n");
    QTest::newRow("LF") << int(Codec::NewlineLF) << QByteArray("\n") << true << QByteArray();
}

void tst_CodecFramework::writeCRLF()
{
    QFETCH(int, newline);
    QFETCH(QByteArray, written);
    QFETCH(bool, result);
    QFETCH(QByteArray, flushed);

    ProbeEncoder encoder{Codec::NewlineType(newline)};
    char buffer[4];
    char *d = buffer;
    QCOMPARE(encoder.writeCRLF(d, buffer + 1), result);
    QCOMPARE(QByteArray(buffer, d - buffer), written);
    char *f = buffer;
    QVERIFY(encoder.flushOutputBuffer(f, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, f - buffer), flushed);
}

void tst_CodecFramework::wholeBufferWithoutRoom()
{
    // Also for empty input base64 has a final line end to write.
    const Base64Codec codec;
    for (const QByteArray &input : {QByteArray(), QByteArray("abc")}) {
        char buffer[1] = {'\xa5'};
        const char *s = input.constData();
        char *d = buffer;
        QVERIFY(!codec.encode(s, s + input.size(), d, buffer, Codec::NewlineLF));
        QVERIFY(d == buffer);
        QCOMPARE(buffer[0], '\xa5');
    }
}

void tst_CodecFramework::codecWithoutEncoder()
{
    DoublingCodec codec;
    codec.noEncoder = true;
    codec.bound = 10;
    const QByteArray input("abc");
    const char *s = input.constData();
    char buffer[10];
    char *d = buffer;
    QTest::ignoreMessage(QtWarningMsg, "makeEncoder failed for doubling");
    QVERIFY(!codec.encode(s, s + input.size(), d, buffer + sizeof buffer, Codec::NewlineLF));
    QVERIFY(s == input.constData());
    QVERIFY(d == buffer);

    QTest::ignoreMessage(QtWarningMsg, "makeEncoder failed for doubling");
    QTest::ignoreMessage(QtCriticalMsg, "doubling codec lies about it's mEncodedSizeFor()");
    QCOMPARE(codec.encode(input), QByteArray());
}

void tst_CodecFramework::oneShotTruncates()
{
    DoublingCodec codec;
    codec.bound = 100;
    QCOMPARE(codec.encode(QByteArrayView("abc")), QByteArray("aabbcc"));
    QCOMPARE(codec.decode(QByteArrayView("abc")), QByteArray("abc"));
}

void tst_CodecFramework::lyingBound()
{
    // A bound that is too small: the result is what fitted, with a message.
    DoublingCodec codec;
    codec.bound = 3;
    QTest::ignoreMessage(QtCriticalMsg, "doubling codec lies about it's mEncodedSizeFor()");
    QCOMPARE(codec.encode(QByteArrayView("abc")), QByteArray("aab"));
    QTest::ignoreMessage(QtCriticalMsg, "doubling codec lies about it's maxDecodedSizeFor()");
    QCOMPARE(codec.decode(QByteArrayView("abcd")), QByteArray("abc"));
}

QTEST_APPLESS_MAIN(tst_CodecFramework)
#include "tst_codecframework.moc"
