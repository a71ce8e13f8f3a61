// RFC 2047 encoded-word decoding: word syntax, the whitespace rules between
// and after words, failed words, charset choice, the used-charset result and
// the fallback to the system charset.

#include <tarsin/codecs.h>

#include "../messagelog.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

class tst_Rfc2047Decoder : public QObject
{
    Q_OBJECT

private slots:
    // Only the warnings a test expects may appear.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }
    void decode_data();
    void decode();
    void unknownEncodingIsCopied_data();
    void unknownEncodingIsCopied();
    void warningFloodIsLimited();
    void usedCharsetIsClearedFirst();
    void stringForm_data();
    void stringForm();
    void longDamagedValues_data();
    void longDamagedValues();
};

void tst_Rfc2047Decoder::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("defaultCharset");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("usedCharset");

    const QByteArray utf8("UTF-8");
    const QByteArray latin1("ISO-8859-1");
    const int wordFirst = Tarsin::WordCharsetFirst;
    const int defaultOnly = Tarsin::DefaultCharsetOnly;

    // Text without words
    QTest::newRow("empty") << QByteArray() << utf8 << wordFirst << QString() << QByteArray();
    QTest::newRow("ascii, no '='") << QByteArray("Hello  World") << utf8 << wordFirst
                                   << QStringLiteral("Hello  World") << QByteArray();
    QTest::newRow("utf-8 outside words") << QByteArray("caf\xc3\xa9") << utf8 << wordFirst
                                         << QStringLiteral("café") << QByteArray();
    QTest::newRow("'=' that starts no word") << QByteArray("a = b =") << utf8 << wordFirst
                                             << QStringLiteral("a = b =") << QByteArray();

    // RFC 2047 section 6.2: whitespace between words is dropped, other kept
    QTest::newRow("space between words") << QByteArray("=?UTF-8?Q?a?= =?UTF-8?Q?b?=") << utf8
                                         << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("tab between words") << QByteArray("=?UTF-8?Q?a?=\t=?UTF-8?Q?b?=") << utf8
                                       << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("folding between words") << QByteArray("=?UTF-8?Q?a?=\r\n =?UTF-8?Q?b?=")
                                           << utf8 << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("touching words") << QByteArray("=?UTF-8?Q?a?==?UTF-8?Q?b?=") << utf8
                                    << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("plain text around a word") << QByteArray("x =?UTF-8?Q?a?= y") << utf8
                                              << wordFirst << QStringLiteral("x a y") << utf8;
    QTest::newRow("whitespace before the first word") << QByteArray(" \t=?UTF-8?Q?a?=") << utf8
                                                      << wordFirst << QStringLiteral(" \ta") << utf8;
    QTest::newRow("whitespace after the last word") << QByteArray("=?UTF-8?Q?a?=  \r\n") << utf8
                                                    << wordFirst << QStringLiteral("a") << utf8;
    QTest::newRow("word inside other text") << QByteArray("ab=?UTF-8?Q?c?=de") << utf8
                                            << wordFirst << QStringLiteral("abcde") << utf8;
    QTest::newRow("whitespace before a failed word") << QByteArray("=?UTF-8?Q?a?= =?b") << utf8
                                                     << wordFirst << QStringLiteral("a =?b") << utf8;

    // Word syntax
    QTest::newRow("q in lower case") << QByteArray("=?utf-8?q?a?=") << utf8 << wordFirst
                                     << QStringLiteral("a") << utf8;
    QTest::newRow("b") << QByteArray("=?UTF-8?B?YQ==?=") << utf8 << wordFirst
                       << QStringLiteral("a") << utf8;
    QTest::newRow("codec name base64") << QByteArray("=?UTF-8?base64?YQ==?=") << utf8 << wordFirst
                                       << QStringLiteral("a") << utf8;
    QTest::newRow("underscore is a space in Q") << QByteArray("=?UTF-8?Q?a_b?=") << utf8
                                                << wordFirst << QStringLiteral("a b") << utf8;
    QTest::newRow("spaces and '?' in the text") << QByteArray("=?UTF-8?Q?a b?c?=") << utf8
                                                << wordFirst << QStringLiteral("a b?c") << utf8;
    QTest::newRow("RFC 2231 language tag") << QByteArray("=?UTF-8*en?Q?a?=") << utf8 << wordFirst
                                           << QStringLiteral("a") << utf8;
    QTest::newRow("empty encoded text") << QByteArray("=?UTF-8?Q??=") << utf8 << wordFirst
                                        << QString() << utf8;
    QTest::newRow("text must follow the third '?'") << QByteArray("=?cs?q?=") << utf8 << wordFirst
                                                    << QStringLiteral("=?cs?q?=") << QByteArray();
    QTest::newRow("no closing '?='") << QByteArray("=?UTF-8?Q?abc") << utf8 << wordFirst
                                     << QStringLiteral("=?UTF-8?Q?abc") << QByteArray();
    QTest::newRow("'?' as the last byte") << QByteArray("=?UTF-8?Q?abc?") << utf8 << wordFirst
                                          << QStringLiteral("=?UTF-8?Q?abc?") << QByteArray();
    QTest::newRow("'=?' as the last bytes") << QByteArray("a=?") << utf8 << wordFirst
                                            << QStringLiteral("a=?") << QByteArray();
    // The decoder is finished, so what it holds at the end is not lost.
    QTest::newRow("broken escape at the end of a Q word") << QByteArray("=?UTF-8?Q?A=B?=") << utf8
                                                          << wordFirst << QStringLiteral("A=B") << utf8;
    QTest::newRow("lone '=' at the end of a Q word") << QByteArray("=?UTF-8?Q?A=?=") << utf8
                                                     << wordFirst << QStringLiteral("A=") << utf8;
    QTest::newRow("broken escape inside a Q word") << QByteArray("=?UTF-8?Q?A=G1?=") << utf8
                                                   << wordFirst << QStringLiteral("A=G1") << utf8;
    // Each word starts its decoding afresh: what one leaves pending (an
    // escape, bits of a base64 group, padding) does not reach the next.
    QTest::newRow("word after a broken escape") << QByteArray("=?UTF-8?Q?a=4?= =?UTF-8?Q?b?=")
                                                << utf8 << wordFirst << QStringLiteral("a=4b") << utf8;
    QTest::newRow("word after a lone '='") << QByteArray("=?UTF-8?Q?a=?= =?UTF-8?Q?41?=") << utf8
                                           << wordFirst << QStringLiteral("a=41") << utf8;
    QTest::newRow("word after an incomplete base64 group")
        << QByteArray("=?UTF-8?B?YW?= =?UTF-8?B?YmM=?=") << utf8 << wordFirst
        << QStringLiteral("abc") << utf8;
    QTest::newRow("word after base64 padding") << QByteArray("=?UTF-8?B?YQ==?= =?UTF-8?B?Yg==?=")
                                               << utf8 << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("data after base64 padding") << QByteArray("=?UTF-8?B?YQ==YQ==?=") << utf8
                                               << wordFirst << QStringLiteral("a") << utf8;

    // A character cut at the end of one word and continued in the next, as
    // many mailers write it (RFC 2047 section 5 forbids it): adjacent words in
    // one charset are converted as one run of bytes.
    QTest::newRow("utf-8 split across B words")
        << QByteArray("=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?= =?utf-8?b?tdC90L4=?=") << utf8 << wordFirst
        << QStringLiteral("доставлено") << utf8;
    QTest::newRow("utf-8 split across Q words, folded")
        << QByteArray("=?UTF-8?Q?caf=C3?=\r\n =?UTF-8?Q?=A9?=") << utf8 << wordFirst
        << QStringLiteral("café") << utf8;
    QTest::newRow("split across touching words") << QByteArray("=?UTF-8?Q?=E2=82?==?UTF-8?Q?=AC?=")
                                                 << utf8 << wordFirst << QStringLiteral("\u20ac")
                                                 << utf8;
    QTest::newRow("split across three words")
        << QByteArray("=?UTF-8?Q?=F0?= =?UTF-8?Q?=9F=98?= =?UTF-8?Q?=80!?=") << utf8 << wordFirst
        << QStringLiteral("\U0001F600!") << utf8;
    QTest::newRow("split across two spellings of one charset")
        << QByteArray("=?utf-8?Q?=C3?= =?UTF-8?Q?=A9?=") << latin1 << wordFirst
        << QStringLiteral("é") << utf8;
    QTest::newRow("shift_jis split across words")
        << QByteArray("=?Shift_JIS?B?gg==?= =?Shift_JIS?B?oIKi?=") << utf8 << wordFirst
        << QStringLiteral("あい") << QByteArray("SHIFT_JIS");
    // Each ISO-2022-JP word shifts back to ASCII at its end (RFC 1468), so
    // the words of a stateful encoding are never joined.
    QTest::newRow("iso-2022-jp words each whole")
        << QByteArray("=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwbKEI=?=") << utf8
        << wordFirst << QStringLiteral("日本語") << QByteArray("ISO-2022-JP");
    QTest::newRow("words in other charsets stay apart")
        << QByteArray("=?UTF-8?Q?=C3?= =?ISO-8859-1?Q?=A9?=") << utf8 << wordFirst
        << QStringLiteral("\ufffd©") << utf8;
    QTest::newRow("words separated by text stay apart")
        << QByteArray("=?UTF-8?Q?=C3?= x =?UTF-8?Q?=A9?=") << utf8 << wordFirst
        << QStringLiteral("\ufffd x \ufffd") << utf8;
    QTest::newRow("an '=' that starts no word ends the run")
        << QByteArray("=?UTF-8?Q?=C3?= =x =?UTF-8?Q?=A9?=") << utf8 << wordFirst
        << QStringLiteral("\ufffd =x \ufffd") << utf8;
    // The charset that converts the bytes decides, not the name written.
    QTest::newRow("default charset only joins every word")
        << QByteArray("=?ISO-8859-1?Q?=C3?= =?KOI8-R?Q?=A9?=") << utf8 << defaultOnly
        << QStringLiteral("é") << utf8;
    QTest::newRow("unknown charset joins words in the default")
        << QByteArray("=?x-unknown?Q?=C3?= =?UTF-8?Q?=A9?=") << utf8 << wordFirst
        << QStringLiteral("é") << utf8;

    // Charsets and the used-charset result
    QTest::newRow("latin-1 Q word") << QByteArray("=?ISO-8859-1?Q?caf=E9?=") << utf8 << wordFirst
                                    << QStringLiteral("café") << latin1;
    QTest::newRow("two spellings, one canonical name")
        << QByteArray("=?iso-8859-1?Q?a?= =?ISO-8859-1?Q?b?= =?Iso-8859-1?Q?c?=") << utf8
        << wordFirst << QStringLiteral("abc") << latin1;
    QTest::newRow("latin-1 and utf-8 words") << QByteArray("=?ISO-8859-1?Q?a?= =?UTF-8?Q?b?=")
                                             << utf8 << wordFirst << QStringLiteral("ab") << utf8;
    QTest::newRow("two other charsets give UTF-8")
        << QByteArray("=?ISO-8859-1?Q?=E9?= =?KOI8-R?Q?=C1?=") << latin1 << wordFirst
        << QStringLiteral("é\u0430") << utf8;
    QTest::newRow("windows-1252") << QByteArray("=?windows-1252?Q?=80?=") << utf8 << wordFirst
                                  << QStringLiteral("\u20ac") << QByteArray("WINDOWS-1252");
    QTest::newRow("unknown charset, utf-8 default") << QByteArray("=?x-unknown?Q?=C3=A9?=") << utf8
                                                    << wordFirst << QStringLiteral("é") << utf8;
    QTest::newRow("unknown charset, latin-1 default")
        << QByteArray("=?x-unknown?Q?=C3=A9?=") << latin1 << wordFirst
        << QStringLiteral("\u00c3\u00a9") << latin1;
    QTest::newRow("empty charset takes the default") << QByteArray("=??Q?=E9?=") << latin1
                                                     << wordFirst << QStringLiteral("é") << latin1;
    QTest::newRow("default charset only") << QByteArray("=?UTF-8?Q?=C3=A9?=") << latin1
                                          << defaultOnly << QStringLiteral("\u00c3\u00a9") << latin1;
    QTest::newRow("unknown default: word copied, charset still used")
        << QByteArray("=?x-unknown?Q?a?=") << QByteArray("x-none") << wordFirst
        << QStringLiteral("=?x-unknown?Q?a?=") << QByteArray("X-NONE");
    // Qt 6.4 accepts its pseudo-name "Locale"; the used charset is the real one.
    QTest::newRow("Locale pseudo-name") << QByteArray("=?Locale?Q?a?=") << utf8 << wordFirst
                                        << QStringLiteral("a") << utf8;
    // A stateless converter: an incomplete last character becomes U+FFFD.
    QTest::newRow("incomplete utf-8 at the end of a word") << QByteArray("=?UTF-8?B?YcM=?=") << utf8
                                                           << wordFirst << QStringLiteral("a\ufffd") << utf8;

    // Not clean UTF-8: the system charset (UTF-8 with Qt 6 on Unix) reads the value.
    QTest::newRow("lone 0xE9 outside words") << QByteArray("caf\xe9") << utf8 << wordFirst
                                             << QStringLiteral("caf\ufffd") << utf8;
    QTest::newRow("lone 0xE9 and a latin-1 word") << QByteArray("\xe9 =?ISO-8859-1?Q?a?=") << utf8
                                                  << wordFirst << QStringLiteral("\ufffd a") << utf8;
    QTest::newRow("incomplete utf-8 at the end of the value") << QByteArray("ab\xc3") << utf8
                                                              << wordFirst << QStringLiteral("ab\ufffd") << utf8;

    // A byte-order mark before the value is not text; U+FEFF in a word is,
    // at the word's start too (the word is a piece of the text).
    const QString bom(QChar(0xFEFF));
    QTest::newRow("byte-order mark before the value") << QByteArray("\xEF\xBB\xBF" "ab") << utf8
                                                      << wordFirst << QStringLiteral("ab") << QByteArray();
    QTest::newRow("U+FEFF starting a word") << QByteArray("=?UTF-8?B?77u/YQ==?=") << utf8 << wordFirst
                                            << bom + QStringLiteral("a") << utf8;
    QTest::newRow("U+FEFF starting a later word")
        << QByteArray("x =?UTF-8?Q?=EF=BB=BFa?=") << utf8 << wordFirst << QStringLiteral("x ") + bom + QStringLiteral("a") << utf8;
    QTest::newRow("mark before the value, U+FEFF starting the word")
        << QByteArray("\xEF\xBB\xBF=?UTF-8?B?77u/YQ==?=") << utf8 << wordFirst << bom + QStringLiteral("a") << utf8;
}

void tst_Rfc2047Decoder::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, defaultCharset);
    QFETCH(int, option);
    QFETCH(QString, expected);
    QFETCH(QByteArray, usedCharset);

    QByteArray used;
    const QString text = Tarsin::decodeRFC2047String(input, &used, defaultCharset,
                                                     Tarsin::CharsetOption(option));
    QCOMPARE(text, expected);
    QCOMPARE(used, usedCharset);
    // Without a used-charset result the text is the same.
    QCOMPARE(Tarsin::decodeRFC2047String(input, nullptr, defaultCharset,
                                         Tarsin::CharsetOption(option)),
             expected);
    // With the defaults, the call takes the bytes alone.
    if (defaultCharset == "UTF-8" && option == Tarsin::WordCharsetFirst)
        QCOMPARE(Tarsin::decodeRFC2047String(input), expected);
}

void tst_Rfc2047Decoder::unknownEncodingIsCopied_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("unknown letter") << QByteArray("=?UTF-8?X?abc?=");
    QTest::newRow("empty encoding") << QByteArray("=?UTF-8??abc?=");
    QTest::newRow("prefix of a codec name") << QByteArray("x =?UTF-8?base?YQ==?= y");
}

void tst_Rfc2047Decoder::unknownEncodingIsCopied()
{
    QFETCH(QByteArray, input);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unknown codec")));
    QByteArray used;
    QCOMPARE(Tarsin::decodeRFC2047String(input, &used), QString::fromUtf8(input));
    QVERIFY(used.isEmpty());
}

// A value full of words with unknown codecs logs the first five warnings
// and one line with the number left out, per call.
void tst_Rfc2047Decoder::warningFloodIsLimited()
{
    MessageLog log(QtWarningMsg);
    const QByteArray words = QByteArray("=?UTF-8?zz?abc?= ").repeated(1000);
    QByteArray used;
    const QString decoded = Tarsin::decodeRFC2047String(words, &used);
    QStringList expected(5, QStringLiteral("Unknown codec \" \"zz\" \" requested!"));
    expected.append(QStringLiteral("Unknown codec ... 995 more left out"));
    const QStringList firstCall = log.messages();

    // "=?" over and over, through the string form: a would-be word at each,
    // none with a codec.
    log.clear();
    const QByteArray starts = QByteArray("=?").repeated(100000);
    const QString copied = Tarsin::decodeRFC2047String(QString::fromLatin1(starts));
    const QStringList seen = log.messages();

    QCOMPARE(decoded, QString::fromLatin1(words));
    QCOMPARE(firstCall, expected);
    QCOMPARE(copied, QString::fromLatin1(starts));
    QCOMPARE(seen.size(), 6);
    QVERIFY2(seen.constLast().startsWith(QLatin1String("Unknown codec ... ")),
             qPrintable(seen.constLast()));
}

void tst_Rfc2047Decoder::usedCharsetIsClearedFirst()
{
    QByteArray used("ISO-8859-1");
    QCOMPARE(Tarsin::decodeRFC2047String(QByteArrayView("plain"), &used), QStringLiteral("plain"));
    QVERIFY(used.isEmpty());
    used = "KOI8-R";
    Tarsin::decodeRFC2047String(QByteArrayView("=?ISO-8859-1?Q?a?="), &used);
    QCOMPARE(used, QByteArray("ISO-8859-1"));
}

void tst_Rfc2047Decoder::stringForm_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("latin-1 word") << QStringLiteral("=?ISO-8859-1?Q?caf=E9?=")
                                  << QStringLiteral("café");
    QTest::newRow("non-ascii text outside words") << QStringLiteral("é =?UTF-8?B?w6k=?= ü")
                                                  << QStringLiteral("é é ü");
    QTest::newRow("unknown charset reads as utf-8") << QStringLiteral("=?x-none?Q?=C3=A9?=")
                                                    << QStringLiteral("é");
    QTest::newRow("utf-8 split across words")
        << QStringLiteral("=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?= =?utf-8?b?tdC90L4=?=")
        << QStringLiteral("доставлено");
    // As the byte form: a leading U+FEFF is the byte-order mark, not text.
    QTest::newRow("leading U+FEFF") << QString(QChar(0xFEFF)) + QStringLiteral("ab") << QStringLiteral("ab");
    QTest::newRow("U+FEFF starting a word")
        << QStringLiteral("=?UTF-8?B?77u/YQ==?=") << QString(QChar(0xFEFF)) + QStringLiteral("a");
}

void tst_Rfc2047Decoder::stringForm()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Tarsin::decodeRFC2047String(QStringView(input)), expected);
}

// Damaged words that each reach to the end of the value: every "=?" starts a
// word whose text finds no "?=". Each failure must not rescan the rest, or a
// megabyte of such input would take hours.
void tst_Rfc2047Decoder::longDamagedValues_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("unclosed words") << QByteArray("=?a?b?c ") << QByteArray() << QString();
    QTest::newRow("unclosed words, '?' last") << QByteArray("=?a?q?c ") << QByteArray("?")
                                              << QStringLiteral("?");
    QTest::newRow("no encoded-text field") << QByteArray("=?a?b ") << QByteArray() << QString();
}

void tst_Rfc2047Decoder::longDamagedValues()
{
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, tail);
    QFETCH(QString, expectedTail);
    QByteArray input;
    const int repeat = (1 << 20) / int(unit.size());
    for (int i = 0; i < repeat; ++i)
        input += unit;
    const QString expected = QString::fromLatin1(input) + expectedTail;
    input += tail;
    QByteArray used;
    QCOMPARE(Tarsin::decodeRFC2047String(input, &used), expected);
    QVERIFY(used.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Rfc2047Decoder)
#include "tst_rfc2047decoder.moc"
