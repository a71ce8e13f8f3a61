// tarsin encode, decode, base45-decode and codecs: the transfer codecs on the
// command line.
//
// Input is read in fixed-size chunks and run through a ChunkEncoder or
// ChunkDecoder, so a file of any size takes constant memory; the output is
// byte for byte what the one-shot functions give for the whole input.
//
// yEnc posts carry a file name and their size in their first line: encode
// takes the name from --name (or the file) and the size from the file, and
// reads any other input whole to learn its size. decode checks the size and
// CRC-32 that the post gives and exits with status 1 when they do not match.
// With --part-size, encode writes the posts of a multi-part file; decode
// with -o FILE joins the parts of one file from any number of inputs.
//
// uuencode writes "begin MODE NAME" with the mode of --mode (644) and the
// name of --name (or the file, "-" for standard input).

#include "cliutil.h"
#include "command.h"
#include "damagescan.h"

#include <tarsin/codecs.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>

#include <memory>

namespace TarsinCli {

namespace {

constexpr qsizetype chunkSize = 64 * 1024;

// The registry's names, in its order.
const char *const codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                  "x-uuencode", "x-yencode"};

QString knownCodecs()
{
    QStringList names;
    for (const char *name : codecNames)
        names << QLatin1String(name);
    return names.join(QLatin1String(", "));
}

// The codec for a name in any letter case, or null after a usage error.
// Unknown names are caught here, so that the library's warning for them does
// not show.
const Tarsin::Codec *findCodec(const QString &name)
{
    for (const char *known : codecNames) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return Tarsin::Codec::codecForName(known);
    }
    // The context spelt out: lupdate takes a function of this return type
    // for a member of a class Tarsin and would file Tool::tr() under "Tool".
    usageError(QCoreApplication::translate("tarsin", "unknown codec '%1'; known codecs: %2")
                   .arg(name, knownCodecs()));
    return nullptr;
}

// Reads the positional arguments CODEC [FILE]; false after a usage error.
bool codecAndFile(const QCommandLineParser &parser, const QString &command, QString *codec,
                  QString *file)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        usageError(Tool::tr("missing codec name: expected CODEC [FILE]") + seeHelp(command));
        return false;
    }
    *codec = positional.at(0);
    return oneInputFile(positional.mid(1), command, file);
}

// Reads the input in chunks of chunkSize and hands each to consume(data,
// size), which returns false after a write error.
template<typename Consume>
int forEachChunk(const QString &fileName, Consume consume)
{
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return ExitFailure;
    const auto in = std::make_unique<char[]>(chunkSize);
    for (;;) {
        const qint64 n = readChunk(*input, fileName, in.get(), chunkSize);
        if (n < 0)
            return ExitFailure;
        if (n == 0)
            return ExitOk;
        if (!consume(in.get(), n))
            return ExitFailure;
    }
}

// Feeds the input chunk by chunk through streamer (a ChunkEncoder or
// ChunkDecoder) and writes what comes out, then what finish() gives. Empty
// input gives no lone line end (the final one of base64): base64(1) writes
// nothing for it.
template<typename Streamer>
int stream(Streamer &streamer, const QString &fileName)
{
    bool empty = true;
    const int status = forEachChunk(fileName, [&](const char *data, qint64 size) {
        empty = false;
        return writeOutput(streamer.feed(QByteArrayView(data, size)));
    });
    if (status != ExitOk)
        return status;
    const QByteArray rest = streamer.finish();
    if (empty && (rest == "\n" || rest == "\r\n"))
        return ExitOk;
    return writeOutput(rest) ? ExitOk : ExitFailure;
}

// Decodes the input as stream() does while scan looks for damage in it. With
// strict, the first damage ends the command before the output of its chunk
// is written; otherwise the warnings follow the output.
int streamChecked(Tarsin::ChunkDecoder &decoder, DamageScan &scan, const QString &fileName,
                  bool strict)
{
    const QString name = inputName(fileName);
    bool damaged = false;
    const int status = forEachChunk(fileName, [&](const char *data, qint64 size) {
        const QByteArrayView chunk(data, size);
        scan.feed(chunk);
        if (strict && scan.firstOffset() >= 0) {
            damaged = true;
            return false;
        }
        return writeOutput(decoder.feed(chunk));
    });
    if (damaged)
        return reportDamage(scan, name, true);
    if (status != ExitOk)
        return status;
    scan.finish();
    if (strict && scan.firstOffset() >= 0)
        return reportDamage(scan, name, true);
    if (!writeOutput(decoder.finish()))
        return ExitFailure;
    return reportDamage(scan, name, strict);
}

bool isYenc(const Tarsin::Codec *codec)
{
    return qstrcmp(codec->name(), "x-yencode") == 0;
}

// Feeds the input through an Encoder or Decoder (step is its encode() or
// decode()) in fixed-size buffers, then calls finish() until nothing is
// pending; *bytesRead, if given, receives the size of the input. For the
// yEnc objects, whose fields and checks a ChunkEncoder or ChunkDecoder
// would hide.
template<typename Streamer, typename Step>
int streamCursors(Streamer &streamer, Step step, const QString &fileName,
                  qint64 *bytesRead = nullptr)
{
    const auto out = std::make_unique<char[]>(chunkSize);
    const char *const outEnd = out.get() + chunkSize;
    const int status = forEachChunk(fileName, [&](const char *data, qint64 size) {
        if (bytesRead)
            *bytesRead += size;
        const char *s = data;
        for (;;) {
            char *d = out.get();
            const bool done = (streamer.*step)(s, data + size, d, outEnd);
            if (!writeOutput(out.get(), d - out.get()))
                return false;
            if (done)
                return true;
        }
    });
    if (status != ExitOk)
        return status;
    for (;;) {
        char *d = out.get();
        const bool done = streamer.finish(d, outEnd);
        if (!writeOutput(out.get(), d - out.get()))
            return ExitFailure;
        if (done)
            return ExitOk;
    }
}

// A yEnc post of the input, named name. A regular file is streamed, its
// size taken beforehand; any other input is read whole to learn its size.
int encodeYenc(const QString &fileName, const QString &name, Tarsin::Codec::NewlineType newline)
{
    Tarsin::YencInfo fields;
    fields.name = name.toUtf8();
    const QFileInfo file(fileName);
    if (fileName.isEmpty() || fileName == QLatin1String("-") || !file.isFile()) {
        QByteArray data;
        if (!readInput(fileName, &data))
            return ExitFailure;
        return writeOutput(Tarsin::yencEncode(data, fields, newline)) ? ExitOk : ExitFailure;
    }
    fields.size = file.size();
    Tarsin::YencEncoder encoder(fields, newline);
    qint64 bytesRead = 0;
    const int status = streamCursors(encoder, &Tarsin::Encoder::encode, fileName, &bytesRead);
    if (status == ExitOk && bytesRead != fields.size) {
        return failure(Tool::tr("%1 changed while it was read: %2 bytes instead of %3")
                           .arg(fileName)
                           .arg(bytesRead)
                           .arg(fields.size));
    }
    return status;
}

// Runs encoder over the next size bytes of input and gives what it writes
// to sink(data, size), which returns false after a write error.
template<typename Sink>
int encodeRange(QIODevice &input, const QString &fileName, qint64 size, Tarsin::Encoder &encoder,
                Sink sink)
{
    const auto in = std::make_unique<char[]>(chunkSize);
    const auto out = std::make_unique<char[]>(chunkSize);
    const char *const outEnd = out.get() + chunkSize;
    for (qint64 left = size; left > 0;) {
        const qint64 n = input.read(in.get(), qMin<qint64>(left, chunkSize));
        if (n <= 0) {
            return failure(n < 0 ? Tool::tr("cannot read %1: %2").arg(inputName(fileName), input.errorString())
                                 : Tool::tr("%1 changed while it was read").arg(fileName));
        }
        left -= n;
        const char *s = in.get();
        for (bool done = false; !done;) {
            char *d = out.get();
            done = encoder.encode(s, in.get() + n, d, outEnd);
            if (!sink(out.get(), d - out.get()))
                return ExitFailure;
        }
    }
    for (bool done = false; !done;) {
        char *d = out.get();
        done = encoder.finish(d, outEnd);
        if (!sink(out.get(), d - out.get()))
            return ExitFailure;
    }
    return ExitOk;
}

// The posts of a multi-part yEnc file of the input, in parts of partSize
// bytes: one after another on the output, or each in a numbered file in
// outputDir ("NAME.001.yenc", ...). A regular file is read twice (for the
// CRC-32 of the whole file, then part by part); other input is read whole.
int encodeYencParts(const QString &fileName, const QString &name, qint64 partSize,
                    const QString &outputDir, Tarsin::Codec::NewlineType newline)
{
    const QFileInfo info(fileName);
    QByteArray whole;
    std::unique_ptr<QIODevice> input;
    if (fileName.isEmpty() || fileName == QLatin1String("-") || !info.isFile()) {
        if (!readInput(fileName, &whole))
            return ExitFailure;
        input = std::make_unique<QBuffer>(&whole);
        input->open(QIODevice::ReadOnly);
    } else {
        input = openInput(fileName);
        if (!input)
            return ExitFailure;
    }
    Tarsin::YencFields file;
    file.name = name.toUtf8();
    file.size = input->size();
    quint32 crc = 0;
    const auto buffer = std::make_unique<char[]>(chunkSize);
    for (qint64 n; (n = input->read(buffer.get(), chunkSize)) > 0;)
        crc = Tarsin::crc32(QByteArrayView(buffer.get(), n), crc);
    file.crc32 = crc;
    const int total = Tarsin::yencPartFields(file, partSize, 1).total;
    const int width = qMax(3, int(QString::number(total).size()));
    for (int part = 1; part <= total; ++part) {
        const Tarsin::YencFields fields = Tarsin::yencPartFields(file, partSize, part);
        if (!input->seek(fields.partBegin - 1))
            return failure(Tool::tr("cannot read %1: %2").arg(inputName(fileName), input->errorString()));
        Tarsin::YencEncoder encoder(fields, newline);
        const qint64 size = fields.partEnd - fields.partBegin + 1;
        if (outputDir.isEmpty()) {
            const int status = encodeRange(*input, fileName, size, encoder,
                                           [](const char *data, qsizetype n) { return writeOutput(data, n); });
            if (status != ExitOk)
                return status;
            continue;
        }
        const QString path = QDir(outputDir).filePath(
            QStringLiteral("%1.%2.yenc").arg(QFileInfo(name).fileName()).arg(part, width, 10, QLatin1Char('0')));
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return failure(Tool::tr("cannot write %1: %2").arg(path, out.errorString()));
        bool writeError = false;
        const int status = encodeRange(*input, fileName, size, encoder, [&](const char *data, qsizetype n) {
            writeError = out.write(data, n) != n;
            return !writeError;
        });
        if (writeError || (status == ExitOk && !out.commit()))
            return failure(Tool::tr("write error: %1: %2").arg(path, out.errorString()));
        if (status != ExitOk)
            return status;
    }
    return ExitOk;
}

// The mode of --mode: octal permission bits such as 644; -1 for anything
// else.
int parseMode(const QString &text)
{
    bool ok = false;
    const int mode = text.toInt(&ok, 8);
    return ok && !text.startsWith(u'-') && !text.startsWith(u'+') && mode <= 0777 ? mode : -1;
}

// Reports what does not match in a decoded yEnc post as a failure; true when
// all does. On standard output the data is written all the same (what a
// damaged post holds may still be of use); an --output file is left as it
// was.
bool checkYenc(const Tarsin::YencInfo &info, const QString &fileName)
{
    const QString where = inputName(fileName);
    if (!info.foundBegin) {
        failure(Tool::tr("%1: no yEnc post (no =ybegin line)").arg(where));
        return false;
    }
    if (!info.foundEnd) {
        failure(Tool::tr("%1: the yEnc post is truncated: no =yend line after %2 bytes")
                       .arg(where)
                       .arg(info.decodedSize));
        return false;
    }
    bool ok = true;
    if (!info.sizeMatches()) {
        // The first size given that differs from what was decoded.
        qint64 announced = info.endSize;
        if (announced == info.decodedSize)
            announced = info.part == 0 ? info.size : info.partEnd - info.partBegin + 1;
        failure(Tool::tr("%1: size mismatch: the post gives %2 bytes, %3 were decoded")
                       .arg(where)
                       .arg(announced)
                       .arg(info.decodedSize));
        ok = false;
    }
    if (info.hasCrc() && !info.crcMatches()) {
        const quint32 given = info.partCrc32 && *info.partCrc32 != info.decodedCrc32
            ? *info.partCrc32
            : info.crc32.value_or(0);
        failure(Tool::tr("%1: CRC-32 mismatch: the post gives %2, the data has %3")
                       .arg(where)
                       .arg(given, 8, 16, QLatin1Char('0'))
                       .arg(info.decodedCrc32, 8, 16, QLatin1Char('0')));
        ok = false;
    }
    return ok;
}

// "part 2 (bytes 3001-6000)", or for a post of a whole file "the post
// (bytes 1-10000)".
QString partLabel(const Tarsin::YencJoinProblem &problem)
{
    const QString bytes = QStringLiteral("%1-%2").arg(problem.range.begin).arg(problem.range.end);
    return problem.part > 0 ? Tool::tr("part %1 (bytes %2)").arg(problem.part).arg(bytes)
                            : Tool::tr("the post (bytes %1)").arg(bytes);
}

void printJoinProblem(const Tarsin::YencJoinProblem &problem, const QString &where,
                      const Tarsin::YencJoiner &joiner)
{
    using Problem = Tarsin::YencJoinProblem;
    const QString part = partLabel(problem);
    switch (problem.kind) {
    case Problem::DamagedPart:
        printError(Tool::tr("%1: %2 is damaged: its size or CRC-32 does not match").arg(where, part));
        break;
    case Problem::TruncatedPart:
        printError(Tool::tr("%1: %2 is truncated: no =yend line").arg(where, part));
        break;
    case Problem::DifferingDuplicate:
        printError(Tool::tr("%1: %2 differs from an earlier copy, which is kept").arg(where, part));
        break;
    case Problem::Overlap:
        printError(Tool::tr("%1: %2 overlaps another part").arg(where, part));
        break;
    case Problem::OtherFile:
        printError(Tool::tr("%1: %2 belongs to another file: %3")
                       .arg(where, part, QString::fromUtf8(problem.name)));
        break;
    case Problem::BadRange:
        printError(Tool::tr("%1: %2 does not fit in the file").arg(where, part));
        break;
    case Problem::FileCrcMismatch:
        printError(Tool::tr("%1: CRC-32 mismatch: the posts give %2, the joined parts have %3")
                       .arg(where)
                       .arg(joiner.file().crc32.value_or(0), 8, 16, QLatin1Char('0'))
                       .arg(joiner.fileCrc32().value_or(0), 8, 16, QLatin1Char('0')));
        break;
    }
}

// Joins the parts of one file from the posts in files into out (the -o
// file, named outName): each part goes to its offset. Status 1 when a byte
// is missing, a part is damaged or the file's CRC-32 does not match; the
// missing ranges are given as yEnc numbers them (from 1, begin-end), and
// what the good parts hold is written all the same.
int joinYenc(const QStringList &files, QFileDevice &out, const QString &outName)
{
    Tarsin::YencJoiner joiner(&out);
    const auto buffer = std::make_unique<char[]>(chunkSize);
    qsizetype reported = 0;
    bool ok = true;
    for (const QString &fileName : files) {
        const std::unique_ptr<QFile> input = openInput(fileName);
        if (!input)
            return ExitFailure;
        for (;;) {
            const qint64 n = readChunk(*input, fileName, buffer.get(), chunkSize);
            if (n < 0)
                return ExitFailure;
            if (n == 0)
                break;
            joiner.feed(QByteArrayView(buffer.get(), n));
        }
        joiner.endInput();
        const QList<Tarsin::YencJoinProblem> problems = joiner.problems();
        for (; reported < problems.size(); ++reported) {
            if (problems[reported].kind != Tarsin::YencJoinProblem::FileCrcMismatch) {
                printJoinProblem(problems[reported], inputName(fileName), joiner);
                ok = false;
            }
        }
    }
    if (!joiner.writeOk()) {
        reportOutputError(out.errorString());
        return ExitFailure;
    }
    if (joiner.postCount() == 0) {
        // Nothing to keep: the -o file stays as it was.
        return failure(Tool::tr("%1: no yEnc post (no =ybegin line)")
                           .arg(files.size() == 1 ? inputName(files.first()) : outName));
    }
    for (const Tarsin::YencJoinProblem &problem : joiner.problems()) {
        if (problem.kind == Tarsin::YencJoinProblem::FileCrcMismatch) {
            printJoinProblem(problem, outName, joiner);
            ok = false;
        }
    }
    const QList<Tarsin::YencRange> missing = joiner.missingRanges();
    qint64 missingBytes = 0;
    for (const Tarsin::YencRange &range : missing)
        missingBytes += range.end - range.begin + 1;
    const qint64 size = joiner.file().size >= 0 ? joiner.file().size : (missing.isEmpty() ? 0 : missing.last().end);
    if (!joiner.isComplete() && missingBytes >= size) {
        // No good part: nothing worth keeping, the -o file stays as it was.
        return failure(Tool::tr("%1: no good part to write").arg(outName));
    }
    if (!missing.isEmpty()) {
        QStringList ranges;
        for (const Tarsin::YencRange &range : missing)
            ranges << QStringLiteral("%1-%2").arg(range.begin).arg(range.end);
        printError(Tool::tr("%1: incomplete: missing bytes %2").arg(outName, ranges.join(QLatin1String(", "))));
        ok = false;
    }
    return ok && joiner.isComplete() ? ExitOk : ExitNegative;
}

int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Encodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: %1.\n"
        "base64 writes lines of 76 characters and a final line end.").arg(knownCodecs())
        + u'\n'
        + Tool::tr("x-yencode writes one yEnc post with lines of 128 characters, named by --name\n"
                   "or else by FILE; with --part-size, the posts of a file in several parts.")
        + u'\n'
        + Tool::tr("x-uuencode writes \"begin MODE NAME\", lines of 45 bytes and \"end\", with the\n"
                   "mode of --mode (644) and the name of --name, else of FILE, else \"-\"."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("Write line ends as CR LF instead of LF."));
    const QCommandLineOption nameOption(
        QStringLiteral("name"), Tool::tr("x-yencode, x-uuencode: the file name the output gives."),
        QStringLiteral("NAME"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"), Tool::tr("x-uuencode: the permission bits, in octal (644)."),
        QStringLiteral("MODE"));
    const QCommandLineOption partSizeOption(
        QStringLiteral("part-size"),
        Tool::tr("x-yencode: write one post for each BYTES bytes of the input."),
        QStringLiteral("BYTES"));
    const QCommandLineOption outputDirOption(
        QStringLiteral("output-dir"),
        Tool::tr("x-yencode with --part-size: write each post to a numbered file in DIR."),
        QStringLiteral("DIR"));
    const QCommandLineOption binaryOption(
        QStringLiteral("binary"),
        Tool::tr("quoted-printable: encode binary data, CR and LF as =0D and =0A, so that "
                 "decoding gives back every byte (without it, CR LF and LF end lines and "
                 "decode as LF)."));
    parser.addOptions({crlf, nameOption, modeOption, partSizeOption, outputDirOption, binaryOption});
    addOutputOption(parser);
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    QString codecName, fileName;
    if (!codecAndFile(parser, args.value(0), &codecName, &fileName))
        return ExitUsage;
    const Tarsin::Codec *codec = findCodec(codecName);
    if (!codec)
        return ExitUsage;
    const auto newline = parser.isSet(crlf) ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;
    const bool standardInput = fileName.isEmpty() || fileName == QLatin1String("-");
    const bool uu = qstrcmp(codec->name(), "x-uuencode") == 0;
    if (!isYenc(codec)) {
        for (const QCommandLineOption *option : {&partSizeOption, &outputDirOption}) {
            if (parser.isSet(*option))
                return usageError(Tool::tr("--%1 is only for x-yencode").arg(option->names().constFirst())
                                  + seeHelp(args.value(0)));
        }
    }
    if (!uu && parser.isSet(modeOption))
        return usageError(Tool::tr("--mode is only for x-uuencode") + seeHelp(args.value(0)));
    if (parser.isSet(binaryOption) && qstrcmp(codec->name(), "quoted-printable") != 0)
        return usageError(Tool::tr("--binary is only for quoted-printable") + seeHelp(args.value(0)));
    if (uu) {
        const int mode = parser.isSet(modeOption) ? parseMode(parser.value(modeOption)) : 0644;
        if (mode < 0)
            return usageError(Tool::tr("--mode takes octal permission bits such as 644, not '%1'")
                                  .arg(parser.value(modeOption))
                              + seeHelp(args.value(0)));
        QString name = parser.value(nameOption);
        if (!parser.isSet(nameOption))
            name = standardInput ? QStringLiteral("-") : QFileInfo(fileName).fileName();
        Tarsin::UUEncoder encoder(name.toUtf8(), mode, newline);
        return streamCursors(encoder, &Tarsin::Encoder::encode, fileName);
    }
    if (isYenc(codec)) {
        QString name = parser.value(nameOption);
        if (!parser.isSet(nameOption)) {
            if (standardInput)
                return usageError(Tool::tr("x-yencode needs --name NAME for standard input")
                                  + seeHelp(args.value(0)));
            name = QFileInfo(fileName).fileName();
        }
        if (parser.isSet(outputDirOption) && !parser.isSet(partSizeOption))
            return usageError(Tool::tr("--output-dir needs --part-size") + seeHelp(args.value(0)));
        if (parser.isSet(outputDirOption) && parser.isSet(QStringLiteral("output")))
            return usageError(Tool::tr("--output-dir and --output exclude each other") + seeHelp(args.value(0)));
        if (!parser.isSet(partSizeOption))
            return encodeYenc(fileName, name, newline);
        bool ok = false;
        const qint64 partSize = parser.value(partSizeOption).toLongLong(&ok);
        if (!ok || partSize <= 0)
            return usageError(Tool::tr("--part-size takes a number of bytes above 0, not '%1'")
                                  .arg(parser.value(partSizeOption))
                              + seeHelp(args.value(0)));
        const QString dir = parser.value(outputDirOption);
        if (parser.isSet(outputDirOption) && !QFileInfo(dir).isDir())
            return failure(Tool::tr("%1 is not a directory").arg(dir));
        return encodeYencParts(fileName, name, partSize, dir, newline);
    }
    if (parser.isSet(nameOption))
        return usageError(Tool::tr("--name is only for x-yencode and x-uuencode") + seeHelp(args.value(0)));
    if (parser.isSet(binaryOption))
        codec = Tarsin::quotedPrintableBinaryCodec();
    Tarsin::ChunkEncoder encoder(codec, newline);
    if (!encoder.isValid()) {
        return usageError(Tool::tr("the codec %1 cannot encode, only decode")
                              .arg(QLatin1String(codec->name())));
    }
    return stream(encoder, fileName);
}

int runDecode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Decodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: %1.\n"
        "Malformed input is passed through or skipped as the codec describes, with one warning\n"
        "line per kind of damage on standard error; --strict makes damage a failure.").arg(knownCodecs())
        + u'\n'
        + Tool::tr("x-yencode checks the size and CRC-32 the post gives, and exits with status 1\n"
                   "when the post is missing, truncated or damaged (on standard output the data\n"
                   "is written all the same).")
        + u'\n'
        + Tool::tr("x-yencode with -o FILE joins the parts of one file from the posts in any\n"
                   "number of inputs, in any order, each part written at its place; status 1 names\n"
                   "the missing bytes (begin-end, from 1) and the damaged parts."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -. "
                                          "x-yencode with -o takes several."),
                                 QStringLiteral("[FILE...]"));
    const QCommandLineOption strict = strictOption();
    parser.addOption(strict);
    addOutputOption(parser);
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    // Several inputs: only for joining yEnc parts.
    const QStringList positional = parser.positionalArguments();
    const Tarsin::Codec *several = positional.size() > 2 ? findCodec(positional.first()) : nullptr;
    if (positional.size() > 2 && !several)
        return ExitUsage;
    if (several && isYenc(several)) {
        QFileDevice *out = seekableOutput();
        if (!out)
            return usageError(Tool::tr("joining the parts of several posts needs -o FILE, a regular file")
                              + seeHelp(args.value(0)));
        return joinYenc(positional.mid(1), *out, parser.value(QStringLiteral("output")));
    }
    QString codecName, fileName;
    if (!codecAndFile(parser, args.value(0), &codecName, &fileName))
        return ExitUsage;
    const Tarsin::Codec *codec = findCodec(codecName);
    if (!codec)
        return ExitUsage;
    if (isYenc(codec) && seekableOutput())
        return joinYenc({fileName}, *seekableOutput(), parser.value(QStringLiteral("output")));
    if (isYenc(codec)) {
        Tarsin::YencDecoder decoder;
        const int status = streamCursors(decoder, &Tarsin::Decoder::decode, fileName);
        if (status != ExitOk)
            return status;
        return checkYenc(decoder.info(), fileName) ? ExitOk : ExitNegative;
    }
    Tarsin::ChunkDecoder decoder(codec, Tarsin::Codec::NewlineLF);
    const std::unique_ptr<DamageScan> scan = DamageScan::forCodec(codec->name());
    if (!scan)
        return stream(decoder, fileName);
    return streamChecked(decoder, *scan, fileName, parser.isSet(strict));
}

int runBase45Decode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Decodes base45 text (RFC 9285) from FILE (or standard input) to standard output.\n"
        "One line end at the end of the input is ignored. Invalid characters count as 0; "
        "one warning line per kind of damage goes to standard error."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption strict = strictOption();
    parser.addOption(strict);
    addOutputOption(parser);
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    QString fileName;
    if (!oneInputFile(parser.positionalArguments(), args.value(0), &fileName))
        return ExitUsage;
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return ExitFailure;

    // The damage is reported by the scan, in the tool's words; the library's
    // own warnings would repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.codecs.warning=false"));
    const std::unique_ptr<DamageScan> scan = DamageScan::forCodec("base45");
    const bool strictly = parser.isSet(strict);
    const QString name = inputName(fileName);
    // Hands a piece of input to the scan and then to the decoder; false
    // after a failure message.
    const auto decode = [&](QByteArrayView piece) {
        scan->feed(piece);
        if (strictly && scan->firstOffset() >= 0) {
            reportDamage(*scan, name, true);
            return false;
        }
        return writeOutput(Tarsin::base45Decode(piece));
    };

    // Groups of three characters decode independently, so whole groups are
    // decoded as they arrive; the rest waits for more input. The last two
    // bytes wait too, in case they are the final line end.
    QByteArray pending;
    const auto buffer = std::make_unique<char[]>(chunkSize);
    for (;;) {
        const qint64 n = readChunk(*input, fileName, buffer.get(), chunkSize);
        if (n < 0)
            return ExitFailure;
        if (n == 0)
            break;
        pending.append(buffer.get(), n);
        const qsizetype ready = qMax<qsizetype>(0, pending.size() - 2) / 3 * 3;
        if (!decode(QByteArrayView(pending).first(ready)))
            return ExitFailure;
        pending.remove(0, ready);
    }
    if (pending.endsWith('\n'))
        pending.chop(pending.endsWith("\r\n") ? 2 : 1);
    scan->feed(pending);
    scan->finish();
    if (strictly && scan->firstOffset() >= 0)
        return reportDamage(*scan, name, true);
    if (!writeOutput(Tarsin::base45Decode(pending)))
        return ExitFailure;
    return reportDamage(*scan, name, false);
}

int runCodecs(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Tool::tr("Lists the names of the codecs that encode and decode accept."));
    addOutputOption(parser);
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty())
        return usageError(Tool::tr("too many arguments") + seeHelp(args.value(0)));
    for (const char *name : codecNames) {
        if (!writeLine(QLatin1String(name)))
            return ExitFailure;
    }
    return ExitOk;
}

} // namespace

QList<Command> codecCommands()
{
    return {
        {"encode", QT_TRANSLATE_NOOP("tarsin", "encode a file with a transfer codec: base64, quoted-printable, ..."), runEncode},
        {"decode", QT_TRANSLATE_NOOP("tarsin", "decode a file with a transfer codec, uuencode included"), runDecode},
        {"base45-decode", QT_TRANSLATE_NOOP("tarsin", "decode base45 text (RFC 9285)"), runBase45Decode},
        {"codecs", QT_TRANSLATE_NOOP("tarsin", "list the names of the transfer codecs"), runCodecs},
    };
}

} // namespace TarsinCli
