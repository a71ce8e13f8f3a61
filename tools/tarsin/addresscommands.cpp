// tarsin address: e-mail addresses and address lists as written in mail
// headers.
//
//   tarsin address split|parse|validate|validate-list|simple|extract|first|
//                  name|compare|normalize|list|mailto [OPTIONS] [ARGUMENTS]
//
// Each subcommand takes its inputs as arguments or, with none, one input per
// line of standard input, where a line that begins with a space or tab
// continues the input before it (a folded header, RFC 5322 section 2.2.3).
// Output is UTF-8. Where the answer is yes or no (validation, comparison, a
// failed parse) the exit status is 0 for yes and 1 for no.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QUrl>

namespace TarsinCli {

namespace {

using namespace VelEmailAddress;

// The positional arguments, or else the lines of standard input with folded
// values unfolded, so that a folded To or Subject is one input.
QStringList inputValues(const QStringList &positional)
{
    const QStringList lines = argumentsOrInputLines(positional);
    if (!positional.isEmpty() || lines.isEmpty())
        return lines;
    return Tarsin::unfoldHeaderValue(lines.join(u'\n')).split(u'\n');
}

// Parses the options of one subcommand and collects its inputs.
struct Invocation {
    QCommandLineParser parser;
    QStringList inputs;
    int exitCode = ExitOk;

    bool parse(const QStringList &args, const QString &description, const QString &inputName)
    {
        parser.setApplicationDescription(description);
        parser.addPositionalArgument(inputName,
                                     QStringLiteral("Inputs; with none, one per line of standard "
                                                    "input (a line that begins with a space or "
                                                    "tab continues the one before)."),
                                     QStringLiteral("[%1...]").arg(inputName));
        if (!parseArguments(parser, args, &exitCode))
            return false;
        inputs = inputValues(parser.positionalArguments());
        return true;
    }
};

int runSplit(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Splits address lists at ',' and ';' outside quotes and "
                                         "comments, one entry a line."),
                    QStringLiteral("LIST")))
        return call.exitCode;
    for (const QString &list : std::as_const(call.inputs)) {
        for (const QString &entry : splitAddressList(list)) {
            if (!writeLine(entry))
                return ExitFailure;
        }
    }
    return ExitOk;
}

int runParse(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Splits each address into display name, address and "
                                         "comment, or prints why it cannot."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &address : std::as_const(call.inputs)) {
        QString displayName, addrSpec, comment;
        const EmailParseResult result = splitAddress(address, displayName, addrSpec, comment);
        bool written;
        if (result == Valid) {
            written = writeLine(QStringLiteral("Display name: ") + displayName)
                      && writeLine(QStringLiteral("Address: ") + addrSpec)
                      && writeLine(QStringLiteral("Comment: ") + comment);
        } else {
            written = writeLine(emailParseResultToString(result));
            status = ExitNegative;
        }
        if (!written)
            return ExitFailure;
    }
    return status;
}

int runValidate(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Checks each address and prints the finding. Exit "
                                         "status 1 when one is not valid."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &address : std::as_const(call.inputs)) {
        const EmailParseResult result = isValidAddress(address);
        if (result != Valid)
            status = ExitNegative;
        if (!writeLine(emailParseResultToString(result)))
            return ExitFailure;
    }
    return status;
}

int runValidateList(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Checks each address list and prints the finding and "
                                         "the first bad entry. Exit status 1 when one is not "
                                         "valid."),
                    QStringLiteral("LIST")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &list : std::as_const(call.inputs)) {
        QString badAddress;
        const EmailParseResult result = isValidAddressList(list, badAddress);
        bool written = writeLine(emailParseResultToString(result));
        if (result != Valid) {
            status = ExitNegative;
            if (!badAddress.isNull())
                written = written && writeLine(QStringLiteral("Bad entry: ") + badAddress);
        }
        if (!written)
            return ExitFailure;
    }
    return status;
}

int runSimple(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Checks each bare address (local@domain) with the "
                                         "simple pattern. Exit status 1 when one does not "
                                         "match."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &address : std::as_const(call.inputs)) {
        const bool valid = isValidSimpleAddress(address);
        if (!valid)
            status = ExitNegative;
        if (!writeLine(valid ? QStringLiteral("valid") : simpleEmailAddressErrorMsg()))
            return ExitFailure;
    }
    return status;
}

// extract and first: the address, or the parse result's message.
int runExtract(const QStringList &args, bool firstOnly)
{
    Invocation call;
    const QString description =
        firstOnly ? QStringLiteral("Prints the address of the first entry of each list.")
                  : QStringLiteral("Prints the address of each single address.");
    if (!call.parse(args, description + QStringLiteral(" Exit status 1 when one fails."),
                    firstOnly ? QStringLiteral("LIST") : QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &input : std::as_const(call.inputs)) {
        QString errorMessage;
        const QString address = firstOnly ? firstEmailAddress(input, errorMessage)
                                          : extractEmailAddress(input, errorMessage);
        QString line = address;
        // Empty input leaves the message alone; "Name <>" is a valid, empty
        // address and clears it.
        if (address.isEmpty() && (!errorMessage.isNull() || input.isEmpty())) {
            status = ExitNegative;
            line = errorMessage.isNull() ? emailParseResultToString(EmptyInput) : errorMessage;
        }
        if (!writeLine(line))
            return ExitFailure;
    }
    return status;
}

int runName(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Prints the address and the readable name (display name "
                                         "and comments) of each header value. Exit status 1 when "
                                         "one lacks either."),
                    QStringLiteral("VALUE")))
        return call.exitCode;
    int status = ExitOk;
    for (const QString &input : std::as_const(call.inputs)) {
        QString mail, name;
        if (!extractEmailAddressAndName(input, mail, name))
            status = ExitNegative;
        if (!writeLine(QStringLiteral("Address: ") + mail)
            || !writeLine(QStringLiteral("Name: ") + name))
            return ExitFailure;
    }
    return status;
}

int runCompare(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compares the addresses of two header values, exactly. Prints \"same\" or \"different\"; "
        "exit status 1 when different. With no arguments, reads the two values from the first "
        "two lines of standard input."));
    const QCommandLineOption matchName(QStringLiteral("match-name"),
                                       QStringLiteral("The names must be equal too."));
    parser.addOption(matchName);
    parser.addPositionalArgument(QStringLiteral("FIRST"), QStringLiteral("First header value."));
    parser.addPositionalArgument(QStringLiteral("SECOND"), QStringLiteral("Second header value."));
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    const QStringList values = inputValues(parser.positionalArguments());
    if (values.size() != 2) {
        printError(QStringLiteral("compare needs two values, got %1 (see '%2 --help')")
                       .arg(values.size())
                       .arg(args.value(0)));
        return ExitFailure;
    }
    const bool same = compareEmail(values.at(0), values.at(1), parser.isSet(matchName));
    if (!writeLine(same ? QStringLiteral("same") : QStringLiteral("different")))
        return ExitFailure;
    return same ? ExitOk : ExitNegative;
}

int runNormalize(const QStringList &args)
{
    Invocation call;
    const QCommandLineOption encodeIdn(
        QStringLiteral("encode-idn"),
        QStringLiteral("Convert domains to ACE (xn--) and leave encoded words alone, instead of "
                       "decoding both."));
    call.parser.addOption(encodeIdn);
    if (!call.parse(args, QStringLiteral("Writes each address list in canonical form: "
                                         "\"name <address>\" joined with \", \", encoded words "
                                         "in names and comments decoded, domains in Unicode."),
                    QStringLiteral("LIST")))
        return call.exitCode;
    const bool toAce = call.parser.isSet(encodeIdn);
    for (const QString &list : std::as_const(call.inputs)) {
        const QString line = toAce ? normalizeAddressesAndEncodeIdn(list)
                                   : normalizeAddressesAndDecodeIdn(list);
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

// One line per mailbox: the name, a tab, the address. Tabs and line breaks
// that encoded words can carry become spaces, so that the columns hold.
int runList(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, QStringLiteral("Prints the mailboxes of each address header value "
                                         "(From, To, Cc, ...), one a line: the display name "
                                         "(encoded words decoded, quotes and comments removed), "
                                         "a tab, and the address. Groups give their members."),
                    QStringLiteral("VALUE")))
        return call.exitCode;
    const auto cell = [](QString text) {
        for (QChar &c : text) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        return text;
    };
    for (const QString &value : std::as_const(call.inputs)) {
        for (const Mailbox &mailbox : parseAddressHeader(value)) {
            if (!writeLine(cell(mailbox.displayName) + u'\t' + cell(mailbox.address)))
                return ExitFailure;
        }
    }
    return ExitOk;
}

int runMailto(const QStringList &args)
{
    const QString action = args.value(1);
    const QString usage = QStringLiteral("Usage: %1 encode|decode [ARGUMENTS]\n\n"
                                         "  encode MAILBOX...  mailto URL for each mailbox\n"
                                         "  decode URL...      mailbox of each mailto URL\n")
                              .arg(args.value(0));
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        writeOutput(usage.toUtf8());
        return ExitOk;
    }
    const bool encode = action == QLatin1String("encode");
    if (!encode && action != QLatin1String("decode")) {
        printError(action.isEmpty()
                       ? QStringLiteral("%1 needs encode or decode").arg(args.value(0))
                       : QStringLiteral("unknown mailto action '%1' (see '%2 --help')")
                             .arg(action, args.value(0)));
        return ExitFailure;
    }
    QStringList subArgs = args.mid(2);
    subArgs.prepend(args.value(0) + u' ' + action);

    Invocation call;
    if (!call.parse(subArgs,
                    encode ? QStringLiteral("Builds a mailto URL for each mailbox.")
                           : QStringLiteral("Prints the mailbox of each mailto URL."),
                    encode ? QStringLiteral("MAILBOX") : QStringLiteral("URL")))
        return call.exitCode;
    for (const QString &input : std::as_const(call.inputs)) {
        QString line;
        if (encode) {
            line = QString::fromLatin1(encodeMailtoUrl(input).toEncoded());
        } else {
            const QUrl url(input, QUrl::StrictMode);
            if (!url.isValid() || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive)) {
                printError(QStringLiteral("not a mailto URL: %1").arg(input));
                return ExitFailure;
            }
            line = decodeMailtoUrl(url);
        }
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

struct Subcommand {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &args);
};

const Subcommand subcommands[] = {
    {"split", "split address lists, one entry a line", runSplit},
    {"parse", "display name, address and comment of an address", runParse},
    {"validate", "check single addresses", runValidate},
    {"validate-list", "check address lists", runValidateList},
    {"simple", "check bare addresses with the simple pattern", runSimple},
    {"extract", "the address of a single address", [](const QStringList &a) { return runExtract(a, false); }},
    {"first", "the address of the first entry of a list", [](const QStringList &a) { return runExtract(a, true); }},
    {"name", "address and readable name of a header value", runName},
    {"compare", "compare two header values by address", runCompare},
    {"normalize", "canonical form of address lists [--encode-idn]", runNormalize},
    {"list", "mailboxes of address header values: name, tab, address", runList},
    {"mailto", "encode|decode mailto URLs", runMailto},
};

int runAddress(const QStringList &args)
{
    const QString name = args.value(1);
    if (name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QString text = QStringLiteral("Usage: %1 SUBCOMMAND [OPTIONS] [ARGUMENTS]\n\n"
                                      "E-mail addresses and address lists. Inputs are arguments "
                                      "or, with none, one per line of standard input; a line "
                                      "that begins with a space or tab continues the one "
                                      "before.\n\n"
                                      "Subcommands:\n")
                           .arg(args.value(0));
        for (const Subcommand &sub : subcommands)
            text += QStringLiteral("  %1%2\n")
                        .arg(QString::fromLatin1(sub.name), -16)
                        .arg(QString::fromLatin1(sub.summary));
        text += QStringLiteral("\nRun '%1 SUBCOMMAND --help' for its options.\n").arg(args.value(0));
        if (name.isEmpty()) {
            printError(QStringLiteral("%1 needs a subcommand (see '%1 --help')").arg(args.value(0)));
            return ExitFailure;
        }
        writeOutput(text.toUtf8());
        return ExitOk;
    }
    for (const Subcommand &sub : subcommands) {
        if (name == QLatin1String(sub.name)) {
            QStringList subArgs = args.mid(2);
            subArgs.prepend(args.value(0) + u' ' + name);
            return sub.run(subArgs);
        }
    }
    printError(QStringLiteral("unknown subcommand '%1' (see '%2 --help')").arg(name, args.value(0)));
    return ExitFailure;
}

} // namespace

QList<Command> addressCommands()
{
    return {{"address",
             "split, parse, validate, extract, compare, normalise and list e-mail addresses",
             runAddress}};
}

} // namespace TarsinCli
