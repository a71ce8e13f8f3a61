// VelEncodingProber through the public API: kinds and their internal
// probers, the byte-order-mark check, the state mapping, reset() against
// setProberType(), answers that do not depend on the chunking, binary data,
// and the translated kind names.

#include <tarsin/velencodingprober.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include "../randombytes.h"

namespace {

// qFatal ends the run, so a missing file cannot pass for empty data in the tests that feed it.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// Translates the kind names under their context and disambiguation only.
class KindNameTranslator : public QTranslator
{
public:
    // A null result makes QCoreApplication::translate() fall back to the source text, which is how
    // the other kinds keep their English names. The checks on context, disambiguation and n mean
    // that a lookup made with other arguments gets no translation, and translatedKindNames() then
    // fails.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        ++calls;
        if (qstrcmp(context, "VelEncodingProber") != 0
            || qstrcmp(disambiguation, "@item Text character set") != 0 || n != -1)
            return QString();
        if (qstrcmp(sourceText, "Universal") == 0)
            return QStringLiteral("Universel");
        if (qstrcmp(sourceText, "Cyrillic") == 0)
            return QStringLiteral("Cyrillique");
        return QString();
    }
    // No translation file is loaded, so the base class would report itself empty and
    // installTranslator() would return false.
    bool isEmpty() const override { return false; }
    // Mutable because translate() is const; the test reads it to see that the lookups came through
    // this translator.
    mutable int calls = 0;
};

} // namespace

class tst_VelEncodingProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disabledAndOutOfRange();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void byteOrderMarkOnlyAtStreamStart();
    void decidedIgnoresChunks();
    void resetKeepsInternalDecision();
    void unicodeKindRejects();
    void namesBeforeData_data();
    void namesBeforeData();
    void kindNames();
    void arbitraryBytes();
    void emptyChunks();
    void translatedKindNames();
    void sameAnswerAtEveryChunking_data();
    void sameAnswerAtEveryChunking();
    void binaryData_data();
    void binaryData();
    void neverUtf8ForInvalidUtf8();
    void thaiIsWindows874();
    void westernEuropeanMail_data();
    void westernEuropeanMail();
    void sureOnlyOnEvidence_data();
    void sureOnlyOnEvidence();
};

// A prober of such a kind keeps the number it was given but ignores its input: neither a
// byte-order mark nor an ISO-2022-JP escape moves it from Searching, and the answer stays UTF-8
// with confidence 0. The last valid kind is 18, so 19 is the first value past the end.
void tst_VelEncodingProber::disabledAndOutOfRange()
{
    for (int kind : {int(VelEncodingProber::Disabled), -1, 19, 42}) {
        VelEncodingProber prober{VelEncodingProber::ProberType(kind)};
        QCOMPARE(int(prober.proberType()), kind);
        QCOMPARE(prober.feed("\xEF\xBB\xBF" "abc"), VelEncodingProber::Searching);
        QCOMPARE(prober.feed("\x1B$B"), VelEncodingProber::Searching);
        QCOMPARE(prober.encoding(), QByteArray("UTF-8"));
        QCOMPARE(prober.confidence(), 0.0f);
    }
}

void tst_VelEncodingProber::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QByteArray>("encoding");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written together, the A would become part of the last escape.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF" "A") << QByteArray("UTF-8");
    // These rows hold NUL bytes, so they need their length spelled out. The octal escape ends
    // before the A, which gives FE FF 00 41, the mark and one letter.
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0A", 4) << QByteArray("UTF-16BE");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "A\0", 4) << QByteArray("UTF-16LE");
    QTest::newRow("UCS-4 big endian") << QByteArray("\0\0\xFE\xFF", 4) << QByteArray("UTF-32BE");
    QTest::newRow("UCS-4 order 2143") << QByteArray("\0\0\xFF\xFE", 4)
                                      << QByteArray("X-ISO-10646-UCS-4-2143");
    QTest::newRow("UTF-16LE, Russian text")
        << QByteArray("\xFF\xFE") + fixture("unicode-ru.utf-16le") << QByteArray("UTF-16LE");
}

void tst_VelEncodingProber::byteOrderMarks()
{
    QFETCH(QByteArray, chunk);
    QFETCH(QByteArray, encoding);
    // Cyrillic and Japanese are included to show that the mark decides for kinds that are not
    // about Unicode at all.
    for (auto kind : {VelEncodingProber::Universal, VelEncodingProber::Unicode,
                      VelEncodingProber::Cyrillic, VelEncodingProber::Japanese}) {
        VelEncodingProber prober(kind);
        QCOMPARE(prober.feed(chunk), VelEncodingProber::Found);
        QCOMPARE(prober.state(), VelEncodingProber::Found);
        QCOMPARE(prober.encoding(), encoding);
        QCOMPARE(prober.confidence(), 0.99f);
        // The answer stands while further chunks are ignored...
        QCOMPARE(prober.feed("caf\xE9 au lait"), VelEncodingProber::Found);
        QCOMPARE(prober.encoding(), encoding);
        // ...and goes with reset(), which shows that the internal prober
        // never saw the chunk with the mark.
        prober.reset();
        QCOMPARE(prober.state(), VelEncodingProber::Searching);
        // An unused prober of the same kind is the yardstick: any trace of the chunk in the
        // internal prober could show up as a different name or confidence.
        VelEncodingProber fresh(kind);
        QCOMPARE(prober.encoding(), fresh.encoding());
        QCOMPARE(prober.confidence(), fresh.confidence());
    }
}

void tst_VelEncodingProber::byteOrderMarkOnlyAtStreamStart()
{
    // The check reads the first four bytes of the stream, however they are
    // cut into chunks.
    VelEncodingProber shortFirst(VelEncodingProber::Universal);
    QCOMPARE(shortFirst.feed("\xEF\xBB"), VelEncodingProber::Searching);
    QCOMPARE(shortFirst.feed("\xBF"), VelEncodingProber::Searching);
    QCOMPARE(shortFirst.feed("A"), VelEncodingProber::Found);
    QCOMPARE(shortFirst.encoding(), QByteArray("UTF-8"));
    VelEncodingProber utf16(VelEncodingProber::Universal);
    for (char c : QByteArray("\xFF\xFE" "A\0", 4))
        utf16.feed(QByteArrayView(&c, 1));
    QCOMPARE(utf16.state(), VelEncodingProber::Found);
    QCOMPARE(utf16.encoding(), QByteArray("UTF-16LE"));
    // A stream of three bytes has no mark.
    VelEncodingProber three(VelEncodingProber::Universal);
    three.feed("\xEF\xBB\xBF");
    QCOMPARE(three.state(), VelEncodingProber::Searching);

    // A mark in the second chunk is text like any other...
    VelEncodingProber second(VelEncodingProber::Universal);
    QCOMPARE(second.feed("plain"), VelEncodingProber::Searching);
    QCOMPARE(second.feed(QByteArray("\xFF\xFE" "A\0", 4)), VelEncodingProber::Searching);
    // ...but after reset() the next chunk is a stream start again.
    second.reset();
    QCOMPARE(second.feed(QByteArray("\xFE\xFF\0A", 4)), VelEncodingProber::Found);
    QCOMPARE(second.encoding(), QByteArray("UTF-16BE"));
    second.setProberType(VelEncodingProber::Universal);
    QCOMPARE(second.encoding(), QByteArray("UTF-8"));
    QCOMPARE(second.confidence(), 0.2f);
}

void tst_VelEncodingProber::decidedIgnoresChunks()
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    prober.feed(fixture("esc-ja.iso-2022-jp"));
    QCOMPARE(prober.state(), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-JP"));
    QCOMPARE(prober.confidence(), 0.99f);
    QCOMPARE(prober.feed(fixture("mbcs-ko.euc-kr.txt")), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-JP"));

    VelEncodingProber rejected(VelEncodingProber::Unicode);
    rejected.feed("caf\xE9 au lait");
    QCOMPARE(rejected.state(), VelEncodingProber::Rejected);
    QCOMPARE(rejected.feed("\xC3\xA9t\xC3\xA9"), VelEncodingProber::Rejected);
}

void tst_VelEncodingProber::resetKeepsInternalDecision()
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    prober.feed(fixture("esc-ko.iso-2022-kr"));
    QCOMPARE(prober.state(), VelEncodingProber::Found);
    prober.reset();
    QCOMPARE(prober.state(), VelEncodingProber::Searching);
    // The universal detector had decided and answers at once.
    prober.feed("just ASCII");
    QCOMPARE(prober.state(), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-KR"));
    // setProberType starts from scratch, also with the same kind.
    prober.setProberType(VelEncodingProber::Universal);
    QCOMPARE(prober.feed("just ASCII"), VelEncodingProber::Searching);
    QCOMPARE(prober.encoding(), QByteArray("UTF-8"));
    QCOMPARE(prober.confidence(), 0.99f);
}

void tst_VelEncodingProber::unicodeKindRejects()
{
    VelEncodingProber prober(VelEncodingProber::Unicode);
    prober.feed("x");
    QCOMPARE(prober.state(), VelEncodingProber::Rejected);

    VelEncodingProber utf8(VelEncodingProber::Unicode);
    QCOMPARE(utf8.feed(fixture("unicode-ru.utf-8")), VelEncodingProber::Searching);
    QCOMPARE(utf8.encoding(), QByteArray("UTF-8"));

    // A Universal prober is never Rejected.
    VelEncodingProber universal(VelEncodingProber::Universal);
    for (QByteArrayView chunk : {QByteArrayView("x"), QByteArrayView("\xFF\xFF\xFF\xFF"),
                                 QByteArrayView("\x81\x8D"), QByteArrayView("\0\0\0", 3)})
        QCOMPARE(universal.feed(chunk), VelEncodingProber::Searching);
}

void tst_VelEncodingProber::namesBeforeData_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("Universal") << int(VelEncodingProber::Universal) << QByteArray("UTF-8");
    QTest::newRow("Unicode") << int(VelEncodingProber::Unicode) << QByteArray("UTF-8");
    // Before any data the name is a starting value and not a guess about the kind, which is why
    // Korean answers Shift_JIS and Traditional Chinese gb18030.
    QTest::newRow("Korean") << int(VelEncodingProber::Korean) << QByteArray("Shift_JIS");
    QTest::newRow("Japanese") << int(VelEncodingProber::Japanese) << QByteArray("Shift_JIS");
    QTest::newRow("Chinese Simplified") << int(VelEncodingProber::ChineseSimplified)
                                        << QByteArray("gb18030");
    QTest::newRow("Chinese Traditional") << int(VelEncodingProber::ChineseTraditional)
                                         << QByteArray("gb18030");
    for (auto kind : {VelEncodingProber::Arabic, VelEncodingProber::Cyrillic,
                      VelEncodingProber::Unlisted13, VelEncodingProber::WesternEuropean})
        QTest::addRow("single-byte kind %d", int(kind)) << int(kind) << QByteArray("windows-1251");
}

// Pins the name that a caller sees when it asks before the first feed(), while the state is
// Searching.
void tst_VelEncodingProber::namesBeforeData()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, encoding);
    VelEncodingProber prober{VelEncodingProber::ProberType(kind)};
    QCOMPARE(prober.state(), VelEncodingProber::Searching);
    QCOMPARE(prober.encoding(), encoding);
}

void tst_VelEncodingProber::kindNames()
{
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::CentralEuropean),
             QStringLiteral("Central European"));
    // Three kinds inside the range have no name, and neither do the values just outside it. The
    // result is null and not merely empty, which the loop further down relies on to skip them.
    for (auto kind : {12, 13, 14, -1, 19})
        QVERIFY(VelEncodingProber::nameForProberType(VelEncodingProber::ProberType(kind)).isNull());

    // An empty name does not match one of the unnamed kinds: like an unknown name, it falls back
    // to Universal. The match is case-sensitive, so "disabled" falls back too.
    QCOMPARE(VelEncodingProber::proberTypeForName(QString()), VelEncodingProber::Universal);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Disabled")),
             VelEncodingProber::Disabled);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("disabled")),
             VelEncodingProber::Universal);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Klingon")),
             VelEncodingProber::Universal);
    // Every named kind finds itself.
    int named = 0;
    for (int i = 0; i <= 18; ++i) {
        const auto kind = VelEncodingProber::ProberType(i);
        const QString name = VelEncodingProber::nameForProberType(kind);
        if (name.isNull())
            continue;
        ++named;
        QCOMPARE(VelEncodingProber::proberTypeForName(name), kind);
    }
    // 19 values from 0 to 18, less the unnamed 12, 13 and 14. Without this count the loop would
    // also pass if every name were null.
    QCOMPARE(named, 16);
}

// An empty or null chunk changes nothing for any kind: not the answers, not
// the byte-order-mark check that waits for the first chunk with data.
void tst_VelEncodingProber::emptyChunks()
{
    const QByteArray text = fixture("universal-el.iso-8859-7");
    for (int kind = 0; kind <= 18; ++kind) {
        const auto type = VelEncodingProber::ProberType(kind);
        VelEncodingProber plain(type);
        VelEncodingProber withEmpty(type);
        QCOMPARE(withEmpty.feed(QByteArrayView()), VelEncodingProber::Searching);
        for (qsizetype at = 0; at < text.size(); at += 700) {
            const QByteArrayView chunk =
                QByteArrayView(text).sliced(at, qMin(qsizetype(700), text.size() - at));
            QCOMPARE(withEmpty.feed(chunk), plain.feed(chunk));
            const VelEncodingProber::ProberState state = plain.state();
            QCOMPARE(withEmpty.state(), state);
            QCOMPARE(withEmpty.feed(QByteArrayView()), state);
            QCOMPARE(withEmpty.feed(chunk.first(0)), state);
            QCOMPARE(withEmpty.confidence(), plain.confidence());
            QCOMPARE(withEmpty.encoding(), plain.encoding());
        }

        VelEncodingProber late(type);
        late.feed(QByteArrayView());
        late.feed(QByteArrayView(""));
        QCOMPARE(late.feed("\xEF\xBB\xBF" "abc"), kind == 0 ? VelEncodingProber::Searching
                                                           : VelEncodingProber::Found);
    }

    VelEncodingProber latin1(VelEncodingProber::Universal);
    latin1.feed("\xE9");
    QCOMPARE(latin1.feed(QByteArrayView()), latin1.state());
}

// Random bytes in random chunks, through every kind and after reset(): no
// crash or out-of-bounds access (run under the sanitizers), and always a name.
void tst_VelEncodingProber::arbitraryBytes()
{
    // The fixed seed gives the same bytes and the same chunk sizes on each run, so a failure can
    // be repeated.
    QRandomGenerator random(5116);
    QByteArray data(64 * 1024, Qt::Uninitialized);
    for (char &c : data) {
        // Mostly high bytes and the bytes that steer the stages.
        static const char steering[] = {'\x1B', '~', '{', '}', '$', '(', ')', '\0', '\xA0'};
        // About one byte in eight is taken from the steering list, often enough to open escape and
        // shift sequences in the middle of noise; the rest are uniform over all 256 values.
        c = random.bounded(8) == 0 ? steering[random.bounded(int(sizeof steering))]
                                   : char(random.bounded(256));
    }
    for (int kind = -1; kind <= 19; ++kind) {
        VelEncodingProber prober{VelEncodingProber::ProberType(kind)};
        // The second round feeds the same bytes after reset(), with whatever the internal probers
        // kept from the first.
        for (int round = 0; round < 2; ++round) {
            qsizetype at = 0;
            while (at < data.size()) {
                // bounded(3000) gives 0 to 2999, so an empty chunk can occur as well, and the
                // 65536 bytes take at least 22 chunks.
                const qsizetype n = qMin(qsizetype(random.bounded(3000)), data.size() - at);
                prober.feed(QByteArrayView(data).sliced(at, n));
                at += n;
            }
            QVERIFY(!prober.encoding().isEmpty());
            const float c = prober.confidence();
            // A NaN would fail here too, since both comparisons are false for it.
            QVERIFY(c >= 0.0f && c <= 1.0f);
            prober.reset();
        }
    }
}

void tst_VelEncodingProber::translatedKindNames()
{
    KindNameTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::Universal),
             QStringLiteral("Universel"));
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::Greek),
             QStringLiteral("Greek"));
    // Names are matched in their translated and in their English form.
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Cyrillique")),
             VelEncodingProber::Cyrillic);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Cyrillic")),
             VelEncodingProber::Cyrillic);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Western European")),
             VelEncodingProber::WesternEuropean);
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("cyrillique")),
             VelEncodingProber::Universal);
    QVERIFY(translator.calls > 0);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::Universal),
             QStringLiteral("Universal"));
}

namespace {

struct Answer {
    VelEncodingProber::ProberState state;
    QByteArray encoding;
    float confidence;
};

// Feeds text in chunks of chunkSize bytes (0: at once) and asks at the end.
Answer answerFor(VelEncodingProber::ProberType kind, QByteArrayView text, qsizetype chunkSize)
{
    VelEncodingProber prober(kind);
    if (chunkSize == 0)
        chunkSize = qMax<qsizetype>(text.size(), 1);
    for (qsizetype at = 0; at < text.size(); at += chunkSize)
        prober.feed(text.sliced(at, qMin(chunkSize, text.size() - at)));
    return {prober.state(), prober.encoding(), prober.confidence()};
}

} // namespace

// Every fixture, cut to the sizes of the accuracy samples and whole, in
// chunks of 1, 2, 3, 7 and 64 bytes: the answer of the whole text fed at once
// (German windows-1252 fed byte by byte came out windows-1255, Polish
// ISO-8859-2 in chunks of one or two bytes windows-1252).
void tst_VelEncodingProber::sameAnswerAtEveryChunking_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    const QDir data(QStringLiteral(TARSIN_TEST_DATA));
    const auto files = data.entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() > 40);
    for (const QString &file : files) {
        const QByteArray text = fixture(file.toLatin1().constData());
        for (qsizetype size : {qsizetype(256), qsizetype(1024), qsizetype(4096), text.size()}) {
            if (size > text.size())
                continue;
            QTest::addRow("%s, %lld B", qPrintable(file), qlonglong(size))
                << int(VelEncodingProber::Universal) << text.first(size);
        }
    }
    // The other kinds run other probers, through the same front end.
    const QByteArray polish = fixture("sbcs-pl.iso-8859-2.txt").left(2048);
    QTest::newRow("Central European kind") << int(VelEncodingProber::CentralEuropean) << polish;
    QTest::newRow("Japanese kind") << int(VelEncodingProber::Japanese)
                                   << fixture("mbcs-ja.shift_jis.txt").left(2048);
    QTest::newRow("Unicode kind") << int(VelEncodingProber::Unicode)
                                  << fixture("unicode-ru.utf-16le").left(2048);
    // A stream longer than a block of the front end.
    QTest::newRow("Russian, 40 KiB") << int(VelEncodingProber::Universal)
                                     << fixture("sbcs-ru.windows-1251.txt").repeated(8).left(40000);
}

void tst_VelEncodingProber::sameAnswerAtEveryChunking()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    const auto type = VelEncodingProber::ProberType(kind);
    const Answer whole = answerFor(type, text, 0);
    for (qsizetype chunkSize : {1, 2, 3, 7, 64}) {
        const Answer cut = answerFor(type, text, chunkSize);
        QVERIFY2(cut.encoding == whole.encoding,
                 qPrintable(QStringLiteral("chunks of %1: %2, at once: %3")
                                .arg(chunkSize)
                                .arg(QString::fromLatin1(cut.encoding),
                                     QString::fromLatin1(whole.encoding))));
        QCOMPARE(cut.state, whole.state);
        QCOMPARE(cut.confidence, whole.confidence);
    }
}

// Random bytes and text with NULs or other controls are binary at every
// size from 64 B; text, UTF-16 without a mark and controls that text uses
// (tab, line breaks, form feed, ESC of ISO-2022) are not.
void tst_VelEncodingProber::binaryData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("binary");
    std::mt19937 random(2301);
    QByteArray noControls; // the bytes 20-FF
    for (int b = 0x20; b < 0x100; ++b)
        noControls.append(char(b));
    for (int size : {64, 256, 1024, 4096, 16384}) {
        for (int n = 0; n < 4; ++n) {
            QTest::addRow("random %d B #%d", size, n) << TarsinTest::randomBytes(random, size) << true;
            QTest::addRow("random, no controls, %d B #%d", size, n)
                << TarsinTest::randomBytes(random, size, noControls) << true;
        }
    }
    const QString short16 = QStringLiteral("Gr\u00fc\u00dfe, \u041f\u0440\u0438\u0432\u0435\u0442\n");
    QTest::newRow("short UTF-16LE without a mark")
        << QByteArray(reinterpret_cast<const char *>(short16.utf16()), short16.size() * 2) << false;
    QByteArray utf32;
    for (char32_t c : short16.toUcs4())
        utf32 += QByteArray(1, char(c >> 24)) + char(c >> 16) + char(c >> 8) + char(c);
    QTest::newRow("UTF-32BE without a mark") << utf32 << false;
    QTest::newRow("UTF-32BE broken off") << utf32.chopped(1) << true;
    const QByteArray german = fixture("universal-de.windows-1252");
    QTest::newRow("a NUL in text") << german.left(500) + QByteArray(1, '\0') + german.mid(500, 500)
                                   << true;
    QTest::newRow("a few controls in text") << QByteArray("Report\x01\x02 of the day\x10: all \xe9t\xe9s") << true;
    QTest::newRow("text") << german << false;
    QTest::newRow("UTF-8 text") << fixture("universal-de.utf-8") << false;
    QTest::newRow("text controls") << QByteArray("col\tcol\r\n\fpage\x07\x08 caf\xe9") << false;
    QTest::newRow("ISO-2022-JP") << fixture("esc-ja.iso-2022-jp") << false;
    QTest::newRow("UTF-16LE without a mark") << fixture("unicode-ru.utf-16le") << false;
    QTest::newRow("UTF-16BE with a mark") << QByteArray("\xFE\xFF\0a\0\0\0b", 8) << false;
}

void tst_VelEncodingProber::binaryData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, binary);
    for (qsizetype chunkSize : {qsizetype(0), qsizetype(7)}) {
        VelEncodingProber prober(VelEncodingProber::Universal);
        const qsizetype step = chunkSize ? chunkSize : data.size();
        for (qsizetype at = 0; at < data.size(); at += step)
            prober.feed(QByteArrayView(data).sliced(at, qMin(step, data.size() - at)));
        QCOMPARE(prober.isBinary(), binary);
    }
}

// The detector answers "UTF-8" only for bytes that are valid UTF-8, whatever
// the reading of the rest is worth.
void tst_VelEncodingProber::neverUtf8ForInvalidUtf8()
{
    std::mt19937 random(2302);
    QByteArray noControls; // the bytes 20-FF
    for (int b = 0x20; b < 0x100; ++b)
        noControls.append(char(b));
    int checked = 0;
    for (int size : {64, 256, 1024, 4096, 16384}) {
        for (int n = 0; n < 25; ++n) {
            // With and without controls.
            const QByteArray bytes = n % 2 ? TarsinTest::randomBytes(random, size, noControls)
                                           : TarsinTest::randomBytes(random, size);
            VelEncodingProber prober(VelEncodingProber::Universal);
            prober.feed(bytes);
            const QByteArray name = prober.encoding();
            if (name == "UTF-8") {
                auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
                (void)QString(toUtf16(bytes));
                QVERIFY2(!toUtf16.hasError(), qPrintable(QStringLiteral("%1 random bytes").arg(size)));
            }
            ++checked;
        }
    }
    QCOMPARE(checked, 125);
    // Text with one broken UTF-8 sequence among valid ones is not UTF-8.
    VelEncodingProber broken(VelEncodingProber::Universal);
    broken.feed("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln, \xe9" "t\xe9 \xc3\xa0 Paris");
    QVERIFY(broken.encoding() != "UTF-8");
}

// Thai text is named windows-874, the superset of TIS-620 that holds the
// punctuation of 80-9F and that every decoder reads.
void tst_VelEncodingProber::thaiIsWindows874()
{
    const QByteArray thai = fixture("sbcs-th.tis-620.txt");
    // Curly quotes (93, 94) and an ellipsis (85) around the text.
    const QByteArray quoted = "\x93" + thai.left(1500) + "\x94\x85";
    for (auto kind : {VelEncodingProber::Universal, VelEncodingProber::Thai}) {
        for (const QByteArray &text : {thai, quoted}) {
            VelEncodingProber prober(kind);
            prober.feed(text);
            QCOMPARE(prober.encoding(), QByteArray("windows-874"));
        }
    }
    QStringDecoder decoder("windows-874");
    QVERIFY(decoder.isValid());
    const QString decoded = decoder(quoted);
    QVERIFY(!decoder.hasError());
    QVERIFY(decoded.startsWith(QChar(0x201C)));
    QVERIFY(decoded.endsWith(QStringLiteral("\u201D\u2026")));
}

// Mail in windows-1252 with few letters beyond ASCII, as real mail has it:
// the answer decodes the text (the Latin models read è ù ì as č ų ė, Dutch é ë
// as Hebrew letters, an Irish name and a curly apostrophe as Baltic).
void tst_VelEncodingProber::westernEuropeanMail_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("English, an Irish name, curly apostrophe")
        << QStringLiteral("Thanks P\u00e1draig, I\u2019ll send the figures tomorrow. Regards, John");
    QTest::newRow("Spanish") << QStringLiteral(
        "Hola Jos\u00e9, \u00bfpodr\u00edas enviarme el informe ma\u00f1ana? Gracias por "
        "todo. Un saludo desde Espa\u00f1a, Mar\u00eda");
    QTest::newRow("Portuguese") << QStringLiteral(
        "Ol\u00e1 Jo\u00e3o, a reuni\u00e3o foi adiada para amanh\u00e3 \u00e0s dez horas. "
        "Obrigado pela aten\u00e7\u00e3o, abra\u00e7os, Concei\u00e7\u00e3o");
    QTest::newRow("German") << QStringLiteral(
        "Hallo J\u00fcrgen, vielen Dank f\u00fcr die schnelle Antwort. Wir sehen uns "
        "n\u00e4chste Woche in M\u00fcnchen. Gr\u00fc\u00dfe, Stefan");
    QTest::newRow("Dutch") << QStringLiteral(
        "Hoi Sa\u00efda, het idee is goed, maar we moeten \u00e9\u00e9rst met de "
        "co\u00f6rdinator praten. Groeten, Ren\u00e9");
    QTest::newRow("Italian, quoted reply and signature") << QStringLiteral(
        "Buongiorno, la fattura \u00e8 allegata. Pu\u00f2 confermare la ricezione? Grazie "
        "mille, cordiali saluti.\n> Il giorno luned\u00ec ha scritto:\n> Mi manda la "
        "fattura? Grazie\n-- \nNiccol\u00f2 Bianchi, Ufficio Acquisti");
    // Mostly-ASCII Italian manual text, a few kilobytes of it.
    QString manual;
    while (manual.size() < 3000)
        manual += QStringLiteral(
            "La sottosezione Cache controlla lo strumento apt-cache; vedere la sua "
            "documentazione per maggiori informazioni su queste opzioni. Il gruppo di opzioni "
            "Acquire controlla lo scaricamento dei pacchetti e i gestori degli URI. Se questa "
            "opzione \u00e8 attiva, la cache viene aggiornata pi\u00f9 spesso, perch\u00e9 il "
            "file indice \u00e8 gi\u00e0 cambiato.\n");
    QTest::newRow("Italian manual") << manual;
}

void tst_VelEncodingProber::westernEuropeanMail()
{
    QFETCH(QString, text);
    const QByteArray bytes = QStringEncoder("windows-1252")(text);
    VelEncodingProber prober(VelEncodingProber::Universal);
    prober.feed(bytes);
    QStringDecoder decoder(prober.encoding().constData());
    QVERIFY2(decoder.isValid(), prober.encoding().constData());
    QCOMPARE(QString(decoder(bytes)), text);
}

// An answer is sure (0.9 or more) only on enough evidence: a handful of
// high bytes, valid UTF-8 or read as likely letters, is no proof.
void tst_VelEncodingProber::sureOnlyOnEvidence_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("sure");
    QTest::newRow("one UTF-8 letter") << QByteArray("Gr\xc3\xbc" "ezi mitenand") << false;
    QTest::newRow("two UTF-8 letters") << QByteArray("caf\xc3\xa9 cr\xc3\xa8me") << true;
    QTest::newRow("three Polish letters")
        << QByteArray("Dzi\xea" "kuj\xea za wiadomo\xb6\xe6") << false;
    QTest::newRow("Russian text") << fixture("sbcs-ru.windows-1251.txt").left(1024) << true;
}

void tst_VelEncodingProber::sureOnlyOnEvidence()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, sure);
    VelEncodingProber prober(VelEncodingProber::Universal);
    prober.feed(data);
    QCOMPARE(prober.confidence() >= 0.9f, sure);
}

// installTranslator() needs a QCoreApplication, which this macro creates without any GUI.
QTEST_GUILESS_MAIN(tst_VelEncodingProber)
#include "tst_velencodingprober.moc"
