// MIME messages: the one-shot parser and the streaming parser fed in chunks
// of sizes taken from the input give the same entities, bytes and problems,
// and both stay within the limits (depth, number of entities, header block
// size) and inside the input (every offset and size).

#include "../fuzzsupport.h"

#include <tarsin/mimemessage.h>

#include <QtCore/QList>

namespace {

// Results of both parsers are reduced to one flat record, so that they can be compared entity by
// entity. seen() fills it from a part as it stands, while Recorder starts a record in partBegin(),
// adds bytes in partData() and takes the final figures in partEnd(). The entry point draws the
// limits and the first chunk size from the input, checks the one-shot result on the remaining
// bytes, then streams those same bytes. Records are matched by index, so partBegin() has to come
// in the order in which parts() lists the entities.
struct Seen {
    QString path;
    QString type;
    QByteArray charset;
    qint64 headerOffset, bodyOffset, bodySize, decodedSize;
    QByteArray body;
    // Only the number of problems is compared, not their kinds or offsets.
    int problems;
    int depth;
    bool operator==(const Seen &o) const
    {
        return path == o.path && type == o.type && charset == o.charset
            && headerOffset == o.headerOffset && bodyOffset == o.bodyOffset
            && bodySize == o.bodySize && decodedSize == o.decodedSize && body == o.body
            && problems == o.problems && depth == o.depth;
    }
};

Seen seen(const Tarsin::MimePart &p)
{
    // Initialised by position, so the order here must follow the fields of Seen.
    return {p.path, p.contentType, p.charsetUsed, p.headerOffset, p.bodyOffset, p.bodySize,
            p.decodedSize, p.body, int(p.problems.size()), p.depth};
}

class Recorder : public Tarsin::MimeStreamHandler
{
public:
    QList<Seen> parts;
    // Indexes into parts of the entities begun but not yet ended, innermost last. An index stays
    // good when append() reallocates parts; a pointer would not.
    QList<qsizetype> open;
    void partBegin(const Tarsin::MimePart &part) override
    {
        parts.append(seen(part));
        open.append(parts.size() - 1);
    }
    void partData(const Tarsin::MimePart &part, QByteArrayView bytes) override
    {
        // Data may only arrive for the innermost open entity.
        TARSIN_FUZZ_CHECK(!open.isEmpty() && parts[open.last()].path == part.path);
        parts[open.last()].body += bytes;
    }
    void partEnd(const Tarsin::MimePart &part) override
    {
        TARSIN_FUZZ_CHECK(!open.isEmpty());
        Seen &s = parts[open.takeLast()];
        TARSIN_FUZZ_CHECK(s.path == part.path);
        // These four replace what partBegin() recorded. The path, type, offsets and depth are not
        // refreshed, so they must already be right when the entity begins.
        s.charset = part.charsetUsed;
        s.bodySize = part.bodySize;
        s.decodedSize = part.decodedSize;
        s.problems = int(part.problems.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input input(data, size);
    Tarsin::MimeParseOptions options;
    options.maxDepth = int(input.take(1, 12));
    options.maxParts = int(input.take(1, 40));
    options.maxHeaderBytes = input.take(0, 1) ? 1024 * 1024 : input.take(16, 600);
    const unsigned chunk = input.take(1, 64);
    const QByteArray message = input.rest().toByteArray();

    const Tarsin::MimeMessage oneShot = Tarsin::parseMimeMessage(message, options);
    const QList<const Tarsin::MimePart *> parts = oneShot.parts();
    TARSIN_FUZZ_CHECK(!parts.isEmpty());
    TARSIN_FUZZ_CHECK(parts.size() <= options.maxParts + 1);
    for (const Tarsin::MimePart *p : parts) {
        TARSIN_FUZZ_CHECK(p->depth <= options.maxDepth);
        TARSIN_FUZZ_CHECK(p->headerOffset >= 0 && p->headerOffset <= p->bodyOffset);
        TARSIN_FUZZ_CHECK(p->bodySize >= 0 && p->bodyOffset + p->bodySize <= message.size());
        TARSIN_FUZZ_CHECK(p->bodyOffset - p->headerOffset <= options.maxHeaderBytes + 2);
        TARSIN_FUZZ_CHECK(p->body.size() == p->decodedSize);
        TARSIN_FUZZ_CHECK(p->rawBody().size() == p->bodySize);
        for (const Tarsin::MimeProblem &problem : p->problems)
            TARSIN_FUZZ_CHECK(problem.offset >= 0 && problem.offset <= message.size());
        if (p->isText())
            (void)p->text(true);
    }
    (void)oneShot.textBody();
    (void)oneShot.attachments();

    // The streaming parser, in chunks of varying size.
    Recorder recorder;
    Tarsin::MimeStreamParser stream(&recorder, options);
    qsizetype at = 0;
    unsigned step = chunk;
    while (at < message.size()) {
        const qsizetype n = qMin<qsizetype>(step, message.size() - at);
        stream.feed(QByteArrayView(message).sliced(at, n));
        at += n;
        // The remainder is 0 to 60, so the step stays within 1 to 61 and the loop always advances:
        // 1 is followed by 8, 57 and 34.
        step = step * 7 % 61 + 1;
    }
    stream.finish();
    TARSIN_FUZZ_CHECK(recorder.open.isEmpty());
    // Equal counts are needed before the loop below indexes both lists.
    TARSIN_FUZZ_CHECK(recorder.parts.size() == parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        TARSIN_FUZZ_CHECK(recorder.parts[i] == seen(*parts[i]));
    TARSIN_FUZZ_CHECK(stream.problems().size() == oneShot.problems.size());
    return 0;
}
