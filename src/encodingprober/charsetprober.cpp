// Input filters of the probers. They run once per chunk before any prober
// looks at the bytes; their buffers are the only allocation while data is
// processed. A word is a run of ASCII letters (A-Z, a-z) and high bytes
// (0x80-0xFF); every other byte is a delimiter and is never copied.

#include "encodingprober/charsetprober_p.h"
#include "common/ascii_p.h"

#include <cstdlib>
#include <cstring>

namespace velencodingprober {

using Tarsin::isAsciiLetter;
using Tarsin::isHighByte;

namespace {

// malloc(0) may legally return null; ask for one byte so that an empty chunk
// still yields a buffer.
char *allocateFilterBuffer(unsigned int length)
{
    return static_cast<char *>(std::malloc(length ? length : 1));
}

} // namespace

bool dxCharSetProber::keepAfterHighByte(const char *input, unsigned int length, char **output,
                                        unsigned int *outputLength)
{
    char *out = allocateFilterBuffer(length);
    *output = out;
    *outputLength = 0;
    if (!out)
        return false;

    // Without branches: every byte is written at the output cursor, which
    // only moves on past the bytes that are kept (n never exceeds i: a byte
    // kept before a high byte stands for one that was dropped).
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int keepNext = 1;
    unsigned int digitKept = 0;   // the byte kept after the last high run is a digit
    unsigned int droppedLast = 0; // the byte before this one was dropped
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char c = in[i];
        const unsigned int high = c >> 7;
        const unsigned int bridge = high & digitKept & droppedLast;
        out[n] = char(in[i - bridge]);
        n += bridge;
        out[n] = char(c);
        n += high | keepNext;
        const unsigned int digit = (unsigned int)(c - '0') <= 9u;
        digitKept = (keepNext & (high ^ 1) & digit) | (digitKept & (keepNext ^ 1) & (high ^ 1));
        droppedLast = (high | keepNext) ^ 1;
        keepNext = high;
    }
    *outputLength = n;
    return true;
}

bool dxCharSetProber::filterHighByteWords(const char *input, unsigned int length, char **output,
                                          unsigned int *outputLength)
{
    char *out = allocateFilterBuffer(length);
    *output = out;
    *outputLength = 0;
    if (!out)
        return false;

    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int wordStart = 0;
    bool wordHasHighByte = false;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char c = in[i];
        if (isHighByte(c)) {
            wordHasHighByte = true;
            continue;
        }
        if (isAsciiLetter(c))
            continue;
        // A delimiter ends the current word, which spans [wordStart, i). The
        // word and its space are never longer than the word and its
        // delimiter, so the output stays within the input's length.
        if (wordHasHighByte && i > wordStart) {
            std::memcpy(out + n, in + wordStart, i - wordStart);
            n += i - wordStart;
            out[n++] = ' ';
        }
        wordStart = i + 1;
        wordHasHighByte = false;
    }
    if (wordHasHighByte) {
        std::memcpy(out + n, in + wordStart, length - wordStart);
        n += length - wordStart;
    }
    *outputLength = n;
    return true;
}

bool dxCharSetProber::filterOutsideTags(const char *input, unsigned int length, char **output,
                                        unsigned int *outputLength)
{
    char *out = allocateFilterBuffer(length);
    *output = out;
    *outputLength = 0;
    if (!out)
        return false;

    const auto *in = reinterpret_cast<const unsigned char *>(input);
    unsigned int n = 0;
    unsigned int wordStart = 0;
    bool inTag = false;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char c = in[i];
        if (isHighByte(c) || isAsciiLetter(c))
            continue;
        if (c == '>')
            inTag = false;
        else if (c == '<')
            inTag = true;
        if (i > wordStart && !inTag) {
            std::memcpy(out + n, in + wordStart, i - wordStart);
            n += i - wordStart;
            out[n++] = ' ';
        }
        wordStart = i + 1;
    }
    // (An empty chunk may come with a null pointer, which memcpy must not
    // see even for no bytes.)
    if (!inTag && length > wordStart) {
        std::memcpy(out + n, in + wordStart, length - wordStart);
        n += length - wordStart;
    }
    *outputLength = n;
    return true;
}

} // namespace velencodingprober
