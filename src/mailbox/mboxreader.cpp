// The mbox reader. A message begins at a line "From " that stands at the
// start of the archive or behind an empty line (LF or CR LF), and ends
// before the next one; the empty line in between is the separator that
// writers add and belongs to no message. Content-Length is not read: it is
// wrong as often as a mailer rewrote the body.
//
// The archive is read in chunks into one buffer that holds the message being
// split and what was read behind it, so memory is bounded by the chunk and
// the largest message (cut at maximumMessageSize()), never by the archive.
// Or, when asked, a file is memory-mapped: messages then point into the map,
// and pages far behind the split are handed back to the system.
// The split looks only at lines that begin with "F" or ">": "From " there is
// a From line when an empty line stands before it; behind ">"s it is a
// quoted line, unquoted by the variant's rule.

#include "mailbox/linescan_p.h"

#include <tarsin/mailbox.h>

#include <QtCore/QFile>
#include <QtCore/QIODevice>

#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#  include <sys/mman.h>
#endif

namespace Tarsin {

namespace {

constexpr qint64 chunkSize = 1 << 20;
constexpr char fromMarker[] = "From ";
constexpr qsizetype fromMarkerSize = 5;

} // namespace

struct MboxReader::Private {
    QIODevice *device = nullptr;
    std::unique_ptr<QFile> file;
    QString path;
    QString name;
    Variant variant = Mboxo;

    QByteArray buffer;    // bytes of the archive from offset base
    const char *mapped = nullptr; // the whole file when it is memory-mapped (base 0)
    bool memoryMapped = false;    // asked for by setMemoryMapped()
    qint64 released = 0;  // pages of the map before this offset were handed back
    qint64 base = 0;      // archive offset of buffer[0]
    qint64 filled = 0;    // archive offset just past the last byte read
    bool deviceDone = false;
    bool opened = false;
    bool started = false; // the start of the archive has been looked at
    bool finished = false;
    qint64 number = 0;
    QList<ArchiveProblem> problems;

    // Where the next message begins (its From line, or the first byte of an
    // archive without one), and whether it has a From line.
    qint64 next = 0;
    bool nextHasFromLine = true;
    // Whether the message just read (one without From line) held only line ends.
    bool blankMessage = false;

    const char *bytes() const { return mapped ? mapped : buffer.constData(); }
    const char *at(qint64 offset) const { return bytes() + (offset - base); }
    char byteAt(qint64 offset) const { return bytes()[offset - base]; }
    // Hands back the pages of the map before offset, less a margin for the
    // messages still being read; they come back from the file if touched.
    void releaseBefore(qint64 offset);

    bool open();
    // Reads the next chunk behind filled, dropping the bytes before keep
    // (an archive offset). False when the device has no more.
    bool readMore(qint64 keep);
    // Length of the empty line that ends just before offset (1 for LF, 2
    // for CR LF), or 0 when the line before offset is not empty. Offsets
    // below floor are not looked at.
    int emptyLineBefore(qint64 offset, qint64 floor) const;
    // Whether offset, where "From " stands, begins a message.
    bool isSplit(qint64 offset, qint64 floor) const
    {
        return offset == 0 || emptyLineBefore(offset, floor) > 0;
    }
    // Reads the message at next; sets finished after the last one.
    void readMessage(ArchiveMessage *message, qint64 maximumSize);
};

bool MboxReader::Private::open()
{
    opened = true;
    if (!device) {
        file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            problems.append({ArchiveProblem::ReadError, 0, 0, file->errorString()});
            finished = true;
            return false;
        }
        device = file.get();
        const qint64 size = file->size();
        if (memoryMapped && sizeof(void *) == 8 && size > 0) {
            if (const uchar *map = file->map(0, size)) {
                mapped = reinterpret_cast<const char *>(map);
                filled = size;
                deviceDone = true;
            }
        }
    }
    return true;
}

void MboxReader::Private::releaseBefore(qint64 offset)
{
#if defined(Q_OS_UNIX) && defined(MADV_DONTNEED)
    constexpr qint64 margin = qint64(32) << 20;
    const qint64 page = 1 << 16; // a multiple of every page size in use
    const qint64 upTo = (offset - margin) / page * page;
    if (!mapped || upTo - released < margin)
        return;
    madvise(const_cast<char *>(mapped) + released, size_t(upTo - released), MADV_DONTNEED);
    released = upTo;
#else
    Q_UNUSED(offset);
#endif
}

bool MboxReader::Private::readMore(qint64 keep)
{
    if (deviceDone)
        return false;
    // Drop what is no longer needed when that frees at least half of the
    // buffer; otherwise grow it. Either way there is room for a chunk.
    const qint64 unused = keep - base;
    if (unused > 0 && unused >= buffer.size() / 2) {
        const qint64 kept = filled - keep;
        std::memmove(buffer.data(), buffer.constData() + unused, size_t(kept));
        base = keep;
    }
    const qint64 used = filled - base;
    if (buffer.size() - used < chunkSize)
        buffer.resize(qsizetype(used + chunkSize));
    const qint64 got = device->read(buffer.data() + used, chunkSize);
    if (got <= 0) {
        deviceDone = true;
        if (got < 0)
            problems.append({ArchiveProblem::ReadError, filled, 0, device->errorString()});
        return false;
    }
    filled += got;
    return true;
}

int MboxReader::Private::emptyLineBefore(qint64 offset, qint64 floor) const
{
    // The line before offset is empty when it is just its line end and it
    // starts the archive or follows another line end.
    if (offset - 1 < floor || byteAt(offset - 1) != '\n')
        return 0;
    if (offset - 1 == 0)
        return 1;
    if (offset - 2 < floor)
        return 0;
    if (byteAt(offset - 2) == '\n')
        return 1;
    if (byteAt(offset - 2) == '\r' && (offset - 2 == 0 || (offset - 3 >= floor && byteAt(offset - 3) == '\n')))
        return 2;
    return 0;
}

void MboxReader::Private::readMessage(ArchiveMessage *message, const qint64 maximumSize)
{
    const qint64 start = next;
    const bool hasFromLine = nextHasFromLine;
    nextHasFromLine = true;

    message->data.clear();
    message->fromLine.clear();
    message->source = name;
    message->offset = start;
    message->number = number++;
    message->flags.clear();
    message->problems.clear();
    if (!hasFromLine)
        message->problems.append({ArchiveProblem::MissingFromLine, start, 0, QString()});

    // The From line.
    qint64 bodyStart = start;
    if (hasFromLine) {
        qint64 scan = start;
        for (;;) {
            const void *eol = std::memchr(at(scan), '\n', size_t(filled - scan));
            if (eol) {
                bodyStart = base + (static_cast<const char *>(eol) - bytes()) + 1;
                break;
            }
            scan = filled;
            if (!readMore(start)) {
                bodyStart = filled;
                break;
            }
        }
        qint64 lineEnd = bodyStart;
        if (lineEnd > start && byteAt(lineEnd - 1) == '\n')
            --lineEnd;
        if (lineEnd > start && byteAt(lineEnd - 1) == '\r') {
            --lineEnd;
            message->problems.append({ArchiveProblem::CrLfLineEnds, start, 0, QString()});
        }
        // A From line is short; one longer than the message limit is cut.
        message->fromLine = QByteArray(at(start), qsizetype(qMin(lineEnd - start, maximumSize)));
    }

    // The body, up to the next From line behind an empty line. Quoted lines
    // to unquote are remembered by the offset of the ">" to drop. A body
    // larger than maximumSize is kept up to there, in cut, and the buffer
    // then keeps only the few bytes behind the scan that the tests need.
    std::vector<qint64> unquote;
    QByteArray cut;
    bool tooLarge = false;
    qint64 keep = start;  // first byte the buffer must hold
    qint64 floor = start; // first byte the split tests may look at
    qint64 scan = bodyStart;
    qint64 split = -1;

    // A message without From line (bytes at the start of the archive) may
    // be only empty lines; firstNonBlank tells, checked before the buffer
    // lets go of any byte.
    qint64 blankChecked = start;
    qint64 firstNonBlank = -1;
    auto checkBlank = [&](qint64 upTo) {
        for (; !hasFromLine && firstNonBlank < 0 && blankChecked < upTo; ++blankChecked) {
            const char c = byteAt(blankChecked);
            if (c != '\n' && c != '\r')
                firstNonBlank = blankChecked;
        }
    };

    auto cutBody = [&](qint64 upTo) {
        // Copies [bodyStart, upTo) less the unquoted ">"s, at most maximumSize bytes.
        QByteArray out;
        out.reserve(qsizetype(qMin(upTo - bodyStart, maximumSize)));
        qint64 from = bodyStart;
        for (const qint64 drop : unquote) {
            if (drop >= upTo)
                break;
            out.append(at(from), qsizetype(drop - from));
            from = drop + 1;
        }
        out.append(at(from), qsizetype(upTo - from));
        if (out.size() > maximumSize)
            out.truncate(qsizetype(maximumSize));
        return out;
    };

    qint64 runLine = -1; // a line of ">"s read up to runEnd, waiting for more bytes
    qint64 runEnd = 0;
    for (;;) {
        // Only lines that begin with "F" or ">" matter. The first line of a
        // message without From line has no line end before it.
        const char *from = at(scan);
        const char *const end = at(filled);
        const char *hit;
        if (scan == 0)
            hit = filled > 0 && (*from == 'F' || *from == '>') ? from : findMarkedLineStart(from + 1, end);
        else
            hit = findMarkedLineStart(from, end);
        bool needMore = hit == end;
        if (!needMore) {
            const qint64 offset = scan + (hit - from);
            qint64 p = runLine == offset ? runEnd : offset;
            if (!tooLarge) {
                while (p < filled && byteAt(p) == '>')
                    ++p;
            }
            if (filled - p < fromMarkerSize && !deviceDone) {
                // The line may yet turn out a From line: wait for its bytes.
                scan = offset;
                runLine = offset;
                runEnd = p;
                needMore = true;
            } else {
                if (filled - p >= fromMarkerSize && std::memcmp(at(p), fromMarker, fromMarkerSize) == 0) {
                    const qint64 quotes = p - offset;
                    if (quotes == 0 && offset > bodyStart && isSplit(offset, floor)) {
                        split = offset;
                        break;
                    }
                    if (quotes == 1 || (quotes > 1 && variant == Mboxrd))
                        unquote.push_back(offset);
                }
                scan = p > offset ? p : offset + 1;
                continue;
            }
        } else {
            scan = filled;
        }

        // Bytes before scan - 2 are the body's for sure: a From line found
        // later starts at scan or behind it, its separator at most two
        // bytes before.
        const qint64 sure = qMax(bodyStart, scan - 2);
        if (!tooLarge && sure - bodyStart - qint64(unquote.size()) > maximumSize) {
            cut = cutBody(sure);
            tooLarge = true;
        }
        if (tooLarge) {
            // Three bytes before the scan decide whether a line before it is empty.
            floor = qMax(start, scan - 3);
            keep = floor;
        }
        checkBlank(filled);
        if (!readMore(keep))
            break;
    }

    const qint64 end = split < 0 ? filled : split;
    qint64 dataEnd = end;
    const int separator = emptyLineBefore(end, qMax(floor, hasFromLine ? bodyStart - 1 : start));
    if (split >= 0 || separator > 0)
        dataEnd -= separator;
    if (dataEnd < bodyStart)
        dataEnd = bodyStart;
    if (split < 0 && end > start && byteAt(end - 1) != '\n')
        message->problems.append({ArchiveProblem::MissingFinalLineEnd, end - 1, 0, QString()});

    message->size = end - start;
    checkBlank(dataEnd);
    blankMessage = !hasFromLine && (firstNonBlank < 0 || firstNonBlank >= dataEnd);
    if (tooLarge) {
        message->data = cut;
        message->problems.append({ArchiveProblem::MessageTooLarge, start, dataEnd - bodyStart, QString()});
    } else if (mapped && memoryMapped && unquote.empty() && dataEnd - bodyStart <= maximumSize) {
        message->data = QByteArray::fromRawData(at(bodyStart), qsizetype(dataEnd - bodyStart));
    } else {
        message->data = cutBody(dataEnd);
        if (message->data.size() >= maximumSize && dataEnd - bodyStart - qint64(unquote.size()) > maximumSize)
            message->problems.append({ArchiveProblem::MessageTooLarge, start, dataEnd - bodyStart, QString()});
    }
    const QByteArray &data = message->data;
    if (data.isEmpty())
        message->problems.append({ArchiveProblem::EmptyMessage, start, 0, QString()});
    if (!hasFromLine) {
        const qsizetype eol = data.indexOf('\n');
        if (eol > 0 && data.at(eol - 1) == '\r')
            message->problems.append({ArchiveProblem::CrLfLineEnds, start, 0, QString()});
    }
    if (std::memchr(data.constData(), 0, size_t(data.size())))
        message->problems.append({ArchiveProblem::NulBytes, bodyStart + data.indexOf('\0'), 0, QString()});

    if (split < 0)
        finished = true;
    else
        next = split;
    releaseBefore(start);
}

MboxReader::MboxReader(const QString &path, Variant variant) : d(std::make_unique<Private>())
{
    d->path = path;
    d->name = path;
    d->variant = variant;
}

MboxReader::MboxReader(QIODevice *device, const QString &name, Variant variant)
    : d(std::make_unique<Private>())
{
    d->device = device;
    d->name = name;
    d->variant = variant;
}

MboxReader::~MboxReader() = default;

MboxReader::Variant MboxReader::variant() const
{
    return d->variant;
}

void MboxReader::setMemoryMapped(bool on)
{
    d->memoryMapped = on;
}

bool MboxReader::readNext(ArchiveMessage *message)
{
    if (d->finished)
        return false;
    if (!d->opened && !d->open())
        return false;
    if (!d->started) {
        d->started = true;
        while (d->filled < fromMarkerSize && d->readMore(0)) {
        }
        if (d->filled == 0) {
            d->finished = true;
            return false;
        }
        d->nextHasFromLine = d->filled >= fromMarkerSize
                             && std::memcmp(d->at(0), fromMarker, fromMarkerSize) == 0;
    }
    for (;;) {
        // What stands before the first From line is a message of its own,
        // unless it is only empty lines.
        const bool leading = !d->nextHasFromLine;
        d->readMessage(message, maximumMessageSize());
        if (!leading || !d->blankMessage)
            return true;
        --d->number;
        d->problems.append({ArchiveProblem::SkippedBytes, 0, message->size, QString()});
        if (d->finished)
            return false;
    }
}

QList<ArchiveProblem> MboxReader::problems() const
{
    return d->problems;
}

} // namespace Tarsin
