// dxLatin1Prober: a character-class model of Western European text in
// windows-1252 (a superset of ISO-8859-1). Bytes fall into eight classes
// (ASCII letters, accented vowels, other accented letters, in capital and
// small form, "other" and undefined), and a table rates each pair of
// consecutive classes from illegal to very likely. An illegal pair (one with
// an undefined byte of windows-1252) excludes the encoding; the confidence is
// the share of very likely pairs, lowered steeply by very unlikely ones, and
// halved so that a language model that is sure beats it. The prober looks
// only at text outside markup tags and is never sure (Detected).
#ifndef TARSIN_ENCODINGPROBER_LATIN1PROBER_P_H
#define TARSIN_ENCODINGPROBER_LATIN1PROBER_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/streamcount_p.h"

#include <QtCore/qglobal.h>

namespace velencodingprober {

class dxLatin1Prober : public dxCharSetProber
{
public:
    static constexpr int FrequencyCategories = 4;

    dxLatin1Prober();

    const char *charSetName() override { return "windows-1252"; }
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mState; }
    void reset() override;
    // 0.01 once excluded; otherwise between 0.0 and 0.5.
    float confidence() override;

    StreamCount frequencyCount(int frequency) const { return mFreqCounter[frequency]; }

    // The character class of a byte (0 to 7) and the frequency of a pair of
    // classes: 0 illegal, 1 very unlikely, 2 normal, 3 very likely.
    static quint8 charClass(unsigned char byte);
    static quint8 pairFrequency(quint8 previousClass, quint8 currentClass);

private:
    friend struct StreamCountAccess;

    // Counts pair by pair; at the first illegal pair: Excluded, and stop.
    void countUntilIllegal(const unsigned char *bytes, const unsigned char *end);

    ProbingState mState = Undecided;
    quint8 mLastCharClass = 1;
    StreamCount mFreqCounter[FrequencyCategories] = {};
};

} // namespace velencodingprober

#endif
