// dxEscCharSetProber recognises the 7-bit escape-sequence encodings
// HZ-GB-2312, ISO-2022-CN, ISO-2022-JP and ISO-2022-KR by their designation
// sequences. It is sure at the first complete designation (Detected) and sure
// not once every machine has seen an illegal byte (Excluded).
#ifndef TARSIN_ENCODINGPROBER_ESCPROBER_P_H
#define TARSIN_ENCODINGPROBER_ESCPROBER_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/codingstatemachine_p.h"

namespace velencodingprober {

class dxEscCharSetProber : public dxCharSetProber
{
public:
    static constexpr int MachineCount = 4;

    dxEscCharSetProber();
    ~dxEscCharSetProber() override;

    // The detected encoding; null until the prober is Detected.
    const char *charSetName() override { return mDetectedCharset; }
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mState; }
    void reset() override;
    float confidence() override { return SureYes; }

    int activeCount() const { return mActiveCount; }

private:
    dxEscCharSetProber(const dxEscCharSetProber &) = delete;
    dxEscCharSetProber &operator=(const dxEscCharSetProber &) = delete;

    // The machines still possible occupy positions [0, mActiveCount).
    CodingStateMachine *mMachines[MachineCount];
    int mActiveCount = MachineCount;
    ProbingState mState = Undecided;
    const char *mDetectedCharset = nullptr;
};

} // namespace velencodingprober

#endif
