// UnicodeGroupProber follows UTF-8, UTF-16LE and UTF-16BE with one coding
// state machine each. It names the first machine still alive (normally
// "UTF-8"), is sure (Detected) when a UTF-16 machine accepts a byte-order
// mark, and sure not (Excluded) once every machine has failed, or at once for
// a chunk of one byte (an empty chunk changes nothing). Before its first chunk it screens out the
// UTF-16 byte order that cannot be meant, and often both.
//
// The prober of the Unicode kind also recognises UTF-16 without a byte-order
// mark (Utf16Screen, from the first 64 bytes on): it is then sure of
// "UTF-16LE" or "UTF-16BE", and until the screen has given its verdict it
// does not report Excluded. Inside the groups, which feed it filtered
// chunks, it does not.
#ifndef TARSIN_ENCODINGPROBER_UNICODEGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_UNICODEGROUPPROBER_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/codingstatemachine_p.h"
#include "encodingprober/probers/utf16screen_p.h"

namespace velencodingprober {

class UnicodeGroupProber : public dxCharSetProber
{
public:
    static constexpr int MachineCount = 3;

    // recogniseUnmarkedUtf16: also answer UTF-16 text without a byte-order
    // mark (for unfiltered streams only).
    explicit UnicodeGroupProber(bool recogniseUnmarkedUtf16 = false);
    ~UnicodeGroupProber() override;

    const char *charSetName() override { return mCurrentCharset; }
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mState; }
    // Machines back to Start, all three active, the UTF-16 screen afresh.
    // The machines' order and the pre-screen flag are kept: the pre-screen
    // runs once per prober.
    void reset() override;
    float confidence() override { return mState == Detected ? SureYes : 0.0f; }

    int activeCount() const { return mActiveCount; }
    // Whether the machine for the named model is still active.
    bool isActive(const char *modelName) const;

private:
    UnicodeGroupProber(const UnicodeGroupProber &) = delete;
    UnicodeGroupProber &operator=(const UnicodeGroupProber &) = delete;

    ProbingState followMachines(const char *data, unsigned int length);
    void preScreen(const unsigned char *data, unsigned int length);
    ProbingState followOneMachine(const char *data, unsigned int length);
    void dropMachine(int index);
    int indexOf(const char *modelName) const;

    // The machines still possible occupy positions [0, mActiveCount).
    CodingStateMachine *mMachines[MachineCount];
    int mActiveCount = MachineCount;
    ProbingState mState = Undecided;
    const char *mCurrentCharset = nullptr;
    bool mScreened = false;
    bool mRecogniseUnmarked = false;
    Utf16Screen mUnmarked;
};

} // namespace velencodingprober

#endif
