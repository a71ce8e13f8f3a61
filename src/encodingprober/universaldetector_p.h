// dxUniversalDetector, the prober of the public Universal kind. It sorts what
// it has seen into three stages that only move forward: pure ASCII (answer
// "UTF-8"), ASCII with escape sequences (the escape-sequence prober decides)
// and text with high bytes (the multi-byte group, the single-byte group and
// the Latin-1 prober run side by side: "UTF-8" while every high byte forms
// valid UTF-8, else the most confident one answers, never "UTF-8").
// It is Detected once a prober of the current stage is, and never Excluded.
// Before the stages, the first bytes of the stream are screened for UTF-16
// without a byte-order mark; a screen that recognises it decides at once.
#ifndef TARSIN_ENCODINGPROBER_UNIVERSALDETECTOR_P_H
#define TARSIN_ENCODINGPROBER_UNIVERSALDETECTOR_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/codingstatemachine_p.h"
#include "encodingprober/probers/utf16screen_p.h"

#include <QtCore/QByteArray>

#include <vector>

namespace velencodingprober {

class dxUniversalDetector final : public dxCharSetProber
{
public:
    enum InputKind {
        AsciiOnly = 0,
        EscapeSequences = 1, // ESC, or "~{" (HZ), seen in ASCII input
        HighBytes = 2,       // a byte 80-FF other than A0 seen
    };
    static constexpr int HighByteProberCount = 3;

    // How the two groups get their chunks; the answers are the same.
    enum GroupFeeding {
        HoldWhileUtf8, // see mHeld
        FeedAtOnce,    // every chunk at once, the plain way (for tests)
    };

    explicit dxUniversalDetector(GroupFeeding feeding = HoldWhileUtf8);
    ~dxUniversalDetector() override;

    const char *charSetName() override;
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mDone ? Detected : Undecided; }
    // Back to AsciiOnly with nothing recorded; the probers created so far
    // are reset and kept.
    void reset() override;
    float confidence() override;

    InputKind inputKind() const { return mInputKind; }
    // The screen for UTF-16 without a mark, over the first bytes fed.
    const Utf16Screen &utf16Screen() const { return mUtf16; }
    // True when the high bytes are no UTF-8 and no prober reads them as
    // more than MinimumConfidence believes, or only a single-byte reading
    // that is not sure reads them although the bytes have next to no blanks
    // or line breaks: random data, for one.
    bool readsAsNothing();

    // Follows UTF8Model from *state over length bytes, as a CodingStateMachine
    // would byte by byte; false once it reaches Error.
    static bool followUtf8(quint32 *state, const char *data, unsigned int length);

private:
    dxUniversalDetector(const dxUniversalDetector &) = delete;
    dxUniversalDetector &operator=(const dxUniversalDetector &) = delete;

    // Index of the first high-byte prober with the strictly greatest
    // confidence above 0.0 among those that do not name UTF-8 (asked only
    // for text that is not valid UTF-8), or -1.
    int bestHighByteProber(float *confidence) const;

    InputKind mInputKind = AsciiOnly;
    bool mDone = false;
    bool mGotData = false;
    unsigned char mLastChar = 0;
    const char *mDetectedCharset = nullptr;
    dxCharSetProber *mEscCharSetProber = nullptr;
    // dxMBCSGroupProber and dxSBCSGroupProber, made when they first get a
    // chunk, and dxLatin1Prober, from the first high byte on.
    dxCharSetProber *mCharSetProbers[HighByteProberCount] = {};
    // The state of UTF8Model after the chunks of the high-byte stage;
    // mValidUtf8 until it fails.
    quint32 mUtf8State = Start;
    bool mValidUtf8 = false;
    // High bytes seen in the high-byte stage, counted up to the number that
    // makes an answer sure (see confidence()).
    quint32 mHighByteCount = 0;
    // Bytes of the high-byte stage and the blanks and line breaks among
    // them, over its first SpacingWindow bytes (see readsAsNothing()).
    quint32 mStageBytes = 0;
    quint32 mStageSpaces = 0;
    // A no-break space A0 came before the high-byte stage: not UTF-8.
    bool mNoBreakSpace = false;
    // UTF-16 without a byte-order mark, from the first bytes of the stream.
    Utf16Screen mUtf16;

    // While the text is valid UTF-8 nothing asks the two groups, so their
    // chunks wait here (up to HeldLimit bytes) and reach them only if the
    // text stops being UTF-8: most texts that start as UTF-8 stay so, and
    // then the groups never run.
    static constexpr unsigned int HeldLimit = 64 * 1024;
    void feedGroups(const char *data, unsigned int length);
    void releaseHeldChunks();
    QByteArray mHeld;                       // the chunks, one after the other
    std::vector<unsigned int> mHeldLengths; // their lengths
    bool mHolding = false;
    const GroupFeeding mFeeding;
};

} // namespace velencodingprober

#endif
