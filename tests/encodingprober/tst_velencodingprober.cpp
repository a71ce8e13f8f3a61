// VelEncodingProber through the public API: kinds and their internal
// probers, the byte-order-mark check, the state mapping, reset() against
// setProberType(), and the translated kind names.

#include <tarsin/velencodingprober.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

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
    // A first chunk shorter than four bytes consumes the check.
    VelEncodingProber shortFirst(VelEncodingProber::Universal);
    // The mark is complete here, but three bytes are too few for the check. The next call has
    // enough bytes, yet it is no longer the start of the stream, so the same mark does not count
    // there either.
    QCOMPARE(shortFirst.feed("\xEF\xBB\xBF"), VelEncodingProber::Searching);
    QCOMPARE(shortFirst.feed("\xEF\xBB\xBF" "A"), VelEncodingProber::Searching);

    // A mark in the second chunk is text like any other...
    VelEncodingProber second(VelEncodingProber::Universal);
    QCOMPARE(second.feed("plain"), VelEncodingProber::Searching);
    QCOMPARE(second.feed(QByteArray("\xFF\xFE" "A\0", 4)), VelEncodingProber::Searching);
    // ...but after reset() the next chunk is a stream start again.
    second.reset();
    QCOMPARE(second.feed(QByteArray("\xFE\xFF\0A", 4)), VelEncodingProber::Found);
    QCOMPARE(second.encoding(), QByteArray("UTF-16BE"));
    // The prober had just answered UTF-16BE. Setting the kind drops that answer, and 0.2 is the
    // confidence of a Universal prober that has seen no data; once it has read plain ASCII,
    // resetKeepsInternalDecision() expects 0.99.
    second.setProberType(VelEncodingProber::Universal);
    QCOMPARE(second.encoding(), QByteArray("UTF-8"));
    QCOMPARE(second.confidence(), 0.2f);
}

// Found and Rejected are both final until reset() or setProberType(): later chunks change neither
// the state nor, once Found, the name.
void tst_VelEncodingProber::decidedIgnoresChunks()
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    QCOMPARE(prober.feed(fixture("esc-ja.iso-2022-jp")), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-JP"));
    QCOMPARE(prober.confidence(), 0.99f);
    QCOMPARE(prober.feed(fixture("mbcs-ko.euc-kr.txt")), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-JP"));

    VelEncodingProber rejected(VelEncodingProber::Unicode);
    // E9 opens a three-byte UTF-8 sequence, but a space follows instead of a continuation byte.
    // The second chunk is valid UTF-8 and still cannot undo the rejection.
    QCOMPARE(rejected.feed("caf\xE9 au lait"), VelEncodingProber::Rejected);
    QCOMPARE(rejected.feed("\xC3\xA9t\xC3\xA9"), VelEncodingProber::Rejected);
}

// reset() puts the public state back to Searching and leaves the internal detector as it was, so a
// decided detector repeats its old answer for the next text. Code that moves on to unrelated data
// needs setProberType() for a real fresh start.
void tst_VelEncodingProber::resetKeepsInternalDecision()
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    QCOMPARE(prober.feed(fixture("esc-ko.iso-2022-kr")), VelEncodingProber::Found);
    prober.reset();
    QCOMPARE(prober.state(), VelEncodingProber::Searching);
    // The universal detector had decided and answers at once.
    QCOMPARE(prober.feed("just ASCII"), VelEncodingProber::Found);
    QCOMPARE(prober.encoding(), QByteArray("ISO-2022-KR"));
    // setProberType starts from scratch, also with the same kind.
    prober.setProberType(VelEncodingProber::Universal);
    QCOMPARE(prober.feed("just ASCII"), VelEncodingProber::Searching);
    QCOMPARE(prober.encoding(), QByteArray("UTF-8"));
    QCOMPARE(prober.confidence(), 0.99f);
}

// The Unicode kind can give up, even on a single ASCII letter, whereas the Universal kind stays at
// Searching on input it cannot place. Valid UTF-8 does not reach Found here: the name is right
// while the state is still Searching, so callers should read encoding() without waiting for Found.
void tst_VelEncodingProber::unicodeKindRejects()
{
    VelEncodingProber prober(VelEncodingProber::Unicode);
    QCOMPARE(prober.feed("x"), VelEncodingProber::Rejected);

    VelEncodingProber utf8(VelEncodingProber::Unicode);
    QCOMPARE(utf8.feed(fixture("unicode-ru.utf-8")), VelEncodingProber::Searching);
    QCOMPARE(utf8.encoding(), QByteArray("UTF-8"));

    // A Universal prober is never Rejected.
    VelEncodingProber universal(VelEncodingProber::Universal);
    // All four chunks go into one prober, so just the first is at the start of the stream. The
    // last needs an explicit length, as a view of the bare literal would end at its first NUL.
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
        // Two probers read the same text in step, one of them with empty chunks in between, and
        // have to agree after each piece.
        VelEncodingProber plain(type);
        VelEncodingProber withEmpty(type);
        QCOMPARE(withEmpty.feed(QByteArrayView()), VelEncodingProber::Searching);
        for (qsizetype at = 0; at < text.size(); at += 700) {
            // The last piece is shortened, as sliced() must not reach past the end: 1500 bytes
            // would go in as 700, 700 and 100.
            const QByteArrayView chunk =
                QByteArrayView(text).sliced(at, qMin(qsizetype(700), text.size() - at));
            QCOMPARE(withEmpty.feed(chunk), plain.feed(chunk));
            QCOMPARE(withEmpty.feed(QByteArrayView()), plain.state());
            // An empty view whose pointer is not null, unlike the one before it; both have to
            // count as no data.
            QCOMPARE(withEmpty.feed(chunk.first(0)), plain.state());
            QCOMPARE(withEmpty.confidence(), plain.confidence());
            QCOMPARE(withEmpty.encoding(), plain.encoding());
        }

        // Empty chunks come first, so the mark is still at the start of the stream. Kind 0 does
        // not look for marks and stays at Searching, while kinds 1 to 18 find it.
        VelEncodingProber late(type);
        late.feed(QByteArrayView());
        late.feed(QByteArrayView(""));
        QCOMPARE(late.feed("\xEF\xBB\xBF" "abc"), kind == 0 ? VelEncodingProber::Searching
                                                           : VelEncodingProber::Found);
    }

    // A lone high byte may leave a multi-byte sequence open, and an empty chunk must not disturb
    // that state.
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
    // The translator returns null for Greek, so the English source text comes through.
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::Greek),
             QStringLiteral("Greek"));
    // Names are matched in their translated form only.
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Cyrillique")),
             VelEncodingProber::Cyrillic);
    // With the translator installed the English name is unknown and falls back to Universal, so a
    // name stored under one language may not be found under another.
    QCOMPARE(VelEncodingProber::proberTypeForName(QStringLiteral("Cyrillic")),
             VelEncodingProber::Universal);
    QVERIFY(translator.calls > 0);
    // The last check needs the translator gone, to show that names are looked up afresh on each
    // call. If a check above fails and returns early, the QTranslator destructor removes it
    // instead.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(VelEncodingProber::nameForProberType(VelEncodingProber::Universal),
             QStringLiteral("Universal"));
}

// installTranslator() needs a QCoreApplication, which this macro creates without any GUI.
QTEST_GUILESS_MAIN(tst_VelEncodingProber)
#include "tst_velencodingprober.moc"
