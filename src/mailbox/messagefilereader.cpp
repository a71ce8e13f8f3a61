// Messages that are files of their own. A Maildir (the qmail and Dovecot
// layout) delivers into tmp/, moves a message to new/ when it is complete
// and to cur/ once a client saw it, adding ":2," and its flags to the name:
// D draft, F flagged, P passed, R replied, S seen, T trashed, and lower-case
// letters for a client's own keywords. Windows file systems take no ":", so
// some clients write "!" or ";" in its place. Names are sorted by their
// UTF-16 code units, independent of the locale.

#include <tarsin/mailbox.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace Tarsin {

namespace {

struct Entry {
    QString path;
    QByteArray flags;
};

// The flags of a Maildir file name: the letters after ":2,".
QByteArray maildirFlags(const QString &fileName)
{
    for (const QChar separator : {u':', u'!', u';'}) {
        const qsizetype info = fileName.lastIndexOf(QString(separator) + QStringLiteral("2,"));
        if (info < 0)
            continue;
        QByteArray flags;
        for (const QChar c : QStringView(fileName).sliced(info + 3)) {
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
                flags += char(c.unicode());
        }
        return flags;
    }
    return {};
}

QStringList sortedFiles(const QString &folder, bool (*accept)(const QString &name))
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &name) { return !accept(name); }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

bool anyMaildirFile(const QString &name)
{
    // Dot files are a client's own (Dovecot's dovecot-uidlist lives beside
    // cur/, but others drop ".DS_Store" and the like anywhere).
    return !name.startsWith(u'.');
}

bool emlFile(const QString &name)
{
    return name.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive);
}

} // namespace

struct MessageFileReader::Private {
    QList<Entry> entries;
    qsizetype next = 0;
    qint64 number = 0;
    QList<ArchiveProblem> problems;
};

MessageFileReader::MessageFileReader() : d(std::make_unique<Private>()) {}

MessageFileReader::~MessageFileReader() = default;

std::unique_ptr<MessageFileReader> MessageFileReader::maildir(const QString &path)
{
    std::unique_ptr<MessageFileReader> reader(new MessageFileReader);
    const QDir root(path);
    bool any = false;
    for (const QString &sub : {QStringLiteral("cur"), QStringLiteral("new")}) {
        if (!root.exists(sub))
            continue;
        any = true;
        const QString folder = root.filePath(sub);
        for (const QString &name : sortedFiles(folder, anyMaildirFile))
            reader->d->entries.append({folder + u'/' + name, sub == QLatin1String("cur") ? maildirFlags(name) : QByteArray()});
    }
    if (!any)
        reader->d->problems.append({ArchiveProblem::ReadError, 0, 0,
                                    QStringLiteral("no cur/ or new/ folder in %1").arg(path)});
    return reader;
}

std::unique_ptr<MessageFileReader> MessageFileReader::emlFolder(const QString &path)
{
    std::unique_ptr<MessageFileReader> reader(new MessageFileReader);
    if (!QFileInfo(path).isDir()) {
        reader->d->problems.append({ArchiveProblem::ReadError, 0, 0,
                                    QStringLiteral("%1 is no folder").arg(path)});
        return reader;
    }
    for (const QString &name : sortedFiles(path, emlFile))
        reader->d->entries.append({QDir(path).filePath(name), QByteArray()});
    return reader;
}

std::unique_ptr<MessageFileReader> MessageFileReader::files(const QStringList &paths)
{
    std::unique_ptr<MessageFileReader> reader(new MessageFileReader);
    for (const QString &path : paths)
        reader->d->entries.append({path, QByteArray()});
    return reader;
}

QStringList MessageFileReader::paths() const
{
    QStringList out;
    out.reserve(d->entries.size());
    for (const Entry &entry : std::as_const(d->entries))
        out.append(entry.path);
    return out;
}

bool MessageFileReader::readNext(ArchiveMessage *message)
{
    if (d->next >= d->entries.size())
        return false;
    const Entry &entry = d->entries.at(d->next++);
    message->data.clear();
    message->fromLine.clear();
    message->source = entry.path;
    message->offset = 0;
    message->size = 0;
    message->number = d->number++;
    message->flags = entry.flags;
    message->problems.clear();

    QFile file(entry.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        message->problems.append({ArchiveProblem::ReadError, 0, 0, file.errorString()});
        return true;
    }
    const qint64 size = file.size();
    message->size = size;
    const qint64 limit = maximumMessageSize();
    message->data.resize(qsizetype(qMin(size, limit)));
    qint64 got = 0;
    while (got < message->data.size()) {
        const qint64 n = file.read(message->data.data() + got, message->data.size() - got);
        if (n <= 0) {
            if (n < 0)
                message->problems.append({ArchiveProblem::ReadError, got, 0, file.errorString()});
            break;
        }
        got += n;
    }
    message->data.truncate(qsizetype(got));
    if (size > limit)
        message->problems.append({ArchiveProblem::MessageTooLarge, 0, size, QString()});
    const QByteArray &data = message->data;
    if (data.isEmpty())
        message->problems.append({ArchiveProblem::EmptyMessage, 0, 0, QString()});
    else if (!data.endsWith('\n') && size <= limit)
        message->problems.append({ArchiveProblem::MissingFinalLineEnd, data.size() - 1, 0, QString()});
    const qsizetype eol = data.indexOf('\n');
    if (eol > 0 && data.at(eol - 1) == '\r')
        message->problems.append({ArchiveProblem::CrLfLineEnds, 0, 0, QString()});
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0)
        message->problems.append({ArchiveProblem::NulBytes, nul, 0, QString()});
    return true;
}

QList<ArchiveProblem> MessageFileReader::problems() const
{
    return d->problems;
}

} // namespace Tarsin
