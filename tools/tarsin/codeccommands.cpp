// tarsin encode, decode, base45-decode and codecs: the transfer codecs on the
// command line.
//
// Input is read in fixed-size chunks and run through the codec's streaming
// encoder or decoder into a fixed-size output buffer, so a file of any size
// takes constant memory; the output is byte for byte what the one-shot
// functions give for the whole input.
//
// yEnc posts carry a file name and their size in their first line: encode
// takes the name from --name (or the file) and the size from the file, and
// reads standard input whole to learn its size. decode checks the size and
// CRC-32 that the post gives and fails with status 1 when they do not match.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>

#include <QtCore/QFileInfo>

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

// The codec for a name in any letter case, or null after an error message.
// Unknown names are caught here, so that the library's warning for them does
// not show.
const Tarsin::Codec *findCodec(const QString &name)
{
    for (const char *known : codecNames) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return Tarsin::Codec::codecForName(known);
    }
    printError(QStringLiteral("unknown codec '%1'; known codecs: %2").arg(name, knownCodecs()));
    return nullptr;
}

// Reads the positional arguments CODEC [FILE].
bool codecAndFile(const QCommandLineParser &parser, const QString &command, QString *codec,
                  QString *file)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2) {
        printError(QStringLiteral("%1: expected CODEC [FILE] (see '%2 --help')")
                       .arg(positional.isEmpty() ? QStringLiteral("missing codec name")
                                                 : QStringLiteral("too many arguments"),
                            command));
        return false;
    }
    *codec = positional.at(0);
    *file = positional.value(1);
    return true;
}

// Feeds the input through step() chunk by chunk, then calls finish() until
// it reports that nothing is pending. step() and finish() follow the cursor
// contract of Tarsin::Encoder and Tarsin::Decoder.
// *bytesRead, if given, receives the size of the input.
template<typename Streamer, typename Step>
int stream(Streamer &streamer, Step step, const QString &fileName, qint64 *bytesRead = nullptr)
{
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return ExitFailure;

    const auto in = std::make_unique<char[]>(chunkSize);
    const auto out = std::make_unique<char[]>(chunkSize);
    const char *const outEnd = out.get() + chunkSize;
    bool ended = false; // a decoder saw the end of its data (base64 padding, uuencode "end")

    for (;;) {
        const qint64 n = readChunk(*input, fileName, in.get(), chunkSize);
        if (n < 0)
            return ExitFailure;
        if (n == 0)
            break;
        if (bytesRead)
            *bytesRead += n;
        const char *s = in.get();
        const char *const send = s + n;
        while (!ended) {
            char *d = out.get();
            const bool done = (streamer.*step)(s, send, d, outEnd);
            if (!writeOutput(out.get(), d - out.get()))
                return ExitFailure;
            if (done) {
                // Input left over after true: the rest is not data any more,
                // as for the one-shot functions.
                ended = s != send;
                break;
            }
        }
    }

    for (;;) {
        char *d = out.get();
        const bool done = streamer.finish(d, outEnd);
        if (!writeOutput(out.get(), d - out.get()))
            return ExitFailure;
        if (done)
            return ExitOk;
    }
}

bool isYenc(const Tarsin::Codec *codec)
{
    return qstrcmp(codec->name(), "x-yencode") == 0;
}

QString inputName(const QString &fileName)
{
    return fileName.isEmpty() || fileName == QLatin1String("-") ? QStringLiteral("standard input")
                                                                : fileName;
}

// A yEnc post of the input, named name. A regular file is streamed, its size
// taken beforehand; any other input is read whole to learn its size.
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
    const int status = stream(encoder, &Tarsin::Encoder::encode, fileName, &bytesRead);
    if (status == ExitOk && bytesRead != fields.size) {
        printError(QStringLiteral("%1 changed while it was read: %2 bytes instead of %3")
                       .arg(fileName)
                       .arg(bytesRead)
                       .arg(fields.size));
        return ExitFailure;
    }
    return status;
}

// Reports what does not match in a decoded yEnc post; true when all does.
bool checkYenc(const Tarsin::YencInfo &info, const QString &fileName)
{
    const QString where = inputName(fileName);
    if (!info.foundBegin) {
        printError(QStringLiteral("%1: no yEnc post (no =ybegin line)").arg(where));
        return false;
    }
    bool ok = true;
    if (!info.foundEnd) {
        printError(QStringLiteral("%1: the yEnc post is truncated: no =yend line after %2 bytes")
                       .arg(where)
                       .arg(info.decodedSize));
        return false;
    }
    if (!info.sizeMatches()) {
        // The first size given that differs from what was decoded.
        qint64 announced = info.endSize;
        if (announced == info.decodedSize) {
            announced = info.part == 0 ? info.size : info.partEnd - info.partBegin + 1;
        }
        printError(QStringLiteral("%1: size mismatch: the post gives %2 bytes, %3 were decoded")
                       .arg(where)
                       .arg(announced)
                       .arg(info.decodedSize));
        ok = false;
    }
    if (info.hasCrc() && !info.crcMatches()) {
        const quint32 given = info.partCrc32 && *info.partCrc32 != info.decodedCrc32
            ? *info.partCrc32
            : info.crc32.value_or(0);
        printError(QStringLiteral("%1: CRC-32 mismatch: the post gives %2, the data has %3")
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
    parser.setApplicationDescription(QStringLiteral(
        "Encodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: ")
        + knownCodecs()
        + QStringLiteral(". x-uuencode can only decode.\n"
                         "base64 writes lines of 76 characters and a final line end.\n"
                         "x-yencode writes one yEnc post with lines of 128 characters, named\n"
                         "by --name or else by FILE."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), QStringLiteral("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  QStringLiteral("Write line ends as CR LF instead of LF."));
    const QCommandLineOption nameOption(
        QStringLiteral("name"), QStringLiteral("x-yencode: the file name the post gives."),
        QStringLiteral("NAME"));
    parser.addOptions({crlf, nameOption});
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    QString codecName, fileName;
    if (!codecAndFile(parser, args.value(0), &codecName, &fileName))
        return ExitFailure;
    const Tarsin::Codec *codec = findCodec(codecName);
    if (!codec)
        return ExitFailure;
    const auto newline = parser.isSet(crlf) ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;
    if (isYenc(codec)) {
        QString name = parser.value(nameOption);
        if (!parser.isSet(nameOption)) {
            if (fileName.isEmpty() || fileName == QLatin1String("-")) {
                printError(QStringLiteral("x-yencode needs --name NAME for standard input"));
                return ExitFailure;
            }
            name = QFileInfo(fileName).fileName();
        }
        return encodeYenc(fileName, name, newline);
    }
    if (parser.isSet(nameOption)) {
        printError(QStringLiteral("--name is only for x-yencode"));
        return ExitFailure;
    }
    const std::unique_ptr<Tarsin::Encoder> encoder(codec->makeEncoder(newline));
    if (!encoder) {
        printError(QStringLiteral("the codec %1 cannot encode, only decode")
                       .arg(QLatin1String(codec->name())));
        return ExitFailure;
    }
    return stream(*encoder, &Tarsin::Encoder::encode, fileName);
}

int runDecode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Decodes FILE (or standard input) with CODEC and writes the result to standard output.\n"
        "CODEC is a codec name in any letter case: ")
        + knownCodecs()
        + QStringLiteral(".\nMalformed input is passed through or skipped as the codec "
                         "describes; decoding never fails,\n"
                         "except that x-yencode checks the size and CRC-32 the post gives and "
                         "exits\nwith status 1 when the post is missing, truncated or damaged "
                         "(the data is\nwritten all the same)."));
    parser.addPositionalArgument(QStringLiteral("CODEC"), QStringLiteral("The codec name."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    QString codecName, fileName;
    if (!codecAndFile(parser, args.value(0), &codecName, &fileName))
        return ExitFailure;
    const Tarsin::Codec *codec = findCodec(codecName);
    if (!codec)
        return ExitFailure;
    if (isYenc(codec)) {
        Tarsin::YencDecoder decoder;
        const int status = stream(decoder, &Tarsin::Decoder::decode, fileName);
        if (status != ExitOk)
            return status;
        return checkYenc(decoder.info(), fileName) ? ExitOk : ExitNegative;
    }
    const std::unique_ptr<Tarsin::Decoder> decoder(codec->makeDecoder(Tarsin::Codec::NewlineLF));
    return stream(*decoder, &Tarsin::Decoder::decode, fileName);
}

int runBase45Decode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Decodes base45 text (RFC 9285) from FILE (or standard input) to standard output.\n"
        "One line end at the end of the input is ignored. Invalid characters count as 0 "
        "and are reported on standard error."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The input file; standard input if absent or -."),
                                 QStringLiteral("[FILE]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        printError(QStringLiteral("too many arguments (see '%1 --help')").arg(args.value(0)));
        return ExitFailure;
    }
    const QString fileName = positional.value(0);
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
        QStringLiteral("Lists the names of the codecs that encode and decode accept."));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("too many arguments (see '%1 --help')").arg(args.value(0)));
        return ExitFailure;
    }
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
        {"encode", "encode a file with a transfer codec: base64, quoted-printable, ...", runEncode},
        {"decode", "decode a file with a transfer codec, uuencode included", runDecode},
        {"base45-decode", "decode base45 text (RFC 9285)", runBase45Decode},
        {"codecs", "list the names of the transfer codecs", runCodecs},
    };
}

} // namespace TarsinCli
