// Universal detection. Each chunk is first classified as a whole, so the
// chunk that brings the first escape or high byte reaches the new stage from
// its first byte. The no-break space A0 counts as ASCII for the stages: it is
// common in text that is otherwise plain ASCII, in windows-1252 and
// ISO-8859-1 alike. But A0 never begins a UTF-8 character (RFC 3629: it can
// only continue one, after a high byte), so text whose only high bytes are
// A0 is answered "windows-1252", not "UTF-8", and text that had an A0 before
// its first other high byte is not taken for UTF-8 later.
//
// The HZ opening "~{" may straddle two chunks; the '~' that ended the
// previous chunk is then given to the escape prober before the new chunk, as
// the HZ machine needs both bytes.
//
// Pure ASCII records "UTF-8" (confidence 0.99): ASCII is valid UTF-8. That
// answer only holds while the input stays ASCII; entering the high-byte stage
// discards it, so that the three probers' best guess answers from then on.
//
// In the high-byte stage, text that has been valid UTF-8 since the chunk
// that brought the first high byte is answered as UTF-8 with confidence 0.99
// before the best guess is consulted; the detector follows the unfiltered
// chunks with a UTF-8 machine of its own, which costs nothing after its first
// error. The Unicode prober never claims UTF-8 itself (its confidence stays
// 0.0 until a UTF-16 byte-order mark), and the statistics of the other
// probers read UTF-8 sequences as letters of their own: without this, Greek
// UTF-8 comes out as "KOI8-R" and German UTF-8 as "gb18030". Legacy 8-bit
// text almost never forms valid UTF-8 throughout (RFC 3629 section 1). A
// prober that is sure (Detected) decides once the text is no longer valid
// UTF-8.

#include "encodingprober/universaldetector_p.h"

#include "encodingprober/probers/escprober_p.h"
#include "encodingprober/models/escunicodemodels_p.h"
#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"

namespace velencodingprober {

namespace {
constexpr unsigned char Esc = 0x1B;
constexpr unsigned char NoBreakSpace = 0xA0;
constexpr float MinimumConfidence = 0.2f; // below this, answer "UTF-8"
constexpr const char *Utf8 = "UTF-8";
constexpr const char *Windows1252 = "windows-1252"; // A0 as the no-break space
} // namespace

dxUniversalDetector::dxUniversalDetector()
    : mUtf8Machine(&UTF8Model)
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
    mValidUtf8 = false;
    mNoBreakSpace = false;
    mUtf8Machine.reset();
    mUtf16.reset();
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
    // An empty chunk is no data: it must not record the pure-ASCII answer.
    if (length == 0)
        return Undecided;
    mGotData = true;

    // UTF-16 text without a mark reads as ASCII or as 8-bit text to the
    // stages below (Cyrillic UTF-16LE is all bytes below 80); the screen
    // sees the stream from its start.
    if (mUtf16.verdict() == Utf16Screen::Undecided && length > 0
        && mUtf16.feed(data, length) != Utf16Screen::NotUtf16 && mUtf16.name()) {
        mDone = true;
        mDetectedCharset = mUtf16.name();
        return Detected;
    }

    // Set when this chunk begins with the '{' of a "~{" whose '~' ended the
    // previous chunk: the escape prober must see that '~' too.
    bool tildeInPreviousChunk = false;
    // Once in the last stage nothing can change the classification, and the
    // last character only matters for leaving AsciiOnly.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const unsigned int classified = mInputKind == HighBytes ? 0 : length;
    for (unsigned int i = 0; i < classified; ++i) {
        const unsigned char b = bytes[i];
        if (b < 0x80 || b == NoBreakSpace) {
            if (mInputKind == AsciiOnly && (b == Esc || (b == '{' && mLastChar == '~'))) {
                mInputKind = EscapeSequences;
                tildeInPreviousChunk = b == '{' && i == 0;
            }
            mLastChar = b;
            mNoBreakSpace |= b == NoBreakSpace;
        } else { // the first high byte
            mInputKind = HighBytes;
            mUtf8Machine.reset();
            mValidUtf8 = !mNoBreakSpace;
            mDetectedCharset = nullptr; // the pure-ASCII "UTF-8" no longer holds
            delete mEscCharSetProber;
            mEscCharSetProber = nullptr;
            if (!mCharSetProbers[0])
                mCharSetProbers[0] = new dxMBCSGroupProber;
            if (!mCharSetProbers[1])
                mCharSetProbers[1] = new dxSBCSGroupProber;
            if (!mCharSetProbers[2])
                mCharSetProbers[2] = new dxLatin1Prober;
            break;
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
        if (mValidUtf8) {
            const char *cursor = data;
            mValidUtf8 = mUtf8Machine.feedUntilFinal(&cursor, data + length) != Error;
        }
        // A prober that is sure decides, but only once the text has stopped
        // being valid UTF-8: the statistics of GB18030, Big5 or a Cyrillic
        // model can be sure of UTF-8 text (Hebrew letters D7 A0..AA are
        // common GB2312 characters), while legacy text almost never stays
        // valid UTF-8. A sure prober is not fed again; its answer waits.
        // The chunk's result is the last prober's (Latin-1, which is never
        // sure and so always fed); state() gives the detector's own.
        ProbingState last = Undecided;
        for (dxCharSetProber *prober : mCharSetProbers) {
            if (prober->state() != Detected)
                last = prober->handleData(data, length);
        }
        // When several are sure, the last in order names the encoding: the
        // single-byte group over the multi-byte group.
        if (!mValidUtf8) {
            for (dxCharSetProber *prober : mCharSetProbers) {
                if (prober->state() == Detected) {
                    mDone = true;
                    mDetectedCharset = prober->charSetName();
                }
            }
        }
        return last;
    }
    case AsciiOnly:
        mDetectedCharset = mNoBreakSpace ? Windows1252 : Utf8;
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
    if (mValidUtf8)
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
    if (mValidUtf8)
        return SureYes;
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    if (index >= 0 && best > MinimumConfidence)
        return mCharSetProbers[index]->confidence();
    return MinimumConfidence;
}

} // namespace velencodingprober
