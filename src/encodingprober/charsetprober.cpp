// Input filters of the probers. They run once per chunk before any prober
// looks at the bytes; the groups and the Latin-1 prober filter into a
// FilterBuffer, which for a chunk of up to 4 KiB is on the stack. A word is a run of ASCII letters (A-Z, a-z) and high bytes
// (0x80-0xFF); every other byte is a delimiter and is never copied.

#include "encodingprober/charsetprober_p.h"

#include "common/ascii_p.h"
#include "common/swar_p.h"

#include <cstdlib>
#include <cstring>

namespace velencodingprober {

using Tarsin::isAsciiLetter;
using Tarsin::isHighByte;

using Tarsin::highBits;
using Tarsin::lowBits;

namespace {

// malloc(0) may legally return null; ask for one byte so that an empty chunk
// still yields a buffer.
char *allocateFilterBuffer(unsigned int length)
{
    return static_cast<char *>(std::malloc(length ? length : 1));
}

inline quint64 eightBytes(const unsigned char *p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of each of the eight bytes that is a delimiter: neither a high
// byte nor an ASCII letter. Exact for every byte: with the high bits cleared
// and case folded (| 0x20), adding 0x1F and 0x05 carries no byte into the
// next, and sets the high bit of those from 'a' and from '{' on.
inline quint64 delimiters(quint64 word)
{
    const quint64 folded = (word | (lowBits * 0x20)) & ~highBits;
    const quint64 fromA = folded + lowBits * (0x80 - 'a');
    const quint64 pastZ = folded + lowBits * (0x80 - 'z' - 1);
    const quint64 letters = fromA & ~pastZ;
    return ~(letters | word) & highBits;
}

// Index, in memory order, of the last byte flagged by delimiters() (which
// must flag one).
inline unsigned int lastFlaggedByte(quint64 flags)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return (63 - qCountLeadingZeroBits(flags)) / 8;
#else
    return 7 - qCountTrailingZeroBits(flags) / 8;
#endif
}

} // namespace

// Each filter takes eight bytes at once where they need no decision of
// their own (all ASCII, all high, no delimiter), and the others one by one;
// both ways give the same bytes. The words are written as they are read and
// taken back when their end shows that they are not kept, so the output is
// never ahead of the input and every write stays within the input's length.

unsigned int dxCharSetProber::keepAfterHighByteInto(const char *input, unsigned int length,
                                                    char *out)
{
    // Without branches: every byte is written at the output cursor, which
    // only moves on past the bytes that are kept (n never exceeds i).
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int keepNext = 1;
    unsigned int i = 0;
    while (i < length) {
        unsigned int stop = length;
        if (length - i >= 8) {
            const quint64 word = eightBytes(in + i);
            if (!(word & highBits) && !keepNext) { // nothing of it is kept
                i += 8;
                continue;
            }
            if ((word & highBits) == highBits) { // all of it is kept
                std::memcpy(out + n, in + i, 8);
                n += 8;
                keepNext = 1;
                i += 8;
                continue;
            }
            stop = i + 8;
        }
        for (; i < stop; ++i) {
            const unsigned char c = in[i];
            const unsigned int high = c >> 7;
            out[n] = char(c);
            n += high | keepNext;
            keepNext = high;
        }
    }
    return n;
}

unsigned int dxCharSetProber::filterHighByteWordsInto(const char *input, unsigned int length,
                                                      char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int wordOut = 0; // where the current word begins in the output
    bool wordHasHighByte = false;
    unsigned int i = 0;
    while (i < length) {
        unsigned int stop = length;
        if (length - i >= 8) {
            const quint64 word = eightBytes(in + i);
            const quint64 ends = delimiters(word);
            if (!ends) { // all of it goes on with the current word
                std::memcpy(out + n, in + i, 8);
                n += 8;
                wordHasHighByte = wordHasHighByte || (word & highBits);
                i += 8;
                continue;
            }
            if (!wordHasHighByte && !(word & highBits)) {
                // The words that end in it hold no high byte: all dropped.
                // A new word starts behind its last delimiter.
                n = wordOut;
                i += lastFlaggedByte(ends) + 1;
                continue;
            }
            stop = i + 8;
        }
        for (; i < stop; ++i) {
            const unsigned char c = in[i];
            if (isHighByte(c) || isAsciiLetter(c)) {
                out[n++] = char(c);
                wordHasHighByte = wordHasHighByte || isHighByte(c);
                continue;
            }
            // A delimiter ends the word: kept with one space when it holds a
            // high byte (then it is not empty), else taken back.
            if (wordHasHighByte)
                out[n++] = ' ';
            else
                n = wordOut;
            wordOut = n;
            wordHasHighByte = false;
        }
    }
    if (!wordHasHighByte)
        n = wordOut; // a last word without a high byte
    return n;
}

unsigned int dxCharSetProber::filterOutsideTagsInto(const char *input, unsigned int length,
                                                    char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int wordOut = 0; // where the current word begins in the output
    bool inTag = false;
    unsigned int i = 0;
    while (i < length) {
        unsigned int stop = length;
        if (length - i >= 8) {
            const quint64 word = eightBytes(in + i);
            if (!delimiters(word)) { // all of it goes on with the current word
                std::memcpy(out + n, in + i, 8);
                n += 8;
                i += 8;
                continue;
            }
            stop = i + 8;
        }
        for (; i < stop; ++i) {
            const unsigned char c = in[i];
            if (isHighByte(c) || isAsciiLetter(c)) {
                out[n++] = char(c);
                continue;
            }
            if (c == '>')
                inTag = false;
            else if (c == '<')
                inTag = true;
            // The word just ended is kept, with one space, if it is not
            // empty and outside a tag.
            if (n > wordOut && !inTag)
                out[n++] = ' ';
            else
                n = wordOut;
            wordOut = n;
        }
    }
    if (inTag)
        n = wordOut; // a last word inside a tag
    return n;
}

// The allocating forms.

namespace {

template<unsigned int (*Filter)(const char *, unsigned int, char *)>
bool filterIntoNewBuffer(const char *input, unsigned int length, char **output,
                         unsigned int *outputLength)
{
    char *out = allocateFilterBuffer(length);
    *output = out;
    *outputLength = 0;
    if (!out)
        return false;
    *outputLength = Filter(input, length, out);
    return true;
}

} // namespace

bool dxCharSetProber::keepAfterHighByte(const char *input, unsigned int length, char **output,
                                        unsigned int *outputLength)
{
    return filterIntoNewBuffer<&keepAfterHighByteInto>(input, length, output, outputLength);
}

bool dxCharSetProber::filterHighByteWords(const char *input, unsigned int length, char **output,
                                          unsigned int *outputLength)
{
    return filterIntoNewBuffer<&filterHighByteWordsInto>(input, length, output, outputLength);
}

bool dxCharSetProber::filterOutsideTags(const char *input, unsigned int length, char **output,
                                        unsigned int *outputLength)
{
    return filterIntoNewBuffer<&filterOutsideTagsInto>(input, length, output, outputLength);
}

FilterBuffer::FilterBuffer(unsigned int length)
    : mData(length <= InlineSize ? mInline : allocateFilterBuffer(length))
{
}

FilterBuffer::~FilterBuffer()
{
    if (mData != mInline)
        std::free(mData);
}

} // namespace velencodingprober
