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

#include "cliutil.h"
#include "command.h"
#include "damagescan.h"

#include <tarsin/codecs.h>

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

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

int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Encodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: %1. x-uuencode can only decode.\n"
        "base64 writes lines of 76 characters and a final line end.").arg(knownCodecs())
        + u'\n'
        + Tool::tr("x-yencode writes one yEnc post with lines of 128 characters, named by --name\n"
                   "or else by FILE."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("Write line ends as CR LF instead of LF."));
    const QCommandLineOption nameOption(
        QStringLiteral("name"), Tool::tr("x-yencode: the file name the post gives."),
        QStringLiteral("NAME"));
    parser.addOptions({crlf, nameOption});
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
    if (isYenc(codec)) {
        QString name = parser.value(nameOption);
        if (!parser.isSet(nameOption)) {
            if (fileName.isEmpty() || fileName == QLatin1String("-"))
                return usageError(Tool::tr("x-yencode needs --name NAME for standard input")
                                  + seeHelp(args.value(0)));
            name = QFileInfo(fileName).fileName();
        }
        return encodeYenc(fileName, name, newline);
    }
    if (parser.isSet(nameOption))
        return usageError(Tool::tr("--name is only for x-yencode") + seeHelp(args.value(0)));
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
                   "is written all the same)."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption strict = strictOption();
    parser.addOption(strict);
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
