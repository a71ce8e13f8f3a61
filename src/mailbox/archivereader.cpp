// The common part of the archive readers, and the choice of a reader for a
// path: a Maildir is a folder with cur/ or new/, an mbox a file that begins
// with "From " (or is named so), anything else one message.

#include <tarsin/mailbox.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace Tarsin {

namespace {

constexpr qint64 defaultMaximumMessageSize = qint64(256) << 20;

// The reader of a path that is not there: no messages, one problem.
class MissingArchive : public ArchiveReader
{
public:
    explicit MissingArchive(ArchiveProblem problem) : m_problem(std::move(problem)) {}
    bool readNext(ArchiveMessage *) override { return false; }
    QList<ArchiveProblem> problems() const override { return {m_problem}; }

private:
    ArchiveProblem m_problem;
};

bool looksLikeMbox(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".mbox"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".mbx"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(5) == "From ";
}

} // namespace

ArchiveReader::ArchiveReader() : m_maximumMessageSize(defaultMaximumMessageSize) {}

ArchiveReader::~ArchiveReader() = default;

void ArchiveReader::setMaximumMessageSize(qint64 bytes)
{
    m_maximumMessageSize = qMax<qint64>(bytes, 1);
}

qint64 ArchiveReader::maximumMessageSize() const
{
    return m_maximumMessageSize;
}

std::unique_ptr<ArchiveReader> openArchive(const QString &path, ArchiveFormat format)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::make_unique<MissingArchive>(
            ArchiveProblem{ArchiveProblem::ReadError, 0, 0, QStringLiteral("%1 does not exist").arg(path)});
    if (format == ArchiveFormat::Automatic) {
        if (info.isDir()) {
            const QDir dir(path);
            format = dir.exists(QStringLiteral("cur")) || dir.exists(QStringLiteral("new"))
                         ? ArchiveFormat::Maildir
                         : ArchiveFormat::EmlFolder;
        } else {
            format = looksLikeMbox(path) ? ArchiveFormat::Mboxo : ArchiveFormat::MessageFile;
        }
    }
    switch (format) {
    case ArchiveFormat::Automatic:
    case ArchiveFormat::Mboxo:
        return std::make_unique<MboxReader>(path, MboxReader::Mboxo);
    case ArchiveFormat::Mboxrd:
        return std::make_unique<MboxReader>(path, MboxReader::Mboxrd);
    case ArchiveFormat::Maildir:
        return MessageFileReader::maildir(path);
    case ArchiveFormat::EmlFolder:
        return MessageFileReader::emlFolder(path);
    case ArchiveFormat::MessageFile:
        return MessageFileReader::files({path});
    }
    return std::make_unique<MboxReader>(path);
}

} // namespace Tarsin
