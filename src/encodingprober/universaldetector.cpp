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
// UTF-8. Until then nothing asks the two groups and the Latin-1 prober,
// which are the costly part: their chunks wait, and text that stays UTF-8
// never reaches them.

#include "encodingprober/universaldetector_p.h"

#include "common/swar_p.h"
#include "encodingprober/models/escunicodemodels_p.h"
#include "encodingprober/probers/escprober_p.h"
#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"

#include <QtCore/qalgorithms.h>

#include <cstring>

namespace velencodingprober {

namespace {
constexpr unsigned char Esc = 0x1B;
constexpr unsigned char NoBreakSpace = 0xA0;
// Before any data and for ASCII without a decision; high bytes that no
// prober reads better than this read as nothing (readsAsNothing()).
constexpr float MinimumConfidence = 0.2f;
constexpr const char *Utf8 = "UTF-8";
constexpr const char *Windows1252 = "windows-1252"; // A0 as the no-break space
// Confidence calibration (measured on held-out text): an answer is given
// with 0.9 or more only once the stream has brought MinSureHighBytes high
// bytes (MinSureUtf8HighBytes for UTF-8, whose sequences are seldom valid by
// chance), and below that with at most UnsureConfidence: a handful of high
// bytes read as likely letters of some language too often.
constexpr quint32 MinSureHighBytes = 16;
constexpr quint32 MinSureUtf8HighBytes = 4;
constexpr float UnsureConfidence = 0.85f;

// readsAsNothing(): the bytes of the high-byte stage looked at for blanks,
// and at most how many bytes text in an alphabet has per blank.
constexpr quint32 SpacingWindow = 4096;
constexpr quint32 MaxBytesPerBlank = 40; // blanks and line feeds
// ... unless a single-byte reading is more confident than the Latin-1
// prober ever is (Thai, for one, has few blanks).
constexpr float MaxUnspacedConfidence = 0.5f;

// The blanks and line feeds in data, eight bytes at a time.
quint32 countBlanks(const char *data, unsigned int length)
{
    constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7Full;
    // 80 in each byte of word that is 00, exactly.
    const auto zeroBytes = [](quint64 word) { return ~(((word & low7) + low7) | word | low7); };
    quint32 n = 0;
    unsigned int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        n += quint32(qPopulationCount(zeroBytes(word ^ 0x2020202020202020ull)
                                      | zeroBytes(word ^ 0x0A0A0A0A0A0A0A0Aull)));
    }
    for (; i < length; ++i)
        n += data[i] == ' ' || data[i] == '\n';
    return n;
}

quint32 countHighBytes(const char *data, unsigned int length)
{
    quint32 n = 0;
    unsigned int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        n += quint32(qPopulationCount(word & Tarsin::highBits));
    }
    for (; i < length; ++i)
        n += quint8(data[i]) >= 0x80;
    return n;
}

} // namespace

dxUniversalDetector::dxUniversalDetector(GroupFeeding feeding)
    : mFeeding(feeding)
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
    mHighByteCount = 0;
    mStageBytes = 0;
    mStageSpaces = 0;
    mNoBreakSpace = false;
    mUtf8State = Start;
    mUtf16.reset();
    mHolding = false;
    mHeld = QByteArray();
    mHeldLengths.clear();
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
            mUtf8State = Start;
            mValidUtf8 = !mNoBreakSpace;
            mDetectedCharset = nullptr; // the pure-ASCII "UTF-8" no longer holds
            delete mEscCharSetProber;
            mEscCharSetProber = nullptr;
            // The groups are made when they first get a chunk.
            if (!mCharSetProbers[2])
                mCharSetProbers[2] = new dxLatin1Prober;
            mHolding = mValidUtf8 && mFeeding == HoldWhileUtf8;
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
        if (mValidUtf8)
            mValidUtf8 = followUtf8(&mUtf8State, data, length);
        if (mHighByteCount < MinSureHighBytes)
            mHighByteCount += countHighBytes(data, length);
        if (mStageBytes < SpacingWindow) {
            const unsigned int n = qMin<quint32>(length, SpacingWindow - mStageBytes);
            mStageSpaces += countBlanks(data, n);
            mStageBytes += n;
        }
        // A prober that is sure decides, but only once the text has stopped
        // being valid UTF-8: the statistics of GB18030, Big5 or a Cyrillic
        // model can be sure of UTF-8 text (Hebrew letters D7 A0..AA are
        // common GB2312 characters), while legacy text almost never stays
        // valid UTF-8. A sure prober is not fed again; its answer waits.
        // So the groups' chunks wait too while the text is valid UTF-8; they
        // get them, in order, from the chunk that ends it (or once too many
        // wait). The groups see the same chunks as if fed at once.
        if (mHolding && (!mValidUtf8 || unsigned(mHeld.size()) + length > HeldLimit))
            releaseHeldChunks();
        if (mHolding) {
            mHeld.append(data, qsizetype(length));
            mHeldLengths.push_back(length);
        } else {
            feedGroups(data, length);
        }
        // The chunk's result is the Latin-1 prober's, fed last with the
        // groups (it is never sure, so always fed, and waits with them while
        // the text is valid UTF-8); state() gives the detector's own.
        const ProbingState last = mCharSetProbers[2]->state();
        // When several are sure, the last in order names the encoding: the
        // single-byte group over the multi-byte group.
        if (!mValidUtf8) {
            for (dxCharSetProber *prober : mCharSetProbers) {
                if (prober && prober->state() == Detected) {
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

namespace {

// What UTF8Model allows after each first byte, read off its expanded table:
// the length of the character the byte begins and, for each byte after it,
// the range of values the model lets through; all values in a range lead to
// one state, so checking the ranges is following the machine. Length 0
// where that does not hold (no character begins with the byte).
struct Utf8Sequences {
    struct Lead {
        quint8 length = 0;
        quint8 low[5] = {};
        quint8 high[5] = {};
    };
    Lead leads[256];

    Utf8Sequences()
    {
        const quint8 *const next = UTF8ExpandedModel.next;
        for (int b = 0; b < 256; ++b) {
            Lead &lead = leads[b];
            quint32 state = next[b]; // from Start
            int k = 0;
            bool regular = state != Error && state != Accept;
            while (regular && state != Start) {
                int low = -1;
                int high = -1;
                quint32 successor = Error;
                for (int c = 0; c < 256 && regular; ++c) {
                    const quint32 to = next[(state << 8) | quint32(c)];
                    if (to == Error)
                        continue;
                    if (low < 0) {
                        low = c;
                        successor = to;
                    } else if (high != c - 1 || to != successor) {
                        regular = false; // not one range, or not one successor
                    }
                    high = c;
                }
                regular = regular && low >= 0 && successor != Accept && k < 5;
                if (regular) {
                    lead.low[k] = quint8(low);
                    lead.high[k] = quint8(high);
                    ++k;
                    state = successor;
                }
            }
            lead.length = regular ? quint8(k + 1) : 0;
        }
    }
};

} // namespace

bool dxUniversalDetector::followUtf8(quint32 *state, const char *data, unsigned int length)
{
    // UTF8Model never accepts (Accept leads only to itself), so following it
    // to the end of the chunk gives what stopping at Error or Accept gives.
    // At a character boundary, eight ASCII bytes at a time are passed over
    // (none of them SO, SI or ESC, the only ASCII bytes the model rejects),
    // and a whole character at a time where it lies within the chunk; the
    // table takes the rest: errors, and characters cut by a chunk's end.
    static const Utf8Sequences sequences;
    const quint8 *const next = UTF8ExpandedModel.next;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *const end = p + length;
    quint32 s = *state;
    while (p != end) {
        if (s == Start) {
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, sizeof word);
                if ((word & Tarsin::highBits) || Tarsin::hasByte(word | Tarsin::lowBits, 0x0F)
                    || Tarsin::hasByte(word, Esc))
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const Utf8Sequences::Lead &lead = sequences.leads[*p];
            if (lead.length != 0 && end - p >= lead.length) {
                int k = 1;
                while (k < lead.length
                       && quint8(p[k] - lead.low[k - 1]) <= quint8(lead.high[k - 1] - lead.low[k - 1]))
                    ++k;
                if (k == lead.length) {
                    p += k;
                    continue;
                }
            }
        }
        s = next[(s << 8) | *p++];
        if (s == Error)
            break;
    }
    *state = s;
    return s != Error;
}

void dxUniversalDetector::feedGroups(const char *data, unsigned int length)
{
    if (!mCharSetProbers[0])
        mCharSetProbers[0] = new dxMBCSGroupProber;
    if (!mCharSetProbers[1])
        mCharSetProbers[1] = new dxSBCSGroupProber;
    for (int i = 0; i < 2; ++i) {
        if (mCharSetProbers[i]->state() != Detected)
            mCharSetProbers[i]->handleData(data, length);
    }
    mCharSetProbers[2]->handleData(data, length);
}

void dxUniversalDetector::releaseHeldChunks()
{
    mHolding = false;
    qsizetype at = 0;
    for (const unsigned int length : mHeldLengths) {
        feedGroups(mHeld.constData() + at, length);
        at += length;
    }
    mHeld = QByteArray();
    mHeldLengths = std::vector<unsigned int>();
}

int dxUniversalDetector::bestHighByteProber(float *confidence) const
{
    float best = 0.0f;
    int index = -1;
    for (int i = 0; i < HighByteProberCount; ++i) {
        // The text is not valid UTF-8 when this is asked: a group whose
        // best guess is its UTF-8 member (a weak one) has nothing to say.
        if (!mCharSetProbers[i] || std::strcmp(mCharSetProbers[i]->charSetName(), Utf8) == 0)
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
    // Not UTF-8: the best reading, however weak (random bytes read as
    // nothing in particular), and windows-1252 where nothing reads them.
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    if (index >= 0)
        return mCharSetProbers[index]->charSetName();
    return Windows1252;
}

bool dxUniversalDetector::readsAsNothing()
{
    if (mDetectedCharset || mInputKind != HighBytes || mValidUtf8)
        return false;
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    // Text in an alphabet has a blank or line feed every few words; random
    // bytes one in 112. The multi-byte readings (Chinese, Japanese) do
    // without them, and so does Thai, which its model reads confidently.
    const bool unspaced = quint64(mStageSpaces) * MaxBytesPerBlank < mStageBytes;
    return best <= MinimumConfidence || (index != 0 && unspaced && best <= MaxUnspacedConfidence);
}

float dxUniversalDetector::confidence()
{
    if (!mGotData)
        return MinimumConfidence;
    if (mDetectedCharset)
        return SureYes;
    if (mInputKind != HighBytes)
        return MinimumConfidence;
    // Sure only on enough evidence: a few high bytes are valid UTF-8, or
    // read as likely letters of some language, by chance too often.
    const bool enough = mHighByteCount >= MinSureHighBytes;
    if (mValidUtf8)
        return enough || mHighByteCount >= MinSureUtf8HighBytes ? SureYes : UnsureConfidence;
    float best = 0.0f;
    const int index = bestHighByteProber(&best);
    if (index < 0)
        return SureNo;
    const float c = mCharSetProbers[index]->confidence();
    return enough ? c : qMin(c, UnsureConfidence);
}

} // namespace velencodingprober
