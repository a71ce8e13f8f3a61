// tarsin encode, decode, base45-decode and codecs: the transfer codecs on the
// command line.
//
// Input is read in fixed-size chunks and run through a ChunkEncoder or
// ChunkDecoder, so a file of any size takes constant memory; the output is
// byte for byte what the one-shot functions give for the whole input.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>

#include <memory>

namespace TarsinCli {

namespace {

constexpr qsizetype chunkSize = 64 * 1024;

// The registry's names, in its order.
const char *const codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                  "x-uuencode"};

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

// Feeds the input chunk by chunk through streamer (a ChunkEncoder or
// ChunkDecoder) and writes what comes out, then what finish() gives.
template<typename Streamer>
int stream(Streamer &streamer, const QString &fileName)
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
            break;
        if (!writeOutput(streamer.feed(QByteArrayView(in.get(), n))))
            return ExitFailure;
    }
    return writeOutput(streamer.finish()) ? ExitOk : ExitFailure;
}

int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Encodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: %1. x-uuencode can only decode.\n"
        "base64 writes lines of 76 characters and a final line end.").arg(knownCodecs()));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("Write line ends as CR LF instead of LF."));
    parser.addOption(crlf);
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
    Tarsin::ChunkEncoder encoder(
        codec, parser.isSet(crlf) ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF);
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
        "Malformed input is passed through or skipped as the codec describes; decoding never "
        "fails.").arg(knownCodecs()));
    parser.addPositionalArgument(QStringLiteral("CODEC"), Tool::tr("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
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
    Tarsin::ChunkDecoder decoder(codec, Tarsin::Codec::NewlineLF);
    return stream(decoder, fileName);
}

int runBase45Decode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Decodes base45 text (RFC 9285) from FILE (or standard input) to standard output.\n"
        "One line end at the end of the input is ignored. Invalid characters count as 0 "
        "and are reported on standard error."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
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
        if (!writeOutput(Tarsin::base45Decode(QByteArrayView(pending).first(ready))))
            return ExitFailure;
        pending.remove(0, ready);
    }
    if (pending.endsWith('\n'))
        pending.chop(pending.endsWith("\r\n") ? 2 : 1);
    return writeOutput(Tarsin::base45Decode(pending)) ? ExitOk : ExitFailure;
}

int runCodecs(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Tool::tr("Lists the names of the codecs that encode and decode accept."));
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
