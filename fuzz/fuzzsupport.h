// Shared pieces of the fuzz targets: a quiet message handler (the library
// logs warnings for bad input, which would only slow the fuzzer down) and a
// reader that takes small parameters and sizes off the front of the fuzzer's
// input.
#ifndef TARSIN_FUZZSUPPORT_H
#define TARSIN_FUZZSUPPORT_H

#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace TarsinFuzz {

inline void quietMessages()
{
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)installed;
}

// A broken invariant: report it and abort, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#define TARSIN_FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) \
            ::TarsinFuzz::fail(#condition); \
    } while (false)

// Takes parameter bytes from the front of the input; the rest is the payload.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // A value in [lo, hi], or lo when the input has run out.
    unsigned take(unsigned lo, unsigned hi)
    {
        if (m_pos >= m_size)
            return lo;
        return lo + m_data[m_pos++] % (hi - lo + 1);
    }
    // A size for the size bounds, huge and negative ones included: a mode
    // byte, then any 64-bit value, one just below the largest qsizetype, one
    // near a power of two, or one below 0.
    qsizetype takeSize()
    {
        constexpr qsizetype max = std::numeric_limits<qsizetype>::max();
        const unsigned mode = take(0, 3);
        const qsizetype small = qsizetype(take(0, 255));
        switch (mode) {
        case 0: {
            quint64 value = 0;
            for (int i = 0; i < 8; ++i)
                value = value << 8 | take(0, 255);
            return qsizetype(value);
        }
        case 1:
            return max - small;
        case 2:
            return (qsizetype(1) << take(8, sizeof(qsizetype) * 8 - 2)) - 128 + small;
        default:
            return small == 0 ? std::numeric_limits<qsizetype>::min() : -small;
        }
    }

    QByteArrayView rest() const
    {
        return QByteArrayView(reinterpret_cast<const char *>(m_data) + m_pos, qsizetype(m_size - m_pos));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace TarsinFuzz

#endif
