// Quoted-printable, the MIME content transfer encoding of RFC 2045 section
// 6.7, and the hex-escape decoder that the RFC 2047 "Q" and RFC 2231 codecs
// share with it.
//
// Encoding: printable ASCII stays as it is, every other byte and "=" becomes
// "=" and two upper-case hex digits (rule 1 and 2). Output lines hold at most
// 76 characters, the "=" of a soft line break included (rule 5). A space or
// TAB at the end of a line is encoded, since transports strip trailing
// whitespace (rule 3). "-", "." and "F" are encoded where they begin an output
// line, so that a line can never read as a MIME boundary ("--"), a lone "."
// (the SMTP end of data) or "From " (mbox quoting). LF and CR LF in the input
// both end a line; a lone CR is encoded as "=0D". Binary data (rule 4) has no
// lines: there every CR and LF is encoded, "=0D" and "=0A", and the output's
// only line ends are soft line breaks, so decoding gives back every byte.
//
// Decoding is lenient: CR LF becomes LF and a CR without LF vanishes; the
// escape character before LF or CR LF is a soft line break; hex digits may be
// upper or lower case; a broken escape is written out as it stood, except
// that a second escape character starts a new escape ("==41" gives "=A").
// An escape with one digit cut off by a CR without LF is written out too,
// and the CR vanishes as elsewhere ("=4", CR, "x" gives "=4x").
//
// Both directions have a byte-at-a-time loop that defines the output and a
// faster loop that runs where the state is plain (nothing read ahead,
// nothing half-written) and the buffers have room; the fast loops make the
// same decisions from the same bytes and hand back to the byte loop wherever
// that would do something they do not. They go eight bytes at a time where
// nothing happens, or, on x86 processors with SSSE3 or AVX-512, hand the bulk
// to the kernels of quotedprintable_ssse3.cpp and quotedprintable_avx512.cpp
// (quotedprintablekernels_p.h).

#include "codecs/quotedprintablecodec_p.h"
#include "codecs/quotedprintablerules_p.h"
#include "common/saturating_p.h"
#include "common/swar_p.h"

#include <QtCore/QDebug>
#include <QtCore/QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>

namespace Tarsin {

namespace {

using namespace QuotedPrintableRules;

// The decoder's fast loop, for the plain text state only. Copies bytes that
// need nothing and decodes complete escapes, soft line breaks and CR LF
// whose bytes are all in the source; stops at anything else, which the byte
// loop then takes. No step writes more bytes than it consumes, so a budget of
// the smaller of source and room is worked through without further checks
// of the destination.
template<bool Underscore>
void decodePlainText(const uchar *&scursor, const uchar *const se, uchar *&dcursor,
                     const uchar *const de, const uchar escape, Kernel kernel)
{
    const uchar *s = scursor;
    uchar *d = dcursor;
    const uchar *retryAt = s;
    Q_UNUSED(kernel);
    Q_UNUSED(retryAt);

    for (;;) {
        const qsizetype budget = std::min(qsizetype(se - s), qsizetype(de - d));
        if (budget <= 0)
            break;
        const uchar *const stop = s + budget;
        while (s < stop) {
#ifdef TARSIN_X86_KERNELS
            if (kernel >= Kernel::Ssse3 && s >= retryAt) {
                const uchar *const before = s;
                if (kernel == Kernel::Avx512)
                    QuotedPrintableKernels::decodeAvx512(s, se, d, de, escape, Underscore);
                else
                    QuotedPrintableKernels::decodeSsse3(s, se, d, de, escape, Underscore);
                // Where it took nothing, a broken escape is near (or the end):
                // this loop takes the next 16 bytes.
                if (s == before)
                    retryAt = s + std::min(qsizetype(16), qsizetype(se - s));
                if (s >= stop)
                    break;
            }
#endif
            if (stop - s >= 8) {
                // Eight bytes at once (the room is there); the bytes before
                // the first special one are copied, and that one goes on below.
                quint64 v;
                std::memcpy(&v, s, 8);
                quint64 special = hasByte(v, escape) | hasByte(v, '\r');
                if (Underscore)
                    special |= hasByte(v, '_');
                const int plain = firstFlaggedByte(special);
                if (plain == 8) {
                    std::memcpy(d, &v, 8);
                    s += 8;
                    d += 8;
                    continue;
                }
                for (int i = 0; i < plain; ++i)
                    *d++ = *s++;
            }

            const uchar c = *s;
            if (c != escape && c != '\r' && !(Underscore && c == '_')) {
                *d++ = c;
                ++s;
                continue;
            }
            if (c == escape) {
                // Escapes come in runs (a UTF-8 sequence is two to four).
                const uchar *const first = s;
                while (s < stop && se - s >= 3 && s[0] == escape) {
                    const quint8 hi = hexValue[s[1]];
                    const quint8 lo = hexValue[s[2]];
                    if ((hi | lo) >= 16)
                        break;
                    *d++ = uchar(hi << 4 | lo);
                    s += 3;
                }
                if (s != first)
                    continue;
                if (se - s >= 3 && s[1] == '\r' && s[2] == '\n') { // soft line break, CR LF
                    s += 3;
                    continue;
                }
                if (se - s >= 2 && s[1] == '\n') { // soft line break, LF
                    s += 2;
                    continue;
                }
                goto done;
            }
            if (c == '\r') {
                if (se - s >= 2 && s[1] == '\n') {
                    *d++ = '\n';
                    s += 2;
                    continue;
                }
                goto done;
            }
            // "_" under the underscore rule
            *d++ = ' ';
            ++s;
        }
    }
done:
    scursor = s;
    dcursor = d;
}


} // namespace

bool quotedPrintableKernelAvailable(Kernel kernel)
{
    for (Kernel k : quotedPrintableKernels)
        if (k == kernel)
            return kernelAvailable(kernel);
    return false;
}

Kernel bestQuotedPrintableKernel()
{
    static const Kernel best = bestKernelOf(quotedPrintableKernels);
    return best;
}

qsizetype QuotedPrintableCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    // At most three characters a byte, and a soft line break ("=" and a line
    // end) per 25 escaped bytes at the least.
    if (insize < 0)
        return 0;
    const qsizetype softBreak = newline == NewlineCRLF ? 3 : 2;
    return saturatingAdd(saturatingMul(qsizetype(3), insize), saturatingMul(insize / 25, softBreak));
}

qsizetype QuotedPrintableCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    if (insize < 0)
        return 0;
    const qsizetype perByte = newline == NewlineLF ? 1 : 2;
    return saturatingAdd(saturatingMul(perByte, insize), qsizetype(2));
}

Encoder *QuotedPrintableCodec::makeEncoder(NewlineType newline) const
{
    return new QuotedPrintableEncoder(newline);
}

Encoder *BinaryQuotedPrintableCodec::makeEncoder(NewlineType newline) const
{
    return new QuotedPrintableEncoder(newline, QuotedPrintableEncoder::Binary);
}

Decoder *QuotedPrintableCodec::makeDecoder(NewlineType newline) const
{
    return new QuotedPrintableDecoder(newline, '=', false);
}

const char *QuotedPrintableCodec::name() const
{
    return "quoted-printable";
}

//
// Encoder
//

bool QuotedPrintableEncoder::setKernel(Kernel kernel)
{
    if (!quotedPrintableKernelAvailable(kernel))
        return false;
    mKernel = kernel;
    return true;
}

void QuotedPrintableEncoder::readAhead(const char *&scursor, const char *const send)
{
    if (mLineEndSeen)
        return; // the ring holds a complete line; it must drain first

    while (uchar(mRingWrite + 1) % 16 != mRingRead && scursor != send) {
        const char c = *scursor++;
        if (c == '\n' && !mBinary) {
            // LF and CR LF end a line; the line end itself never enters the ring.
            if (mCRSeen) {
                mRingWrite = uchar(mRingWrite - 1);
                mCRSeen = false;
            }
            mLineEndSeen = true;
            return;
        }
        mRing[mRingWrite] = c;
        mRingWrite = uchar(mRingWrite + 1);
        mCRSeen = c == '\r' && !mBinary;
    }
}

bool QuotedPrintableEncoder::takeNextByte()
{
    const int k = ringCount();
    if (k == 0)
        return false;
    // Classify a byte only once three more bytes, its line end or the end of
    // the input are known: before that it is not known whether it ends its
    // line (a CR may still turn out to be the first half of CR LF).
    if (!mFinishing && !mLineEndSeen && k < 4)
        return false;

    mByte = uchar(mRing[mRingRead]);
    mRingRead = uchar(mRingRead + 1);
    mDecision = classify(mByte, (mLineEndSeen || mFinishing) && k == 1);
    return true;
}

void QuotedPrintableEncoder::emitByte(char *&dcursor, const char *const dend)
{
    const bool lastOfLine = mLineEndSeen && ringCount() == 0;
    const Decision decision = Decision(mDecision);

    if (mLineLength > lineLimit(decision, lastOfLine)) {
        write('=', dcursor, dend);
        writeCRLF(dcursor, dend);
        mLineLength = 0;
    }

    if (decision == NeverEncode || (decision == EncodeAtLineStart && mLineLength != 0)) {
        write(char(mByte), dcursor, dend);
        mLineLength += 1;
    } else {
        write('=', dcursor, dend);
        write(hexDigits[mByte >> 4], dcursor, dend);
        write(hexDigits[mByte & 0x0f], dcursor, dend);
        mLineLength += 3;
    }
}

void QuotedPrintableEncoder::encodeDirect(const char *&scursor, const char *const send,
                                          char *&dcursor, const char *const dend)
{
    // Works on the source directly instead of through the ring: with four
    // bytes in sight a byte's line end is known just as the ring would know
    // it. No input byte gives more than six output bytes ("=", CR LF, "=XX"),
    // so a budget of input bytes is worked through without further checks.
    const uchar *s = reinterpret_cast<const uchar *>(scursor);
    const uchar *const se = reinterpret_cast<const uchar *>(send);
    char *d = dcursor;
    const bool crlf = newline() == Codec::NewlineCRLF;
    const auto &classes = encoderClasses(mBinary);
    int lineLength = mLineLength;

    for (;;) {
        const qsizetype budget = std::min(qsizetype(se - s) - 3, qsizetype(dend - d) / 6);
        if (budget <= 0)
            break;
        const uchar *const stop = s + budget;
        while (s < stop) {
#ifdef TARSIN_X86_KERNELS
            if (mKernel == Kernel::Avx512 && stop - s >= 64) {
                QuotedPrintableKernels::encodeAvx512(s, stop, d, lineLength, crlf, mBinary);
                continue; // fewer than 64 bytes are left
            }
            if (mKernel == Kernel::Ssse3 && stop - s >= 64) {
                QuotedPrintableKernels::encodeSsse3(s, stop, d, lineLength, crlf, mBinary);
                continue; // fewer than 64 bytes are left
            }
#endif
            // Eight literals at once, none of them at a line start, none
            // the last of its line, all within the line limit.
            if (lineLength > 0 && lineLength <= 75 - 8 && stop - s >= 8) {
                // The budget leaves room for 48 bytes. Of the literals before
                // the first other byte, all but one that a line end follows.
                quint64 v;
                std::memcpy(&v, s, 8);
                const quint64 other = hasByteBelow(v, 0x20) | (v & highBits) | hasByte(v, '=')
                    | hasByte(v, 0x7f);
                int literals = firstFlaggedByte(other);
                if (literals > 0 && classes[s[literals]] == LineBreak)
                    --literals;
                lineLength += literals;
                if (literals == 8) {
                    std::memcpy(d, &v, 8);
                    s += 8;
                    d += 8;
                    continue;
                }
                for (int i = 0; i < literals; ++i)
                    *d++ = char(*s++);
            }

            const uchar c = s[0];
            const quint8 cls = classes[c];
            if (cls == Literal) {
                // Not at a line start ("-", "." and "F"), not the last of
                // its line (whitespace), and no soft break due.
                if (lineLength > 0 && lineLength <= 74 && classes[s[1]] != LineBreak) {
                    *d++ = char(c);
                    ++s;
                    ++lineLength;
                    continue;
                }
            } else if (cls == Escaped) {
                if (lineLength <= 72) { // room for "=XX" whatever follows
                    d = writeHexEscape(d, '=', c);
                    ++s;
                    lineLength += 3;
                    continue;
                }
            }

            // Everything else (line ends included), as the byte loop does it.
            encodeByteDirect(s, d, lineLength, crlf, mBinary);
        }
    }

    scursor = reinterpret_cast<const char *>(s);
    dcursor = d;
    mLineLength = uchar(lineLength);
}

void QuotedPrintableEncoder::drainRingDirect(const char *&scursor, const char *const send,
                                             char *&dcursor, const char *const dend)
{
    // Without a line end in the ring, the ring's bytes followed by the source
    // are the input as it came, so the direct loop can take the ring's bytes
    // from a copy of both. A CR LF across the two takes one source byte.
    if (send - scursor < 3)
        return;
    const int k = ringCount();
    char joined[15 + 3];
    for (int i = 0; i < k; ++i)
        joined[i] = mRing[(mRingRead + i) & 15];
    std::memcpy(joined + k, scursor, 3);

    const char *s = joined;
    encodeDirect(s, joined + k + 3, dcursor, dend); // stops after the ring's bytes
    const int used = int(s - joined);
    if (used >= k) {
        mRingRead = mRingWrite;
        mCRSeen = false;
        scursor += used - k;
    } else {
        mRingRead = uchar(mRingRead + used);
    }
}

bool QuotedPrintableEncoder::encode(const char *&scursor, const char *const send,
                                    char *&dcursor, const char *const dend)
{
    if (mFinishing)
        return true;

    while (scursor != send && dcursor != dend) {
        // Bytes of the previous step come before anything new.
        if (!flushOutputBuffer(dcursor, dend))
            return scursor == send;

        if (mKernel != Kernel::ByteLoop && !mLineEndSeen) {
            if (ringCount() != 0)
                drainRingDirect(scursor, send, dcursor, dend);
            if (ringCount() == 0 && !mCRSeen) {
                encodeDirect(scursor, send, dcursor, dend);
                if (scursor == send || dcursor == dend)
                    break;
            }
        }

        readAhead(scursor, send);
        if (takeNextByte()) {
            emitByte(dcursor, dend);
        } else if (mLineEndSeen && ringCount() == 0) {
            // The line is out; now its hard line end.
            writeCRLF(dcursor, dend);
            mLineLength = 0;
            mLineEndSeen = false;
        } else {
            break; // waiting for more input
        }
    }

    flushOutputBuffer(dcursor, dend);
    return scursor == send;
}

bool QuotedPrintableEncoder::finish(char *&dcursor, const char *const dend)
{
    mFinishing = true;
    if (mFinished)
        return flushOutputBuffer(dcursor, dend);

    while (dcursor != dend) {
        if (!flushOutputBuffer(dcursor, dend))
            return false;
        if (takeNextByte()) {
            emitByte(dcursor, dend);
        } else if (mLineEndSeen && ringCount() == 0) {
            writeCRLF(dcursor, dend);
            mLineLength = 0;
            mLineEndSeen = false;
        } else {
            // No line end is added beyond those of the input.
            mFinished = true;
            return flushOutputBuffer(dcursor, dend);
        }
    }

    // The destination is full; with a full destination flushOutputBuffer()
    // only tells whether the overflow buffer is empty.
    if (ringCount() == 0 && !mLineEndSeen && flushOutputBuffer(dcursor, dend)) {
        mFinished = true;
        return true;
    }
    return false;
}

//
// Decoder
//

bool QuotedPrintableDecoder::setKernel(Kernel kernel)
{
    if (!quotedPrintableKernelAvailable(kernel))
        return false;
    mKernel = kernel;
    return true;
}

void QuotedPrintableDecoder::decodeDirect(const char *&scursor, const char *const send,
                                          char *&dcursor, const char *const dend)
{
    const uchar *s = reinterpret_cast<const uchar *>(scursor);
    uchar *d = reinterpret_cast<uchar *>(dcursor);
    if (mUnderscoreIsSpace)
        decodePlainText<true>(s, reinterpret_cast<const uchar *>(send), d,
                              reinterpret_cast<const uchar *>(dend), uchar(mEscapeChar), mKernel);
    else
        decodePlainText<false>(s, reinterpret_cast<const uchar *>(send), d,
                               reinterpret_cast<const uchar *>(dend), uchar(mEscapeChar), mKernel);
    scursor = reinterpret_cast<const char *>(s);
    dcursor = reinterpret_cast<char *>(d);
}

void QuotedPrintableDecoder::decodeText(uchar c, char *&dcursor)
{
    mState = State::Text;
    if (c == uchar(mEscapeChar))
        mState = State::Escape;
    else if (c == '\r')
        mState = State::TextAfterCR; // written as part of CR LF, or dropped
    else if (c == '_' && mUnderscoreIsSpace)
        *dcursor++ = ' ';
    else
        *dcursor++ = char(c); // LF included
}

void QuotedPrintableDecoder::breakEscape(Breaker breaker, uchar c)
{
    mState = State::FlushEscape;
    mBreaker = breaker;
    mBreakerByte = c;
}

void QuotedPrintableDecoder::decodeByte(uchar c, char *&dcursor)
{
    switch (mState) {
    case State::Text:
    case State::TextAfterCR: // the CR is dropped, or LF is written for CR LF
        decodeText(c, dcursor);
        break;
    case State::Escape:
    case State::EscapeDigit: {
        const quint8 value = hexValue[c];
        if (value != noHexValue) {
            if (mState == State::Escape) {
                mDigitValue = uchar(value << 4);
                mDigit = char(c);
                mState = State::EscapeDigit;
            } else {
                *dcursor++ = char(mDigitValue | value);
                mDigitValue = 0;
                mDigit = 0;
                mState = State::Text;
            }
        } else if (c == '\r') {
            mState = mState == State::Escape ? State::EscapeAfterCR : State::EscapeDigitAfterCR;
        } else if (c == '\n' && mState == State::Escape) {
            mState = State::Text; // RFC 2045 rule 5: soft line break
        } else {
            breakEscape(Breaker::Byte, c); // LF after a digit included
        }
        break;
    }
    case State::EscapeAfterCR:
        // With LF a soft line break; else the escape character and the CR
        // vanish and c is plain text.
        if (c == '\n')
            mState = State::Text;
        else
            decodeText(c, dcursor);
        break;
    case State::EscapeDigitAfterCR:
        // "=4", CR, LF gives "=4" and LF; "=4", CR, "x" gives "=4x".
        breakEscape(c == '\n' ? Breaker::Byte : Breaker::Text, c);
        break;
    case State::FlushEscape:
    case State::FlushDigit:
    case State::FlushBreaker:
        Q_UNREACHABLE();
    }
}

void QuotedPrintableDecoder::flushBrokenEscape(char *&dcursor)
{
    switch (mState) {
    case State::FlushEscape:
        *dcursor++ = mEscapeChar;
        mState = mDigit ? State::FlushDigit : State::FlushBreaker;
        break;
    case State::FlushDigit:
        *dcursor++ = mDigit;
        mDigit = 0;
        mDigitValue = 0;
        mState = State::FlushBreaker;
        break;
    case State::FlushBreaker: {
        const Breaker breaker = mBreaker;
        const uchar c = mBreakerByte;
        mBreaker = Breaker::Nothing;
        mBreakerByte = 0;
        mState = State::Text;
        if (breaker == Breaker::Byte) {
            if (c == uchar(mEscapeChar))
                mState = State::Escape; // "==41" gives "=A"
            else
                *dcursor++ = char(c);
        } else if (breaker == Breaker::Text) {
            decodeText(c, dcursor);
        }
        break;
    }
    default:
        break;
    }
}

bool QuotedPrintableDecoder::decode(const char *&scursor, const char *const send,
                                    char *&dcursor, const char *const dend)
{
    // Once per decoder, however it is fed: a caller feeding 16-byte chunks
    // would otherwise log a line per chunk.
    if (newline() == Codec::NewlineCRLF && !mCrlfWarned) {
        mCrlfWarned = true;
        qWarning() << "CRLF output for decoders isn't yet supported!";
    }

    if (scursor == send)
        return true;

    for (;;) {
        if (mKernel != Kernel::ByteLoop && mState == State::Text) {
            decodeDirect(scursor, send, dcursor, dend);
            if (scursor == send)
                return true;
        }

        if (dcursor == dend)
            return false;

        // A broken escape goes out one byte a pass, consuming nothing.
        if (isFlushing())
            flushBrokenEscape(dcursor);
        else
            decodeByte(uchar(*scursor++), dcursor);

        if (scursor == send)
            return true;
    }
}

bool QuotedPrintableDecoder::finish(char *&dcursor, const char *const dend)
{
    // Whatever is pending is written as it stood: an escape cut off by the
    // end of the input, or the rest of a broken one.
    for (;;) {
        if (mState == State::FlushBreaker && mBreaker == Breaker::Nothing)
            mState = State::Text; // nothing comes after the digit
        if (mState == State::Text || mState == State::TextAfterCR) // a final CR vanishes
            return true;
        if (dcursor == dend)
            return false;
        if (isFlushing())
            flushBrokenEscape(dcursor);
        else
            breakEscape(Breaker::Nothing, 0);
    }
}

} // namespace Tarsin
