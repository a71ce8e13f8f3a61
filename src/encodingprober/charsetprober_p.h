// The prober interface of the encoding detector. A prober is fed the bytes of
// a stream chunk by chunk, keeps a probing state and a confidence, and names
// the encoding it believes in. Group probers, the universal detector and the
// public VelEncodingProber own probers and delete them through this class.
#ifndef TARSIN_ENCODINGPROBER_CHARSETPROBER_P_H
#define TARSIN_ENCODINGPROBER_CHARSETPROBER_P_H

namespace velencodingprober {

enum ProbingState {
    Undecided = 0, // no decision yet
    Detected = 1,  // sure that the stream is in the prober's encoding
    Excluded = 2,  // sure that the stream is not in the prober's encoding
};

// Confidence conventions shared by every prober.
constexpr float SureYes = 0.99f; // certainly this encoding
constexpr float SureNo = 0.01f;  // certainly not; also "no data yet" for an analysis

class dxCharSetProber
{
public:
    virtual ~dxCharSetProber() = default;

    // Name of the encoding this prober stands for (or currently believes in):
    // a constant string with static lifetime, never freed by the caller.
    virtual const char *charSetName() = 0;
    // Consumes one chunk and returns the probing state after it.
    virtual ProbingState handleData(const char *data, unsigned int length) = 0;
    virtual ProbingState state() = 0;
    // Back to the condition of a newly constructed prober.
    virtual void reset() = 0;
    // Belief that the stream is in charSetName(); 0.99 sure, 0.01 sure not.
    virtual float confidence() = 0;

    // The input filters. Each allocates *output with malloc (never longer than
    // the input, the caller frees it with free) and stores its length in
    // *outputLength. They return false, leaving *output null, when the
    // allocation fails.

    // Drops ASCII text but keeps every high byte (0x80 and above), the byte
    // after each run of high bytes and the chunk's first byte, so that
    // multi-byte characters whose trail byte is ASCII stay whole. Where that
    // kept byte is a digit and bytes after it are dropped, the last dropped
    // byte before the next high byte is kept too: a digit can be the second
    // byte of a GB18030 four-byte form, which must not be completed by the
    // next high bytes of the text (in "\xA32 and \xA31", two pound signs).
    static bool keepAfterHighByte(const char *input, unsigned int length, char **output,
                                  unsigned int *outputLength);
    // Keeps only the words (runs of ASCII letters and high bytes) that hold a
    // high byte, each followed by one space except a word that ends the chunk.
    static bool filterHighByteWords(const char *input, unsigned int length, char **output,
                                    unsigned int *outputLength);
    // Keeps the words that lie outside markup tags, each followed by one space
    // except the last. '<' and '>' toggle the tag flag before the word that
    // they end is judged, so the last word inside a tag is kept.
    static bool filterOutsideTags(const char *input, unsigned int length, char **output,
                                  unsigned int *outputLength);
};

} // namespace velencodingprober

#endif
