// The converters a thread keeps: each word must be converted as by a
// converter made for it alone, whatever the words before it left behind
// (shift states, a half character, a byte-order mark already seen, an
// unrepresentable character), and the used-charset names must be the
// cache's.

#include "headerwords/charsetconverter_p.h"
#include "headerwords/charsetnamecache_p.h"
#include "headerwords/rfc2047decoder_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtTest/QtTest>

#include <thread>

using Tarsin::CharsetDecoder;

namespace {

// Charsets with state or multi-byte characters, and a few single-byte ones;
// more than a thread keeps, so that converters are also replaced.
const QList<QByteArray> &charsets()
{
    static const QList<QByteArray> names = {
        "ISO-2022-JP", "UTF-16BE", "UTF-16LE", "UTF-16", "UTF-8", "Shift_JIS", "EUC-JP",
        "GB18030", "Big5", "EUC-KR", "UTF-7", "windows-1251", "KOI8-R", "ISO-8859-1",
    };
    return names;
}

// Byte strings that leave a converter in some state: an open ISO-2022 shift,
// a lone lead byte or half a UTF-16 unit, byte-order marks, a UTF-7 base64 run.
const QList<QByteArray> &pieces()
{
    static const QList<QByteArray> bytes = {
        "abc",
        "\x1b$B$3$s",           // ISO-2022-JP switched to JIS X 0208, not switched back
        "\x1b$B$3$s\x1b(B",     // and switched back
        "\xfe\xff\x00" "A",     // UTF-16BE byte-order mark and "A"
        "\xff\xfe" "A\x00",     // UTF-16LE byte-order mark and "A"
        "\xef\xbb\xbf" "a",     // UTF-8 byte-order mark
        "\x82",                 // a lone Shift_JIS lead byte
        "\x82\xa0",
        "\x81",                 // a lone GB18030 / Big5 / EUC-KR lead byte
        "\x81\x30",             // half a GB18030 four-byte sequence
        "\xc3",                 // half a UTF-8 sequence
        "\x00",                 // half a UTF-16 unit
        "+AGEA",                // an unfinished UTF-7 run
        "\xe9\xf0\xff",
    };
    return bytes;
}

// As a new converter would, but for UTF-8's EF BB BF at the start, which
// the kept converters read as U+FEFF: the bytes they convert are pieces of
// a text.
QString freshlyConverted(const QByteArray &charset, const QByteArray &bytes,
                         QStringConverter::Flags flags)
{
    QStringDecoder decoder(charset.constData(), flags);
    if (qstrcmp(decoder.name(), "UTF-8") == 0)
        decoder = QStringDecoder(charset.constData(), flags | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

class tst_CharsetConverter : public QObject
{
    Q_OBJECT

private slots:
    void keptConvertsAsFresh();
    void wordsAfterWordsInStatefulCharsets();
    void runsOverSpellingsAndManyCharsets();
    void runConverterSurvivesTheNextWord();
    void usedNames();
    void longNamesAreNotKept();
    void keptEncoderEncodesAsFresh();
    void encodedWordsAfterUnrepresentableText();
};

// Every piece after every other piece, in every charset, through the
// thread's kept converters of both kinds, taken in turn so that they are
// also replaced.
void tst_CharsetConverter::keptConvertsAsFresh()
{
    const struct {
        CharsetDecoder *(*kept)(QByteArrayView);
        QStringConverter::Flags flags;
    } kinds[] = {{&Tarsin::threadCharsetDecoder, QStringConverter::Flag::Stateless},
                 {&Tarsin::threadDefaultFlagsDecoder, QStringConverter::Flag::Default}};
    int compared = 0;
    for (const auto &kind : kinds) {
        for (const QByteArray &before : pieces()) {
            for (const QByteArray &charset : charsets()) {
                if (!QStringDecoder(charset.constData()).isValid())
                    continue;
                for (const QByteArray &piece : pieces()) {
                    CharsetDecoder *const first = kind.kept(charset);
                    QVERIFY(first && first->isValid());
                    first->convert(before);
                    CharsetDecoder *const again = kind.kept(charset);
                    QCOMPARE(again, first);
                    QCOMPARE(again->convert(piece), freshlyConverted(charset, piece, kind.flags));
                    ++compared;
                }
            }
        }
    }
    QVERIFY(compared > 0);
}

// Header values of several words, in stateful and multi-byte charsets, with
// the decoder's fast path (kept converters) against its plain path (one
// converter per word).
void tst_CharsetConverter::wordsAfterWordsInStatefulCharsets()
{
    for (const QByteArray &charset : charsets()) {
        for (const QByteArray &first : pieces()) {
            for (const QByteArray &second : pieces()) {
                const QByteArray input = "=?" + charset + "?B?" + first.toBase64() + "?= =?"
                                         + charset + "?B?" + second.toBase64() + "?= =?"
                                         + charset.toLower() + "?B?" + first.toBase64() + "?=";
                QByteArray fastUsed;
                QByteArray plainUsed;
                const QString fast = Tarsin::decodeRFC2047StringWithPath(
                    Tarsin::Rfc2047DecodePath::Fast, input, &fastUsed, "UTF-8",
                    Tarsin::WordCharsetFirst);
                const QString plain = Tarsin::decodeRFC2047StringWithPath(
                    Tarsin::Rfc2047DecodePath::Plain, input, &plainUsed, "UTF-8",
                    Tarsin::WordCharsetFirst);
                if (fast != plain)
                    qWarning() << "input" << input;
                QCOMPARE(fast, plain);
                QCOMPARE(fastUsed, plainUsed);
            }
        }
    }
}

// Adjacent words in one charset are converted as one run, read by the
// converter of the run's latest word; the run must see all its bytes, also
// when its words spell the charset differently, and while words in more
// charsets than a thread keeps come and go around it.
void tst_CharsetConverter::runsOverSpellingsAndManyCharsets()
{
    const QByteArray nihon = "\xE6\x97\xA5\xE6\x9C\xAC"; // two characters, cut across words
    const QByteArray split = "=?utf-8?B?" + nihon.left(2).toBase64() + "?= =?UTF-8?B?"
                             + nihon.mid(2, 2).toBase64() + "?=\t=?Utf-8?B?"
                             + nihon.mid(4).toBase64() + "?=";
    QByteArray used;
    QCOMPARE(Tarsin::decodeRFC2047String(split, &used), QString::fromUtf8(nihon));
    QCOMPARE(used, QByteArray("UTF-8"));

    QByteArray value;
    for (int round = 0; round < 3; ++round) {
        for (const QByteArray &charset : charsets()) {
            value += "=?" + (round == 1 ? charset.toLower() : charset) + "?B?"
                     + QByteArray("ab").toBase64() + "?= ";
            value += split + ' ';
        }
    }
    for (const Tarsin::Rfc2047DecodePath path :
         {Tarsin::Rfc2047DecodePath::Fast, Tarsin::Rfc2047DecodePath::Plain}) {
        QByteArray pathUsed;
        const QString text =
            Tarsin::decodeRFC2047StringWithPath(path, value, &pathUsed, "UTF-8", Tarsin::WordCharsetFirst);
        QCOMPARE(text.count(QString::fromUtf8(nihon)), 3 * charsets().size());
        QCOMPARE(pathUsed, QByteArray("UTF-8"));
    }
    QCOMPARE(Tarsin::decodeRFC2047StringWithPath(Tarsin::Rfc2047DecodePath::Fast, value, &used,
                                                 "UTF-8", Tarsin::WordCharsetFirst),
             Tarsin::decodeRFC2047StringWithPath(Tarsin::Rfc2047DecodePath::Plain, value, &used,
                                                 "UTF-8", Tarsin::WordCharsetFirst));
}

// The word that ends a run may name a charset the thread does not keep yet;
// opening its converter must not replace the run's. On fresh threads, with
// the kept converters filled in every order up to twice over.
void tst_CharsetConverter::runConverterSurvivesTheNextWord()
{
    const QList<QByteArray> single = {
        "ISO-8859-5", "KOI8-R", "windows-1251", "IBM866", "ISO-8859-7", "windows-1253",
        "ISO-8859-2", "windows-1250", "ISO-8859-9", "windows-1254", "ISO-8859-13", "KOI8-U",
    };
    const QByteArray letters = "\xC1\xD2\xE5\xF0"; // a letter in each of them, mostly differing
    auto word = [&](const QByteArray &charset) {
        return "=?" + charset + "?B?" + letters.toBase64() + "?=";
    };
    for (qsizetype filled = 0; filled <= 2 * 8; ++filled) {
        QByteArray value;
        for (qsizetype i = 0; i < filled; ++i)
            value += word(single.at(i % single.size())) + " x ";
        for (qsizetype a = 0; a < single.size(); ++a) {
            // The run's word kept already (or not), the next one not yet.
            const QByteArray input = value + word(single.at(a)) + ' ' + word("windows-1257");
            QString fast;
            std::thread([&] {
                QByteArray used;
                fast = Tarsin::decodeRFC2047StringWithPath(Tarsin::Rfc2047DecodePath::Fast, input,
                                                           &used, "UTF-8", Tarsin::WordCharsetFirst);
            }).join();
            QByteArray used;
            QCOMPARE(fast, Tarsin::decodeRFC2047StringWithPath(Tarsin::Rfc2047DecodePath::Plain,
                                                               input, &used, "UTF-8",
                                                               Tarsin::WordCharsetFirst));
        }
    }
}

void tst_CharsetConverter::usedNames()
{
    CharsetDecoder *const latin1 = Tarsin::threadCharsetDecoder("iso-8859-1");
    QVERIFY(latin1 && latin1->isValid());
    QCOMPARE(latin1->kind(), CharsetDecoder::Latin1);
    QCOMPARE(latin1->takenName(), QByteArrayView("iso-8859-1"));
    // The cache's own entry, not a copy of it.
    const QByteArrayView entry = latin1->usedNameEntry();
    QCOMPARE(entry.data(), Tarsin::cachedCharsetEntry("ISO-8859-1").data());
    QCOMPARE(entry, QByteArrayView("ISO-8859-1"));

    CharsetDecoder *const utf8 = Tarsin::threadCharsetDecoder("utf-8");
    QVERIFY(utf8 && utf8->isValid());
    QCOMPARE(utf8->kind(), CharsetDecoder::Utf8);

    // Qt's pseudo-name for its system converter stands for a real charset.
    CharsetDecoder *const locale = Tarsin::threadCharsetDecoder("Locale");
    QVERIFY(locale);
    if (locale->isValid())
        QVERIFY(locale->takenName() != QByteArrayView("Locale"));

    CharsetDecoder *const unknown = Tarsin::threadCharsetDecoder("x-no-such-charset");
    QVERIFY(unknown);
    QVERIFY(!unknown->isValid());
    QCOMPARE(unknown->takenName(), QByteArrayView("x-no-such-charset"));
}

void tst_CharsetConverter::longNamesAreNotKept()
{
    QVERIFY(Tarsin::threadCharsetDecoder(QByteArray(64, 'x')));
    QVERIFY(!Tarsin::threadCharsetDecoder(QByteArray(65, 'x')));
    // Such a name still works in a word, through a converter of its own, and,
    // too long for the cache, is reported upper-cased. (Qt reads the name up
    // to its NUL; no other test here meets ISO-8859-6, so the cache holds no
    // entry that the name would match.)
    const QByteArray name = QByteArray("iso-8859-6\0", 11) + QByteArray(70, 'x');
    QByteArray used;
    QCOMPARE(Tarsin::decodeRFC2047String("=?" + name + "?Q?a?=", &used), QStringLiteral("a"));
    QCOMPARE(used, name.toUpper());
}

// Texts that leave an encoder in some state (half a surrogate pair, an ISO
// 2022 shift, characters it cannot represent) followed by others, through
// the thread's kept encoder and through a fresh one.
void tst_CharsetConverter::keptEncoderEncodesAsFresh()
{
    const QList<QString> texts = {
        QStringLiteral("abc"),
        QString::fromUtf8("日本語"),
        QString(QChar(0xD83D)),
        QString::fromUtf8("Привет"),
        QString::fromUtf16(u"\xDE00z"),
        QString::fromUtf8("Grüße"),
    };
    for (const QByteArray &charset : charsets()) {
        if (!QStringEncoder(charset.constData()).isValid())
            continue;
        for (const QString &before : texts) {
            for (const QString &text : texts) {
                bool error = false;
                Tarsin::CharsetEncoder *const kept = Tarsin::threadCharsetEncoder(charset);
                QVERIFY(kept && kept->isValid());
                kept->encode(before, &error);
                QCOMPARE(Tarsin::threadCharsetEncoder(charset), kept);
                const QByteArray bytes = kept->encode(text, &error);
                QStringEncoder fresh(charset.constData());
                QCOMPARE(bytes, QByteArray(fresh.encode(text)));
                QCOMPARE(error, fresh.hasError());
            }
        }
    }
}

// A text the charset cannot hold goes out as UTF-8; the next one that it
// can hold is in the charset again.
void tst_CharsetConverter::encodedWordsAfterUnrepresentableText()
{
    const QString cyrillic = QString::fromUtf8("Привет");
    const QString japanese = QString::fromUtf8("日本");
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(Tarsin::encodeRFC2047String(japanese, "windows-1251"),
                 QByteArray("=?UTF-8?B?" + japanese.toUtf8().toBase64() + "?="));
        QStringEncoder cp1251("windows-1251");
        QCOMPARE(Tarsin::encodeRFC2047String(cyrillic, "windows-1251"),
                 QByteArray("=?windows-1251?B?" + QByteArray(cp1251.encode(cyrillic)).toBase64()
                            + "?="));
    }
}

QTEST_GUILESS_MAIN(tst_CharsetConverter)
#include "tst_charsetconverter.moc"
