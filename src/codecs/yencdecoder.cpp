// Decoding yEnc 1.3 posts (the format: yenccodec.cpp). Lenient where real
// posts differ: text before "=ybegin" is skipped; lines of any length are
// taken, whatever line= says; CR and LF in the data are line ends and never
// data; an "=" before a line end is dropped; ".." at the start of a line is
// one "." (the doubling of NNTP, RFC 3977 section 3.1.1, in a post read off
// a server as it came); a line that starts with "=y" but spells no keyword is
// data. The first "=yend" ends the post; a further "=ybegin" in the data
// also ends it, without its trailer, so that sizeMatches() reports the
// missing part.
//
// The byte loop defines the output. In the middle of a line the data is
// plain runs between special bytes ("=", CR, LF); decodeRun() subtracts 42
// from sixteen bytes at a time with SSE2, else eight at a time in a 64-bit
// word, and steps over the special bytes whose meaning does not depend on
// the byte loop's state (escape pairs, CRs, LFs in front of plain data). It
// hands everything else back to the byte loop, so both give the same bytes.
// Where the processor has them, the AVX2 and AVX-512 kernels
// (yenckernels_p.h) go first and take whole blocks with their escapes and
// line ends.

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"
#include "codecs/yencpost_p.h"
#include "common/swar_p.h"

#include <QtCore/QtAlgorithms>
#include <QtCore/QtEndian>

#include <cstring>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

namespace Tarsin {

using Yenc::escapeOffset;
using Yenc::offset;

namespace {


// Steps over the special byte at scursor where the byte loop would do the
// same without looking at its state: an escape pair (its second byte not a
// line end), a CR, or an LF that is not followed by "=", ".", CR or LF
// (which the byte loop treats differently at a line start). Returns false, having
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
    if (next == '=' || next == '.')
        return false; // "=" at a line start may begin a keyword, ".." is one "."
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
                      const char *const dend, YencKernel kernel)
{
#ifdef TARSIN_X86_KERNELS
    if (kernel != YencKernel::Portable) {
        // The kernel stops in front of what the byte loop must see, or of an
        // escape pair split by its block, which is stepped over here; the
        // short runs below take the tail.
        const int block = kernel == YencKernel::Avx2 ? 32 : 64;
        for (;;) {
            if (kernel == YencKernel::Avx512Vbmi2)
                YencKernels::decodeAvx512Vbmi2(scursor, send, dcursor, dend);
            else if (kernel == YencKernel::Avx512Bw)
                YencKernels::decodeAvx512Bw(scursor, send, dcursor, dend);
            else
                YencKernels::decodeAvx2(scursor, send, dcursor, dend);
            if (send - scursor <= block || dend - dcursor < block)
                break;
            if (!stepOverSpecial(scursor, send, dcursor))
                return;
        }
    }
#else
    Q_UNUSED(kernel);
#endif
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
    switch (mKeyword) {
    case Keyword::Begin:
        Yenc::readBeginFields(line, mInfo);
        mState = State::Data;
        break;
    case Keyword::Part:
        Yenc::readPartFields(line, mInfo);
        mState = State::Data;
        break;
    case Keyword::End:
        Yenc::readEndFields(line, mInfo);
        mInfo.foundEnd = true;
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
                mEndedByBegin = true;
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
        if (mFast && !mLineStart && !mEscape && !mLeadingDot) {
            decodeRun(scursor, send, dcursor, dend, mKernel);
            if (scursor == send || dcursor == dend)
                continue;
        }
        const uchar c = uchar(*scursor++);
        if (mLeadingDot) {
            // NNTP doubles a "." at the start of a line (RFC 3977 section
            // 3.1.1); the reader takes ".." there as ".".
            mLeadingDot = false;
            if (c == '.')
                continue;
        }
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
            mLeadingDot = mLineStart && c == '.';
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
            if (mStopAtEnd)
                room = false; // the rest may hold the next post
            else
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

void YencDecoderPrivate::startInBeginLine()
{
    mInfo.foundBegin = true;
    mState = State::KeywordLine;
    mKeyword = Keyword::Begin;
    mLineStart = false;
    mLineLength = 0;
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

bool YencDecoder::atEnd() const
{
    return d->atEnd();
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
    out.squeeze(); // the room for the worst case is given back
    if (info)
        *info = decoder.info();
    return out;
}

} // namespace Tarsin
