// tarsin message index: one JSON line per message of mail archives.
//
//   tarsin message index [--jobs N] [--format FORMAT] PATH...
//
// Each PATH is an mbox file, a Maildir, a folder of .eml files or one
// message ("-": an mbox on standard input). One thread reads and splits the
// archive while N threads index its messages; the lines come out in
// archive order, and memory stays bounded by N and the largest message.

#include "cliutil.h"
#include "command.h"

#include <tarsin/mailbox.h>

#include <QtCore/QThread>

#include <cstdio>

namespace TarsinCli {

namespace {

// Turns each PATH of the index action into an archive reader, hands it to indexArchive() and
// writes the JSON lines that come back. runIndex() settles the thread count and the format first,
// so a bad value for either ends the run before an archive is opened. The format table maps the
// words of --format to enum values, and describe() puts into words the problems a reader has
// gathered, which are reported after its messages. The exit status is carried from archive to
// archive, so one read error marks the whole run as failed.
struct FormatName {
    const char *name;
    Tarsin::ArchiveFormat format;
};

// Several words may stand for one format: mbox and mboxo both select Mboxo. A new word needs only
// a row here to be accepted, but the message for an unknown format spells out its list by hand.
constexpr FormatName formatNames[] = {
    {"auto", Tarsin::ArchiveFormat::Automatic},  {"mbox", Tarsin::ArchiveFormat::Mboxo},
    {"mboxo", Tarsin::ArchiveFormat::Mboxo},     {"mboxrd", Tarsin::ArchiveFormat::Mboxrd},
    {"maildir", Tarsin::ArchiveFormat::Maildir}, {"eml", Tarsin::ArchiveFormat::EmlFolder},
    {"file", Tarsin::ArchiveFormat::MessageFile},
};

// Each kind has its own telling field: size for SkippedBytes, so a size of 12 reads "skipped 12
// bytes ...", and detail for ReadError. A kind without a case falls back to its library name, so
// it still prints something.
QString describe(const Tarsin::ArchiveProblem &problem)
{
    switch (problem.kind) {
    case Tarsin::ArchiveProblem::SkippedBytes:
        return Tool::tr("skipped %1 bytes of empty lines before the first message").arg(problem.size);
    case Tarsin::ArchiveProblem::ReadError:
        return problem.detail;
    default:
        return QString::fromLatin1(Tarsin::archiveProblemKindName(problem.kind));
    }
}

int runIndex(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Tool::tr(
        "Prints one line of JSON per message of the archives PATH, in archive order: an\n"
        "mbox file, a Maildir (cur/ then new/, each in file-name order), a folder of .eml\n"
        "files (in name order) or a single message; \"-\" reads an mbox from standard\n"
        "input. An mbox splits at lines \"From \" at the start or after an empty line;\n"
        "Content-Length is ignored. Broken archives are read, and what was repaired is\n"
        "listed in the message's problems. Each line is an object with the keys:\n"
        "source (the file), offset (byte offset of the message's \"From \" line, 0 for a\n"
        "file) and size (its bytes in the file), flags (Maildir flags, only for Maildir\n"
        "messages), messageId, inReplyTo and references (message identifiers without\n"
        "angle brackets), date (ISO 8601 with the sender's offset, -00:00 when unknown,\n"
        "or null) and dateRaw (the Date field when it does not parse, else null), from,\n"
        "sender, replyTo, to, cc and bcc (arrays of objects with name and address),\n"
        "subject (decoded, or null), parts (an array of objects, one per entity in the\n"
        "order of a depth-first walk, with path, type, declaredCharset, charset (the one\n"
        "the text was read in), transferEncoding, size (decoded bytes), disposition and\n"
        "fileName, null when absent) and problems (an array of objects with kind, path\n"
        "(null for the archive's), offset and detail). The output is UTF-8 whatever the\n"
        "mail holds: control characters are escaped and bytes that are not UTF-8 become\n"
        "U+FFFD."));
    const QCommandLineOption jobs(
        {QStringLiteral("j"), QStringLiteral("jobs")},
        Tool::tr("Index on N threads while one more reads (default: one per core)."),
        QStringLiteral("N"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        Tool::tr("Read every PATH as auto (the default: a folder with cur/ or new/ is a "
                 "Maildir, another folder holds .eml files, a file that starts with \"From \" "
                 "or is named *.mbox is an mbox, any other file one message), mbox (mboxo: "
                 "\">From \" is read \"From \"), mboxrd (one \">\" taken off \">>From \" as "
                 "well), maildir, eml or file."),
        QStringLiteral("FORMAT"));
    parser.addOptions({jobs, format});
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("PATH"), Tool::tr("The archives."),
                                 QStringLiteral("PATH..."));
    // Left unset here: it is read only when parseArguments() returns false, which then has to have
    // filled it.
    int exitCode;
    if (!parseArguments(parser, args, &exitCode))
        return exitCode;

    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return usageError(Tool::tr("no PATH given") + seeHelp(args.value(0)));
    Tarsin::IndexOptions options;
    options.threads = qMax(1, QThread::idealThreadCount());
    if (parser.isSet(jobs)) {
        bool ok = false;
        // toInt() clears ok for text that is no number, so "4x" fails on ok while "0" and "1025"
        // fail on the range; 1 and 1024 both pass.
        options.threads = parser.value(jobs).toInt(&ok);
        if (!ok || options.threads < 1 || options.threads > 1024)
            return usageError(Tool::tr("--jobs takes a number from 1 to 1024, got '%1'")
                                  .arg(parser.value(jobs))
                              + seeHelp(args.value(0)));
    }
    Tarsin::ArchiveFormat archiveFormat = Tarsin::ArchiveFormat::Automatic;
    if (parser.isSet(format)) {
        const QString name = parser.value(format);
        bool known = false;
        // The comparison is exact, so "MBOX" is refused. The loop needs no break, as each name
        // occurs once in the table.
        for (const FormatName &f : formatNames) {
            if (name == QLatin1String(f.name)) {
                archiveFormat = f.format;
                known = true;
            }
        }
        if (!known)
            return usageError(Tool::tr("unknown format '%1'; use auto, mbox, mboxrd, maildir, eml "
                                       "or file")
                                  .arg(name)
                              + seeHelp(args.value(0)));
    }

    int status = ExitOk;
    bool writeFailed = false;
    for (const QString &path : paths) {
        std::unique_ptr<Tarsin::ArchiveReader> reader;
        std::unique_ptr<QFile> input;
        if (path == QLatin1String("-")) {
            input = openInput(path);
            if (!input)
                return ExitFailure;
            // Of the format only the choice between the two quoting styles matters here: auto,
            // mbox or even maildir all read standard input as Mboxo.
            reader = std::make_unique<Tarsin::MboxReader>(
                input.get(), QStringLiteral("-"),
                archiveFormat == Tarsin::ArchiveFormat::Mboxrd ? Tarsin::MboxReader::Mboxrd
                                                                : Tarsin::MboxReader::Mboxo);
        } else {
            reader = Tarsin::openArchive(path, archiveFormat);
            // Read through a memory map: the reader thread then splits
            // without copying, which keeps it ahead of many workers.
            if (auto *mbox = dynamic_cast<Tarsin::MboxReader *>(reader.get()))
                mbox->setMemoryMapped(true);
        }
        const bool complete = Tarsin::indexArchive(
            *reader,
            [&](const Tarsin::MessageIndex &, const QByteArray &json) {
                // Returning false asks indexArchive() to stop. The flag records that the stop came
                // from the output side, whatever indexArchive() then returns.
                if (!writeOutput(json)) {
                    writeFailed = true;
                    return false;
                }
                return true;
            },
            options);
        // Ends the whole command, not just this archive: later paths are not opened, and the
        // problems of this one are not printed.
        if (writeFailed || !complete)
            return ExitFailure;
        for (const Tarsin::ArchiveProblem &problem : reader->problems()) {
            if (problem.kind == Tarsin::ArchiveProblem::ReadError) {
                // The loop goes on after this, so with three paths and a read error reported for
                // the second, the third is still indexed and the status set here is kept. Other
                // problems are only warnings and leave it alone.
                status = failure(Tool::tr("cannot read %1: %2").arg(inputName(path), describe(problem)));
            } else {
                printError(Tool::tr("%1: warning: %2").arg(inputName(path), describe(problem)));
            }
        }
    }
    return status;
}

} // namespace

// messageActions() puts this entry into the list of "tarsin message", which is how runIndex() is
// reached from outside the anonymous namespace. QT_TRANSLATE_NOOP only marks the summary for
// translation and leaves the English literal in place.
Command messageIndexAction()
{
    return {"index", QT_TRANSLATE_NOOP("tarsin", "print one JSON line per message of mail archives"), runIndex};
}

} // namespace TarsinCli
