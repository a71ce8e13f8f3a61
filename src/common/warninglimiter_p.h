// A per-call limit on repeated warnings. A function that may warn about each
// of millions of bad pieces of its input (an invalid base45 character, an
// encoded word naming an unknown codec) keeps one WarningLimiter for the call
// and asks it before each warning: the first few warnings of each kind are
// logged as they stand, the rest are only counted, and when the limiter goes
// out of scope it logs one line per kind with the number left out. Hostile
// input then costs what decoding it costs, not millions of log lines.
#ifndef TARSIN_COMMON_WARNINGLIMITER_P_H
#define TARSIN_COMMON_WARNINGLIMITER_P_H

#include <QtCore/QLoggingCategory>

namespace Tarsin {

// One kind of warning: the category its warnings go to and the fixed start
// of their text, which the closing line repeats. Kinds are constants with
// static lifetime; the limiter tells them apart by address.
struct WarningKind {
    const QLoggingCategory &(*category)();
    const char *text;
};

// Qt's default category, where qWarning() writes, for a WarningKind.
const QLoggingCategory &defaultLog();

class WarningLimiter
{
public:
    // Warnings of one kind logged in full per call.
    static constexpr int WarningsPerKind = 5;
    // Kinds one limiter can tell apart; further kinds are never limited.
    static constexpr int MaxKinds = 4;

    WarningLimiter() = default;
    // Logs, for each kind that had more warnings than it logged,
    // "<text> ... <n> more left out".
    ~WarningLimiter();

    // Counts a warning of this kind; true when it is to be logged.
    bool admit(const WarningKind &kind)
    {
        for (int i = 0; i < MaxKinds; ++i) {
            if (!mCounts[i].kind)
                mCounts[i].kind = &kind;
            if (mCounts[i].kind == &kind)
                return ++mCounts[i].count <= WarningsPerKind;
        }
        return true;
    }

private:
    WarningLimiter(const WarningLimiter &) = delete;
    WarningLimiter &operator=(const WarningLimiter &) = delete;

    struct Count {
        const WarningKind *kind = nullptr;
        qint64 count = 0;
    };
    Count mCounts[MaxKinds];
};

} // namespace Tarsin

#endif
