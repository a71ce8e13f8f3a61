// dxHebrewProber decides whether windows-1255 Hebrew text is stored in logical
// order (as typed, "windows-1255") or in visual order (as displayed, right to
// left reversed, "ISO-8859-8"). Hebrew has five letters with a final form
// (kaf, mem, nun, pe, tsadi) that is written only at the end of a word: in
// logical text finals end words and their normal forms do not; in visual text
// the words are reversed, so finals begin them and normal forms end them.
//
// The prober only scores word edges; it owns no model. The group links it to
// the two windows-1255 model probers (one reading pairs in logical order, one
// reversed), whose confidences settle the cases the final letters leave
// open, and which report this prober's name as theirs. Its own confidence is
// always 0.0, so that a group never picks it as its best member.
#ifndef TARSIN_ENCODINGPROBER_HEBREWPROBER_P_H
#define TARSIN_ENCODINGPROBER_HEBREWPROBER_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/streamcount_p.h"

#include <QtCore/qglobal.h>

namespace velencodingprober {

class dxHebrewProber : public dxCharSetProber
{
public:
    // A score difference of this size decides without the model probers.
    static constexpr int MinFinalCharDistance = 5;

    dxHebrewProber();

    // The two windows-1255 model probers; not owned.
    void setModelProbers(dxCharSetProber *logicalProber, dxCharSetProber *visualProber)
    {
        mLogicalProber = logicalProber;
        mVisualProber = visualProber;
    }

    // "windows-1255" (logical) or "ISO-8859-8" (visual).
    const char *charSetName() override;
    ProbingState handleData(const char *data, unsigned int length) override;
    // Excluded once both model probers are, else Undecided; never Detected.
    ProbingState state() override;
    void reset() override;
    float confidence() override { return 0.0f; }

    StreamCount logicalScore() const { return mFinalCharLogicalScore; }
    StreamCount visualScore() const { return mFinalCharVisualScore; }

private:
    friend struct StreamCountAccess;

    // Points for each order; they only grow, so their difference is taken
    // without a signed type (see charSetName()).
    StreamCount mFinalCharLogicalScore = 0;
    StreamCount mFinalCharVisualScore = 0;
    quint8 mPrev = ' ';
    quint8 mBeforePrev = ' ';
    dxCharSetProber *mLogicalProber = nullptr;
    dxCharSetProber *mVisualProber = nullptr;
};

} // namespace velencodingprober

#endif
