// tarsin detect: guesses the encoding of files with VelEncodingProber.
//
//   tarsin detect [--kind NAME] [--chunk-size N] [FILE...]
//   tarsin detect --decode [--kind NAME] [--chunk-size N] [FILE]
//   tarsin detect --list-kinds
//
// Each file (standard input when none is given, or for "-") is fed in chunks
// until the prober is no longer Searching or the file ends; one line per file
// gives the file name, the encoding, the confidence and the state, e.g.
// "notes.txt: KOI8-R (confidence 0.93, Found)". --decode prints the text converted
// to UTF-8 from the detected encoding instead.

#include "cliutil.h"
#include "command.h"

#include <tarsin/velencodingprober.h>

#include <QtCore/QStringDecoder>

#include <memory>

namespace TarsinCli {

namespace {

constexpr qsizetype defaultChunkSize = 4096;

QString stateName(VelEncodingProber::ProberState state)
{
    switch (state) {
    case VelEncodingProber::Found:
        return QStringLiteral("Found");
    case VelEncodingProber::Rejected:
        return QStringLiteral("Rejected");
    case VelEncodingProber::Searching:
        break;
    }
    return QStringLiteral("Searching");
}

// The kinds that have a display name, in the order of their values.
QList<VelEncodingProber::ProberType> namedKinds()
{
    QList<VelEncodingProber::ProberType> kinds;
    for (int i = VelEncodingProber::Disabled; i <= VelEncodingProber::WesternEuropean; ++i) {
        const auto type = VelEncodingProber::ProberType(i);
        if (!VelEncodingProber::nameForProberType(type).isEmpty())
            kinds << type;
    }
    return kinds;
}

// proberTypeForName() maps every unknown name to Universal; here an unknown
// name is a mistake worth reporting.
bool kindForName(const QString &name, VelEncodingProber::ProberType *type)
{
    *type = VelEncodingProber::proberTypeForName(name);
    return !name.isEmpty() && VelEncodingProber::nameForProberType(*type) == name;
}

QString displayName(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("-") : fileName;
}

// Feeds the file's chunks until a decision or the end. false after an error
// message. With contents, the bytes read are kept there (all of them).
bool probeFile(const QString &fileName, qsizetype chunkSize, VelEncodingProber &prober,
               QByteArray *contents)
{
    const std::unique_ptr<QFile> file = openInput(fileName);
    if (!file)
        return false;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    bool probing = true;
    for (;;) {
        const qint64 n = file->read(buffer.data(), chunkSize);
        if (n < 0) {
            printError(QStringLiteral("cannot read %1: %2")
                           .arg(displayName(fileName), file->errorString()));
            return false;
        }
        if (n == 0)
            return true;
        const QByteArrayView chunk(buffer.constData(), n);
        if (probing)
            probing = prober.feed(chunk) == VelEncodingProber::Searching;
        if (contents)
            contents->append(chunk);
        else if (!probing)
            return true;
    }
}

int decodeFile(const QString &fileName, qsizetype chunkSize, VelEncodingProber &prober)
{
    QByteArray contents;
    if (!probeFile(fileName, chunkSize, prober, &contents))
        return ExitFailure;
    const QByteArray encoding = prober.encoding();
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        printError(QStringLiteral("cannot decode %1: no converter for %2")
                       .arg(displayName(fileName), QString::fromLatin1(encoding)));
        return ExitFailure;
    }
    const QString text = decoder(contents);
    if (!writeOutput(text.toUtf8()))
        return ExitFailure;
    if (decoder.hasError()) {
        printError(QStringLiteral("%1: bytes that are not valid %2 were replaced by U+FFFD")
                       .arg(displayName(fileName), QString::fromLatin1(encoding)));
        return ExitNegative;
    }
    return ExitOk;
}

int runDetect(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Guesses the encoding of each FILE (standard input if none) and prints\n"
        "\"FILE: ENCODING (confidence C, STATE)\", STATE being Found, Rejected or\n"
        "Searching (the input ended before the prober was sure).\n"
        "With --decode, prints the text of one FILE converted to UTF-8 instead\n"
        "(exit status 1 if some bytes did not fit the detected encoding)."));
    const QCommandLineOption kindOption(
        QStringLiteral("kind"),
        QStringLiteral("Prober kind NAME, as --list-kinds prints it (default Universal)."),
        QStringLiteral("NAME"));
    const QCommandLineOption chunkOption(
        QStringLiteral("chunk-size"),
        QStringLiteral("Feed the input in chunks of N bytes (default 4096)."), QStringLiteral("N"));
    const QCommandLineOption listOption(QStringLiteral("list-kinds"),
                                        QStringLiteral("List the prober kinds and exit."));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"), QStringLiteral("Print the text converted to UTF-8."));
    parser.addOptions({kindOption, chunkOption, listOption, decodeOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to examine."),
                                 QStringLiteral("[FILE...]"));
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    if (parser.isSet(listOption)) {
        for (VelEncodingProber::ProberType type : namedKinds()) {
            if (!writeLine(VelEncodingProber::nameForProberType(type)))
                return ExitFailure;
        }
        return ExitOk;
    }

    VelEncodingProber::ProberType kind = VelEncodingProber::Universal;
    if (parser.isSet(kindOption) && !kindForName(parser.value(kindOption), &kind)) {
        printError(QStringLiteral("unknown prober kind '%1'; run 'tarsin detect --list-kinds'")
                       .arg(parser.value(kindOption)));
        return ExitFailure;
    }

    qsizetype chunkSize = defaultChunkSize;
    if (parser.isSet(chunkOption)) {
        bool ok = false;
        const qlonglong n = parser.value(chunkOption).toLongLong(&ok);
        if (!ok || n < 1 || n > (qlonglong(1) << 30)) {
            printError(QStringLiteral("invalid chunk size '%1': give a number of bytes from 1 "
                                      "to 1073741824")
                           .arg(parser.value(chunkOption)));
            return ExitFailure;
        }
        chunkSize = qsizetype(n);
    }

    QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        files << QString();

    if (parser.isSet(decodeOption)) {
        if (files.size() > 1) {
            printError(QStringLiteral("--decode takes one file"));
            return ExitFailure;
        }
        VelEncodingProber prober(kind);
        return decodeFile(files.constFirst(), chunkSize, prober);
    }

    int status = ExitOk;
    for (const QString &fileName : std::as_const(files)) {
        VelEncodingProber prober(kind);
        if (!probeFile(fileName, chunkSize, prober, nullptr)) {
            status = ExitFailure;
            continue;
        }
        const QString line = QStringLiteral("%1: %2 (confidence %3, %4)")
                                 .arg(displayName(fileName),
                                      QString::fromLatin1(prober.encoding()),
                                      QString::number(double(prober.confidence()), 'f', 2),
                                      stateName(prober.state()));
        if (!writeLine(line))
            return ExitFailure;
    }
    return status;
}

} // namespace

QList<Command> detectCommands()
{
    return {{"detect", "guess the encoding of files", runDetect}};
}

} // namespace TarsinCli
