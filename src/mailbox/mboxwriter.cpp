// The mbox writer: each message behind its "From " line, its own lines that
// could be read as From lines quoted with ">" (mboxo: "From "; mboxrd: ">"*
// "From "), and an empty line behind it, as MboxReader splits them.

#include <tarsin/mailbox.h>

#include <QtCore/QIODevice>

#include <cstring>

namespace Tarsin {

namespace {

// Whether the line at p (up to end) needs a ">" in front for variant.
bool needsQuote(const char *p, const char *end, MboxReader::Variant variant)
{
    if (variant == MboxReader::Mboxrd) {
        while (p != end && *p == '>')
            ++p;
    }
    return end - p >= 5 && std::memcmp(p, "From ", 5) == 0;
}

} // namespace

struct MboxWriter::Private {
    QIODevice *device = nullptr;
    MboxReader::Variant variant = MboxReader::Mboxo;
};

MboxWriter::MboxWriter(QIODevice *device, MboxReader::Variant variant)
    : d(std::make_unique<Private>())
{
    d->device = device;
    d->variant = variant;
}

MboxWriter::~MboxWriter() = default;

QByteArray MboxWriter::quoteFromLines(const QByteArray &message, MboxReader::Variant variant)
{
    QByteArray out;
    const char *p = message.constData();
    const char *const end = p + message.size();
    const char *copied = p;
    while (p != end) {
        if (needsQuote(p, end, variant)) {
            if (out.isNull())
                out.reserve(message.size() + 64);
            out.append(copied, p - copied);
            out.append('>');
            copied = p;
        }
        const void *eol = std::memchr(p, '\n', size_t(end - p));
        p = eol ? static_cast<const char *>(eol) + 1 : end;
    }
    if (out.isNull())
        return message;
    out.append(copied, end - copied);
    return out;
}

bool MboxWriter::write(const QByteArray &message, const QByteArray &fromLine)
{
    // The line ends of the From line and of the separator follow the
    // message's last line, so that a CR LF message stays CR LF throughout.
    const bool crlf = message.endsWith("\r\n");
    const char *const newline = crlf ? "\r\n" : "\n";
    QByteArray out = fromLine.isEmpty() ? QByteArray("From MAILER-DAEMON Thu Jan  1 00:00:00 1970")
                                        : fromLine;
    out += newline;
    out += quoteFromLines(message, d->variant);
    if (!message.isEmpty() && !message.endsWith('\n'))
        out += newline;
    out += newline;
    return d->device->write(out) == out.size();
}

} // namespace Tarsin
