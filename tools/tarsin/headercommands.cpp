// tarsin header: RFC 2047 encoded words in header values.
//
//   tarsin header decode [--default-charset NAME] [--default-only] [--show-charset] [TEXT...]
//   tarsin header encode [--charset NAME] TEXT...
//   tarsin header encode --fold [--name NAME] [--charset NAME] [--crlf] [--addresses] TEXT...
//
// decode prints each TEXT, or each value of standard input (folded lines
// joined), decoded to UTF-8;
// with --show-charset the line starts with the used charset ("-" for none)
// and a tab. encode prints each TEXT as header bytes with at most one encoded
// word; with --fold, as a whole header value that conformant readers take:
// only the words that need it encoded, encoded words of at most 75
// characters, lines folded at 78.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>

#include <QtCore/QStringConverter>

namespace TarsinCli {

namespace {

// The help texts' note on folded values (RFC 5322 section 2.2.3).
QString foldedLinesNote()
{
    return Tool::tr("On standard input a line that begins with a space or tab continues the "
                    "value before it (a folded header).");
}

// Standard input as raw lines: header bytes need not be UTF-8, so they are
// not decoded on the way in. Folded values are unfolded first: a line that
// begins with a space or tab continues the value before it.
bool inputLines(QList<QByteArray> *lines)
{
    QByteArray all;
    if (!readInput(QString(), &all))
        return false;
    *lines = Tarsin::unfoldHeaderValue(all).split('\n');
    if (!lines->isEmpty() && lines->constLast().isEmpty())
        lines->removeLast();
    for (QByteArray &line : *lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

bool knownCharset(const QString &name)
{
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

int runDecode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Decodes the RFC 2047 encoded words in each TEXT, or in each line of standard input,\n"
        "and prints the text in UTF-8. With --show-charset each line starts with the charset\n"
        "the words used (\"-\" for none) and a tab.") + u'\n' + foldedLinesNote());
    const QCommandLineOption defaultCharset(
        QStringLiteral("default-charset"),
        Tool::tr("Charset for words whose own charset is unknown (default UTF-8), and for raw\n"
                 "8-bit text that is not UTF-8 (default: detected, else windows-1252)."),
        QStringLiteral("NAME"), QStringLiteral("UTF-8"));
    const QCommandLineOption defaultOnly(
        QStringLiteral("default-only"),
        Tool::tr("Convert every word with the default charset, whatever it names."));
    const QCommandLineOption showCharset(QStringLiteral("show-charset"),
                                         Tool::tr("Print the used charset before the text."));
    parser.addOptions({defaultCharset, defaultOnly, showCharset});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 Tool::tr("Header values (default: lines of standard input)."),
                                 QStringLiteral("[TEXT...]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QString charsetName = parser.value(defaultCharset);
    if (!knownCharset(charsetName))
        return usageError(Tool::tr("unknown charset '%1'").arg(charsetName));
    const QByteArray charset = charsetName.toLatin1();
    const Tarsin::CharsetOption option =
        parser.isSet(defaultOnly) ? Tarsin::DefaultCharsetOnly : Tarsin::WordCharsetFirst;

    QList<QByteArray> values;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        if (!inputLines(&values))
            return ExitFailure;
    } else {
        for (const QString &text : positional)
            values.append(text.toUtf8());
    }

    // Raw 8-bit bytes outside encoded words: valid UTF-8 stays UTF-8, the rest
    // is read in the default charset when one is given, else as detected.
    const QByteArrayList rawCharsets =
        parser.isSet(defaultCharset) ? QByteArrayList{charset} : QByteArrayList{};
    for (const QByteArray &value : std::as_const(values)) {
        QByteArray rawUsed;
        const QByteArray utf8 = Tarsin::decodeRawHeaderBytes(value, rawCharsets, &rawUsed);
        QByteArray used;
        const QString text = Tarsin::decodeRFC2047String(utf8, &used, charset, option);
        if (used.isEmpty() && rawUsed != "UTF-8")
            used = rawUsed;
        QString line;
        if (parser.isSet(showCharset))
            line = (used.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(used))
                   + QLatin1Char('\t');
        line += text;
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Encodes each TEXT for a mail or news header: the stretch holding non-ASCII\n"
        "characters becomes one RFC 2047 encoded word (\"Q\" for ISO 8859 charsets, else \"B\").\n"
        "Text the charset cannot represent is encoded in UTF-8.\n\n"
        "With --fold, each TEXT becomes a whole header value as RFC 2047 sections 2 and 5\n"
        "ask: only the words that need it are encoded, neighbouring ones together, in\n"
        "encoded words of at most 75 characters (\"B\" or \"Q\", whichever is shorter),\n"
        "and the lines are folded so that none is longer than 78 characters, the header\n"
        "name and \": \" counted on the first. The value is printed without the name."));
    const QCommandLineOption charsetOption(QStringLiteral("charset"),
                                           Tool::tr("Charset of the word (default UTF-8)."),
                                           QStringLiteral("NAME"), QStringLiteral("UTF-8"));
    const QCommandLineOption fold(QStringLiteral("fold"),
                                  Tool::tr("Encode and fold a whole header value."));
    const QCommandLineOption headerName(
        QStringLiteral("name"),
        Tool::tr("With --fold: the header the value is for, counted on the first line."),
        QStringLiteral("NAME"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("With --fold: fold with CR LF instead of LF."));
    const QCommandLineOption addresses(
        QStringLiteral("addresses"),
        Tool::tr("With --fold: TEXT is an address list; encode display names only."));
    parser.addOptions({charsetOption, fold, headerName, crlf, addresses});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("TEXT"), Tool::tr("Header texts."),
                                 QStringLiteral("TEXT..."));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QString charsetName = parser.value(charsetOption);
    if (!knownCharset(charsetName))
        return usageError(Tool::tr("unknown charset '%1'").arg(charsetName));
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(Tool::tr("no TEXT given") + seeHelp(args.value(0)));
    const QByteArray charset = charsetName.toLatin1();
    if (!parser.isSet(fold)) {
        for (const QCommandLineOption &option : {headerName, crlf, addresses}) {
            if (parser.isSet(option))
                return usageError(Tool::tr("--%1 is only for --fold").arg(option.names().constFirst())
                                  + seeHelp(args.value(0)));
        }
        for (const QString &text : positional) {
            if (!writeOutput(Tarsin::encodeRFC2047String(text, charset) + '\n'))
                return ExitFailure;
        }
        return ExitOk;
    }

    const QByteArray name = parser.value(headerName).toUtf8();
    const auto newline = parser.isSet(crlf) ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;
    for (const QString &text : positional) {
        const QByteArray value = parser.isSet(addresses)
            ? Tarsin::encodeRFC2047AddressHeader(text, name, charset, newline)
            : Tarsin::encodeRFC2047Header(text, name, charset, newline);
        if (!writeOutput(value + (parser.isSet(crlf) ? "\r\n" : "\n")))
            return ExitFailure;
    }
    return ExitOk;
}

int runHeader(const QStringList &args)
{
    return runActions(args, Tool::tr("RFC 2047 encoded words in mail and news header values."),
                      {
                          {"decode", QT_TRANSLATE_NOOP("tarsin", "decode the encoded words of header values"), runDecode},
                          {"encode", QT_TRANSLATE_NOOP("tarsin", "encode header text into an encoded word"), runEncode},
                      });
}

} // namespace

QList<Command> headerCommands()
{
    return {
        {"header", QT_TRANSLATE_NOOP("tarsin", "decode or encode RFC 2047 encoded words in header values"), runHeader},
    };
}

} // namespace TarsinCli
