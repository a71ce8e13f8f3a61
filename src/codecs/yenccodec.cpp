// yEnc 1.3, the encoding of binary posts on Usenet. A post is
//
//   =ybegin part=1 total=2 line=128 size=123456 name=holiday.jpg
//   =ypart begin=1 end=61728
//   ...data lines...
//   =yend size=61728 part=1 pcrc32=a1b2c3d4 crc32=01234567
//
// where part=, total= and the "=ypart" line belong to posts of several
// parts, and every data byte b is written as (b + 42) mod 256. The critical
// results, NUL, LF, CR and "=", are escaped as "=" followed by the result
// plus 64 (mod 256); so are TAB and space at the start or end of a line,
// which transports strip, and "." at the start of a line, which NNTP
// doubles. Lines hold line= characters, one more when the last is an escape
// pair. size=, pcrc32= (of the part) and crc32= (of the whole file) let the
// reader check what it got.
//
// Decoding is lenient where real posts differ: text before "=ybegin" is
// skipped; lines of any length are taken; CR and LF in the data are line
// ends and never data; an "=" before a line end is dropped; a line that
// starts with "=y" but spells no keyword is data. The first "=yend" ends
// the post; a further "=ybegin" in the data also ends it, without its
// trailer, so that sizeMatches() reports the missing part.
//
// The decoder's byte loop defines the output. In the middle of a line the
// data is plain runs between special bytes ("=", CR, LF); decodeRun()
// subtracts 42 from sixteen bytes at a time with SSE2, else eight at a time
// in a 64-bit word, and steps over the special bytes whose meaning does not
// depend on the byte loop's state (escape pairs, CRs, LFs in front of plain
// data). It hands everything else back to the byte loop, so both give the
// same bytes.

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"
#include "common/swar_p.h"

#include <QtCore/QtAlgorithms>
#include <QtCore/QtEndian>

#include <cstring>
#include <limits>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

namespace Tarsin {

namespace {

constexpr uchar offset = 42;
constexpr uchar escapeOffset = 64;
constexpr int defaultLineLength = 128;
// NNTP lines hold at most 998 characters; a line may grow by one escape.
constexpr int maxLineLength = 997;

constexpr qsizetype maxSize = std::numeric_limits<qsizetype>::max();

// Longest "=yend" line this encoder writes, line end included: "=yend
// size=" with 19 digits, " part=" with 10, " pcrc32=" and " crc32=" with 8
// hex digits each, CR LF.
constexpr qsizetype maxTrailerSize = 11 + 19 + 6 + 10 + 8 + 8 + 7 + 8 + 2;

int effectiveLineLength(int lineLength)
{
    return lineLength >= 1 && lineLength <= maxLineLength ? lineLength : defaultLineLength;
}

void appendNumber(QByteArray &out, const char *key, qint64 value)
{
    out += key;
    out += QByteArray::number(value);
}

void appendHex(QByteArray &out, const char *key, quint32 value)
{
    out += key;
    out += QByteArray::number(value, 16).rightJustified(8, '0');
}

void appendLineEnd(QByteArray &out, Codec::NewlineType newline)
{
    if (newline == Codec::NewlineCRLF)
        out += '\r';
    out += '\n';
}

// The "=ybegin" line and, for a part that says where it lies, "=ypart".
QByteArray headerLines(const YencInfo &fields, Codec::NewlineType newline)
{
    QByteArray out("=ybegin");
    if (fields.part > 0) {
        appendNumber(out, " part=", fields.part);
        if (fields.total > 0)
            appendNumber(out, " total=", fields.total);
    }
    appendNumber(out, " line=", effectiveLineLength(fields.lineLength));
    if (fields.size >= 0)
        appendNumber(out, " size=", fields.size);
    out += " name=";
    QByteArray name = fields.name;
    for (char &c : name) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = '_';
    }
    out += name;
    appendLineEnd(out, newline);
    if (fields.part > 0 && (fields.partBegin > 0 || fields.partEnd > 0)) {
        appendNumber(out, "=ypart begin=", fields.partBegin);
        appendNumber(out, " end=", fields.partEnd);
        appendLineEnd(out, newline);
    }
    return out;
}

// The value of a decimal field, or -1 when it is empty, holds another
// character or is implausibly large.
qint64 decimalValue(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int intValue(QByteArrayView text)
{
    const qint64 value = decimalValue(text);
    return value >= 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

std::optional<quint32> hexValue(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : text) {
        quint32 digit;
        if (c >= '0' && c <= '9')
            digit = quint32(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = quint32(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = quint32(c - 'A' + 10);
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

// Calls field(key, value) for each "key=value" of a keyword line (the text
// behind the keyword). In "=ybegin", name= is the last field and runs to
// the end of the line, blanks included; trailing blanks and the CR go.
template<typename Field>
void forEachField(QByteArrayView line, bool nameRunsToEnd, Field field)
{
    while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
    qsizetype pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        qsizetype end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        const QByteArrayView token = line.sliced(pos, end - pos);
        const qsizetype equals = token.indexOf('=');
        if (equals > 0) {
            const QByteArrayView key = token.first(equals);
            if (nameRunsToEnd && key == "name") {
                field(key, line.sliced(pos + equals + 1));
                return;
            }
            field(key, token.sliced(equals + 1));
        }
        pos = end;
    }
}

// Steps over the special byte at scursor where the byte loop would do the
// same without looking at its state: an escape pair (its second byte not a
// line end), a CR, or an LF that is not followed by "=", CR or LF (which
// the byte loop treats differently at a line start). Returns false, having
// done nothing, for the rest and where the next byte is not there yet.
inline bool stepOverSpecial(const char *&scursor, const char *const send, char *&dcursor)
{
    const char c = *scursor;
    if (c == '\r') {
        ++scursor;
        return true;
    }
    if (send - scursor < 2)
        return false;
    const char next = scursor[1];
    if (next == '\r' || next == '\n')
        return false;
    if (c == '=') {
        *dcursor++ = char(uchar(next) - offset - escapeOffset);
        scursor += 2;
        return true;
    }
    if (next == '=')
        return false; // "=" at a line start may begin a keyword
    ++scursor; // the LF
    return true;
}

#ifdef __SSE2__
// Sixteen bytes a step while source and destination hold them.
inline void decodeRunSse2(const char *&scursor, const char *const send, char *&dcursor,
                          const char *const dend)
{
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i shift = _mm_set1_epi8(char(offset));
    while (send - scursor >= 16 && dend - dcursor >= 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(scursor));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(in, equals), _mm_cmpeq_epi8(in, cr)),
            _mm_cmpeq_epi8(in, lf));
        const uint mask = uint(_mm_movemask_epi8(special));
        const __m128i out = _mm_sub_epi8(in, shift);
        if (mask == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dcursor), out);
            scursor += 16;
            dcursor += 16;
            continue;
        }
        // Only the bytes in front of the special one belong to this run.
        const uint plain = qCountTrailingZeroBits(mask);
        alignas(16) char buffer[16];
        _mm_store_si128(reinterpret_cast<__m128i *>(buffer), out);
        std::memcpy(dcursor, buffer, plain);
        scursor += plain;
        dcursor += plain;
        // The destination has room for the escaped byte: it held sixteen.
        if (!stepOverSpecial(scursor, send, dcursor))
            return;
    }
}
#endif

// Eight bytes a step in a 64-bit word.
inline void decodeRunSwar(const char *&scursor, const char *const send, char *&dcursor,
                          const char *const dend)
{
    while (send - scursor >= 8 && dend - dcursor >= 8) {
        const quint64 in = qFromLittleEndian<quint64>(scursor);
        const quint64 special = hasByte(in, '=') | hasByte(in, '\r') | hasByte(in, '\n');
        if (special != 0) {
            for (int n = firstFlaggedByte(special); n > 0; --n)
                *dcursor++ = char(uchar(*scursor++) - offset);
            const char c = *scursor;
            if ((c != '=' && c != '\r' && c != '\n') || !stepOverSpecial(scursor, send, dcursor))
                return;
            continue;
        }
        // Bytewise subtraction: the high bits set beforehand stop borrows
        // from crossing bytes and are put right afterwards.
        const quint64 out = ((in | highBits) - lowBits * offset) ^ (~in & highBits);
        qToLittleEndian(out, dcursor);
        scursor += 8;
        dcursor += 8;
    }
}

// Decodes data in the middle of a line, outside an escape, as the byte loop
// does, as far as whole blocks of source and destination allow; stops in
// front of anything that depends on the byte loop's state. May decode
// nothing.
inline void decodeRun(const char *&scursor, const char *const send, char *&dcursor,
                      const char *const dend)
{
#ifdef __SSE2__
    decodeRunSse2(scursor, send, dcursor, dend);
#endif
    decodeRunSwar(scursor, send, dcursor, dend);
}

constexpr char beginKeyword[] = "=ybegin ";
constexpr char partKeyword[] = "=ypart ";
constexpr char endKeyword[] = "=yend";

} // namespace

// Decoding

void YencDecoderPrivate::searchBegin(const char *&scursor, const char *const send)
{
    constexpr quint8 beginLength = sizeof beginKeyword - 1;
    while (scursor != send) {
        if (!mLineStart) {
            const void *lf = std::memchr(scursor, '\n', size_t(send - scursor));
            if (!lf) {
                scursor = send;
                return;
            }
            scursor = static_cast<const char *>(lf) + 1;
            mLineStart = true;
            continue;
        }
        const char c = *scursor++;
        if (c == beginKeyword[mBeginMatched]) {
            if (++mBeginMatched == beginLength) {
                mBeginMatched = 0;
                mInfo.foundBegin = true;
                mState = State::KeywordLine;
                mKeyword = Keyword::Begin;
                mLineLength = 0;
                return;
            }
        } else {
            mBeginMatched = 0;
            mLineStart = c == '\n';
        }
    }
}

void YencDecoderPrivate::collectLine(const char *&scursor, const char *const send)
{
    const void *lf = std::memchr(scursor, '\n', size_t(send - scursor));
    const char *const lineEnd = lf ? static_cast<const char *>(lf) : send;
    const qsizetype take = qMin<qsizetype>(lineEnd - scursor, lineCapacity - mLineLength);
    std::memcpy(mLine + mLineLength, scursor, size_t(take));
    mLineLength += int(take);
    scursor = lineEnd;
    if (lf) {
        ++scursor;
        endKeywordLine();
    }
}

void YencDecoderPrivate::endKeywordLine()
{
    const QByteArrayView line(mLine, mLineLength);
    YencInfo &info = mInfo;
    switch (mKeyword) {
    case Keyword::Begin:
        forEachField(line, true, [&info](QByteArrayView key, QByteArrayView value) {
            if (key == "line")
                info.lineLength = intValue(value);
            else if (key == "size")
                info.size = decimalValue(value);
            else if (key == "part")
                info.part = intValue(value);
            else if (key == "total")
                info.total = intValue(value);
            else if (key == "name")
                info.name = value.toByteArray();
        });
        mState = State::Data;
        break;
    case Keyword::Part:
        forEachField(line, false, [&info](QByteArrayView key, QByteArrayView value) {
            if (key == "begin")
                info.partBegin = qMax<qint64>(0, decimalValue(value));
            else if (key == "end")
                info.partEnd = qMax<qint64>(0, decimalValue(value));
        });
        mState = State::Data;
        break;
    case Keyword::End:
        forEachField(line, false, [&info](QByteArrayView key, QByteArrayView value) {
            if (key == "size")
                info.endSize = decimalValue(value);
            else if (key == "part")
                info.endPart = intValue(value);
            else if (key == "pcrc32")
                info.partCrc32 = hexValue(value);
            else if (key == "crc32")
                info.crc32 = hexValue(value);
        });
        info.foundEnd = true;
        mState = State::Ended;
        break;
    }
    mLineStart = true;
    mLineLength = 0;
}

// The candidate bytes were data after all: "=" and "y" are an escape pair,
// the letters behind them plain bytes.
void YencDecoderPrivate::replayCandidate()
{
    mReplayLength = 0;
    mReplayPos = 0;
    for (int i = 1; i < mCandidateLength; ++i) {
        const uchar shift = i == 1 ? offset + escapeOffset : offset;
        mReplay[mReplayLength++] = char(uchar(mCandidate[i]) - shift);
    }
    if (mCandidateLength == 1)
        mEscape = true; // "=" and something other than "y": a plain escape
    mCandidateLength = 0;
}

// Takes the byte at scursor into the keyword candidate, or ends the
// candidate without consuming it.
void YencDecoderPrivate::matchKeyword(const char *&scursor)
{
    const char c = *scursor;
    const int n = mCandidateLength;
    constexpr int endLength = sizeof endKeyword - 1;
    if (n == endLength && std::memcmp(mCandidate, endKeyword, endLength) == 0) {
        // "=yend" counts only when the line ends or a field follows.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            mCandidateLength = 0;
            mState = State::KeywordLine;
            mKeyword = Keyword::End;
            mLineLength = 0;
            if (c == '\n') {
                ++scursor;
                endKeywordLine();
            } else {
                // The blank or CR is the first byte of the line's text.
                collectLine(scursor, scursor + 1);
            }
            return;
        }
    }
    for (const char *keyword : {beginKeyword, partKeyword, endKeyword}) {
        const int length = int(std::strlen(keyword));
        if (n < length && std::memcmp(mCandidate, keyword, size_t(n)) == 0 && keyword[n] == c) {
            ++scursor;
            if (n + 1 < length || keyword == endKeyword) {
                mCandidate[mCandidateLength++] = c;
                return;
            }
            mCandidateLength = 0;
            if (keyword == beginKeyword) {
                // A new post begins: this one lacks its "=yend" line.
                mState = State::Ended;
                return;
            }
            mState = State::KeywordLine;
            mKeyword = Keyword::Part;
            mLineLength = 0;
            return;
        }
    }
    replayCandidate();
}

bool YencDecoderPrivate::decodeData(const char *&scursor, const char *const send,
                                    char *&dcursor, const char *const dend)
{
    while (scursor != send && mState == State::Data) {
        if (dcursor == dend)
            return false;
        if (mReplayPos < mReplayLength) {
            *dcursor++ = mReplay[mReplayPos++];
            continue;
        }
        if (mCandidateLength > 0) {
            matchKeyword(scursor);
            continue;
        }
        if (mFast && !mLineStart && !mEscape) {
            decodeRun(scursor, send, dcursor, dend);
            if (scursor == send || dcursor == dend)
                continue;
        }
        const uchar c = uchar(*scursor++);
        if (mEscape) {
            mEscape = false;
            if (c == '\n')
                mLineStart = true;
            else if (c != '\r')
                *dcursor++ = char(c - offset - escapeOffset);
            continue;
        }
        if (c == '\n') {
            mLineStart = true;
        } else if (c == '\r') {
            // a line end, or a stray CR: never data
        } else if (c == '=') {
            if (mLineStart)
                mCandidate[mCandidateLength++] = '=';
            else
                mEscape = true;
            mLineStart = false;
        } else {
            *dcursor++ = char(c - offset);
            mLineStart = false;
        }
    }
    return true;
}

bool YencDecoderPrivate::decode(const char *&scursor, const char *const send, char *&dcursor,
                                const char *const dend)
{
    char *const written = dcursor;
    bool room = true;
    while (scursor != send && room) {
        switch (mState) {
        case State::Searching:
            searchBegin(scursor, send);
            break;
        case State::KeywordLine:
            collectLine(scursor, send);
            break;
        case State::Data:
            room = decodeData(scursor, send, dcursor, dend);
            break;
        case State::Ended:
            scursor = send;
            break;
        }
    }
    mCrc = crc32Update(mCrc, written, dcursor - written);
    mSize += dcursor - written;
    return scursor == send;
}

bool YencDecoderPrivate::finish(char *&dcursor, const char *const dend)
{
    constexpr int endLength = sizeof endKeyword - 1;
    if (mCandidateLength == endLength && std::memcmp(mCandidate, endKeyword, endLength) == 0) {
        // "=yend" and nothing after it
        mCandidateLength = 0;
        mState = State::KeywordLine;
        mKeyword = Keyword::End;
        mLineLength = 0;
    }
    if (mState == State::KeywordLine)
        endKeywordLine(); // the input ended inside a keyword line
    if (mCandidateLength > 0)
        replayCandidate();
    mEscape = false; // an "=" at the very end escapes nothing
    char *const written = dcursor;
    while (mReplayPos < mReplayLength && dcursor != dend)
        *dcursor++ = mReplay[mReplayPos++];
    mCrc = crc32Update(mCrc, written, dcursor - written);
    mSize += dcursor - written;
    return mReplayPos == mReplayLength;
}

YencInfo YencDecoderPrivate::info() const
{
    YencInfo info = mInfo;
    info.decodedSize = mSize;
    info.decodedCrc32 = mCrc;
    return info;
}

YencDecoder::YencDecoder(Codec::NewlineType newline)
    : Decoder(newline), d(new YencDecoderPrivate)
{
}

YencDecoder::~YencDecoder() = default;

bool YencDecoder::decode(const char *&scursor, const char *const send, char *&dcursor,
                         const char *const dend)
{
    return d->decode(scursor, send, dcursor, dend);
}

bool YencDecoder::finish(char *&dcursor, const char *const dend)
{
    return d->finish(dcursor, dend);
}

YencInfo YencDecoder::info() const
{
    return d->info();
}

// The checks

bool YencInfo::sizeMatches() const
{
    if (!foundEnd || endSize != decodedSize)
        return false;
    if (part == 0)
        return size < 0 || size == decodedSize;
    if (partBegin > 0 || partEnd > 0)
        return partBegin > 0 && partEnd >= partBegin - 1 && partEnd - partBegin + 1 == decodedSize;
    return true;
}

namespace {

// crc32= speaks of the whole file; it applies when this post holds all of it.
bool holdsWholeFile(const YencInfo &info)
{
    return info.part == 0 || (info.partBegin == 1 && info.size >= 0 && info.partEnd == info.size);
}

} // namespace

bool YencInfo::hasCrc() const
{
    return partCrc32.has_value() || (crc32.has_value() && holdsWholeFile(*this));
}

bool YencInfo::crcMatches() const
{
    if (!hasCrc())
        return false;
    if (partCrc32 && *partCrc32 != decodedCrc32)
        return false;
    if (crc32 && holdsWholeFile(*this) && *crc32 != decodedCrc32)
        return false;
    return true;
}

// Encoding

namespace {

// What the encoder does with a byte once 42 has been added to it.
enum : quint8 {
    Plain = 0,
    Critical = 1,   // always escaped
    Blank = 2,      // TAB and space: escaped at the start and end of a line
    Dot = 3,        // escaped at the start of a line
};

constexpr quint8 classOf(uchar c)
{
    return c == 0 || c == '\n' || c == '\r' || c == '=' ? Critical
        : c == '\t' || c == ' '                           ? Blank
        : c == '.'                                        ? Dot
                                                          : Plain;
}

} // namespace

class YencEncoderPrivate
{
public:
    YencEncoderPrivate(const YencInfo &fields, Codec::NewlineType newline)
        : header(headerLines(fields, newline)),
          lineLength(effectiveLineLength(fields.lineLength)),
          part(fields.part),
          fileCrc32(fields.crc32),
          crlf(newline == Codec::NewlineCRLF)
    {
    }

    QByteArray header;
    qsizetype headerPos = 0;
    QByteArray trailer; // built in finish()
    qsizetype trailerPos = 0;
    const int lineLength;
    const int part;
    const std::optional<quint32> fileCrc32;
    const bool crlf;
    int column = 0;
    quint32 crc = 0;
    qint64 count = 0;
    // A last input byte that becomes TAB or space waits until it is known
    // whether it ends the data, and so its line.
    bool hasHeldByte = false;
    uchar heldByte = 0;
    bool finishing = false;
    bool finished = false;
};

YencEncoder::YencEncoder(const YencInfo &fields, Codec::NewlineType newline)
    : Encoder(newline), d(new YencEncoderPrivate(fields, newline))
{
}

YencEncoder::~YencEncoder() = default;

qsizetype YencEncoder::maxEncodedSizeFor(qsizetype insize, const YencInfo &fields,
                                         Codec::NewlineType newline)
{
    if (insize < 0)
        return 0;
    const qsizetype fixed = headerLines(fields, newline).size() + maxTrailerSize;
    // Each byte gives at most two characters, each line at least lineLength
    // characters and a line end of at most two bytes: at most 6 × insize in
    // all, below 8 × insize.
    if (insize > (maxSize - fixed) / 8)
        return maxSize;
    const qsizetype characters = 2 * insize;
    const qsizetype lineEnd = newline == Codec::NewlineCRLF ? 2 : 1;
    return fixed + characters + (characters / effectiveLineLength(fields.lineLength) + 1) * lineEnd;
}

bool YencEncoder::writeByte(uchar byte, bool last, char *&dcursor, const char *const dend)
{
    // One data byte with the general rules, through write() so that a full
    // destination keeps the rest in the overflow buffer. At most four bytes.
    const uchar c = uchar(byte + offset);
    const quint8 kind = classOf(c);
    const bool escape = kind == Critical
        || (kind == Blank && (d->column == 0 || last || d->column + 1 >= d->lineLength))
        || (kind == Dot && d->column == 0);
    if (escape) {
        write('=', dcursor, dend);
        write(char(c + escapeOffset), dcursor, dend);
        d->column += 2;
    } else {
        write(char(c), dcursor, dend);
        ++d->column;
    }
    if (d->column >= d->lineLength) {
        d->column = 0;
        return writeCRLF(dcursor, dend);
    }
    return dcursor != dend;
}

bool YencEncoder::encode(const char *&scursor, const char *const send, char *&dcursor,
                         const char *const dend)
{
    if (d->finishing)
        return true;
    const char *const consumed = scursor;
    while (scursor != send) {
        if (!flushOutputBuffer(dcursor, dend))
            break;
        if (d->headerPos < d->header.size()) {
            write(d->header.at(d->headerPos++), dcursor, dend);
            continue;
        }
        if (d->hasHeldByte) {
            // More input follows, so the held byte does not end the data.
            d->hasHeldByte = false;
            writeByte(d->heldByte, false, dcursor, dend);
            continue;
        }
        // Plain bytes inside a line, straight into the destination while
        // it has room for a byte, an escape and a line end.
        while (scursor != send && dend - dcursor >= 4) {
            const uchar c = uchar(uchar(*scursor) + offset);
            if (classOf(c) != Plain)
                break;
            ++scursor;
            *dcursor++ = char(c);
            if (++d->column >= d->lineLength) {
                d->column = 0;
                if (d->crlf)
                    *dcursor++ = '\r';
                *dcursor++ = '\n';
            }
        }
        if (scursor == send)
            break;
        const uchar byte = uchar(*scursor++);
        if (scursor == send && classOf(uchar(byte + offset)) == Blank) {
            d->heldByte = byte;
            d->hasHeldByte = true;
            break;
        }
        writeByte(byte, false, dcursor, dend);
    }
    d->crc = crc32Update(d->crc, consumed, scursor - consumed);
    d->count += scursor - consumed;
    return scursor == send;
}

bool YencEncoder::finish(char *&dcursor, const char *const dend)
{
    if (d->finished)
        return flushOutputBuffer(dcursor, dend);
    d->finishing = true;
    for (;;) {
        if (!flushOutputBuffer(dcursor, dend))
            return false;
        if (d->headerPos < d->header.size()) {
            write(d->header.at(d->headerPos++), dcursor, dend);
        } else if (d->hasHeldByte) {
            d->hasHeldByte = false;
            writeByte(d->heldByte, true, dcursor, dend); // the last byte of the data
        } else if (d->column > 0) {
            d->column = 0;
            writeCRLF(dcursor, dend);
        } else if (d->trailer.isNull()) {
            d->trailer = QByteArray("=yend");
            appendNumber(d->trailer, " size=", d->count);
            if (d->part > 0) {
                appendNumber(d->trailer, " part=", d->part);
                appendHex(d->trailer, " pcrc32=", d->crc);
                if (d->fileCrc32)
                    appendHex(d->trailer, " crc32=", *d->fileCrc32);
            } else {
                appendHex(d->trailer, " crc32=", d->crc);
            }
            appendLineEnd(d->trailer, d->crlf ? Codec::NewlineCRLF : Codec::NewlineLF);
        } else if (d->trailerPos < d->trailer.size()) {
            write(d->trailer.at(d->trailerPos++), dcursor, dend);
        } else {
            d->finished = true;
            return true;
        }
    }
}

// The codec

qsizetype YencCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return YencEncoder::maxEncodedSizeFor(insize, YencInfo(), newline);
}

qsizetype YencCodec::maxDecodedSizeFor(qsizetype insize, NewlineType) const
{
    // Every byte written takes at least one byte of input.
    return qMax<qsizetype>(insize, 0);
}

Encoder *YencCodec::makeEncoder(NewlineType newline) const
{
    return new YencEncoder(YencInfo(), newline);
}

Decoder *YencCodec::makeDecoder(NewlineType newline) const
{
    return new YencDecoder(newline);
}

const char *YencCodec::name() const
{
    return "x-yencode";
}

// One-shot forms

QByteArray yencDecode(QByteArrayView post, YencInfo *info)
{
    QByteArray out(post.size(), Qt::Uninitialized);
    const char *scursor = post.data();
    char *dcursor = out.data();
    const char *const dend = out.constData() + out.size();
    YencDecoder decoder;
    decoder.decode(scursor, post.data() + post.size(), dcursor, dend);
    decoder.finish(dcursor, dend);
    out.truncate(dcursor - out.constData());
    if (info)
        *info = decoder.info();
    return out;
}

QByteArray yencEncode(QByteArrayView data, const YencInfo &fields, Codec::NewlineType newline)
{
    YencInfo withSize = fields;
    if (withSize.size < 0 && withSize.part == 0)
        withSize.size = data.size();
    QByteArray out(YencEncoder::maxEncodedSizeFor(data.size(), withSize, newline), Qt::Uninitialized);
    const char *scursor = data.data();
    char *dcursor = out.data();
    const char *const dend = out.constData() + out.size();
    YencEncoder encoder(withSize, newline);
    encoder.encode(scursor, data.data() + data.size(), dcursor, dend);
    encoder.finish(dcursor, dend);
    out.truncate(dcursor - out.constData());
    return out;
}

} // namespace Tarsin
