// Shared pieces of the fuzz targets: a quiet message handler (the library
// logs warnings for bad input, which would only slow the fuzzer down) and a
// reader that takes small parameters off the front of the fuzzer's input.
#ifndef TARSIN_FUZZSUPPORT_H
#define TARSIN_FUZZSUPPORT_H

#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
