// A coding state machine with its tables expanded to one byte per entry:
// the next state for each (state, byte) and the character length for each
// first byte. It behaves exactly as CodingStateMachine does on the packed
// model it was expanded from (the model stays reachable through model()), but
// a step is a single table load: the multi-byte probers run their machine on
// every byte of CJK text, where the packed tables' class lookup, multiply
// and nibble extraction per byte would dominate.

#ifndef TARSIN_ENCODINGPROBER_EXPANDEDSTATEMACHINE_P_H
#define TARSIN_ENCODINGPROBER_EXPANDEDSTATEMACHINE_P_H

#include "encodingprober/codingstatemachine_p.h"

#include <cstddef>

namespace velencodingprober {

struct ExpandedStateMachineModel {
    const quint8 *next;             // stateCount * 256, indexed by state * 256 + byte
    const quint8 *charLengths;      // 256: length of a character beginning with the byte
    quint32 stateCount;
    const StateMachineModel *model; // the packed model, with the name
};

// Tables of a model whose unpacked class, state and length tables are given.
template <std::size_t States>
struct ExpandedTables {
    quint8 next[States * 256];
    quint8 charLengths[256];
};

template <std::size_t States, std::size_t Classes>
constexpr ExpandedTables<States> expandTables(const quint8 (&classes)[256],
                                              const quint8 (&states)[States * Classes],
                                              const quint32 (&charLengths)[Classes])
{
    ExpandedTables<States> tables{};
    for (std::size_t b = 0; b < 256; ++b) {
        tables.charLengths[b] = quint8(charLengths[classes[b]]);
        for (std::size_t s = 0; s < States; ++s)
            tables.next[s * 256 + b] = states[s * Classes + classes[b]];
    }
    return tables;
}

class ExpandedStateMachine
{
public:
    explicit ExpandedStateMachine(const ExpandedStateMachineModel *model)
        : mModel(model)
    {
    }

    // Feeds one byte and returns the new state.
    MachineState nextState(char byte)
    {
        const quint32 b = quint8(byte);
        if (mCurrentState == Start)
            mCurrentCharLength = mModel->charLengths[b];
        mCurrentState = MachineState(mModel->next[(quint32(mCurrentState) << 8) | b]);
        return mCurrentState;
    }

    quint32 currentCharLength() const { return mCurrentCharLength; }
    MachineState currentState() const { return mCurrentState; }
    void reset() { mCurrentState = Start; }
    const char *codingStateMachineName() const { return mModel->model->name; }
    const StateMachineModel *model() const { return mModel->model; }

private:
    const ExpandedStateMachineModel *mModel;
    MachineState mCurrentState = Start;
    quint32 mCurrentCharLength = 0;
};

} // namespace velencodingprober

#endif
