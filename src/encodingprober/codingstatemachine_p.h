// Coding state machines: table-driven automata that follow the byte
// structure of one multi-byte or escape-sequence encoding. Each byte is mapped
// to a class, and (state, class) gives the next state. Start means a
// character has just been completed, Error that the bytes are illegal in the
// encoding and Accept that they occur only in it; Error and Accept are final.
//
// The tables are stored packed: entries of a fixed bit width, several to a
// 32-bit word, lowest bits first. The models write their tables unpacked, as
// plain arrays, and pack them at compile time with packNibbles/packBytes.
#ifndef TARSIN_ENCODINGPROBER_CODINGSTATEMACHINE_P_H
#define TARSIN_ENCODINGPROBER_CODINGSTATEMACHINE_P_H

#include <QtCore/qglobal.h>

#include <cstddef>

namespace velencodingprober {

enum MachineState : quint32 {
    Start = 0,  // at a character boundary: the previous character is complete
    Error = 1,  // the bytes seen are illegal in the encoding
    Accept = 2, // the bytes seen occur only in this encoding
    // 3 and above: intermediate states of the particular model
};

// Entry i is (words[i >> indexShift] >> ((i & shiftMask) << bitShift)) & unitMask.
struct PackedTable {
    quint32 indexShift;
    quint32 shiftMask;
    quint32 bitShift;
    quint32 unitMask;
    const quint32 *words;

    constexpr quint32 at(quint32 i) const
    {
        return (words[i >> indexShift] >> ((i & shiftMask) << bitShift)) & unitMask;
    }
};

// 4-bit entries, eight to a word: parameters 3, 7, 2, 15.
template <std::size_t N>
struct NibbleWords {
    quint32 words[(N + 7) / 8];
    constexpr PackedTable table() const { return PackedTable{3, 7, 2, 15, words}; }
};

template <std::size_t N>
constexpr NibbleWords<N> packNibbles(const quint8 (&entries)[N])
{
    NibbleWords<N> packed{};
    for (std::size_t i = 0; i < N; ++i)
        packed.words[i >> 3] |= quint32(entries[i] & 0xF) << ((i & 7) * 4);
    return packed;
}

// 8-bit entries, four to a word: parameters 2, 3, 3, 255. For class tables
// with more than 16 classes (UTF-8).
template <std::size_t N>
struct ByteWords {
    quint32 words[(N + 3) / 4];
    constexpr PackedTable table() const { return PackedTable{2, 3, 3, 255, words}; }
};

template <std::size_t N>
constexpr ByteWords<N> packBytes(const quint8 (&entries)[N])
{
    ByteWords<N> packed{};
    for (std::size_t i = 0; i < N; ++i)
        packed.words[i >> 2] |= quint32(entries[i]) << ((i & 3) * 8);
    return packed;
}

// For static_assert in the model files: every entry fits the packing.
template <std::size_t N>
constexpr bool allBelow(const quint8 (&entries)[N], quint32 limit)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i] >= limit)
            return false;
    }
    return true;
}

// One encoding's tables. The state table is indexed by current state times
// classCount plus byte class; charLengths gives, per class, the byte length
// of a character that begins with a byte of that class (0: none begins).
struct StateMachineModel {
    PackedTable classTable; // 256 entries
    quint32 classCount;
    PackedTable stateTable;
    const quint32 *charLengths; // classCount entries
    const char *name;
};

class CodingStateMachine
{
public:
    explicit CodingStateMachine(const StateMachineModel *model)
        : mModel(model)
    {
    }

    // Feeds one byte and returns the new state.
    MachineState nextState(char byte)
    {
        const quint32 cls = mModel->classTable.at(quint8(byte));
        if (mCurrentState == Start)
            mCurrentCharLength = mModel->charLengths[cls];
        mCurrentState =
            MachineState(mModel->stateTable.at(quint32(mCurrentState) * mModel->classCount + cls));
        return mCurrentState;
    }

    // Feeds the bytes from *cursor up to end as nextState() would, one by
    // one, but stops right after a byte that leads to Error or Accept.
    // Advances *cursor past the last byte fed and returns the state reached.
    // For a prober that follows a single machine through a whole chunk.
    MachineState feedUntilFinal(const char **cursor, const char *end)
    {
        const PackedTable classes = mModel->classTable;
        const PackedTable states = mModel->stateTable;
        const quint32 classCount = mModel->classCount;
        const quint32 *charLengths = mModel->charLengths;
        quint32 state = mCurrentState;
        quint32 charLength = mCurrentCharLength;
        const char *s = *cursor;
        while (s != end) {
            const quint32 cls = classes.at(quint8(*s++));
            if (state == Start)
                charLength = charLengths[cls];
            state = states.at(state * classCount + cls);
            if (state == Error || state == Accept)
                break;
        }
        *cursor = s;
        mCurrentState = MachineState(state);
        mCurrentCharLength = charLength;
        return mCurrentState;
    }

    // Byte length of the character being read (or just completed).
    quint32 currentCharLength() const { return mCurrentCharLength; }
    MachineState currentState() const { return mCurrentState; }
    void reset() { mCurrentState = Start; }
    const char *codingStateMachineName() const { return mModel->name; }
    const StateMachineModel *model() const { return mModel; }

private:
    const StateMachineModel *mModel;
    MachineState mCurrentState = Start;
    quint32 mCurrentCharLength = 0;
};

} // namespace velencodingprober

#endif
