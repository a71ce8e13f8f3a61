// encodeRFC2047Header() and encodeRFC2047AddressHeader(): hand-checked
// values, the rules of RFC 2047 sections 2 and 5 on random text in many
// scripts (line and word lengths, whole characters in each word, nothing
// but ASCII), and round trips through decodeRFC2047String() and through
// Python's email.header.decode_header.

#include "../pythonemail.h"

#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringConverter>
#include <QtTest/QTest>

#include <random>

using namespace Tarsin;

namespace {

// Removes the line ends of folding, as a reader does (RFC 5322 2.2.3).
QByteArray unfolded(QByteArray value)
{
    value.replace("\r\n", "");
    value.replace("\n", "");
    return value;
}

struct Script {
    const char *name;
    char32_t first;
    char32_t last;
};

// Letters of many scripts, astral planes included.
constexpr Script scripts[] = {
    {"Latin-1", 0xC0, 0xFF},          {"Latin Extended-A", 0x100, 0x17F},
    {"Greek", 0x391, 0x3C9},           {"Cyrillic", 0x410, 0x44F},
    {"Armenian", 0x531, 0x556},        {"Hebrew", 0x5D0, 0x5EA},
    {"Arabic", 0x627, 0x64A},          {"Devanagari", 0x905, 0x939},
    {"Bengali", 0x985, 0x9B9},         {"Tamil", 0xB85, 0xBB9},
    {"Thai", 0xE01, 0xE2E},            {"Georgian", 0x10D0, 0x10FA},
    {"Ethiopic", 0x1200, 0x1248},      {"Hiragana", 0x3041, 0x3096},
    {"Katakana", 0x30A1, 0x30FA},      {"CJK", 0x4E00, 0x9FFF},
    {"Hangul", 0xAC00, 0xD7A3},        {"Emoji", 0x1F600, 0x1F64F},
    {"CJK Extension B", 0x20000, 0x2A6DF},
};

// Words of the script mixed with ASCII words and punctuation, one to three
// blanks between words, sometimes blanks at the end, none at the start.
QString makeText(std::mt19937 &random, const Script &script, int words)
{
    static const char *const ascii[] = {"a", "Re:", "the", "=", "?=", "_x_", "100%", "(note)",
                                        "\"q\"", "a.b", "x=?y", "Fwd", "<tag>", "naïve"};
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += QString(int(random() % 3) + 1, random() % 5 ? QLatin1Char(' ') : QLatin1Char('\t'));
        if (random() % 3 == 0) {
            text += QString::fromUtf8(ascii[random() % std::size(ascii)]);
            continue;
        }
        for (int n = int(random() % 12) + 1; n > 0; --n) {
            const char32_t c = script.first + char32_t(random() % (script.last - script.first + 1));
            text += QString::fromUcs4(&c, 1);
            if (random() % 10 == 0)
                text += QChar(0x0301); // a combining mark
        }
    }
    if (random() % 4 == 0)
        text += QStringLiteral("  ");
    return text;
}

// The rules every value must keep. Returns a description of the first
// breach, or an empty string.
QString breach(const QByteArray &value, QByteArrayView headerName)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]*)\\?([BQ])\\?([^?]*)\\?="));
    for (const char c : value) {
        if (uchar(c) > 126 || (uchar(c) < 32 && c != '\n' && c != '\r' && c != '\t'))
            return QStringLiteral("not ASCII");
    }
    const QList<QByteArray> lines = value.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype length = lines[i].size() + (i == 0 && !headerName.isEmpty() ? headerName.size() + 2 : 0);
        if (length > 78)
            return QStringLiteral("line %1 has %2 characters").arg(i).arg(length);
        if (i > 0 && (lines[i].isEmpty() || (lines[i][0] != ' ' && lines[i][0] != '\t')))
            return QStringLiteral("line %1 does not start with a blank").arg(i);
        if (lines[i].trimmed().isEmpty() && !value.isEmpty())
            return QStringLiteral("line %1 holds only white space").arg(i);
    }
    auto matches = word.globalMatch(QString::fromLatin1(value));
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        if (m.capturedLength() > 75)
            return QStringLiteral("encoded word of %1 characters").arg(m.capturedLength());
        // Each word holds whole characters: decoded alone it is clean.
        const QString alone = decodeRFC2047String(m.capturedView());
        if (alone.contains(QChar(0xFFFD)) || alone == m.captured())
            return QStringLiteral("word %1 does not decode alone").arg(m.captured());
    }
    return QString();
}

} // namespace

class tst_HeaderEncoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void addressHeaders_data();
    void addressHeaders();
    void folding();
    void randomText_data();
    void randomText();
    void statefulCharset();
    void pythonDecodesTheSame();
};

void tst_HeaderEncoder::knownValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("value");

    const QByteArray utf8 = "UTF-8";
    QTest::newRow("empty") << QString() << utf8 << QByteArray();
    QTest::newRow("plain ASCII unchanged") << QStringLiteral("Hello  World\tagain ") << utf8
                                           << QByteArray("Hello  World\tagain ");
    // "B" is shorter for "café" in UTF-8, "Q" in ISO 8859-1.
    QTest::newRow("B shorter") << QStringLiteral("café") << utf8
                               << QByteArray("=?UTF-8?B?Y2Fmw6k=?=");
    QTest::newRow("Q shorter") << QStringLiteral("café") << QByteArray("ISO-8859-1")
                               << QByteArray("=?ISO-8859-1?Q?caf=E9?=");
    QTest::newRow("only the word that needs it")
        << QStringLiteral("a é b") << utf8 << QByteArray("a =?UTF-8?B?w6k=?= b");
    QTest::newRow("neighbours joined with their blanks")
        << QStringLiteral("x é  é y") << utf8 << QByteArray("x =?UTF-8?B?w6kgIMOp?= y");
    // A reader drops white space behind the last encoded word.
    QTest::newRow("trailing blanks go into the word")
        << QStringLiteral("x é  ") << utf8 << QByteArray("x =?UTF-8?Q?=C3=A9__?=");
    QTest::newRow("text that looks like a word")
        << QStringLiteral("see =?x?q?y?=") << utf8 << QByteArray("see =?UTF-8?B?PT94P3E/eT89?=");
    QTest::newRow("control character") << QStringLiteral("a\x01z b") << utf8
                                       << QByteArray("=?UTF-8?B?YQF6?= b");
    // RFC 5322 section 2.2: DEL is no printable character either.
    QTest::newRow("DEL") << QStringLiteral("del\x7f x") << utf8
                         << QByteArray("=?UTF-8?Q?del=7F?= x");
    QTest::newRow("tilde is printable") << QStringLiteral("~x") << utf8 << QByteArray("~x");
    QTest::newRow("charset cannot represent it")
        << QStringLiteral("5 €") << QByteArray("ISO-8859-1") << QByteArray("5 =?UTF-8?B?4oKs?=");
    QTest::newRow("unknown charset") << QStringLiteral("é") << QByteArray("x-no-such-charset")
                                     << QByteArray("=?UTF-8?B?w6k=?=");
    QTest::newRow("charset label as given") << QStringLiteral("é") << QByteArray("iso-8859-1")
                                            << QByteArray("=?iso-8859-1?Q?=E9?=");
    QTest::newRow("astral character") << QStringLiteral("😀") << utf8
                                      << QByteArray("=?UTF-8?B?8J+YgA==?=");
    // A word that starts with U+FEFF and holds U+FFFD: the decoder reads
    // such a value again in the system charset, which must keep the U+FEFF
    // too (found by fuzz_headerencoder).
    QTest::newRow("U+FEFF and U+FFFD in one word")
        << QStringLiteral("\uFEFF\uFFFDx") << utf8 << QByteArray("=?UTF-8?B?77u/77+9eA==?=");
}

void tst_HeaderEncoder::knownValues()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, value);
    QCOMPARE(encodeRFC2047Header(text, "Subject", charset), value);
    QCOMPARE(decodeRFC2047String(QString::fromLatin1(value)), text);
}

void tst_HeaderEncoder::addressHeaders_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("plain name") << QStringLiteral("Jane Doe <jane@example.com>")
                                << QByteArray("Jane Doe <jane@example.com>")
                                << QStringLiteral("Jane Doe <jane@example.com>");
    QTest::newRow("names with specials quoted")
        << QStringLiteral("Jane [JD] Doe <jane@example.com>, J. Smith <js@example.com>")
        << QByteArray("\"Jane [JD] Doe\" <jane@example.com>, \"J. Smith\" <js@example.com>")
        << QStringLiteral("\"Jane [JD] Doe\" <jane@example.com>, \"J. Smith\" <js@example.com>");
    QTest::newRow("quoted name kept, escapes kept")
        << QStringLiteral("\"Jane \\\"JD\\\" Doe\" <jane@example.com>")
        << QByteArray("\"Jane \\\"JD\\\" Doe\" <jane@example.com>")
        << QStringLiteral("\"Jane \\\"JD\\\" Doe\" <jane@example.com>");
    QTest::newRow("only the word that needs it")
        << QStringLiteral("Jörg Smith <j@example.com>")
        << QByteArray("=?UTF-8?B?SsO2cmc=?= Smith <j@example.com>")
        << QStringLiteral("Jörg Smith <j@example.com>");
    QTest::newRow("name with specials that needs encoding goes whole")
        << QStringLiteral("\"Müller, Jörg\" <j@example.com>")
        << QByteArray("=?UTF-8?B?TcO8bGxlciwgSsO2cmc=?= <j@example.com>")
        << QStringLiteral("Müller, Jörg <j@example.com>");
    QTest::newRow("address never encoded, bare address kept")
        << QStringLiteral("Zoë <zoë@example.com>, bob@example.com")
        << QByteArray("=?UTF-8?Q?Zo=C3=AB?= <zo\xc3\xab@example.com>, bob@example.com")
        << QStringLiteral("Zoë <zoë@example.com>, bob@example.com");
    QTest::newRow("comma inside a quoted name is no separator")
        << QStringLiteral("\"a, b\" <x@y>,c@d") << QByteArray("\"a, b\" <x@y>, c@d")
        << QStringLiteral("\"a, b\" <x@y>, c@d");
    QTest::newRow("group") << QStringLiteral("Freunde: Jörg <j@x>, c@d;")
                           << QByteArray("Freunde: =?UTF-8?B?SsO2cmc=?= <j@x>, c@d;")
                           << QStringLiteral("Freunde: Jörg <j@x>, c@d;");
    QTest::newRow("empty entries dropped") << QStringLiteral(" , a@b ,, ")
                                           << QByteArray("a@b") << QStringLiteral("a@b");
    // Comments are kept where they stand; a word of one that is not ASCII
    // becomes an encoded word, as RFC 2047 section 5 (2) allows there.
    QTest::newRow("comment kept, not made part of the name")
        << QStringLiteral("Jörg (Büro, 2) <j@x.org>")
        << QByteArray("=?UTF-8?B?SsO2cmc=?= (=?UTF-8?B?QsO8cm8s?= 2) <j@x.org>")
        << QStringLiteral("Jörg (Büro, 2) <j@x.org>");
    QTest::newRow("ASCII comments as written")
        << QStringLiteral("joe@x.org (Joe  \\(Jr.\\)), Ann (work) <a@y.org> (home)")
        << QByteArray("joe@x.org (Joe  \\(Jr.\\)), Ann (work) <a@y.org> (home)")
        << QStringLiteral("joe@x.org (Joe  \\(Jr.\\)), Ann (work) <a@y.org> (home)");
    // Mail as users type it
    QTest::newRow("missing comma: two mailboxes")
        << QStringLiteral("Bob <bob@x.org> Bobby <bobby@x.org>")
        << QByteArray("Bob <bob@x.org>, Bobby <bobby@x.org>")
        << QStringLiteral("Bob <bob@x.org>, Bobby <bobby@x.org>");
    QTest::newRow("';' between mailboxes: the address never encoded")
        << QStringLiteral("Jörg <j@x.org>; Anna <a@x.org>")
        << QByteArray("=?UTF-8?B?SsO2cmc=?= <j@x.org>, Anna <a@x.org>")
        << QStringLiteral("Jörg <j@x.org>, Anna <a@x.org>");
    // RFC 5890: a domain in Unicode is written in its ACE form; a local part
    // outside ASCII can only be carried as UTF-8 (RFC 6531, 6532)
    QTest::newRow("IDN domain in ACE form")
        << QStringLiteral("Jo <jo@bücher.de>, zoë@bücher.de")
        << QByteArray("Jo <jo@xn--bcher-kva.de>, zo\xc3\xab@xn--bcher-kva.de")
        << QStringLiteral("Jo <jo@xn--bcher-kva.de>, zoë@xn--bcher-kva.de");
    QTest::newRow("comments inside the address go behind it")
        << QStringLiteral("Pete(A nice \\) chap) <pete(his account)@silly.test(his host)>")
        << QByteArray("Pete (A nice \\) chap) <pete@silly.test> (his account) (his host)")
        << QStringLiteral("Pete (A nice \\) chap) <pete@silly.test> (his account) (his host)");
    QTest::newRow("null address with a comment")
        << QStringLiteral("Mail Delivery System <> (bounce)")
        << QByteArray("Mail Delivery System <> (bounce)")
        << QStringLiteral("Mail Delivery System <> (bounce)");
    QTest::newRow("null address behind an empty name")
        << QStringLiteral("\"\"<>, \"=?UTF-8?Q??=\" <> (x)")
        << QByteArray("\"\" <>, \"\" <> (x)") << QStringLiteral("\"\" <>, \"\" <> (x)");
    QTest::newRow("empty group") << QStringLiteral("undisclosed-recipients:;")
                                 << QByteArray("undisclosed-recipients: ;")
                                 << QStringLiteral("undisclosed-recipients: ;");
    // RFC 5322 3.2.1: a quoted-pair may escape a blank, and trimming a part
    // keeps that blank; cut off, it would leave a backslash that escapes
    // the '>' (or ends the value) when written back.
    QTest::newRow("escaped blank ends the parts")
        << QStringLiteral("<a\\ >, Ann\\  <b@x.org>, c\\ (x) <c@x.org>")
        << QByteArray("<a\\ >, \"Ann \" <b@x.org>, \"c \" (x) <c@x.org>")
        << QStringLiteral("<a\\ >, \"Ann \" <b@x.org>, \"c \" (x) <c@x.org>");
    // Found by fuzz_headerencoder: the NUL ends the mailbox's bytes, so the
    // blank before it ends the bare address, escaped by the last of an odd
    // run of backslashes.
    const QString escapes = QString(71, u'\\') + u')' + QString(25, u'\\') + u' ';
    QTest::newRow("escaped blank before a NUL") << escapes + QChar(0) << escapes.toLatin1() << escapes;
    // No line break but folds: a CR or LF would end the header field. In a
    // comment it is encoded, escaped or not; around an address's '@' and
    // '.' it is white space and becomes a space; an address that holds one
    // has no form a header can carry, and is left out (a '\\' that escapes
    // the LF at its end, as fuzz_headerencoder found, is no exception).
    QTest::newRow("line breaks never written")
        << QStringLiteral("<a\nBcc: evil@x.org>, a\n@b .\r\nc, x@y (c\\\nd), e\\\n(f), \"g\rh\"@i")
        << QByteArray("a @b .  c, x@y (=?UTF-8?B?Ywpk?=)")
        << QStringLiteral("a @b .  c, x@y (c\nd)");
    QTest::newRow("text unfolded as the reader unfolds it")
        << QStringLiteral("<a\n b@x.org>, c@d\r\n (e\n f)")
        << QByteArray("<a b@x.org>, c@d (e f)") << QStringLiteral("<a b@x.org>, c@d (e f)");
    // The reader decodes the encoded words of a display name, also one that
    // forms only where it joins the name's parts around the address or
    // behind a quoted-pair ("=\\?"), as fuzz_headerencoder found: the name
    // is written as it reads, and text that still looks like an encoded
    // word once decoded is encoded again, as text.
    QTest::newRow("encoded words in names written decoded")
        << QStringLiteral("=?UTF-8?Q?J=C3=B6rg?= <j@x.org>, a=<b@c>?x?q?y?= z, "
                          "u=\\?x?q?=3D=3F?= v <u@v>, \"=?x?q?y?=\" <q@r>")
        << QByteArray("=?UTF-8?B?SsO2cmc=?= <j@x.org>, ay z <b@c>, =?UTF-8?B?dT0/?= v <u@v>, y\n <q@r>")
        << QStringLiteral("Jörg <j@x.org>, ay z <b@c>, u=? v <u@v>, y <q@r>");
    // Only ASCII white space is trimmed, from the list's entries (text) as
    // from a mailbox's parts (bytes): the NUL ends the bytes behind U+0085,
    // which the entry, as written back, must keep too.
    QTest::newRow("Unicode space at the end of a bare address")
        << QStringLiteral("a@b, B \u0085") + QChar(0) << QByteArray("a@b, B \xc2\x85")
        << QStringLiteral("a@b, B \u0085");
    QTest::newRow("DEL in a name") << QStringLiteral("A\x7f <a@x.org>")
                                   << QByteArray("=?UTF-8?Q?A=7F?= <a@x.org>")
                                   << QStringLiteral("A\x7f <a@x.org>");
}

void tst_HeaderEncoder::addressHeaders()
{
    QFETCH(QString, addresses);
    QFETCH(QByteArray, value);
    QFETCH(QString, decoded);
    const QByteArray encoded = encodeRFC2047AddressHeader(addresses, "To");
    QCOMPARE(encoded, value);
    QCOMPARE(decodeRFC2047String(QString::fromUtf8(unfolded(encoded))), decoded);
    // Read back, the value gives the mailboxes that the text gives (with
    // its domains as the reader shows them), but those left out for a line
    // break in their address.
    QList<VelEmailAddress::Mailbox> expected = VelEmailAddress::parseAddressHeader(QStringView(addresses));
    expected.removeIf([](const VelEmailAddress::Mailbox &m) {
        return m.address.contains(u'\r') || m.address.contains(u'\n');
    });
    QCOMPARE(VelEmailAddress::parseAddressHeader(QByteArrayView(encoded)), expected);
}

void tst_HeaderEncoder::folding()
{
    // Plain words fold before a blank; the header name counts on line one.
    const QString plain = QStringLiteral("word ").repeated(30).trimmed();
    const QByteArray value = encodeRFC2047Header(plain, "Subject");
    QVERIFY(value.contains('\n'));
    QCOMPARE(breach(value, "Subject"), QString());
    QCOMPARE(value.indexOf('\n'), 78 - 9); // "Subject: " and 14 words fill the line
    QCOMPARE(unfolded(value), plain.toLatin1());
    QCOMPARE(unfolded(encodeRFC2047Header(plain, "Subject", "UTF-8", Codec::NewlineCRLF)),
             plain.toLatin1());
    QVERIFY(encodeRFC2047Header(plain, "Subject", "UTF-8", Codec::NewlineCRLF).contains("\r\n "));

    // A plain word longer than a line stays whole, on a line of its own.
    const QString longWord = QString(100, QLatin1Char('x'));
    QCOMPARE(encodeRFC2047Header(QStringLiteral("a ") + longWord + QStringLiteral(" b"), "X"),
             "a\n " + longWord.toLatin1() + "\n b");

    // A long run of text to encode: words of 75 characters at most, split
    // between characters, all of it back.
    const QString greek = QString(200, QChar(0x3B1));
    const QByteArray encoded = encodeRFC2047Header(greek, "Subject");
    QCOMPARE(breach(encoded, "Subject"), QString());
    QCOMPARE(decodeRFC2047String(QString::fromLatin1(unfolded(encoded))), greek);

    // A long header name leaves little room: the first word is small, not late.
    const QByteArray longName(60, 'X');
    const QByteArray small = encodeRFC2047Header(greek, longName);
    QCOMPARE(breach(small, longName), QString());
    QVERIFY(small.startsWith("=?UTF-8?"));
}

void tst_HeaderEncoder::randomText_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<QByteArray>("charset");
    for (int i = 0; i < int(std::size(scripts)); ++i)
        QTest::newRow(scripts[i].name) << i << QByteArray("UTF-8");
    QTest::newRow("Latin-1 in ISO-8859-1") << 0 << QByteArray("ISO-8859-1");
    QTest::newRow("Cyrillic in KOI8-R") << 3 << QByteArray("KOI8-R");
    QTest::newRow("CJK in GB18030") << 15 << QByteArray("GB18030");
}

void tst_HeaderEncoder::randomText()
{
    QFETCH(int, script);
    QFETCH(QByteArray, charset);
    std::mt19937 random(2047 + script);
    for (int round = 0; round < 60; ++round) {
        const QString text = makeText(random, scripts[script], int(random() % 40) + 1);
        for (QByteArrayView name : {QByteArrayView("Subject"), QByteArrayView(),
                                    QByteArrayView("X-A-Rather-Long-Header-Name-For-Testing")}) {
            const QByteArray value = encodeRFC2047Header(text, name, charset);
            const QString problem = breach(value, name);
            QVERIFY2(problem.isEmpty(), qPrintable(problem + QLatin1String(" in ") + QString::fromLatin1(value)));
            QCOMPARE(decodeRFC2047String(QString::fromLatin1(unfolded(value))), text);
        }
    }
}

void tst_HeaderEncoder::statefulCharset()
{
    // ISO-2022-JP switches with escape sequences; each word must stand alone.
    if (!QStringEncoder("ISO-2022-JP").isValid())
        QSKIP("Qt has no ISO-2022-JP converter here");
    const QString text = QStringLiteral("日本語のテキスト ") .repeated(12) + QStringLiteral("end");
    const QByteArray value = encodeRFC2047Header(text, "Subject", "ISO-2022-JP");
    QCOMPARE(breach(value, "Subject"), QString());
    QVERIFY(value.contains("=?ISO-2022-JP?"));
    // Each word on its own, as RFC 2047 section 5 lets a reader take them
    // (joined, ICU's converter reads ESC "(" "B" ESC "$" "B" as an error).
    static const QRegularExpression anyWord(QStringLiteral("=\\?[^?]*\\?[BQ]\\?[^?]*\\?="));
    const QString unfoldedValue = QString::fromLatin1(unfolded(value));
    QString decoded;
    qsizetype pos = 0;
    bool afterWord = false;
    for (auto m = anyWord.globalMatch(unfoldedValue); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        const QString between = unfoldedValue.mid(pos, match.capturedStart() - pos);
        if (!(afterWord && between.trimmed().isEmpty()))
            decoded += between;
        decoded += decodeRFC2047String(match.capturedView());
        pos = match.capturedEnd();
        afterWord = true;
    }
    decoded += unfoldedValue.mid(pos);
    QCOMPARE(decoded, text);
    // Every word goes back to ASCII at its end (ESC "(" "B", RFC 1468).
    static const QRegularExpression word(QStringLiteral("\\?B\\?([^?]*)\\?="));
    auto words = word.globalMatch(QString::fromLatin1(value));
    int count = 0;
    while (words.hasNext()) {
        const QByteArray bytes = QByteArray::fromBase64(words.next().captured(1).toLatin1());
        QVERIFY2(bytes.lastIndexOf('\x1b') == bytes.lastIndexOf("\x1b(B"),
                 bytes.toPercentEncoding().constData());
        ++count;
    }
    QVERIFY(count > 1);
}

void tst_HeaderEncoder::pythonDecodesTheSame()
{
    // email.header.decode_header splits the value into encoded and plain
    // parts; make_header joins them back to text. It drops white space at
    // the start of the value, which these texts do not have.
    const QString script = QStringLiteral(
        "import sys, json\n"
        "from email.header import decode_header, make_header\n"
        "for line in sys.stdin:\n"
        "    value = json.loads(line)[0]\n"
        "    print(json.dumps([str(make_header(decode_header(value)))]))\n");
    std::mt19937 random(5322);
    QList<QStringList> questions;
    QStringList texts;
    for (const Script &script : scripts) {
        for (int round = 0; round < 20; ++round) {
            const QString text = makeText(random, script, int(random() % 30) + 1);
            texts << text;
            questions << QStringList{QString::fromLatin1(unfolded(encodeRFC2047Header(text, "Subject")))};
        }
    }
    QList<QStringList> answers;
    TARSIN_RUN_PYTHON(script, questions, &answers);
    for (qsizetype i = 0; i < texts.size(); ++i)
        QCOMPARE(answers[i].value(0), texts[i]);
}

QTEST_APPLESS_MAIN(tst_HeaderEncoder)
#include "tst_headerencoder.moc"
