// tarsin entities, tarsin charsets: HTML/SGML character entities and the
// catalogue of encodings for menus.
//
//   tarsin entities resolve [TEXT...]
//   tarsin entities from [--prefix] [--code] [ENTITY...]
//   tarsin entities to [TEXT...]
//   tarsin charsets [--descriptive] [--by-script]
//   tarsin charsets --mime
//
// Without TEXT or ENTITY arguments each line of standard input is one.

#include "cliutil.h"
#include "command.h"

#include <tarsin/velcharsets.h>

namespace TarsinCli {

namespace {

// Formats a code as "U+" and at least four hexadecimal digits. The width of 4 with '0' as fill
// pads short values, and toUpper() runs last because arg() writes hexadecimal digits in lower
// case: 0xE9 becomes "U+00e9" and then "U+00E9". Four is a minimum, so a larger value would keep
// all its digits.
QString codePointName(char32_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// Writes one output line for each input text, in input order, and stops at the first write that
// fails. Text without entities is no error here, so the status does not depend on what was found.
int resolveAction(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Replaces every entity in each TEXT by its character: named ones (\"&amp;\"),\n"
        "decimal (\"&#233;\") and hexadecimal ones (\"&#xE9;\"). Anything else stays as it is."));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 Tool::tr("Texts to resolve; default: lines of standard input."),
                                 QStringLiteral("[TEXT...]"));
    addOutputOption(parser);
    int exitCode = ExitOk;
    // A false return means the action is over, and the exit status is then the one that
    // parseArguments() left in exitCode.
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    for (const QString &text : argumentsOrInputLines(parser.positionalArguments())) {
        if (!writeLine(VelCharsets::resolveEntities(text)))
            return ExitFailure;
    }
    return ExitOk;
}

// Looks each entity up on its own: a failed lookup is reported and remembered in the status, but
// the inputs after it are still handled. Only a failed write ends the loop early.
int fromAction(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Writes the character of each ENTITY on a line of its own: a bare name\n"
        "(\"eacute\") or a number (\"#233\", \"#xE9\", \"&#xE9\"). A text that is no entity,\n"
        "or names a character beyond U+FFFF, gives an empty line, a message and exit\n"
        "status 1."));
    parser.addPositionalArgument(QStringLiteral("ENTITY"),
                                 Tool::tr("Entities; default: lines of standard input."),
                                 QStringLiteral("[ENTITY...]"));
    const QCommandLineOption prefix(
        QStringLiteral("prefix"),
        Tool::tr("Take the longest entity of at most 8 characters at the start of each "
                 "text, and write the prefix limit that matched after a tab."));
    const QCommandLineOption code(QStringLiteral("code"),
                                  Tool::tr("Write the code point (\"U+00E9\") instead of the character."));
    parser.addOption(prefix);
    parser.addOption(code);
    addOutputOption(parser);
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    int status = ExitOk;
    for (const QString &entity : argumentsOrInputLines(parser.positionalArguments())) {
        // Only the lookup with --prefix receives this variable, and it is read again only under
        // the same option. It is declared inside the loop so that no length carries over from the
        // entity before.
        int len = 0;
        const QChar ch = parser.isSet(prefix) ? VelCharsets::fromEntity(entity, len)
                                              : VelCharsets::fromEntity(entity);
        QString line;
        // A null character is the sign that the lookup failed, so an input that yields U+0000 is
        // reported as no entity as well.
        if (ch.isNull()) {
            printError(Tool::tr("not an entity: '%1'").arg(entity));
            // Set once and never reset, so a later success does not hide an earlier failure.
            status = ExitNegative;
        } else {
            line = parser.isSet(code) ? codePointName(ch.unicode()) : QString(ch);
            if (parser.isSet(prefix))
                line += u'\t' + QString::number(len);
        }
        // Also reached after a failed lookup, with the line still empty. Output line n therefore
        // belongs to input n, even when some inputs are bad.
        if (!writeLine(line))
            return ExitFailure;
    }
    return status;
}

// Builds one line for each text by appending a reference for every character. An empty text gives
// an empty line, which keeps output and input lines in step.
int toAction(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Writes each TEXT with every character as a hexadecimal character reference\n"
        "(\"A\" gives \"&#x41;\")."));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 Tool::tr("Texts to convert; default: lines of standard input."),
                                 QStringLiteral("[TEXT...]"));
    addOutputOption(parser);
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    for (const QString &text : argumentsOrInputLines(parser.positionalArguments())) {
        QString line;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // toEntity() works on one UTF-16 code unit; a character beyond
            // U+FFFF gets one reference to its code point, not two to its
            // surrogates, which HTML does not accept.
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                // Example: the units D83D and DE00 combine to 0x1F600, which is written as
                // "&#x1f600;".
                const char32_t code = QChar::surrogateToUcs4(ch, text.at(i + 1));
                line += QStringLiteral("&#x%1;").arg(uint(code), 0, 16);
                // Steps over the low surrogate just used; otherwise the next round would write a
                // second reference for it.
                ++i;
            } else {
                // A surrogate without its partner also ends up here, as a single unit.
                line += VelCharsets::toEntity(ch);
            }
        }
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

int runEntities(const QStringList &args)
{
    return runActions(
        args,
        Tool::tr("HTML and SGML character entities. Without arguments each line of standard "
                 "input is one."),
        {
            {"resolve", QT_TRANSLATE_NOOP("tarsin", "replace the entities in each text (\"&amp;\", \"&#233;\", \"&#xE9;\") by their characters"), resolveAction},
            {"from", QT_TRANSLATE_NOOP("tarsin", "the character of each entity (\"eacute\", \"#233\", \"&#xE9\")"), fromAction},
            {"to", QT_TRANSLATE_NOOP("tarsin", "each text as hexadecimal character references"), toAction},
        });
}

// Each mode first fills the same list of lines, and one loop at the end writes it. The option
// checks thus come before any output, and a usage error never follows a partial list.
int runCharsets(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Lists the encodings offered in encoding menus, one per line, sorted."));
    const QCommandLineOption descriptive(
        QStringLiteral("descriptive"),
        Tool::tr("Write descriptive names, \"Western European ( ISO 8859-1 )\"."));
    const QCommandLineOption byScript(
        QStringLiteral("by-script"),
        Tool::tr("Group by script in catalogue order: the script on a line, then its "
                 "encodings indented by two spaces."));
    const QCommandLineOption mime(
        QStringLiteral("mime"),
        Tool::tr("Write the MIME names that --charset accepts instead: the preferred MIME "
                 "name (IANA) of each encoding that Qt converts, sorted."));
    parser.addOption(descriptive);
    parser.addOption(byScript);
    parser.addOption(mime);
    addOutputOption(parser);
    int exitCode = ExitOk;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;
    // This command takes options only, so a stray word is refused instead of being ignored.
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(Tool::tr("unexpected argument '%1'").arg(parser.positionalArguments().constFirst())
                          + seeHelp(args.at(0)));
    }

    const VelCharsets *charsets = VelCharsets::charsets();
    QStringList lines;
    if (parser.isSet(mime)) {
        if (parser.isSet(descriptive) || parser.isSet(byScript))
            return usageError(Tool::tr("--mime lists names only") + seeHelp(args.at(0)));
        // A menu name is written with a blank where MIME has a hyphen:
        // "ISO 8859-1" is ISO-8859-1, "cp 1252" windows-1252.
        for (QString name : charsets->availableEncodingNames()) {
            // The loop variable is a copy because replace() changes the string in place. An empty
            // result marks a name that gets no line.
            const QByteArray accepted = acceptedMimeCharset(name.replace(u' ', u'-'));
            if (!accepted.isEmpty())
                lines.append(QString::fromLatin1(accepted));
        }
        lines.sort(Qt::CaseSensitive);
        // Different menu names can lead to the same MIME name. Removing the repeats keeps the
        // first of each, so the sorted order stays intact.
        lines.removeDuplicates();
    } else if (parser.isSet(byScript)) {
        for (const QStringList &group : charsets->encodingsByScript()) {
            // The first element of a group is the script and the rest are its encodings, which is
            // why the inner loop starts at 1. constFirst() needs a group that is not empty.
            lines.append(group.constFirst());
            for (qsizetype i = 1; i < group.size(); ++i) {
                lines.append(QStringLiteral("  ")
                             + (parser.isSet(descriptive) ? charsets->descriptionForEncoding(group.at(i))
                                                          : group.at(i)));
            }
        }
    } else {
        // The order is taken over from the catalogue object; nothing is sorted here, unlike with
        // --mime.
        lines = parser.isSet(descriptive) ? charsets->descriptiveEncodingNames()
                                          : charsets->availableEncodingNames();
    }
    for (const QString &line : std::as_const(lines)) {
        if (!writeLine(line))
            return ExitFailure;
    }
    return ExitOk;
}

} // namespace

// QT_TRANSLATE_NOOP only marks the summaries for the translation tools, so the table holds the
// untranslated text.
QList<Command> charsetCommands()
{
    return {
        {"entities", QT_TRANSLATE_NOOP("tarsin", "resolve, read or write HTML character entities"), runEntities},
        {"charsets", QT_TRANSLATE_NOOP("tarsin", "list the encodings for encoding menus, by script or described"), runCharsets},
    };
}

} // namespace TarsinCli
