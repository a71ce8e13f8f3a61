// The streaming MIME parser. The input is read as lines (ending in LF, the
// CR before it kept) without ever holding more than a line that could be a
// boundary:
//
// - A header block is gathered up to the empty line that ends it (RFC 5322
//   section 2.2), at most MimeParseOptions::maxHeaderBytes.
// - Body bytes pass straight from the chunk to the entity's BodyReader. Only
//   a line that starts with "-" can be a boundary line (RFC 2046 section
//   5.1.1: "--" boundary, then blanks, then the line end, or "--" for the
//   closing one), so the scan looks for "-" after a line end and holds back
//   the line end itself, which belongs to the boundary line behind it.
// - Each open multipart's boundary is in a hash, so that one look-up per
//   candidate line finds which multipart it ends, however deep the nesting
//   and however long the boundaries: time stays linear in the input. A
//   boundary line of an outer multipart ends the inner ones, which are then
//   reported as not closed. A boundary that is the prefix of another is no
//   match: the line must hold exactly the boundary.
#include <tarsin/mimemessage.h>

#include "message/bodyreader_p.h"
#include "message/headerblock_p.h"

#include <QtCore/QHash>

#include <cstring>
#include <memory>
#include <vector>

namespace Tarsin {

MimeStreamHandler::~MimeStreamHandler() = default;

// Does nothing by default, so a handler overrides it only if it wants the text around the parts.
void MimeStreamHandler::partPreamble(const MimePart &, QByteArrayView) {}

void MimeStreamHandler::partEpilogue(const MimePart &, QByteArrayView) {}

namespace {

// Blanks a boundary line may carry behind the boundary ("transport
// padding", RFC 2046 section 5.1.1), as far as we look for them.
constexpr qsizetype paddingAllowance = 256;

bool startsWithIgnoringCase(const QString &s, QLatin1StringView prefix)
{
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

class MimeStreamParserPrivate
{
public:
    // One open entity. kind is settled in endHeader(), once the header is read; a reader exists
    // only for a leaf whose body has begun. region has a meaning for multiparts only. Frames move
    // when the stack grows, so no reference to one may be used after a push.
    struct Frame {
        enum Kind { Leaf, Multipart, Message };
        enum Region { Preamble, Parts, Epilogue };
        MimePart part;
        Kind kind = Leaf;
        Region region = Preamble;
        QByteArray boundary;
        bool registered = false;
        bool begun = false;
        int children = 0;
        std::unique_ptr<BodyReader> reader;
    };
    enum Mode { HeaderMode, BodyMode, Done };
    // A line end withheld from the body until the next line shows whether it is a boundary. LoneCr
    // is a CR at the end of a chunk, whose LF may open the next chunk.
    enum HeldEol { NoEol, Lf, CrLf, LoneCr };
    // frame is an index into stack, -1 when the line is no boundary.
    struct Match {
        int frame = -1;
        bool close = false;
    };

    MimeStreamParserPrivate(MimeStreamHandler *h, const MimeParseOptions &o)
        : handler(h), options(o)
    {
        // The root is on the stack from the start and counts towards maxParts.
        Frame root;
        root.part.path = QStringLiteral("0");
        stack.push_back(std::move(root));
        partCount = 1;
    }

    void process(const char *p, const char *e, qint64 base);
    const char *readHeader(const char *p, const char *e);
    const char *readBody(const char *p, const char *e);
    const char *continueCandidate(const char *p, const char *e);
    void endHeader(qint64 bodyStart, bool forceLeaf, bool atEof);
    void pushChild(int parent, qint64 headerStart);
    void endTop(qint64 end);
    void onBoundary(Match match, qint64 linePos, qint64 afterLine);
    Match matchBoundary(QByteArrayView line);
    void deliver(QByteArrayView bytes, qint64 at);
    void hold(const char *eol, const char *after);
    void flushHeld();
    void unregister(Frame &frame);
    void finish();
    bool boundariesActive() const { return !drain && !boundaries.isEmpty(); }
    // Turns a pointer into an input offset. It holds only for pointers into the span that
    // process() is working on.
    qint64 absolute(const char *p) const { return spanBase + (p - spanBegin); }

    // Not owned. It is called from within feed() and finish() and must live until the last of
    // these calls.
    MimeStreamHandler *handler;
    MimeParseOptions options;
    std::vector<Frame> stack;
    Mode mode = HeaderMode;
    QByteArray header;
    qsizetype headerLineStart = 0;
    qint64 headerStart = 0;
    // For each boundary, the stack indices of the multiparts that use it, outermost first. When
    // nested multiparts share a boundary, the last index, the innermost, is the one matched.
    QHash<QByteArray, std::vector<int>> boundaries;
    // Does not shrink when a multipart ends; it only sizes the buffer for candidate lines.
    qsizetype longestBoundary = 0;
    bool drain = false;
    int partCount = 0;
    qint64 consumed = 0;
    const char *spanBegin = nullptr;
    qint64 spanBase = 0;

    bool atLineStart = true;
    HeldEol heldEol = NoEol;
    qint64 heldEolPos = 0;
    bool inCandidate = false;
    QByteArray line;
    qint64 linePos = 0;
    QByteArray key;
    QList<MimeProblem> problems;
    QByteArray messageCharset; // of the message header's raw 8-bit bytes, when detected
    QByteArrayList messageCharsets;
};

// Runs one span of bytes whose first byte is at base in the input. The span fields are saved and
// restored because readHeader() calls this again, for bytes it had buffered, in the middle of a
// chunk.
void MimeStreamParserPrivate::process(const char *p, const char *e, qint64 base)
{
    const char *savedBegin = spanBegin;
    const qint64 savedBase = spanBase;
    spanBegin = p;
    spanBase = base;
    while (p < e && mode != Done)
        p = mode == HeaderMode ? readHeader(p, e) : readBody(p, e);
    spanBegin = savedBegin;
    spanBase = savedBase;
}

// Gathers lines in header, where headerLineStart marks the line still being read, so a line may be
// spread over several chunks. Returns the first byte not consumed.
const char *MimeStreamParserPrivate::readHeader(const char *p, const char *e)
{
    const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(e - p)));
    const char *stop = lf ? lf + 1 : e;
    if (header.size() + (stop - p) > options.maxHeaderBytes) {
        // The block is cut after its last complete line; what follows is body.
        Frame &f = stack.back();
        addProblem(f.part, MimeProblem::HeaderLimit, headerStart + headerLineStart);
        // Copied before endHeader(), which clears header. For a first line that is too long
        // already, the header becomes empty and the whole line is body.
        const QByteArray rest = header.mid(headerLineStart);
        const qint64 restPos = headerStart + headerLineStart;
        header.truncate(headerLineStart);
        endHeader(restPos, true, false);
        // The buffered part of the cut line goes through the body path first. p is returned
        // unmoved, so the current chunk follows it in the right order.
        if (!rest.isEmpty())
            process(rest.constData(), rest.constData() + rest.size(), restPos);
        return p;
    }
    header.append(p, stop - p);
    if (!lf)
        return e;
    const QByteArrayView completed = QByteArrayView(header).sliced(headerLineStart);
    // The empty line belongs neither to the header nor to the body, which starts behind it.
    if (completed == "\n" || completed == "\r\n") {
        header.truncate(headerLineStart);
        endHeader(absolute(stop), false, false);
        return stop;
    }
    if (boundariesActive() && completed.startsWith("--")) {
        QByteArrayView content = completed.chopped(1);
        if (content.endsWith('\r'))
            content.chop(1);
        const Match match = matchBoundary(content);
        if (match.frame >= 0) {
            // A boundary inside a header block: the entity has no body.
            const qint64 linePosition = headerStart + headerLineStart;
            header.truncate(headerLineStart);
            addProblem(stack.back().part, MimeProblem::MissingHeaderEnd, linePosition);
            // The entity has to be begun before onBoundary() can end it. It is forced to be a
            // leaf, so no child is pushed, and its body starts and ends at the boundary line, with
            // size 0.
            endHeader(linePosition, true, false);
            onBoundary(match, linePosition, absolute(stop));
            return stop;
        }
    }
    headerLineStart = header.size();
    return stop;
}

// Turns the gathered block into the part's fields, decides whether the entity is a container, and
// reports it with partBegin(). forceLeaf is for a header that was cut or broken off by a boundary;
// atEof means that no input follows.
void MimeStreamParserPrivate::endHeader(qint64 bodyStart, bool forceLeaf, bool atEof)
{
    const int index = int(stack.size()) - 1;
    {
        Frame &f = stack.back();
        const bool root = index == 0;
        const bool inDigest = index > 0 && stack[index - 1].kind == Frame::Multipart
            && stack[index - 1].part.contentType == QLatin1StringView("multipart/digest");
        // Without the caller's charsets, the charset the message header's
        // raw bytes were read in serves the header blocks of its parts too.
        const QByteArrayList &charsets = !options.headerCharsets.isEmpty() || messageCharset.isEmpty()
            ? options.headerCharsets
            : messageCharsets;
        readHeaderBlock(f.part, header, headerStart, charsets, root);
        // UTF-8 is not carried over: it says nothing about how bytes in a part's header that are
        // not UTF-8 should be read.
        if (root && options.headerCharsets.isEmpty() && !f.part.header.rawCharset.isEmpty()
            && f.part.header.rawCharset != "UTF-8") {
            messageCharset = f.part.header.rawCharset;
            messageCharsets = {messageCharset};
        }
        header.clear();
        headerLineStart = 0;
        f.part.bodyOffset = bodyStart;
        describeEntity(f.part, inDigest);

        const QString &type = f.part.contentType;
        const bool multipart = startsWithIgnoringCase(type, QLatin1StringView("multipart/"));
        const bool message = type == QLatin1StringView("message/rfc822")
            || type == QLatin1StringView("message/global");
        const bool encoded = f.part.transferEncoding == MimePart::Base64
            || f.part.transferEncoding == MimePart::QuotedPrintable
            || f.part.transferEncoding == MimePart::Uuencode;
        f.kind = Frame::Leaf;
        // Whatever fails a test below stays a leaf, and its body is passed on as data. A message
        // at the end of the input stays one too: its child would never get a partBegin(), yet
        // would be ended by finish().
        if (!forceLeaf && (multipart || (message && !atEof))) {
            if (encoded) {
                addProblem(f.part, MimeProblem::EncodedContainer, f.part.headerOffset,
                           QString::fromLatin1(f.part.transferEncodingName));
            } else if (f.part.depth >= options.maxDepth) {
                addProblem(f.part, MimeProblem::DepthLimit, f.part.headerOffset);
            } else if (multipart) {
                f.boundary = f.part.contentTypeValue.parameter(u"boundary").toUtf8();
                if (f.boundary.isEmpty())
                    addProblem(f.part, MimeProblem::MissingBoundaryParameter, f.part.headerOffset);
                else
                    f.kind = Frame::Multipart;
            } else {
                f.kind = Frame::Message;
            }
        }
        // Set before partBegin(), because the handler's copy of the part is made there.
        f.part.container = f.kind != Frame::Leaf;
        f.begun = true;
        handler->partBegin(f.part);
        if (f.kind == Frame::Leaf)
            f.reader = std::make_unique<BodyReader>(f.part);
    }
    Frame &f = stack.back();
    atLineStart = true;
    heldEol = NoEol;
    inCandidate = false;
    mode = BodyMode;
    if (f.kind == Frame::Multipart) {
        f.region = Frame::Preamble;
        // index is pushed last, so this multipart hides an outer one with the same boundary until
        // it is unregistered.
        boundaries[f.boundary].push_back(index);
        f.registered = true;
        longestBoundary = qMax(longestBoundary, f.boundary.size());
    } else if (f.kind == Frame::Message) {
        // An enclosed message has no preamble: its child's header starts right where its own body
        // does.
        pushChild(index, bodyStart);
    }
}

// Opens the next child of a frame and switches to reading its header, which starts at childStart.
// The child is reported later by endHeader(), except past maxParts, where it is begun here and
// takes all the remaining input.
void MimeStreamParserPrivate::pushChild(int parentIndex, qint64 childStart)
{
    Frame child;
    {
        Frame &parent = stack[parentIndex];
        ++parent.children;
        child.part.path = childPath(parent.part.path, parent.children);
        child.part.depth = parent.part.depth + 1;
    }
    child.part.headerOffset = childStart;
    if (partCount >= options.maxParts) {
        // The rest of the input is one leaf, read without its header.
        drain = true;
        child.part.contentType = QStringLiteral("application/octet-stream");
        child.part.bodyOffset = childStart;
        addProblem(child.part, MimeProblem::PartLimit, childStart);
        child.begun = true;
        handler->partBegin(child.part);
        child.reader = std::make_unique<BodyReader>(child.part);
        stack.push_back(std::move(child));
        mode = BodyMode;
        atLineStart = true;
        heldEol = NoEol;
        return;
    }
    ++partCount;
    stack.push_back(std::move(child));
    mode = HeaderMode;
    headerStart = childStart;
    header.clear();
    headerLineStart = 0;
}

void MimeStreamParserPrivate::unregister(Frame &frame)
{
    if (!frame.registered)
        return;
    frame.registered = false;
    auto it = boundaries.find(frame.boundary);
    if (it == boundaries.end())
        return;
    // The last index is this frame's own: inner multiparts with the same boundary have ended
    // before it.
    it->pop_back();
    if (it->empty())
        boundaries.erase(it);
}

// Closes the innermost entity, whose body stops before end. The reader's last bytes are delivered
// and its findings recorded on the part before partEnd(), which is where a handler picks them up.
void MimeStreamParserPrivate::endTop(qint64 end)
{
    Frame &f = stack.back();
    if (f.kind == Frame::Leaf && f.reader) {
        const QByteArrayView rest = f.reader->finish();
        if (!rest.isEmpty())
            handler->partData(f.part, rest);
        f.part.bodySize = end - f.part.bodyOffset;
        f.reader->conclude(f.part);
    } else {
        f.part.bodySize = end - f.part.bodyOffset;
    }
    // After a part limit the boundaries are no longer looked for, so a missing one says nothing
    // about the input.
    if (f.kind == Frame::Multipart && f.region != Frame::Epilogue && !drain)
        addProblem(f.part, MimeProblem::MissingClosingBoundary, end);
    unregister(f);
    handler->partEnd(f.part);
    stack.pop_back();
}

// Takes a line without its line end. Blanks behind the boundary are ignored. The empty boundary is
// not in the hash, so a bare "--" gives no match.
MimeStreamParserPrivate::Match MimeStreamParserPrivate::matchBoundary(QByteArrayView content)
{
    Match match;
    if (!content.startsWith("--"))
        return match;
    QByteArrayView t = content.sliced(2);
    while (!t.isEmpty() && (t.back() == ' ' || t.back() == '\t'))
        t.chop(1);
    auto lookUp = [this](QByteArrayView b) {
        // key is a buffer kept between calls, so that a look-up need not allocate.
        key.resize(b.size());
        if (!b.isEmpty())
            std::memcpy(key.data(), b.data(), size_t(b.size()));
        const auto it = boundaries.constFind(key);
        return it == boundaries.constEnd() ? -1 : it->back();
    };
    // The whole text is tried before the closing form. With "a" and "a--" both open, "--a--" opens
    // a part of the second rather than closing the first.
    match.frame = lookUp(t);
    if (match.frame < 0 && t.endsWith("--")) {
        match.frame = lookUp(t.chopped(2));
        match.close = match.frame >= 0;
    }
    return match;
}

// Ends everything inside the matched multipart, then starts its next part or its epilogue.
// linePosition is where the boundary line begins, afterLine where the next line does.
void MimeStreamParserPrivate::onBoundary(Match match, qint64 linePosition, qint64 afterLine)
{
    // The line end before a boundary is not body: for "abc", CR LF, "--b" the body ends after 3
    // bytes. With none held, as right behind a header, it ends at the line itself.
    const qint64 end = heldEol != NoEol ? heldEolPos : linePosition;
    heldEol = NoEol;
    while (int(stack.size()) - 1 > match.frame)
        endTop(end);
    Frame &f = stack[match.frame];
    if (f.region == Frame::Preamble)
        f.part.bodySize = end - f.part.bodyOffset; // updated again at the end
    mode = BodyMode;
    atLineStart = true;
    if (match.close) {
        f.region = Frame::Epilogue;
        // From here on the same boundary is plain epilogue text, unless an outer multipart uses it
        // too.
        unregister(f);
    } else {
        f.region = Frame::Parts;
        pushChild(match.frame, afterLine);
    }
}

// Hands body bytes to whoever is on top of the stack. Calls must come in input order, so a held
// line end has to be flushed before the bytes behind it.
void MimeStreamParserPrivate::deliver(QByteArrayView bytes, qint64 at)
{
    if (bytes.isEmpty())
        return;
    Frame &f = stack.back();
    switch (f.kind) {
    case Frame::Leaf: {
        const QByteArrayView out = f.reader->feed(bytes, at);
        if (!out.isEmpty())
            handler->partData(f.part, out);
        break;
    }
    case Frame::Multipart:
        if (f.region == Frame::Preamble)
            handler->partPreamble(f.part, bytes);
        else if (f.region == Frame::Epilogue)
            handler->partEpilogue(f.part, bytes);
        break;
    // A message frame gets its child at once and ends together with it, so it is not on top while
    // bytes arrive.
    case Frame::Message:
        break;
    }
}

void MimeStreamParserPrivate::hold(const char *eol, const char *after)
{
    heldEol = after - eol == 2 ? CrLf : Lf;
    heldEolPos = absolute(eol);
}

void MimeStreamParserPrivate::flushHeld()
{
    switch (heldEol) {
    case NoEol:
        return;
    case Lf:
        deliver("\n", heldEolPos);
        break;
    case CrLf:
        deliver("\r\n", heldEolPos);
        break;
    case LoneCr:
        deliver("\r", heldEolPos);
        break;
    }
    heldEol = NoEol;
}

// Delivers body bytes up to the next possible boundary line and returns the first byte not
// consumed. p < e is required: both *p and e[-1] are read.
const char *MimeStreamParserPrivate::readBody(const char *p, const char *e)
{
    if (heldEol == LoneCr) {
        // The LF completes the pair, and heldEolPos already points at its CR. Any other byte shows
        // that the CR was ordinary body.
        if (*p == '\n') {
            heldEol = CrLf;
            atLineStart = true;
            ++p;
            if (p == e)
                return p;
        } else {
            flushHeld();
        }
    }
    // With no boundary to look for, the chunk goes to the reader in one piece.
    if (!boundariesActive()) {
        flushHeld();
        if (inCandidate) {
            inCandidate = false;
            deliver(line, linePos);
        }
        atLineStart = false;
        deliver(QByteArrayView(p, e - p), absolute(p));
        return e;
    }
    if (inCandidate)
        return continueCandidate(p, e);
    if (atLineStart) {
        if (*p == '-') {
            inCandidate = true;
            line.resize(0); // keeps the capacity
            linePos = absolute(p);
            return continueCandidate(p, e);
        }
        // The line cannot be a boundary, so the line end before it was body after all.
        flushHeld();
        atLineStart = false;
    }
    const char *s = p;
    while (s < e) {
        const char *q = static_cast<const char *>(std::memchr(s, '-', size_t(e - s)));
        if (!q)
            break;
        // A "-" at p itself is in the middle of a line here, as line starts were handled above.
        // For "ab", CR LF, "-", this delivers "ab", holds CR LF and starts a candidate at the "-".
        if (q > p && q[-1] == '\n') {
            const char *eol = q - 1;
            if (eol > p && eol[-1] == '\r')
                --eol;
            deliver(QByteArrayView(p, eol - p), absolute(p));
            hold(eol, q);
            atLineStart = true;
            inCandidate = true;
            line.resize(0); // keeps the capacity
            linePos = absolute(q);
            return continueCandidate(q, e);
        }
        s = q + 1;
    }
    // The next chunk may begin with a boundary line, so a line end at the end of this one is held,
    // and so is a CR that may be half of one.
    if (e[-1] == '\n') {
        const char *eol = e - 1;
        if (eol > p && eol[-1] == '\r')
            --eol;
        deliver(QByteArrayView(p, eol - p), absolute(p));
        hold(eol, e);
        atLineStart = true;
    } else if (e[-1] == '\r') {
        deliver(QByteArrayView(p, e - 1 - p), absolute(p));
        heldEol = LoneCr;
        heldEolPos = absolute(e - 1);
    } else {
        deliver(QByteArrayView(p, e - p), absolute(p));
    }
    return e;
}

// Collects a line that began with "-" until it is complete or cannot be a boundary. The line end
// before it stays held, as its fate depends on the outcome.
const char *MimeStreamParserPrivate::continueCandidate(const char *p, const char *e)
{
    // Bounds the buffer, whatever the length of the line: with a longest boundary of 30 bytes, at
    // most 292 bytes are gathered.
    const qsizetype cap = longestBoundary + 6 + paddingAllowance;
    const qsizetype room = cap - line.size();
    const char *windowEnd = p + qMin<qsizetype>(e - p, qMax<qsizetype>(room, 0));
    const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(windowEnd - p)));
    if (lf) {
        line.append(p, lf + 1 - p);
        p = lf + 1;
        inCandidate = false;
        QByteArrayView content = QByteArrayView(line).chopped(1);
        qsizetype eolSize = 1;
        if (content.endsWith('\r')) {
            content.chop(1);
            eolSize = 2;
        }
        const Match match = matchBoundary(content);
        if (match.frame >= 0) {
            onBoundary(match, linePos, absolute(p));
            return p;
        }
        flushHeld();
        deliver(content, linePos);
        // The line was body, but its own line end is held in turn, because the next line may be a
        // boundary.
        heldEol = eolSize == 2 ? CrLf : Lf;
        heldEolPos = linePos + content.size();
        atLineStart = true;
        return p;
    }
    line.append(p, windowEnd - p);
    p = windowEnd;
    // The second byte settles most cases: with "-x" the line is released at once, while a lone "-"
    // at the end of a chunk waits for more.
    if ((line.size() >= 2 && line[1] != '-') || line.size() >= cap) {
        // Not a boundary line: the bytes are body, and so is the rest of the line.
        inCandidate = false;
        atLineStart = false;
        flushHeld();
        // For "-" and CR at the end of a chunk, only "-" is delivered; the LF may follow, and the
        // pair may belong to a boundary line.
        if (line.endsWith('\r')) {
            deliver(QByteArrayView(line).chopped(1), linePos);
            heldEol = LoneCr;
            heldEolPos = linePos + line.size() - 1;
        } else {
            deliver(line, linePos);
        }
    }
    return p;
}

// Settles what is still buffered, then ends the open entities from the inside out. A second call
// does nothing.
void MimeStreamParserPrivate::finish()
{
    if (mode == Done)
        return;
    spanBegin = nullptr;
    spanBase = consumed;
    // Must come before the test for HeaderMode: a last line "--b" without a line end can open a
    // child, which then still needs its partBegin() from endHeader().
    if (mode == BodyMode && inCandidate) {
        inCandidate = false;
        QByteArrayView content = line;
        if (content.endsWith('\r'))
            content.chop(1);
        const Match match = matchBoundary(content);
        if (match.frame >= 0) {
            onBoundary(match, linePos, consumed);
        } else {
            flushHeld();
            deliver(line, linePos);
        }
    }
    if (mode == HeaderMode) {
        const bool root = stack.size() == 1;
        // A root with no empty line is a mail without a body and is not reported; a part cut off
        // in its header is.
        if (!root) {
            addProblem(stack.back().part, MimeProblem::MissingHeaderEnd, consumed);
            problems.append(MimeProblem{MimeProblem::Truncated, stack.back().part.path, consumed,
                                        QStringLiteral("the input ends inside a header block")});
        }
        endHeader(consumed, false, true);
    }
    // Inside a multipart that was not closed, the last line end would have
    // belonged to the missing boundary line; elsewhere it is body.
    qint64 end = consumed;
    // The line end is dropped and all open bodies end before it, so that their sizes agree with
    // the bytes delivered.
    if (boundariesActive() && heldEol != NoEol && heldEol != LoneCr) {
        end = heldEolPos;
        heldEol = NoEol;
    }
    flushHeld();
    bool unclosed = false;
    while (!stack.empty()) {
        const Frame &f = stack.back();
        // Read before endTop() removes the frame. However many multiparts are open, they give one
        // Truncated entry for the whole input, besides the problem on each part.
        unclosed = unclosed || (f.kind == Frame::Multipart && f.region != Frame::Epilogue);
        endTop(end);
    }
    if (unclosed && !drain)
        problems.append(MimeProblem{MimeProblem::Truncated, QStringLiteral("0"), consumed,
                                    QStringLiteral("a multipart is not closed")});
    mode = Done;
}

MimeStreamParser::MimeStreamParser(MimeStreamHandler *handler, const MimeParseOptions &options)
    : d(new MimeStreamParserPrivate(handler, options))
{
}

MimeStreamParser::~MimeStreamParser()
{
    delete d;
}

void MimeStreamParser::feed(QByteArrayView chunk)
{
    if (d->mode == MimeStreamParserPrivate::Done || chunk.isEmpty())
        return;
    d->process(chunk.data(), chunk.data() + chunk.size(), d->consumed);
    // Advanced only after the chunk is processed, as process() takes the old value for the offset
    // of the chunk's first byte.
    d->consumed += chunk.size();
}

void MimeStreamParser::finish()
{
    d->finish();
}

// Only the problems of the input as a whole; those of an entity are on the part passed to the
// handler.
QList<MimeProblem> MimeStreamParser::problems() const
{
    return d->problems;
}

qint64 MimeStreamParser::bytesRead() const
{
    return d->consumed;
}

} // namespace Tarsin
