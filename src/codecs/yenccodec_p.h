// yEnc (version 1.3), the encoding of binary posts on Usenet: the codec
// "x-yencode" and the decoding state machine behind Tarsin::YencDecoder.
// Not installed.
#ifndef TARSIN_YENCCODEC_P_H
#define TARSIN_YENCCODEC_P_H

#include <tarsin/codecs.h>

#include "codecs/yenckernels_p.h"

namespace Tarsin {

// "x-yencode": makes YencEncoder with default fields and YencDecoder.
class YencCodec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// The whole of YencDecoder's work: skipping to "=ybegin", reading the
// keyword lines, decoding the data and keeping its size and CRC-32.
class YencDecoderPrivate
{
public:
    enum class Path {
        Fast,  // runs of plain data sixteen (SSE2) or eight bytes at a time
        Plain, // every byte through the state machine; defines the output
    };
    explicit YencDecoderPrivate(Path path = Path::Fast, YencKernel kernel = yencKernelInUse())
        : mKernel(kernel), mFast(path == Path::Fast)
    {
    }

    bool decode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend);
    bool finish(char *&dcursor, const char *const dend);
    YencInfo info() const;
    bool atEnd() const { return mState == State::Ended; }

    // For readers of several posts in one input: decode() stops at the end
    // of the post and leaves the rest of the input to the caller.
    void setStopAtEnd(bool stop) { mStopAtEnd = stop; }
    // The post ended at the "=ybegin " of the next one, which is consumed.
    bool endedByBegin() const { return mEndedByBegin; }
    // Starts a fresh decoder behind the "=ybegin " that ended another.
    void startInBeginLine();

private:
    enum class State : quint8 {
        Searching,   // before the "=ybegin" line
        KeywordLine, // inside a keyword line, collecting it
        Data,        // data lines
        Ended,       // after "=yend" (or a further "=ybegin"): input is skipped
    };
    enum class Keyword : quint8 { Begin, Part, End };

    void searchBegin(const char *&scursor, const char *const send);
    void collectLine(const char *&scursor, const char *const send);
    void endKeywordLine();
    bool decodeData(const char *&scursor, const char *const send, char *&dcursor,
                    const char *const dend);
    void matchKeyword(const char *&scursor);
    void replayCandidate();

    YencInfo mInfo;
    quint32 mCrc = 0;
    qint64 mSize = 0;
    State mState = State::Searching;
    Keyword mKeyword = Keyword::Begin;
    YencKernel mKernel;
    bool mFast;
    bool mStopAtEnd = false;
    bool mEndedByBegin = false;
    bool mLineStart = true;   // the next byte starts a line
    bool mEscape = false;     // an "=" was read; the next byte is escaped
    bool mLeadingDot = false; // the line began with "."; a second one is NNTP's doubling
    quint8 mBeginMatched = 0; // bytes of "=ybegin " matched at a line start
    // A line that starts with "=y" may be a keyword line: its first bytes
    // wait here until they spell a keyword or cannot any more. In the
    // second case they are data, decoded into mReplay and written first.
    char mCandidate[8];
    quint8 mCandidateLength = 0;
    char mReplay[8];
    quint8 mReplayLength = 0;
    quint8 mReplayPos = 0;
    // The keyword line being read. Real keyword lines are far shorter;
    // bytes beyond this bound are dropped (a very long name is cut).
    static constexpr int lineCapacity = 1024;
    char mLine[lineCapacity];
    int mLineLength = 0;
};

} // namespace Tarsin

#endif // TARSIN_YENCCODEC_P_H
