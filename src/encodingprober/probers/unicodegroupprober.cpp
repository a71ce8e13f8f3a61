// Unicode detection by byte structure only.
//
// UTF-8 is followed to the end of the stream and is never accepted, only
// ruled out; a UTF-16 machine accepts on a byte-order mark. Machines that
// fail are swapped behind the active ones; visiting from the back, the name
// last taken is that of the first-placed live machine.
//
// The UTF-16 pre-screen looks once at the first chunk. UTF-16 text has an even
// length, and text in a script of its own (Cyrillic, CJK, ...) or in ASCII has
// many bytes 00-04 in one half of each pair: the high bytes of U+0000-U+04FF.
// The chunk counts as UTF-16 only if twice its count of such bytes, plus a
// slack of sqrt(n) + n/10 for short chunks, is at least ln(sqrt 2) times its
// length. The byte order follows from the first pair: a printable Latin-1
// character followed by 00-04 reads as little endian.

#include "encodingprober/probers/unicodegroupprober_p.h"

#include "encodingprober/models/escunicodemodels_p.h"

#include <QtCore/QChar>

#include <cmath>
#include <cstring>
#include <utility>

namespace velencodingprober {

namespace {
constexpr double minimumSmallByteRatio = 0.3465640001880033; // ln 1.4142
}

UnicodeGroupProber::UnicodeGroupProber(bool recogniseUnmarkedUtf16)
    : mMachines{new CodingStateMachine(&UTF8Model), new CodingStateMachine(&UTF16LEModel),
                new CodingStateMachine(&UTF16BEModel)}
    , mRecogniseUnmarked(recogniseUnmarkedUtf16)
{
    reset();
}

UnicodeGroupProber::~UnicodeGroupProber()
{
    for (CodingStateMachine *machine : mMachines)
        delete machine;
}

void UnicodeGroupProber::reset()
{
    for (CodingStateMachine *machine : mMachines)
        machine->reset();
    mActiveCount = MachineCount;
    mState = Undecided;
    mCurrentCharset = UTF8Model.name;
    mUnmarked.reset();
}

int UnicodeGroupProber::indexOf(const char *modelName) const
{
    for (int i = 0; i < MachineCount; ++i) {
        if (std::strcmp(mMachines[i]->codingStateMachineName(), modelName) == 0)
            return i;
    }
    return -1;
}

bool UnicodeGroupProber::isActive(const char *modelName) const
{
    const int i = indexOf(modelName);
    return i >= 0 && i < mActiveCount;
}

void UnicodeGroupProber::dropMachine(int index)
{
    --mActiveCount;
    if (index != mActiveCount)
        std::swap(mMachines[index], mMachines[mActiveCount]);
}

void UnicodeGroupProber::preScreen(const unsigned char *data, unsigned int length)
{
    const double n = length;
    bool notUtf16 = (length % 2) != 0;
    unsigned int small = 0;
    for (unsigned int i = 0; i < length; ++i) {
        if (data[i] <= 4)
            ++small;
    }
    const auto weight = static_cast<unsigned int>(std::sqrt(n) + n / 10.0);
    if ((2.0 * small + weight) / n < minimumSmallByteRatio)
        notUtf16 = true;

    const bool littleEndianStart = data[1] <= 4 && QChar(char16_t(data[0])).isPrint();
    const char *wrongOrder = littleEndianStart ? UTF16BEModel.name : UTF16LEModel.name;
    const char *rightOrder = littleEndianStart ? UTF16LEModel.name : UTF16BEModel.name;
    int i = indexOf(wrongOrder);
    if (i >= 0 && i < mActiveCount)
        dropMachine(i);
    if (notUtf16) {
        i = indexOf(rightOrder);
        if (i >= 0 && i < mActiveCount)
            dropMachine(i);
    }
}

// The common case after the pre-screen: only one machine left (UTF-8 for
// 8-bit text). Same result as the byte-by-byte loop of handleData(), in one
// tight loop over the chunk.
ProbingState UnicodeGroupProber::followOneMachine(const char *data, unsigned int length)
{
    CodingStateMachine *machine = mMachines[0];
    const char *cursor = data;
    const MachineState st = machine->feedUntilFinal(&cursor, data + length);
    if (st == Error) {
        dropMachine(0);
        mState = Excluded;
    } else if (st == Accept) {
        mState = Detected;
        mCurrentCharset = machine->codingStateMachineName();
    } else if (mState == Undecided) {
        mCurrentCharset = machine->codingStateMachineName();
    }
    return mState;
}

ProbingState UnicodeGroupProber::handleData(const char *data, unsigned int length)
{
    // A chunk shorter than two bytes excludes in any case.
    if (!mRecogniseUnmarked || length < 2)
        return followMachines(data, length);
    if (mState == Detected)
        return mState;
    if (mUnmarked.feed(data, length) != Utf16Screen::Undecided && mUnmarked.name()) {
        mState = Detected;
        mCurrentCharset = mUnmarked.name();
        return mState;
    }
    const ProbingState st = followMachines(data, length);
    // The machines may rule out everything (UTF-16 of CJK text is no UTF-8)
    // before the screen has seen enough.
    if (st == Excluded && mUnmarked.mayBeUtf16())
        mState = Undecided;
    return mState;
}

ProbingState UnicodeGroupProber::followMachines(const char *data, unsigned int length)
{
    // An empty chunk says nothing; a one-byte chunk cannot be UTF-16.
    if (length == 0)
        return mState;
    if (length < 2 || mActiveCount == 0) {
        mState = Excluded;
        return mState;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    if (!mScreened) {
        preScreen(bytes, length);
        mScreened = true;
    }

    if (mActiveCount == 1)
        return followOneMachine(data, length);

    for (unsigned int i = 0; i < length; ++i) {
        for (int j = mActiveCount - 1; j >= 0; --j) {
            const MachineState st = mMachines[j]->nextState(data[i]);
            if (st == Error) {
                dropMachine(j);
                if (mActiveCount == 0) {
                    mState = Excluded;
                    return mState;
                }
            } else if (st == Accept) {
                mState = Detected;
                mCurrentCharset = mMachines[j]->codingStateMachineName();
                return mState;
            } else if (mState == Undecided) {
                mCurrentCharset = mMachines[j]->codingStateMachineName();
            }
        }
    }
    return mState;
}

} // namespace velencodingprober
