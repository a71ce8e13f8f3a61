// tarsin address: e-mail addresses and address lists as written in mail
// headers.
//
//   tarsin address split|parse|validate|validate-list|simple|extract|first|
//                  name|compare|normalize|list|mailto [OPTIONS] [ARGUMENTS]
//
// Each subcommand takes its inputs as arguments or, with none, one input per
// line of standard input, where a line that begins with a space or tab
// continues the input before it (a folded header, RFC 5322 section 2.2.3).
// Output is UTF-8, one line per result; with more than one input the lines
// of the commands that answer about an input (validate, validate-list,
// simple, parse, extract, first, name) start with "INPUT: ". The filters
// (split, normalize, list, mailto) write their lines as they come, in the
// order of the inputs. Where the
// answer is yes or no (validation, comparison) the exit status is 0 for yes
// and 1 for no, and the answer is printed as any other result; an input that
// cannot be parsed or extracted is a failure, reported on standard error.

#include "cliutil.h"
#include "command.h"

#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QUrl>

namespace TarsinCli {

namespace {

using namespace VelEmailAddress;

// The help texts' note on folded values (RFC 5322 section 2.2.3).
QString foldedLinesNote()
{
    // Translated anew on each call, because both the subcommand help and the help of the address
    // command itself append it when they run.
    return Tool::tr("On standard input a line that begins with a space or tab continues the "
                    "value before it (a folded header).");
}

// The positional arguments, or else the lines of standard input with folded
// values unfolded, so that a folded To or Subject is one input.
QStringList inputValues(const QStringList &positional)
{
    // With arguments given, these come back as they are: a line break inside an argument is
    // neither unfolded nor taken as a separator.
    const QStringList lines = argumentsOrInputLines(positional);
    // The empty case has to leave here. Joining no lines gives an empty string, and split() turns
    // that into a list with one empty string, so empty standard input would count as one empty
    // input instead of none.
    if (!positional.isEmpty() || lines.isEmpty())
        return lines;
    return Tarsin::unfoldHeaderValue(lines.join(u'\n')).split(u'\n');
}

// Where a long address list may be cut so that splitting the pieces one by
// one gives the entries that splitting it whole does: after pieceSize bytes
// or more, at a ',' or ';' outside quoted strings, comments, angle brackets
// and groups. Anything this scan cannot be sure of (a backslash outside a
// quoted string or comment, an unmatched ')' or '>') ends the cutting: the
// rest is one piece. The separators are ASCII, so the scan reads the UTF-8
// bytes and each piece is converted to text on its own.
class ListCutter
{
public:
    static constexpr qsizetype pieceSize = 1024 * 1024;

    explicit ListCutter(QByteArrayView list) : m_list(list) {}

    // The next piece, without the separator it was cut at; false when none
    // is left.
    bool next(QByteArrayView *piece)
    {
        if (m_start > m_list.size())
            return false;
        const qsizetype cut = findCut();
        *piece = m_list.sliced(m_start, cut - m_start);
        m_start = cut + 1;
        return true;
    }

private:
    // The index of the next separator to cut at, or the size of the list.
    qsizetype findCut()
    {
        const qsizetype size = m_list.size();
        if (m_gaveUp)
            return size;
        for (qsizetype i = m_scanned; i < size; ++i) {
            const char c = m_list[i];
            if (m_quoted) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    m_quoted = false;
                continue;
            }
            if (m_comments > 0) {
                if (c == '\\')
                    ++i;
                else if (c == '(')
                    ++m_comments;
                else if (c == ')')
                    --m_comments;
                continue;
            }
            switch (c) {
            case '"':
                m_quoted = true;
                break;
            case '(':
                m_comments = 1;
                break;
            case '<':
                ++m_angles;
                break;
            case '>':
                if (--m_angles < 0)
                    return giveUp();
                break;
            case ')':
            case '\\':
                return giveUp();
            case ':':
                if (m_angles == 0)
                    m_inGroup = true;
                break;
            case ';':
            case ',':
                if (m_angles > 0)
                    break;
                if (c == ';' && m_inGroup) {
                    m_inGroup = false;
                    break;
                }
                if (!m_inGroup && i - m_start >= pieceSize) {
                    m_scanned = i + 1;
                    return i;
                }
                break;
            default:
                break;
            }
        }
        m_scanned = size;
        return size;
    }

    qsizetype giveUp()
    {
        m_gaveUp = true;
        return m_list.size();
    }

    QByteArrayView m_list;
    qsizetype m_start = 0;
    qsizetype m_scanned = 0;
    bool m_quoted = false;
    int m_comments = 0;
    int m_angles = 0;
    bool m_inGroup = false;
    bool m_gaveUp = false;
};

// Parses the options of one subcommand and collects its inputs.
struct Invocation {
    // Open to the subcommand, which may add options of its own before parse() and query them
    // afterwards, as runNormalize() does.
    QCommandLineParser parser;
    // Filled only when parse() returns true.
    QStringList inputs;
    // What the subcommand must return when parse() gives false; parseArguments() sets it through
    // the pointer.
    int exitCode = ExitOk;

    // For the filters, which need not hold every input: parses the options,
    // then calls handle(input) for each input in turn (UTF-8 bytes), reading
    // standard input one value at a time. handle returns false after a write
    // error.
    template<typename Handle>
    int run(const QStringList &args, const QString &description, const QString &inputName,
            Handle handle)
    {
        if (!parseOptions(args, description, inputName))
            return exitCode;
        return forEachValue(parser.positionalArguments(), handle);
    }

    bool parse(const QStringList &args, const QString &description, const QString &inputName)
    {
        if (!parseOptions(args, description, inputName))
            return false;
        inputs = inputValues(parser.positionalArguments());
        return true;
    }

private:
    bool parseOptions(const QStringList &args, const QString &description, const QString &inputName)
    {
        parser.setApplicationDescription(description);
        parser.addPositionalArgument(inputName,
                                     Tool::tr("Inputs; with none, one per line of standard input.")
                                         + u' ' + foldedLinesNote(),
                                     QStringLiteral("[%1...]").arg(inputName));
        addOutputOption(parser);
        return parseArguments(parser, args, &exitCode);
    }
};

int runSplit(const QStringList &args)
{
    Invocation call;
    return call.run(args,
                    Tool::tr("Splits address lists at ',' and ';' outside quotes and "
                             "comments, one entry a line."),
                    QStringLiteral("LIST"), [](const QByteArray &list) {
                        // A long list goes to the splitter piece by piece.
                        ListCutter cutter(list);
                        QByteArrayView piece;
                        while (cutter.next(&piece)) {
                            for (const QString &entry : splitAddressList(QString::fromUtf8(piece))) {
                                if (!writeLine(entry))
                                    return false;
                            }
                        }
                        return true;
                    });
}

int runParse(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, Tool::tr("Splits each address into display name, address and "
                                   "comment; why one cannot be split goes to standard error "
                                   "(exit status 1)."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    const ResultLines out(call.inputs.size());
    for (const QString &address : std::as_const(call.inputs)) {
        QString displayName, addrSpec, comment;
        const EmailParseResult result = splitAddress(address, displayName, addrSpec, comment);
        if (result != Valid) {
            inputFailure(address, emailParseResultToString(result));
            continue;
        }
        if (!out.write(address, Tool::tr("Display name: ") + displayName)
            || !out.write(address, Tool::tr("Address: ") + addrSpec)
            || !out.write(address, Tool::tr("Comment: ") + comment))
            return ExitFailure;
    }
    return ExitOk;
}

int runValidate(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, Tool::tr("Checks each address and prints the finding. Exit "
                                   "status 1 when one is not valid."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    const ResultLines out(call.inputs.size());
    for (const QString &address : std::as_const(call.inputs)) {
        const EmailParseResult result = isValidAddress(address);
        if (result != Valid)
            status = ExitNegative;
        if (!out.write(address, emailParseResultToString(result)))
            return ExitFailure;
    }
    return status;
}

int runValidateList(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, Tool::tr("Checks each address list and prints the finding and "
                                   "the first bad entry. Exit status 1 when one is not "
                                   "valid."),
                    QStringLiteral("LIST")))
        return call.exitCode;
    int status = ExitOk;
    const ResultLines out(call.inputs.size());
    for (const QString &list : std::as_const(call.inputs)) {
        QString badAddress;
        const EmailParseResult result = isValidAddressList(list, badAddress);
        QString line = emailParseResultToString(result);
        if (result != Valid) {
            status = ExitNegative;
            if (!badAddress.isNull())
                line += Tool::tr(" Bad entry: %1").arg(badAddress);
        }
        if (!out.write(list, line))
            return ExitFailure;
    }
    return status;
}

int runSimple(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, Tool::tr("Checks each bare address (local@domain) with the "
                                   "simple pattern. Exit status 1 when one does not "
                                   "match."),
                    QStringLiteral("ADDRESS")))
        return call.exitCode;
    int status = ExitOk;
    const ResultLines out(call.inputs.size());
    for (const QString &address : std::as_const(call.inputs)) {
        const bool valid = isValidSimpleAddress(address);
        if (!valid)
            status = ExitNegative;
        // "valid" is an answer that scripts compare: never translated.
        if (!out.write(address, valid ? QStringLiteral("valid") : simpleEmailAddressErrorMsg()))
            return ExitFailure;
    }
    return status;
}

// extract and first: the address, or the parse result's message on
// standard error.
int runExtract(const QStringList &args, bool firstOnly)
{
    Invocation call;
    const QString description =
        firstOnly ? Tool::tr("Prints the address of the first entry of each list.")
                  : Tool::tr("Prints the address of each single address.");
    if (!call.parse(args, description + Tool::tr(" Exit status 1 when one fails."),
                    firstOnly ? QStringLiteral("LIST") : QStringLiteral("ADDRESS")))
        return call.exitCode;
    const ResultLines out(call.inputs.size());
    for (const QString &input : std::as_const(call.inputs)) {
        QString errorMessage;
        const QString address = firstOnly ? firstEmailAddress(input, errorMessage)
                                          : extractEmailAddress(input, errorMessage);
        // Empty input leaves the message alone; "Name <>" is a valid, empty
        // address and clears it.
        if (address.isEmpty() && (!errorMessage.isNull() || input.isEmpty())) {
            QString message = errorMessage.isNull() ? emailParseResultToString(EmptyInput) : errorMessage;
            message.replace(u'\n', u' ');
            inputFailure(input, message);
            continue;
        }
        if (!out.write(input, address))
            return ExitFailure;
    }
    return ExitOk;
}

int runName(const QStringList &args)
{
    Invocation call;
    if (!call.parse(args, Tool::tr("Prints the address and the readable name (display name "
                                   "and comments) of each header value. Exit status 1 when "
                                   "one lacks either."),
                    QStringLiteral("VALUE")))
        return call.exitCode;
    int status = ExitOk;
    const ResultLines out(call.inputs.size());
    for (const QString &input : std::as_const(call.inputs)) {
        QString mail, name;
        if (!extractEmailAddressAndName(input, mail, name))
            status = ExitNegative;
        if (!out.write(input, Tool::tr("Address: ") + mail)
            || !out.write(input, Tool::tr("Name: ") + name))
            return ExitFailure;
    }
    return status;
}

int runCompare(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Compares the addresses of two header values, exactly. Prints \"same\" or \"different\"; "
        "exit status 1 when different. With no arguments, reads the two values from the first "
        "two lines of standard input."));
    const QCommandLineOption matchName(QStringLiteral("match-name"),
                                       Tool::tr("The names must be equal too."));
    parser.addOption(matchName);
    parser.addPositionalArgument(QStringLiteral("FIRST"), Tool::tr("First header value."));
    parser.addPositionalArgument(QStringLiteral("SECOND"), Tool::tr("Second header value."));
    addOutputOption(parser);
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    const QStringList values = inputValues(parser.positionalArguments());
    if (values.size() != 2)
        return usageError(Tool::tr("compare needs two values, got %1").arg(values.size())
                          + seeHelp(args.value(0)));
    const bool same = compareEmail(values.at(0), values.at(1), parser.isSet(matchName));
    // Answers that scripts compare: never translated.
    if (!writeLine(same ? QStringLiteral("same") : QStringLiteral("different")))
        return ExitFailure;
    return same ? ExitOk : ExitNegative;
}

int runNormalize(const QStringList &args)
{
    Invocation call;
    const QCommandLineOption encodeIdn(
        QStringLiteral("encode-idn"),
        Tool::tr("Convert domains to ACE (xn--) and leave encoded words alone, instead of "
                 "decoding both."));
    call.parser.addOption(encodeIdn);
    return call.run(args,
                    Tool::tr("Writes each address list in canonical form: "
                             "\"name <address>\" joined with \", \", groups as "
                             "\"name: members;\", encoded words in names and comments "
                             "decoded, domains in Unicode."),
                    QStringLiteral("LIST"), [&call, &encodeIdn](const QByteArray &bytes) {
                        const QString list = QString::fromUtf8(bytes);
                        return writeLine(call.parser.isSet(encodeIdn)
                                             ? normalizeAddressesAndEncodeIdn(list)
                                             : normalizeAddressesAndDecodeIdn(list));
                    });
}

// One line per mailbox: the name, a tab, the address. Tabs and line breaks
// that encoded words can carry become spaces, so that the columns hold.
int runList(const QStringList &args)
{
    const auto cell = [](QString text) {
        for (QChar &c : text) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        return text;
    };
    Invocation call;
    return call.run(args,
                    Tool::tr("Prints the mailboxes of each address header value "
                             "(From, To, Cc, ...), one a line: the display name "
                             "(encoded words decoded, quotes and comments removed), "
                             "a tab, and the address. Groups give their members."),
                    QStringLiteral("VALUE"), [&cell](const QByteArray &value) {
                        for (const Mailbox &mailbox : parseAddressHeader(QString::fromUtf8(value))) {
                            if (!writeLine(cell(mailbox.displayName) + u'\t' + cell(mailbox.address)))
                                return false;
                        }
                        return true;
                    });
}

// mailto encode and mailto decode.
int runMailtoAction(const QStringList &args, bool encode)
{
    Invocation call;
    if (!call.parse(args,
                    encode ? Tool::tr("Builds a mailto URL for each mailbox.")
                           : Tool::tr("Prints the mailbox of each mailto URL."),
                    encode ? QStringLiteral("MAILBOX") : QStringLiteral("URL")))
        return call.exitCode;
    for (const QString &input : std::as_const(call.inputs)) {
        QString line;
        if (encode) {
            line = QString::fromLatin1(encodeMailtoUrl(input).toEncoded());
        } else {
            const QUrl url(input, QUrl::StrictMode);
            if (!url.isValid() || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive)) {
                inputFailure(input, Tool::tr("not a mailto URL"));
                continue;
            }
            line = decodeMailtoUrl(url);
        }
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

// A second level of dispatch: runAddress() leads here, and runActions() gets a table of two
// actions in turn. The lambdas fix the encode flag, since a table entry takes a function of the
// argument list alone.
int runMailto(const QStringList &args)
{
    return runActions(args, Tool::tr("mailto URLs of mailboxes."),
                      {
                          {"encode", QT_TRANSLATE_NOOP("tarsin", "mailto URL for each mailbox"),
                           [](const QStringList &a) { return runMailtoAction(a, true); }},
                          {"decode", QT_TRANSLATE_NOOP("tarsin", "mailbox of each mailto URL"),
                           [](const QStringList &a) { return runMailtoAction(a, false); }},
                      });
}

// QT_TRANSLATE_NOOP only marks the texts for extraction and leaves them untranslated. Tool::tr()
// would be no use here, because the list is built during static initialisation, before a
// translator can be installed. A new subcommand needs an entry here; extract and first share
// runExtract() through lambdas that fix its flag.
const QList<Command> subcommands = {
    {"split", QT_TRANSLATE_NOOP("tarsin", "split address lists, one entry a line"), runSplit},
    {"parse", QT_TRANSLATE_NOOP("tarsin", "display name, address and comment of an address"), runParse},
    {"validate", QT_TRANSLATE_NOOP("tarsin", "check single addresses"), runValidate},
    {"validate-list", QT_TRANSLATE_NOOP("tarsin", "check address lists"), runValidateList},
    {"simple", QT_TRANSLATE_NOOP("tarsin", "check bare addresses with the simple pattern"), runSimple},
    {"extract", QT_TRANSLATE_NOOP("tarsin", "the address of a single address"), [](const QStringList &a) { return runExtract(a, false); }},
    {"first", QT_TRANSLATE_NOOP("tarsin", "the address of the first entry of a list"), [](const QStringList &a) { return runExtract(a, true); }},
    {"name", QT_TRANSLATE_NOOP("tarsin", "address and readable name of a header value"), runName},
    {"compare", QT_TRANSLATE_NOOP("tarsin", "compare two header values by address"), runCompare},
    {"normalize", QT_TRANSLATE_NOOP("tarsin", "canonical form of address lists [--encode-idn]"), runNormalize},
    {"list", QT_TRANSLATE_NOOP("tarsin", "mailboxes of address header values: name, tab, address"), runList},
    {"mailto", QT_TRANSLATE_NOOP("tarsin", "encode or decode mailto URLs"), runMailto},
};

// The description is put together on each call, not kept in a constant, so that it is translated
// with the translator then installed.
int runAddress(const QStringList &args)
{
    return runActions(args,
                      Tool::tr("E-mail addresses and address lists. Inputs are arguments or, with "
                               "none, one per line of standard input.")
                          + u' ' + foldedLinesNote(),
                      subcommands);
}

} // namespace

// The one function here that other source files can call; the rest sits in the unnamed namespace
// and is reached through the runAddress pointer in the returned entry.
QList<Command> addressCommands()
{
    return {{"address", QT_TRANSLATE_NOOP("tarsin", "split, parse, validate, extract, compare and normalise e-mail addresses"),
             runAddress}};
}

} // namespace TarsinCli
