// tarsin params: MIME header parameters (RFC 2045 section 5.1, RFC 2231).
//
//   tarsin params decode [VALUE...]
//   tarsin params encode [--name HEADER] [--crlf] TYPE NAME=VALUE...
//
// decode prints the type of a Content-Type or Content-Disposition value on
// the first line and one "name=value" line per parameter, in UTF-8, and
// reports what is wrong in the value on standard error. encode prints a
// header value that strict readers take, folded at 78 characters.

#include "cliutil.h"
#include "command.h"

#include <tarsin/mimeparameters.h>

#include <algorithm>

namespace TarsinCli {

namespace {

// The switch has no default branch. A kind without a case here would leave text empty, and the
// warning would stop after the byte offset, so a new problem kind needs its own case.
QString describe(const Tarsin::MimeParameterProblem &problem)
{
    using Problem = Tarsin::MimeParameterProblem;
    QString text;
    switch (problem.kind) {
    case Problem::MissingType:
        text = Tool::tr("no type at the start");
        break;
    case Problem::UnexpectedText:
        text = Tool::tr("unexpected text, skipped up to the next ';'");
        break;
    case Problem::MalformedParameter:
        text = Tool::tr("malformed parameter, skipped");
        break;
    case Problem::Unterminated:
        text = Tool::tr("quoted string or comment without its end");
        break;
    case Problem::MissingSection:
        text = Tool::tr("RFC 2231 sections missing; the others are joined");
        break;
    case Problem::DuplicateSection:
        text = Tool::tr("RFC 2231 section given twice; the first is kept");
        break;
    case Problem::DuplicateParameter:
        text = Tool::tr("parameter given twice; the first is kept");
        break;
    case Problem::MissingCharset:
        text = Tool::tr("RFC 2231 value without charset'language'");
        break;
    case Problem::UnknownCharset:
        text = Tool::tr("unknown charset; read as UTF-8 or ISO 8859-1");
        break;
    }
    if (!problem.parameter.isEmpty())
        text = problem.parameter + QStringLiteral(": ") + text;
    // The message text goes in last because it can hold a parameter name taken from the input. A
    // "%1" in that name is then printed as it stands and not replaced by a later arg() call.
    return Tool::tr("warning: at byte %1: %2").arg(problem.offset).arg(text);
}

// Control characters would break the line-per-parameter output.
QString printable(const QString &text)
{
    // This test and the one in the loop below must name the same characters, or text that needs
    // escaping would be returned here unchanged.
    const bool clean = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
    if (clean)
        return text; // shared, not copied: values may be long
    QString out;
    for (QChar c : text) {
        // Two hex digits, padded with a zero, cover the whole range: a tab becomes \x09 and U+007F
        // becomes \x7f.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Problems found in the value are only warnings and leave the exit code at ExitOk. ExitFailure
// comes from input that can't be read or output that can't be written.
int runDecode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Reads a Content-Type or Content-Disposition value (the VALUE words joined by\n"
        "blanks, or else standard input) and prints its type in lower case on the first\n"
        "line, then one NAME=VALUE line per parameter in UTF-8: RFC 2231 continuations\n"
        "joined, charsets converted, encoded words in values decoded. Control characters\n"
        "in values are shown as \\xNN. What is wrong in the value goes to standard error;\n"
        "the rest is read all the same."));
    parser.addPositionalArgument(QStringLiteral("VALUE"),
                                 Tool::tr("The header value (default: standard input)."),
                                 QStringLiteral("[VALUE...]"));
    addOutputOption(parser);
    int exitCode;
    // exitCode has no value of its own, so it may be read only when parseArguments returns false
    // and has set it.
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    QByteArray value;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        if (!readInput(QString(), &value))
            return ExitFailure;
    } else {
        // The shell has already split the value at blanks: the words "text/plain;" and
        // "charset=utf-8" become "text/plain; charset=utf-8" again. The parser works on this
        // joined UTF-8 text.
        value = positional.join(QLatin1Char(' ')).toUtf8();
    }

    QList<Tarsin::MimeParameterProblem> problems;
    const Tarsin::MimeHeaderValue parsed = Tarsin::parseMimeHeaderValue(value, &problems);
    // Nothing below reads the raw bytes, so they are let go before the loop makes escaped and
    // UTF-8 copies of the parameters. From here on only parsed is used.
    value = QByteArray();
    for (const Tarsin::MimeParameterProblem &problem : std::as_const(problems))
        printError(describe(problem));
    // Written without a test for an empty type, so that the first line is kept for the type.
    if (!writeLine(parsed.type))
        return ExitFailure;
    for (const Tarsin::MimeParameter &parameter : parsed.parameters) {
        // Names come from the input as well, so they are escaped like the values. If writing the
        // name fails, the value is not tried.
        if (!writeOutput(printable(parameter.name).toUtf8() + '=')
            || !writeLongLine(printable(parameter.value)))
            return ExitFailure;
    }
    return ExitOk;
}

// Accepts visible ASCII without the RFC 2045 specials, and also without * ' and %, which RFC 2231
// gives a meaning of their own. "filename*" is therefore refused: the caller gives the plain name
// and the formatter chooses the form.
bool isTokenName(const QString &name)
{
    static const QString specials = QStringLiteral("()<>@,;:\\\"/[]?=*'%");
    for (QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || specials.contains(c))
            return false;
    }
    // An empty name passes the loop untested, so "=x" is caught here.
    return !name.isEmpty();
}

// Every argument is checked before the value is formatted and written, so a bad NAME=VALUE late in
// the list doesn't leave half a header behind.
int runEncode(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Writes a Content-Type or Content-Disposition value of TYPE and the parameters\n"
        "given as NAME=VALUE (VALUE in UTF-8): tokens as they are, other ASCII quoted,\n"
        "anything else in RFC 2231's form as UTF-8, folded so that no line is longer than\n"
        "78 characters, with RFC 2231 continuations where a parameter needs more."));
    const QCommandLineOption headerName(
        QStringLiteral("name"),
        Tool::tr("The header, counted on the first line (default Content-Type when TYPE "
                 "has a \"/\", else Content-Disposition)."),
        QStringLiteral("HEADER"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  Tool::tr("Fold with CR LF instead of LF."));
    parser.addOptions({headerName, crlf});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("TYPE"),
                                 Tool::tr("The type, such as text/plain or attachment."));
    parser.addPositionalArgument(QStringLiteral("NAME=VALUE"), Tool::tr("The parameters."),
                                 QStringLiteral("[NAME=VALUE...]"));
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(Tool::tr("no TYPE given") + seeHelp(args.value(0)));
    Tarsin::MimeHeaderValue value;
    value.type = positional.constFirst();
    for (const QString &argument : positional.mid(1)) {
        // Only the first "=" splits, so "name=a=b" gives the value "a=b". Without any "=", indexOf
        // returns -1 and left(-1) returns the whole argument, which could pass as a name; the test
        // for equals < 0 stops that.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(equals);
        if (equals < 0 || !isTokenName(name)) {
            return usageError(Tool::tr("expected NAME=VALUE with a NAME of letters, digits and "
                                       "-_.!#$&+^`|~, got '%1'")
                                  .arg(argument)
                              + seeHelp(args.value(0)));
        }
        // "name=" is accepted and gives an empty value. Parameters are handed over in the order of
        // the command line.
        value.parameters.append({name, argument.mid(equals + 1), QByteArray(), QByteArray()});
    }
    QString header = parser.value(headerName);
    // Tests whether the option was given, not whether its text is empty, so an explicit --name
    // always wins. The choice moves the first fold: "attachment" has no slash and counts the 19
    // characters of Content-Disposition, "text/plain" the 12 of Content-Type.
    if (!parser.isSet(headerName))
        header = value.type.contains(QLatin1Char('/')) ? QStringLiteral("Content-Type")
                                                       : QStringLiteral("Content-Disposition");
    const bool useCrlf = parser.isSet(crlf);
    const QByteArray text = Tarsin::formatMimeHeaderValue(
        value, header.toUtf8(), useCrlf ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF);
    // The closing line end is the same as the one used for folding, so the output never mixes the
    // two kinds.
    return writeOutput(text + (useCrlf ? "\r\n" : "\n")) ? ExitOk : ExitFailure;
}

int runParams(const QStringList &args)
{
    // QT_TRANSLATE_NOOP only marks the descriptions for extraction; the table holds the
    // untranslated text, which has to be looked up in the "tarsin" context when it is shown.
    return runActions(
        args, Tool::tr("MIME header parameters: Content-Type and Content-Disposition values "
                       "(RFC 2045, RFC 2231)."),
        {
            {"decode", QT_TRANSLATE_NOOP("tarsin", "print the type and parameters of a value"), runDecode},
            {"encode", QT_TRANSLATE_NOOP("tarsin", "write a value from a type and parameters"), runEncode},
        });
}

} // namespace

// The one function here visible to other source files. The handlers above have internal linkage
// and are reached through the pointers in these tables.
QList<Command> paramCommands()
{
    return {
        {"params", QT_TRANSLATE_NOOP("tarsin", "read or write MIME header parameters (Content-Type, RFC 2231)"), runParams},
    };
}

} // namespace TarsinCli
