// tarsin encode, decode, base45-decode and codecs, run as a user runs them:
// real files larger than the tool's buffers, pipes between two processes,
// and the exit status and message of each kind of bad use.

#include "clitool.h"

#include <tarsin/codecs.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <random>

namespace {

using Result = ToolRun;

} // namespace

// Runs the codec subcommands as separate processes and compares their output, messages and exit
// status with literals or with the library's own codecs. initTestCase() must succeed first: it
// fills data and writes the same bytes to dataFile, which the round trip encodes and the strict
// test damages. The remaining tests bring their own small inputs, through standard input or a file
// in dir. Slots ending in _data supply the rows for the slot of the same name, and most of the
// checks go through runTool(); the round trip also uses a shell for a real pipe between two
// processes.
class tst_CliCodecs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTripThroughPipe_data();
    void roundTripThroughPipe();
    void standardInput();
    void uudecodeFile();
    void base45Decode();
    void damage_data();
    void damage();
    void strictStopsAtDamage();
    void emptyInput_data();
    void emptyInput();
    void listCodecs();
    void badUse_data();
    void badUse();
    void help_data();
    void help();

private:
    // Holds data.bin, encode-status and cat.uu, and is removed together with the test object.
    QTemporaryDir dir;
    QString dataFile;
    // Filled once in initTestCase() and then just read; it must stay equal to the contents of
    // dataFile, because results from the file are compared with it.
    QByteArray data;
};

// Qt Test calls this once before the other tests and does not run them if it fails.
void tst_CliCodecs::initTestCase()
{
    QVERIFY(dir.isValid());
    // Several of the tool's 64 KiB buffers of mixed binary and text.
    std::mt19937 random(76);
    // In every thousand bytes the first 500 are random and the next 500 are drawn one by one from
    // the literal. It has 18 characters, so the index 0 to 17 leaves out its terminating null. CR
    // and LF thus occur alone as well as in pairs. The fixed seed gives the same bytes on each
    // run, and 300000 bytes fill more than four buffers of 64 KiB.
    for (int i = 0; i < 300000; ++i)
        data += i % 1000 < 500 ? char(random()) : "Line of text =_%\r\n"[random() % 18];
    dataFile = dir.filePath(QStringLiteral("data.bin"));
    QFile file(dataFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write would leave dataFile different from data. The rest of QFile's buffer reaches
    // the disk when file is destroyed on return.
    QCOMPARE(file.write(data), data.size());
}

void tst_CliCodecs::roundTripThroughPipe_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<bool>("binary");
    // Mixed spellings and the one-letter names are passed to the tool as they stand, so the rows
    // also test how names are looked up. Six names with and without --crlf, plus the two binary
    // rows below, make 14 rows.
    for (const char *codec : {"base64", "BASE64", "b", "quoted-printable", "Q", "x-mesk-rfc2231"}) {
        QTest::addRow("%s", codec) << QString::fromLatin1(codec) << false << false;
        QTest::addRow("%s --crlf", codec) << QString::fromLatin1(codec) << true << false;
    }
    QTest::addRow("quoted-printable --binary") << QStringLiteral("quoted-printable") << false << true;
    QTest::addRow("quoted-printable --binary --crlf") << QStringLiteral("Quoted-Printable") << true
                                                      << true;
}

// Encodes dataFile in one process, decodes it in a second one through a pipe and expects the
// original bytes, then encodes once more to compare the tool with the library.
void tst_CliCodecs::roundTripThroughPipe()
{
    QFETCH(QString, codec);
    QFETCH(bool, crlf);
    QFETCH(bool, binary);

    // Quoted-printable turns CR LF into its own line end, which decodes to LF;
    // binary quoted-printable gives back every byte.
    QByteArray expected = data;
    // The comparison is case-sensitive, which suffices because "Quoted-Printable" occurs just in a
    // binary row. The Q encoding is not included: it has to return CR LF unchanged.
    if (codec == QLatin1String("quoted-printable") && !binary)
        expected.replace("\r\n", "\n");

    QStringList encodeArgs{QStringLiteral("encode"), codec, dataFile};
    // Inserted between the subcommand and the codec, while --binary goes after the file name, so
    // options are tried both before and after the other arguments.
    if (crlf)
        encodeArgs.insert(1, QStringLiteral("--crlf"));
    if (binary)
        encodeArgs.append(QStringLiteral("--binary"));

    // A shell pipeline, as a user types it; the encoder's status goes to a file.
    const auto quoted = [](const QString &word) {
        // Keeps spaces and shell characters in paths from being interpreted; the word must not
        // contain a single quote itself.
        return QLatin1Char('\'') + word + QLatin1Char('\'');
    };
    // Quoted as one word, so TARSIN_CLI_TOOL has to name a single program, not a command with
    // arguments. runTool() needs the same.
    const QString tool = quoted(tarsinTool());
    const QString statusFile = dir.filePath(QStringLiteral("encode-status"));
    QString encodeCommand = tool;
    for (const QString &word : encodeArgs)
        encodeCommand += QLatin1Char(' ') + quoted(word);
    // A pipeline reports the status of its last command, so the encoder's status would be lost
    // without the echo. The redirection applies to echo alone and keeps that text out of the pipe.
    // One arg() call fills all four places in a single pass, so a percent sign in a path is not
    // taken for a placeholder.
    const QString pipeline = QStringLiteral("{ %1; echo $? > %2; } | %3 decode %4")
                                 .arg(encodeCommand, quoted(statusFile), tool, quoted(codec));
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), pipeline});
    QVERIFY2(shell.waitForFinished(120000), qPrintable(shell.errorString()));
    // This is the decoder's status; the encoder's is read from the file below. Standard error is
    // shared, so the next check covers both processes.
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(shell.readAllStandardOutput(), expected);
    QFile status(statusFile);
    QVERIFY(status.open(QIODevice::ReadOnly));
    QCOMPARE(status.readAll(), QByteArray("0\n"));

    // The streamed encoding is byte for byte the one-shot one.
    const Result encoded = runTool(encodeArgs);
    QCOMPARE(encoded.exitCode, 0);
    // The binary variant has a function of its own, since its name on the command line is the same
    // as that of the text variant. For the others, the library must accept the row's spelling too,
    // for example BASE64.
    const Tarsin::Codec *library = binary ? Tarsin::quotedPrintableBinaryCodec()
                                          : Tarsin::Codec::codecForName(codec.toLatin1());
    QVERIFY(library);
    // Compared with the encoding of data itself, not of expected, which may have had its line ends
    // changed for the decoded side.
    QCOMPARE(encoded.out, library->encode(data, crlf ? Tarsin::Codec::NewlineCRLF
                                                     : Tarsin::Codec::NewlineLF));
}

void tst_CliCodecs::standardInput()
{
    // No file, or "-", reads standard input.
    const Result plain = runTool({QStringLiteral("encode"), QStringLiteral("base64")}, "abc");
    QCOMPARE(plain.exitCode, 0);
    // Encoding ends the text with a line end, but decoding must not add one: the second run gives
    // exactly three bytes.
    QCOMPARE(plain.out, QByteArray("YWJj\n"));
    const Result dash = runTool({QStringLiteral("decode"), QStringLiteral("base64"), QStringLiteral("-")},
                                "YWJj\n");
    QCOMPARE(dash.exitCode, 0);
    QCOMPARE(dash.out, QByteArray("abc"));
}

// Text before the "begin" line and after the "end" line is skipped. The length character # has
// code 35, and 35 - 32 = 3 bytes, which is "Cat"; the line with the backquote has length 0.
void tst_CliCodecs::uudecodeFile()
{
    const QString path = dir.filePath(QStringLiteral("cat.uu"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("From a mail body\nbegin 644 cat.txt\n#0V%T\n`\nend\ntrailing text\n");
    // Closing writes out the buffered bytes before the other process opens the file.
    file.close();
    const Result result = runTool({QStringLiteral("decode"), QStringLiteral("X-UUEncode"), path});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("Cat"));
}

void tst_CliCodecs::base45Decode()
{
    // RFC 9285 example, with the line end that a text file ends with.
    Result result = runTool({QStringLiteral("base45-decode")}, "%69 VD92EX0\n");
    // Eleven characters make three groups of three, two bytes each, and a last pair for one byte:
    // 7 in all. The space belongs to the alphabet, the line end does not count.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("Hello!!"));
    QCOMPARE(result.err, QByteArray());

    // Long input crosses the tool's buffers in the middle of groups.
    QByteArray text = QByteArray("UJCLQE7W5").repeated(20000) + "81\r\n";
    // 180002 characters decode to 120001 bytes. Since 65536 = 3 * 21845 + 1, a buffer of 64 KiB
    // ends one character into a group, and that character has to be carried over to the next
    // buffer.
    result = runTool({QStringLiteral("base45-decode")}, text);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("base-4").repeated(20000) + '5');

    // Invalid characters are reported, in the tool's words, and decoding
    // goes on.
    result = runTool({QStringLiteral("base45-decode")}, "BB~");
    // B has the value 11, and 11 + 11 * 45 = 506 = 0x01FA. The invalid character keeps its place
    // in the group of three and adds nothing, so two bytes come out and the status stays 0.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("\x01\xfa"));
    QCOMPARE(result.err, QByteArray("tarsin: standard input: warning: at byte 2: character "
                                    "outside the base45 alphabet (1 in all)\n"));
}

// Damage the decoders read leniently: one warning line per kind of damage
// after the output (exit status 0), or with --strict exit status 1 at the
// first damage, named by its byte offset from 0, and no output from there on.
void tst_CliCodecs::damage_data()
{
    // A row with empty warnings and an empty strictError is clean input, for which --strict must
    // change nothing. Offsets count input bytes from 0, and the number in parentheses counts the
    // cases of that kind.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("warnings");
    QTest::addColumn<QByteArray>("strictError");
    const QStringList base64{QStringLiteral("decode"), QStringLiteral("base64")};
    const QStringList qp{QStringLiteral("decode"), QStringLiteral("quoted-printable")};
    const QStringList uu{QStringLiteral("decode"), QStringLiteral("x-uuencode")};
    // In the out-of-range row each colon is worth 44, and 44 + 44 * 45 + 44 * 2025 = 91124 exceeds
    // 65535. The output keeps the low 16 bits: 91124 - 65536 = 25588 = 0x63F4, the letter c and
    // the byte F4.
    const QStringList base45{QStringLiteral("base45-decode")};
    const QByteArray in = "tarsin: standard input: ";

    // clean input, line ends and soft line breaks included
    QTest::newRow("base64, clean") << base64 << QByteArray("Zm9v\r\nYmFy\n") << QByteArray("foobar")
                                   << QByteArray() << QByteArray();
    QTest::newRow("base64, padded") << base64 << QByteArray("Zm8=\n") << QByteArray("fo")
                                    << QByteArray() << QByteArray();
    // Soft line breaks vanish whether they end in CR LF or LF, the space before the first one
    // stays, and lower-case hex digits draw no warning.
    QTest::newRow("quoted-printable, clean")
        << qp << QByteArray("caf=C3=A9 =\r\nau lait=\nnoir=e9") << QByteArray("caf\xc3\xa9 au laitnoir\xe9")
        << QByteArray() << QByteArray();
    QTest::newRow("uuencode, clean") << uu << QByteArray("begin 644 cat.txt\n#0V%T\n`\nend\n")
                                     << QByteArray("Cat") << QByteArray() << QByteArray();
    // RFC 2045 6.8: characters outside the alphabet are skipped
    QTest::newRow("base64, garbage")
        << base64 << QByteArray("Zm9v!!!\n") << QByteArray("foo")
        << in + "warning: at byte 4: character outside the base64 alphabet (3 in all)\n"
        << in + "at byte 4: character outside the base64 alphabet\n";
    // The warnings come one line per kind, in the order of their offsets. The star is byte 4; the
    // missing padding is noticed at the end of the 7 bytes, hence offset 7. Strict reading stops
    // at the first kind and does not mention the second.
    QTest::newRow("base64, two kinds")
        << base64 << QByteArray("Zm9v*Zg") << QByteArray("foof")
        << in + "warning: at byte 4: character outside the base64 alphabet (1 in all)\n"
           + in + "warning: at byte 7: the padding \"=\" is missing (1 in all)\n"
        << in + "at byte 4: character outside the base64 alphabet\n";
    // One leftover character carries 6 bits, too few for a byte, so nothing is written for it. The
    // offset is again the end of the input.
    QTest::newRow("base64, cut off")
        << base64 << QByteArray("Zm9vY") << QByteArray("foo")
        << in + "warning: at byte 5: the last group of four is cut off (1 in all)\n"
        << in + "at byte 5: the last group of four is cut off\n";
    // The four characters after the padding are counted but not decoded.
    QTest::newRow("base64, after the padding")
        << base64 << QByteArray("Zg==Zm9v") << QByteArray("f")
        << in + "warning: at byte 4: text after the padding (4 in all)\n"
        << in + "at byte 4: text after the padding\n";
    // RFC 2045 6.7: a broken escape is copied as it stood
    QTest::newRow("quoted-printable, broken escapes")
        << qp << QByteArray("a=ZZ b=3") << QByteArray("a=ZZ b=3")
        << in + "warning: at byte 1: broken escape (2 in all)\n"
        << in + "at byte 1: broken escape\n";
    QTest::newRow("uuencode, no end")
        << uu << QByteArray("begin 644 cat.txt\n#0V%T\n") << QByteArray("Cat")
        << in + "warning: at byte 24: no \"end\" line (1 in all)\n"
        << in + "at byte 24: no \"end\" line\n";
    // Without a begin line nothing is decoded, although the data line itself is well formed.
    QTest::newRow("uuencode, no begin")
        << uu << QByteArray("#0V%T\nend\n") << QByteArray()
        << in + "warning: at byte 0: no \"begin\" line (1 in all)\n"
        << in + "at byte 0: no \"begin\" line\n";
    // The character & has code 38 and promises 38 - 32 = 6 bytes, which take 8 characters. Four
    // are there, and the 3 bytes they hold are kept. The offset is the start of that line, after
    // the 12 bytes of the begin line.
    QTest::newRow("uuencode, short line")
        << uu << QByteArray("begin 644 c\n&0V%T\nend\n") << QByteArray("Cat")
        << in + "warning: at byte 12: line shorter than its length character says (1 in all)\n"
        << in + "at byte 12: line shorter than its length character says\n";
    // RFC 9285 section 4
    QTest::newRow("base45, out of range")
        << base45 << QByteArray("%69 VD92E:::\n") << QByteArray("Hello!c\xf4")
        << in + "warning: at byte 9: group of base45 characters out of range (1 in all)\n"
        << in + "at byte 9: group of base45 characters out of range\n";
}

// Runs each row twice, first leniently and then with --strict added at the end of the same
// command.
void tst_CliCodecs::damage()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, warnings);
    QFETCH(QByteArray, strictError);

    const Result lenient = runTool(command, input);
    QCOMPARE(lenient.exitCode, 0);
    QCOMPARE(lenient.out, output);
    QCOMPARE(lenient.err, warnings);

    const Result strict = runTool(command + QStringList{QStringLiteral("--strict")}, input);
    QCOMPARE(strict.err, strictError);
    // A clean row must also succeed in strict mode; damage turns the status from 0 into 1.
    QCOMPARE(strict.exitCode, strictError.isEmpty() ? 0 : 1);
    // Damage that shows only at the end (a cut-off group) comes after the
    // output of what went before.
    if (strictError.isEmpty())
        QCOMPARE(strict.out, output);
    else
        QVERIFY(output.startsWith(strict.out));
}

// With --strict, the output stops before the chunk that holds the first
// damage: what is written is good data, and never more than what the
// lenient run writes.
void tst_CliCodecs::strictStopsAtDamage()
{
    const QByteArray good = Tarsin::base64Encode(data);
    QByteArray damaged = good;
    // Close to the end of the text, far beyond the first buffer, so some buffers are good before
    // the damaged one. The star is outside the alphabet whatever byte it replaces.
    const qsizetype at = good.size() - 1000;
    damaged[at] = '*';
    const Result run = runTool({QStringLiteral("decode"), QStringLiteral("base64"),
                                QStringLiteral("--strict")}, damaged);
    QCOMPARE(run.exitCode, 1);
    // The offset counts from the start of the whole input, not from the start of the buffer in
    // which the damage was found.
    QCOMPARE(run.err, "tarsin: standard input: at byte " + QByteArray::number(at)
                          + ": character outside the base64 alphabet\n");
    QVERIFY(run.out.size() < data.size());
    // Whatever was written has to be a prefix of the original. The length is left open, so the
    // test does not depend on the size of the tool's chunks.
    QCOMPARE(run.out, data.first(run.out.size()));
    // A clean run: no word on standard error.
    const Result clean = runTool({QStringLiteral("decode"), QStringLiteral("base64"),
                                  QStringLiteral("--strict")}, good);
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.err, QByteArray());
    QCOMPARE(clean.out, data);
}

// base64(1) writes nothing for empty input; so does every codec here.
void tst_CliCodecs::emptyInput_data()
{
    QTest::addColumn<QString>("codec");
    // Five names from the library's list; x-uuencode and x-yencode are not among these rows.
    for (const char *codec : {"base64", "b", "quoted-printable", "q", "x-mesk-rfc2231"})
        QTest::newRow(codec) << QString::fromLatin1(codec);
}

void tst_CliCodecs::emptyInput()
{
    QFETCH(QString, codec);
    // Splitting at the space turns "encode --crlf" into two arguments, after which the codec is
    // appended. Non-empty input gets a closing line end, as standardInput() shows, but here not
    // even that may appear.
    for (const char *action : {"encode", "encode --crlf", "decode"}) {
        const Result run = runTool(QString::fromLatin1(action).split(u' ') << codec, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
    }
}

// Fixes the names, their order and one name per line. The two "unknown codec" messages in
// badUse_data() list the same seven names, so a new codec changes all three places.
void tst_CliCodecs::listCodecs()
{
    const Result result = runTool({QStringLiteral("codecs")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("b\nbase64\nq\nquoted-printable\nx-mesk-rfc2231\nx-uuencode\nx-yencode\n"));
}

void tst_CliCodecs::badUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("exitCode"); // 1 for a failure on the data, 2 for wrong use

    const QString missing = QStringLiteral("/nonexistent/input.txt");
    QTest::newRow("unknown codec")
        << QStringList{QStringLiteral("encode"), QStringLiteral("base65")}
        << QByteArray("tarsin: unknown codec 'base65'; known codecs: b, base64, q, "
                      "quoted-printable, x-mesk-rfc2231, x-uuencode, x-yencode\n") << 2;
    // The short form without "x-" and the final "ode" is not accepted as a name for x-yencode.
    QTest::newRow("unknown codec, decode")
        << QStringList{QStringLiteral("decode"), QStringLiteral("yenc")}
        << QByteArray("tarsin: unknown codec 'yenc'; known codecs: b, base64, q, "
                      "quoted-printable, x-mesk-rfc2231, x-uuencode, x-yencode\n") << 2;
    // The command line is right and the file is at fault, so the status is 1 and the message has
    // no hint at --help.
    QTest::newRow("unreadable file")
        << QStringList{QStringLiteral("decode"), QStringLiteral("base64"), missing}
        << QByteArray("tarsin: cannot read /nonexistent/input.txt: No such file or directory\n") << 1;
    QTest::newRow("unreadable file, base45")
        << QStringList{QStringLiteral("base45-decode"), missing}
        << QByteArray("tarsin: cannot read /nonexistent/input.txt: No such file or directory\n") << 1;
    QTest::newRow("uuencode --mode not octal")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-uuencode"), QStringLiteral("--mode"),
                       QStringLiteral("689")}
        << QByteArray("tarsin: --mode takes octal permission bits such as 644, not '689' "
                      "(see 'tarsin encode --help')\n") << 2;
    // Every digit is octal here, but 1777 is 1023 in decimal and exceeds the largest permission
    // value 777, which is 511. The message is the same as for a wrong digit.
    QTest::newRow("uuencode --mode too large")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-uuencode"), QStringLiteral("--mode"),
                       QStringLiteral("1777")}
        << QByteArray("tarsin: --mode takes octal permission bits such as 644, not '1777' "
                      "(see 'tarsin encode --help')\n") << 2;
    // The --name is needed in this row: x-yencode from standard input without one is refused for
    // that reason, as a later row shows, and the message about --mode could not be told apart from
    // it.
    QTest::newRow("--mode for another codec")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-yencode"), QStringLiteral("--mode"),
                       QStringLiteral("644"), QStringLiteral("--name"), QStringLiteral("x")}
        << QByteArray("tarsin: --mode is only for x-uuencode (see 'tarsin encode --help')\n") << 2;
    QTest::newRow("--part-size for another codec")
        << QStringList{QStringLiteral("encode"), QStringLiteral("base64"), QStringLiteral("--part-size"),
                       QStringLiteral("10")}
        << QByteArray("tarsin: --part-size is only for x-yencode (see 'tarsin encode --help')\n") << 2;
    QTest::newRow("--part-size 0")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-yencode"), QStringLiteral("--name"),
                       QStringLiteral("x"), QStringLiteral("--part-size"), QStringLiteral("0")}
        << QByteArray("tarsin: --part-size takes a number of bytes above 0, not '0' "
                      "(see 'tarsin encode --help')\n") << 2;
    QTest::newRow("--output-dir without --part-size")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-yencode"), QStringLiteral("--name"),
                       QStringLiteral("x"), QStringLiteral("--output-dir"), QStringLiteral("/tmp")}
        << QByteArray("tarsin: --output-dir needs --part-size (see 'tarsin encode --help')\n") << 2;
    // Several files are allowed for x-yencode, as parts to be joined, so what is refused here is
    // the missing output file. For q, a second file is itself the error, as a row below shows.
    QTest::newRow("several yEnc posts without -o")
        << QStringList{QStringLiteral("decode"), QStringLiteral("x-yencode"), QStringLiteral("a"),
                       QStringLiteral("b")}
        << QByteArray("tarsin: joining the parts of several posts needs -o FILE, a regular file "
                      "(see 'tarsin decode --help')\n") << 2;
    QTest::newRow("no codec") << QStringList{QStringLiteral("encode")}
                              << QByteArray("tarsin: missing codec name: expected CODEC [FILE] "
                                            "(see 'tarsin encode --help')\n") << 2;
    QTest::newRow("two input files")
        << QStringList{QStringLiteral("decode"), QStringLiteral("q"), QStringLiteral("a"),
                       QStringLiteral("b")}
        << QByteArray("tarsin: too many input files (2): tarsin decode reads one file or "
                      "standard input (see 'tarsin decode --help')\n") << 2;
    QTest::newRow("two input files, base45")
        << QStringList{QStringLiteral("base45-decode"), QStringLiteral("a"), QStringLiteral("b")}
        << QByteArray("tarsin: too many input files (2): tarsin base45-decode reads one file or "
                      "standard input (see 'tarsin base45-decode --help')\n") << 2;
    QTest::newRow("x-yencode from standard input without a name")
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-yencode")}
        << QByteArray("tarsin: x-yencode needs --name NAME for standard input "
                      "(see 'tarsin encode --help')\n") << 2;
    QTest::newRow("--name for another codec")
        << QStringList{QStringLiteral("encode"), QStringLiteral("base64"), QStringLiteral("--name"),
                       QStringLiteral("x")}
        << QByteArray("tarsin: --name is only for x-yencode and x-uuencode "
                      "(see 'tarsin encode --help')\n") << 2;
    QTest::newRow("--binary for another codec")
        << QStringList{QStringLiteral("encode"), QStringLiteral("--binary"), QStringLiteral("base64")}
        << QByteArray("tarsin: --binary is only for quoted-printable (see 'tarsin encode --help')\n")
        << 2;
    // On encode, a misplaced --binary gets a message of its own; decode does not have the option
    // at all and reports it as unknown, as it does --crlf.
    QTest::newRow("--binary on decode")
        << QStringList{QStringLiteral("decode"), QStringLiteral("--binary"), QStringLiteral("q")}
        << QByteArray("tarsin: Unknown option 'binary'. (see 'tarsin decode --help')\n") << 2;
    QTest::newRow("--crlf on decode")
        << QStringList{QStringLiteral("decode"), QStringLiteral("--crlf"), QStringLiteral("q")}
        << QByteArray("tarsin: Unknown option 'crlf'. (see 'tarsin decode --help')\n") << 2;
}

void tst_CliCodecs::badUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(int, exitCode);

    // The input is good data for an encoder, so a refusal that failed to happen would show up as
    // output.
    const Result result = runTool(arguments, "abc");
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.err, message);
    // Wrong use has to be found before anything is written, not halfway through.
    QCOMPARE(result.out, QByteArray());
}

void tst_CliCodecs::help_data()
{
    QTest::addColumn<QString>("command");
    // A word that the command's own help must contain, so that a general help text shown in its
    // place would be noticed.
    QTest::addColumn<QByteArray>("mentions");
    QTest::newRow("encode") << QStringLiteral("encode") << QByteArray("--crlf");
    QTest::newRow("decode") << QStringLiteral("decode") << QByteArray("CODEC");
    QTest::newRow("base45-decode") << QStringLiteral("base45-decode") << QByteArray("RFC 9285");
    QTest::newRow("codecs") << QStringLiteral("codecs") << QByteArray("codec");
}

void tst_CliCodecs::help()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, mentions);
    const Result result = runTool({command, QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    // Prints the whole help text when the word is not found. Help that was asked for is a success:
    // status 0, text on standard output and nothing on standard error.
    QVERIFY2(result.out.contains(mentions), result.out.constData());
    QVERIFY(result.out.contains("--help"));
    QCOMPARE(result.err, QByteArray());

    // The tool's own help lists the command.
    const Result overview = runTool({QStringLiteral("--help")});
    QVERIFY(overview.out.contains(command.toUtf8()));
}

QTEST_GUILESS_MAIN(tst_CliCodecs)
#include "tst_cli_codecs.moc"
