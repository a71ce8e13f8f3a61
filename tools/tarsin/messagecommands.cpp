// tarsin message: whole MIME messages (RFC 5322, RFC 2045 to 2049).
//
//   tarsin message tree [--json] [FILE]
//   tarsin message headers [--json] [FILE]
//   tarsin message text [--html] [--unflow] [FILE]
//   tarsin message extract [--dir DIR] [--part PATH] [--force] [FILE]
//
// tree prints one line per entity in depth-first order; headers the decoded
// header fields of the message; text its text body in UTF-8; extract writes
// the attachments (or one part) to files in DIR. tree and extract stream
// the input, so a message of any size passes in bounded memory.
//
// Extraction never writes outside DIR: a file name from the message is cut
// to its last path component, control characters, leading dots and the
// names that Windows reserves are replaced, it is cut to 255 bytes of UTF-8,
// names that clash get a number, and an existing file is only replaced with
// --force.

#include "cliutil.h"
#include "command.h"

#include <tarsin/mimemessage.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryFile>
#include <QtCore/QSet>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TarsinCli {

namespace {

using Tarsin::MimePart;
using Tarsin::MimeProblem;

// Three of the four actions defined here push the input in chunks through a MimeStreamParser into
// a handler: TreeLister gathers the entities, HeaderReader keeps the first header block, and
// Extractor writes files while the bytes arrive. The text action parses the whole message in
// memory instead. An action declares its own options, lets parseMessageArguments() add the shared
// ones and parse, then streams, and reads the handler's state only once streamInput() has returned
// true. messageActions() ties action names to functions, and messageCommands() offers the group to
// main().
constexpr qint64 chunkSize = 64 * 1024;

// Feeds a whole input to a streaming parser; false after the failure message.
bool streamInput(const QString &fileName, Tarsin::MimeStreamParser &parser)
{
    const std::unique_ptr<QFile> input = openInput(fileName);
    if (!input)
        return false;
    // The buffer is not cleared, so only the n bytes just read may be passed on. The next read
    // overwrites it, so a handler that wants to keep bytes has to copy them within partData().
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = readChunk(*input, fileName, buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        parser.feed(QByteArrayView(buffer.constData(), n));
    }
    // Reached only at end of input, after a read of 0 bytes. A read error has returned earlier, so
    // input that broke off is not ended as if it were complete.
    parser.finish();
    return true;
}

// The part every action shares: the FILE argument (and -o where the
// action writes one result), parsing, and at most one input file. False
// when the action should not run; *exitCode is then its status.
bool parseMessageArguments(QCommandLineParser &parser, const QStringList &args, bool output,
                           QString *fileName, int *exitCode)
{
    // Options have to be declared before parseArguments() runs. extract passes false for output,
    // as it writes several files whose names come from the message.
    if (output)
        addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Tool::tr("The message (default: standard input)."),
                                 QStringLiteral("[FILE]"));
    if (!parseArguments(parser, args, exitCode))
        return false;
    if (!oneInputFile(parser.positionalArguments(), args.value(0), fileName)) {
        *exitCode = ExitUsage;
        return false;
    }
    return true;
}

// An empty field would leave two tabs side by side, which tools that split on white space merge,
// shifting the later columns.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Tabs and line ends would break the line-per-entity output.
QString oneLine(const QString &text)
{
    QString out = text;
    // The replacement is one for one, so "a\r\nb" becomes "a", two spaces and "b". Everything
    // below 0x20 goes, ESC included, and so does DEL; 0x80 to 0x9F stay.
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return out;
}

// A part that names no encoding is reported as 7bit, the default that MIME lays down, so tree
// shows a value here in both of its outputs.
QString encodingName(const MimePart &part)
{
    if (!part.transferEncodingName.isEmpty())
        return QString::fromLatin1(part.transferEncodingName);
    return QStringLiteral("7bit");
}

// A kind is listed once however often it occurs, at the place of its first occurrence: kinds A, B,
// A give "A,B". problemsJson() keeps each occurrence with its offset.
QString problemNames(const QList<MimeProblem> &problems)
{
    QStringList names;
    for (const MimeProblem &problem : problems) {
        const QString name = QString::fromLatin1(Tarsin::mimeProblemKindName(problem.kind));
        if (!names.contains(name))
            names.append(name);
    }
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(','));
}

// These words go into the JSON output, so renaming one changes what scripts read. The switch has
// no default, which lets a compiler point out a new reason without a case; the return after it
// covers values outside the enum.
const char *reasonName(MimePart::CharsetReason reason)
{
    switch (reason) {
    case MimePart::NotText:
        return "not-text";
    case MimePart::DeclaredCharset:
        return "declared";
    case MimePart::DefaultCharset:
        return "default";
    case MimePart::DetectedMissing:
        return "detected-missing";
    case MimePart::DetectedUnknown:
        return "detected-unknown";
    case MimePart::DetectedMismatch:
        return "detected-mismatch";
    }
    return "not-text";
}

// Offsets become double, the usual JSON number, which is exact for whole numbers up to 2^53.
QJsonArray problemsJson(const QList<MimeProblem> &problems)
{
    QJsonArray array;
    for (const MimeProblem &problem : problems) {
        array.append(QJsonObject{
            {QStringLiteral("kind"), QString::fromLatin1(Tarsin::mimeProblemKindName(problem.kind))},
            {QStringLiteral("offset"), double(problem.offset)},
            {QStringLiteral("detail"), problem.detail},
        });
    }
    return array;
}

// fileName tells two cases apart: a null string gives JSON null, a name that is present but empty
// gives "". The other strings make no such difference and come out as "" when there is nothing to
// show.
QJsonObject partJson(const MimePart &part)
{
    return QJsonObject{
        {QStringLiteral("path"), part.path},
        {QStringLiteral("depth"), part.depth},
        {QStringLiteral("type"), part.contentType},
        {QStringLiteral("declaredCharset"), QString::fromLatin1(part.declaredCharset)},
        {QStringLiteral("charset"), QString::fromLatin1(part.charsetUsed)},
        {QStringLiteral("charsetReason"), QString::fromLatin1(reasonName(part.charsetReason))},
        {QStringLiteral("transferEncoding"), encodingName(part)},
        {QStringLiteral("size"), double(part.decodedSize)},
        {QStringLiteral("disposition"), part.disposition},
        {QStringLiteral("fileName"), part.fileName.isNull() ? QJsonValue() : QJsonValue(part.fileName)},
        {QStringLiteral("problems"), problemsJson(part.problems)},
    };
}

// Collects the entities as they end, in the order they began.
class TreeLister final : public Tarsin::MimeStreamHandler
{
public:
    void partBegin(const MimePart &part) override
    {
        // The copy holds what is known when the entity starts. Its index goes on m_open so that
        // partEnd() finds it again after nested parts have been appended behind it.
        m_parts.append(part);
        m_open.append(m_parts.size() - 1);
    }
    void partData(const MimePart &, QByteArrayView) override {}
    void partEnd(const MimePart &part) override
    {
        // Parts nest, so the one that ends is the last one opened. For a message with two parts
        // m_open goes [0], [0,1], [0], [0,2], [0], []. Begin and end calls must pair up, as
        // takeLast() needs a list that is not empty.
        MimePart &done = m_parts[m_open.takeLast()];
        // Size, charset and problems are settled only once the body has gone by, so the values
        // copied at the start are replaced.
        done.decodedSize = part.decodedSize;
        done.charsetUsed = part.charsetUsed;
        done.charsetReason = part.charsetReason;
        done.problems = part.problems;
    }
    const QList<MimePart> &parts() const { return m_parts; }

private:
    QList<MimePart> m_parts; // header blocks only: bodies are not kept
    // Holds indices into m_parts and not pointers, because appending to m_parts may move its
    // elements.
    QList<qsizetype> m_open;
};

int runTree(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Prints one line per entity of the message in FILE, in the order of a depth-first\n"
        "walk (a message/rfc822 part, then the message it holds, then that message's\n"
        "parts). Each line has eight fields separated by tabs: the path (\"0\" is the\n"
        "message, \"2.1\" the first part of part 2), the content type, the charset declared\n"
        "and the one used to read the text (\"-\" for none), the transfer encoding, the\n"
        "decoded size in bytes, the file name and the problems found (\"-\" for none).\n"
        "With --json the output is one JSON object: \"parts\", an array of objects with the\n"
        "keys path, depth, type, declaredCharset, charset, charsetReason, transferEncoding,\n"
        "size, disposition, fileName (null when none) and problems (an array of objects\n"
        "with kind, offset and detail), and \"problems\", those of the message as a whole."));
    const QCommandLineOption json(QStringLiteral("json"), Tool::tr("Print JSON."));
    parser.addOption(json);
    int exitCode;
    QString fileName;
    if (!parseMessageArguments(parser, args, true, &fileName, &exitCode))
        return exitCode;

    TreeLister lister;
    Tarsin::MimeStreamParser stream(&lister);
    // Nothing is printed until the whole input has been read, so a read error gives no partial
    // list.
    if (!streamInput(fileName, stream))
        return ExitFailure;

    if (parser.isSet(json)) {
        QJsonArray parts;
        for (const MimePart &part : lister.parts())
            parts.append(partJson(part));
        const QJsonObject root{{QStringLiteral("parts"), parts},
                               {QStringLiteral("problems"), problemsJson(stream.problems())}};
        return writeOutput(QJsonDocument(root).toJson(QJsonDocument::Indented)) ? ExitOk : ExitFailure;
    }
    for (const MimePart &part : lister.parts()) {
        // The order is the one the help text promises. The file name goes through oneLine()
        // because a tab in it would add a ninth column; a null name shows as "-".
        const QStringList fields{
            part.path,
            part.contentType,
            orDash(QString::fromLatin1(part.declaredCharset)),
            orDash(QString::fromLatin1(part.charsetUsed)),
            encodingName(part),
            QString::number(part.decodedSize),
            part.fileName.isNull() ? QStringLiteral("-") : oneLine(part.fileName),
            problemNames(part.problems),
        };
        if (!writeLine(fields.join(QLatin1Char('\t'))))
            return ExitFailure;
    }
    // The problems of the message as a whole belong to no row, so they go to standard error and
    // leave the columns alone. They do not change the exit status.
    for (const MimeProblem &problem : stream.problems())
        printError(Tool::tr("%1: warning: %2").arg(inputName(fileName), problem.detail));
    return ExitOk;
}

bool isAddressField(const QByteArray &name)
{
    static const char *const names[] = {"from", "sender", "reply-to", "to", "cc", "bcc",
                                        "resent-from", "resent-sender", "resent-to",
                                        "resent-cc", "resent-bcc", "return-receipt-to",
                                        "disposition-notification-to", "mail-followup-to"};
    // Field names match in any case, so "Reply-To" and "REPLY-TO" are both found; entries in the
    // table have to stay in lower case for that.
    const QByteArray lower = name.toLower();
    for (const char *n : names) {
        if (lower == n)
            return true;
    }
    return false;
}

// A mailbox without a display name prints as the bare address, with no angle brackets around it.
QString mailboxText(const VelEmailAddress::Mailbox &mailbox)
{
    if (mailbox.displayName.isEmpty())
        return mailbox.address;
    return VelEmailAddress::normalizedAddress(mailbox.displayName, mailbox.address, QString());
}

// Reads the message header; the body is skipped as it comes.
class HeaderReader final : public Tarsin::MimeStreamHandler
{
public:
    void partBegin(const MimePart &part) override
    {
        // partBegin() is called for nested entities too, and the message itself comes first.
        // Without m_done each later part would overwrite its header, and the action would print
        // the header of the last part.
        if (!m_done) {
            m_header = part.header;
            m_done = true;
        }
    }
    void partData(const MimePart &, QByteArrayView) override {}
    void partEnd(const MimePart &) override {}
    const Tarsin::MimeHeader &header() const { return m_header; }

private:
    Tarsin::MimeHeader m_header;
    bool m_done = false;
};

int runHeaders(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Prints the header fields of the message in FILE, one \"Name: text\" line per field\n"
        "in the order received, folded lines joined, encoded words and raw 8-bit text\n"
        "decoded to UTF-8. Address fields (From, To, Cc, ...) are shown as their mailboxes,\n"
        "\"Name <address>\" joined by \", \". With --json the output is one JSON object:\n"
        "\"fields\", an array of objects with the keys name, value (decoded) and, for\n"
        "address fields, mailboxes (an array of objects with name and address); and\n"
        "\"rawCharset\", the charset of raw 8-bit header bytes (empty when none)."));
    const QCommandLineOption json(QStringLiteral("json"), Tool::tr("Print JSON."));
    parser.addOption(json);
    int exitCode;
    QString fileName;
    if (!parseMessageArguments(parser, args, true, &fileName, &exitCode))
        return exitCode;

    HeaderReader reader;
    Tarsin::MimeStreamParser stream(&reader);
    // The input is read to its end though only the first header block is used, so a read error
    // late in the body still fails the action before a line is printed.
    if (!streamInput(fileName, stream))
        return ExitFailure;
    const Tarsin::MimeHeader &header = reader.header();

    if (parser.isSet(json)) {
        QJsonArray fields;
        for (const Tarsin::MimeHeaderField &field : header.fields) {
            QJsonObject object{{QStringLiteral("name"), QString::fromLatin1(field.name)},
                               {QStringLiteral("value"), field.text}};
            // The mailboxes are parsed from unfoldedText while value is text, so the two keys rest
            // on different forms of the field. An address field in which no mailbox is found still
            // gets the key, with an empty array.
            if (isAddressField(field.name)) {
                QJsonArray mailboxes;
                for (const auto &mailbox :
                     VelEmailAddress::parseAddressHeader(QStringView(field.unfoldedText)))
                    mailboxes.append(QJsonObject{{QStringLiteral("name"), mailbox.displayName},
                                                 {QStringLiteral("address"), mailbox.address}});
                object.insert(QStringLiteral("mailboxes"), mailboxes);
            }
            fields.append(object);
        }
        const QJsonObject root{{QStringLiteral("fields"), fields},
                               {QStringLiteral("rawCharset"), QString::fromLatin1(header.rawCharset)}};
        return writeOutput(QJsonDocument(root).toJson(QJsonDocument::Indented)) ? ExitOk : ExitFailure;
    }
    for (const Tarsin::MimeHeaderField &field : header.fields) {
        QString text;
        // The line of an address field is rebuilt from the parsed mailboxes, so whatever the
        // parser does not return as a mailbox is not shown.
        if (isAddressField(field.name)) {
            QStringList mailboxes;
            for (const auto &mailbox :
                 VelEmailAddress::parseAddressHeader(QStringView(field.unfoldedText)))
                mailboxes.append(mailboxText(mailbox));
            text = mailboxes.join(QStringLiteral(", "));
        } else {
            text = field.text;
        }
        // A field without a name would otherwise print as a line that starts with a colon; the
        // JSON output keeps the name empty.
        const QString name = field.name.isEmpty() ? QStringLiteral("(no name)")
                                                  : QString::fromLatin1(field.name);
        if (!writeLine(name + QStringLiteral(": ") + oneLine(text)))
            return ExitFailure;
    }
    return ExitOk;
}

int runText(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Prints the text body of the message in FILE in UTF-8: the plain-text part, or\n"
        "the HTML part when there is no plain one (of multipart/alternative the best one\n"
        "of the kind, of other multiparts the first text part that is not an attachment).\n"
        "The text is read in its declared charset when that fits, else in the one the\n"
        "detector finds. A message without text is a failure (exit status 1)."));
    const QCommandLineOption html(QStringLiteral("html"), Tool::tr("Prefer the HTML part."));
    const QCommandLineOption unflow(QStringLiteral("unflow"),
                                    Tool::tr("Undo format=flowed (RFC 3676)."));
    parser.addOptions({html, unflow});
    int exitCode;
    QString fileName;
    if (!parseMessageArguments(parser, args, true, &fileName, &exitCode))
        return exitCode;
    // Choosing among the text parts needs all of them at hand, so the memory used here grows with
    // the message, unlike in the streaming actions.
    QByteArray data;
    if (!readInput(fileName, &data))
        return ExitFailure;
    const Tarsin::MimeMessage message = Tarsin::parseMimeMessage(data);
    const auto preference =
        parser.isSet(html) ? Tarsin::MimeMessage::PreferHtml : Tarsin::MimeMessage::PreferPlain;
    const MimePart *part = message.textPart(preference);
    if (!part)
        return failure(Tool::tr("%1: no text part").arg(inputName(fileName)));
    QByteArray text = part->text(parser.isSet(unflow)).toUtf8();
    // Adds a line end only where there is none: "Hi" gets one, "Hi\n" stays as it is, and an empty
    // text part prints as one blank line.
    if (!text.endsWith('\n'))
        text.append('\n');
    return writeOutput(text) ? ExitOk : ExitFailure;
}

// ---- extract ---------------------------------------------------------------

bool isReservedName(const QString &name)
{
    // Windows reserves these device names with any extension.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList reserved = [] {
        QStringList list{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                         QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            list.append(QStringLiteral("COM%1").arg(i));
            list.append(QStringLiteral("LPT%1").arg(i));
        }
        return list;
    }();
    // Only the text before the first dot counts, in upper case: "nul.tar.gz" gives "NUL" and
    // matches, while "console.log" gives "CONSOLE" and does not.
    return reserved.contains(stem);
}

// Cuts text to at most max bytes of UTF-8 without splitting a character.
QString cutToUtf8Bytes(const QString &text, qsizetype max)
{
    // Counts the bytes without encoding the text. With max 4, "aé€" adds 1 and 2, then 3 more
    // would make 6, so the loop stops at i = 2 and "aé" is returned. A max of 0 or less gives an
    // empty string.
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // Characters above U+FFFF take two UTF-16 units and 4 bytes of UTF-8, and have to be kept
        // or dropped as a pair. A lone surrogate is counted as one unit of 3 bytes.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
        const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > max)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

// A file name from a message made safe to create in a directory: its last
// path component, control characters replaced, leading dots replaced,
// reserved and empty names replaced, at most 255 bytes of UTF-8.
QString safeFileName(const QString &name, const QString &fallback)
{
    QString base = name;
    // Both separators count on every system, as the sender's may differ from this one:
    // "C:\tmp/a.txt" gives "a.txt". Without a separator the result is -1 and the name stays whole;
    // a name that ends in one becomes empty and takes the fallback further down.
    const qsizetype slash = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);
    for (QChar &c : base) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QLatin1Char('_');
    }
    qsizetype dots = 0;
    while (dots < base.size() && base.at(dots) == QLatin1Char('.'))
        ++dots;
    // Each leading dot becomes one underscore, so "..rc" gives "__rc", and ".." gives "__", which
    // no longer names the parent directory.
    if (dots > 0)
        base.replace(0, dots, QString(dots, QLatin1Char('_')));
    base = base.trimmed();
    // Checked after the trimming, so that a name made of blanks alone takes the fallback as well.
    if (base.isEmpty())
        base = fallback;
    if (isReservedName(base))
        base.prepend(QLatin1Char('_'));
    // The cut comes last because the underscore in front adds a byte to a name that may already
    // fill the limit. It takes from the end, so a very long name can lose its extension.
    return cutToUtf8Bytes(base, 255);
}

// "name.ext" becomes "name-1.ext", "name-2.ext", ... keeping within 255 bytes.
QString numbered(const QString &name, int n)
{
    // Only the last dot counts, and not one at index 0: "a.tar.gz" with 1 gives "a.tar-1.gz", and
    // a name without a dot gets the number at its end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QLatin1Char('-') + QString::number(n);
    QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The stem gives way so that number and extension stay whole: with "-12" and ".pdf" it may
    // keep 255 - 7 = 248 bytes.
    stem = cutToUtf8Bytes(stem, 255 - (suffix + extension).toUtf8().size());
    return stem + suffix + extension;
}

// Writes the wanted parts to files as the parser delivers them. partBegin() picks a name and opens
// m_save under --force or m_file otherwise, partData() appends to it, and partEnd() completes it
// and records the path. A failure is printed at once and kept in m_failed, so later parts are
// still tried while runExtract() can return a failure at the end.
class Extractor final : public Tarsin::MimeStreamHandler
{
public:
    Extractor(const QDir &dir, const QString &onlyPath, bool force)
        : m_dir(dir), m_onlyPath(onlyPath), m_force(force)
    {
    }

    void partBegin(const MimePart &part) override
    {
        // Without --part the attachments are taken; with it only a matching path counts, whether
        // or not that part is an attachment.
        const bool wanted = m_onlyPath.isEmpty() ? part.isAttachment() : part.path == m_onlyPath;
        if (!wanted)
            return;
        if (!m_onlyPath.isEmpty()) {
            // Set before the leaf check, so that a multipart named by --part is reported as such
            // and not as a missing part as well.
            m_found = true;
            if (!part.isLeaf()) {
                m_failed = true;
                printError(Tool::tr("part %1 is a %2, not a leaf; nothing to extract")
                               .arg(part.path, part.contentType));
                return;
            }
        }
        const QString fallback = QStringLiteral("part-") + part.path + QStringLiteral(".bin");
        const QString safe = safeFileName(part.fileName, fallback);
        QString name = safe;
        // Names are compared case-folded, since "A.txt" and "a.txt" are one file on some file
        // systems. Each try numbers the first name again, so a third "a.txt" becomes "a-2.txt" and
        // not "a-1-1.txt".
        for (int n = 1; m_used.contains(name.toCaseFolded()); ++n)
            name = numbered(safe, n);
        m_used.insert(name.toCaseFolded());
        const QString path = m_dir.filePath(name);
        if (m_force) {
            // A temporary file renamed over the name at the end: rename()
            // replaces a link itself and never writes through it.
            auto file = std::make_unique<QTemporaryFile>(m_dir.filePath(QStringLiteral(".tarsin-XXXXXX")));
            // The temporary file is made in the target directory because rename() cannot move a
            // file from one file system to another.
            if (!file->open()) {
                m_failed = true;
                printError(Tool::tr("cannot write %1: %2").arg(path, file->errorString()));
                return;
            }
            m_save = std::move(file);
        } else {
            auto file = std::make_unique<QFile>(path);
            // NewOnly: fails on an existing file or link instead of following it.
            if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_failed = true;
                if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                    printError(Tool::tr("%1 exists; not overwritten (use --force)").arg(path));
                else
                    printError(Tool::tr("cannot write %1: %2").arg(path, file->errorString()));
                return;
            }
            m_file = std::move(file);
        }
        m_currentPath = path;
        // Set only once a file is open. After the early returns above it stays false, so the data
        // of a part that could not be opened is skipped.
        m_writing = true;
        m_writingPath = part.path;
    }
    void partData(const MimePart &part, QByteArrayView bytes) override
    {
        if (!m_writing || part.path != m_writingPath)
            return;
        QIODevice *device = m_save ? static_cast<QIODevice *>(m_save.get()) : m_file.get();
        // A short write counts as an error. It is printed once per file, and the flag also makes
        // partEnd() treat the part as failed even if later writes succeed.
        if (device->write(bytes.data(), bytes.size()) != bytes.size() && !m_writeError) {
            m_writeError = true;
            m_failed = true;
            printError(Tool::tr("cannot write %1: %2").arg(m_currentPath, device->errorString()));
        }
    }
    void partEnd(const MimePart &part) override
    {
        if (!m_writing || part.path != m_writingPath)
            return;
        bool ok = !m_writeError;
        if (m_save) {
            // Buffered bytes have to reach the temporary file before it takes the final name.
            // After a write error the && skips the flush and the rename, so a file already at that
            // path stays as it was.
            ok = ok && m_save->flush();
            if (ok && std::rename(QFile::encodeName(m_save->fileName()).constData(),
                                  QFile::encodeName(m_currentPath).constData()) != 0) {
                ok = false;
                printError(Tool::tr("cannot write %1: %2")
                               .arg(m_currentPath, QString::fromLocal8Bit(std::strerror(errno))));
            }
            if (ok) {
                // The file now stands under its final name and has to outlive the QTemporaryFile.
                // Where ok is false auto-remove stays on, and the reset below deletes the
                // temporary file.
                m_save->setAutoRemove(false);
                // The temporary file was made for the owner alone; give the
                // file the mode a new file gets (0666 less the umask).
                const mode_t mask = ::umask(0);
                ::umask(mask);
                ::chmod(QFile::encodeName(m_currentPath).constData(), 0666 & ~mask);
            }
            m_save.reset();
        } else {
            m_file->close();
            ok = ok && m_file->error() == QFileDevice::NoError;
            m_file.reset();
        }
        if (!ok)
            m_failed = true;
        else
            m_written.append(m_currentPath);
        // Both flags go back for the next part; m_failed is not cleared, as it speaks for the
        // whole run.
        m_writing = false;
        m_writeError = false;
    }

    bool failed() const { return m_failed; }
    bool found() const { return m_found; }
    const QStringList &written() const { return m_written; }

private:
    QDir m_dir;
    QString m_onlyPath;
    bool m_force;
    // Holds the case-folded names given out in this run. Files that were in the directory before
    // are not in it; they are met by NewOnly or replaced under --force.
    QSet<QString> m_used;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTemporaryFile> m_save;
    bool m_writing = false;
    QString m_writingPath;
    QString m_currentPath;
    bool m_writeError = false;
    bool m_failed = false;
    bool m_found = false;
    QStringList m_written;
};

int runExtract(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Writes the attachments of the message in FILE, decoded, to files in DIR (default:\n"
        "the current directory, created when missing), or with --part only the entity at\n"
        "PATH (a path as 'tarsin message tree' prints it), and prints each file written.\n"
        "A file is named after the part's file name, reduced to its last path component;\n"
        "control characters and leading dots become \"_\", names that Windows reserves\n"
        "(CON, NUL, COM1, ...) get a \"_\" in front, a part without a name is called\n"
        "part-PATH.bin, names are cut to 255 bytes of UTF-8, and names that clash get\n"
        "\"-1\", \"-2\", ... before the extension. An existing file is not overwritten\n"
        "(a failure, exit status 1) unless --force is given."));
    const QCommandLineOption dirOption(QStringList{QStringLiteral("d"), QStringLiteral("dir")},
                                       Tool::tr("Directory to write to."), QStringLiteral("DIR"),
                                       QStringLiteral("."));
    const QCommandLineOption partOption(QStringLiteral("part"), Tool::tr("Extract only this part."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption force(QStringLiteral("force"), Tool::tr("Replace existing files."));
    parser.addOptions({dirOption, partOption, force});
    int exitCode;
    QString fileName;
    if (!parseMessageArguments(parser, args, false, &fileName, &exitCode))
        return exitCode;
    const QString dirName = parser.value(dirOption);
    if (!QDir().mkpath(dirName))
        return failure(Tool::tr("cannot create directory %1").arg(dirName));

    Extractor extractor(QDir(dirName), parser.value(partOption), parser.isSet(force));
    Tarsin::MimeStreamParser stream(&extractor);
    if (!streamInput(fileName, stream))
        return ExitFailure;
    // Files that were completed are listed before failures decide the status: if one of two
    // attachments exists already, the other is still written and listed, and the action then
    // returns ExitFailure.
    for (const QString &path : extractor.written()) {
        if (!writeLine(path))
            return ExitFailure;
    }
    // A path that matched no entity does not set m_failed, so it needs this check of its own.
    if (parser.isSet(partOption) && !extractor.found())
        return failure(Tool::tr("%1: no part %2").arg(inputName(fileName), parser.value(partOption)));
    return extractor.failed() ? ExitFailure : ExitOk;
}

// The actions of "tarsin message", one line each; actions that live in
// files of their own are declared in command.h.
const QList<Command> &messageActions()
{
    // Built at the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const QList<Command> actions = {
        {"tree", QT_TRANSLATE_NOOP("tarsin", "list the entities of a message"), runTree},
        {"headers", QT_TRANSLATE_NOOP("tarsin", "print the decoded header fields of a message"), runHeaders},
        {"text", QT_TRANSLATE_NOOP("tarsin", "print the text body of a message"), runText},
        {"extract", QT_TRANSLATE_NOOP("tarsin", "write the attachments of a message to files"), runExtract},
        messageIndexAction(),
    };
    return actions;
}

int runMessage(const QStringList &args)
{
    return runActions(args, Tool::tr("Whole MIME messages: their parts, header fields and text."),
                      messageActions());
}

} // namespace

// main() joins this list with those of the other families, finds "message" in it by name and calls
// runMessage() with "tarsin message" as the first argument. The summary is only marked here; the
// usage text translates it when it is printed.
QList<Command> messageCommands()
{
    return {
        {"message", QT_TRANSLATE_NOOP("tarsin", "read a MIME message: its parts, headers, text and attachments"), runMessage},
    };
}

} // namespace TarsinCli
