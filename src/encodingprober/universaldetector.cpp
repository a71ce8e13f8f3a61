// Universal detection. Each chunk is first classified as a whole, so the
// chunk that brings the first escape or high byte reaches the new stage from
// its first byte. The no-break space A0 counts as ASCII: it is common in
// text that is otherwise plain ASCII, in windows-1252 and ISO-8859-1 alike.
//
// The HZ opening "~{" may straddle two chunks; the '~' that ended the
// previous chunk is then given to the escape prober before the new chunk, as
// the HZ machine needs both bytes.
//
// Pure ASCII records "UTF-8" (confidence 0.99): ASCII is valid UTF-8. That
// answer only holds while the input stays ASCII; entering the high-byte stage
// discards it, so that the three probers' best guess answers from then on.

#include "encodingprober/universaldetector_p.h"

#include "encodingprober/escprober_p.h"
#include "encodingprober/latin1prober_p.h"
#include "encodingprober/mbcsgroupprober_p.h"
#include "encodingprober/sbcsgroupprober_p.h"

namespace velencodingprober {

namespace {
constexpr unsigned char Esc = 0x1B;
constexpr unsigned char NoBreakSpace = 0xA0;
constexpr float MinimumConfidence = 0.2f; // below this, answer "UTF-8"
constexpr const char *Utf8 = "UTF-8";
} // namespace

dxUniversalDetector::dxUniversalDetector()
{
    reset();
}

dxUniversalDetector::~dxUniversalDetector()
{
    delete mEscCharSetProber;
    for (dxCharSetProber *prober : mCharSetProbers)
        delete prober;
}

void dxUniversalDetector::reset()
{
    mDetectedCharset = nullptr;
    mDone = false;
    mGotData = false;
    mLastChar = 0;
    mInputKind = AsciiOnly;
    if (mEscCharSetProber)
        mEscCharSetProber->reset();
    for (dxCharSetProber *prober : mCharSetProbers) {
        if (prober)
            prober->reset();
    }
}

ProbingState dxUniversalDetector::handleData(const char *data, unsigned int length)
{
    if (mDone)
        return Detected;

    if (length > 0)
        mGotData = true;

    // Set when this chunk begins with the '{' of a "~{" whose '~' ended the
    // previous chunk: the escape prober must see that '~' too.
    bool tildeInPreviousChunk = false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (b < 0x80 || b == NoBreakSpace) {
            if (mInputKind == AsciiOnly && (b == Esc || (b == '{' && mLastChar == '~'))) {
                mInputKind = EscapeSequences;
                tildeInPreviousChunk = b == '{' && i == 0;
            }
            mLastChar = b;
        } else if (mInputKind != HighBytes) {
            mInputKind = HighBytes;
            mDetectedCharset = nullptr; // the pure-ASCII "UTF-8" no longer holds
            delete mEscCharSetProber;
            mEscCharSetProber = nullptr;
            if (!mCharSetProbers[0])
                mCharSetProbers[0] = new dxMBCSGroupProber;
            if (!mCharSetProbers[1])
                mCharSetProbers[1] = new dxSBCSGroupProber;
            if (!mCharSetProbers[2])
                mCharSetProbers[2] = new dxLatin1Prober;
        }
    }

    switch (mInputKind) {
    case EscapeSequences: {
        if (!mEscCharSetProber)
            mEscCharSetProber = new dxEscCharSetProber;
        if (tildeInPreviousChunk)
            mEscCharSetProber->handleData("~", 1);
        const ProbingState st = mEscCharSetProber->handleData(data, length);
        if (st == Detected) {
            mDone = true;
            mDetectedCharset = mEscCharSetProber->charSetName();
        }
        return st;
    }
    case HighBytes: {
        ProbingState st = Undecided;
        for (dxCharSetProber *prober : mCharSetProbers) {
            st = prober->handleData(data, length);
            if (st == Detected) {
                mDone = true;
                mDetectedCharset = prober->charSetName();
            }
        }
        return st;
    }
    case AsciiOnly:
        mDetectedCharset = Utf8;
        break;
    }
    return Undecided;
}

int dxUniversalDetector::bestHighByteProber(float *confidence) const
{
    float best = 0.0f;
    int index = -1;
    for (int i = 0; i < HighByteProberCount; ++i) {
        if (!mCharSetProbers[i])
            continue;
        const float c = mCharSetProbers[i]->confidence();
        if (c > best) {
            best = c;
            index = i;
        }
    }
    *confidence = best;
    return index;
}

const char *dxUniversalDetector::charSetName()
{
    if (mDetectedCharset)
        return mDetectedCharset;
    if (mInputKind != HighBytes)
        return Utf8;
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    if (index >= 0 && best > MinimumConfidence)
        return mCharSetProbers[index]->charSetName();
    return Utf8;
}

float dxUniversalDetector::confidence()
{
    if (!mGotData)
        return MinimumConfidence;
    if (mDetectedCharset)
        return SureYes;
    if (mInputKind != HighBytes)
        return MinimumConfidence;
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    if (index >= 0 && best > MinimumConfidence)
        return mCharSetProbers[index]->confidence();
    return MinimumConfidence;
}

} // namespace velencodingprober
