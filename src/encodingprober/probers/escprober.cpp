// Escape-sequence detection. All four machines read every byte; a machine
// that meets an illegal byte is dropped by swapping it behind the active
// ones. Positions are visited from the back, so a machine swapped into the
// current position has already seen the current byte. The order of the
// machines in the list therefore changes as they fail and is kept by reset().

#include "encodingprober/probers/escprober_p.h"

#include "encodingprober/models/escunicodemodels_p.h"

#include <utility>

namespace velencodingprober {

dxEscCharSetProber::dxEscCharSetProber()
    : mMachines{new CodingStateMachine(&HZGB2312Model), new CodingStateMachine(&ISO2022CNModel),
                new CodingStateMachine(&ISO2022JPModel), new CodingStateMachine(&ISO2022KRModel)}
{
    reset();
}

dxEscCharSetProber::~dxEscCharSetProber()
{
    for (CodingStateMachine *machine : mMachines)
        delete machine;
}

void dxEscCharSetProber::reset()
{
    for (CodingStateMachine *machine : mMachines)
        machine->reset();
    mActiveCount = MachineCount;
    mState = Undecided;
    mDetectedCharset = nullptr;
}

ProbingState dxEscCharSetProber::handleData(const char *data, unsigned int length)
{
    for (unsigned int i = 0; i < length && mState == Undecided; ++i) {
        for (int j = mActiveCount - 1; j >= 0; --j) {
            const MachineState st = mMachines[j]->nextState(data[i]);
            if (st == Accept) {
                mState = Detected;
                mDetectedCharset = mMachines[j]->codingStateMachineName();
                return mState;
            }
            if (st == Error) {
                --mActiveCount;
                if (mActiveCount <= 0) {
                    mState = Excluded;
                    return mState;
                }
                if (j != mActiveCount)
                    std::swap(mMachines[j], mMachines[mActiveCount]);
            }
        }
    }
    return mState;
}

} // namespace velencodingprober
