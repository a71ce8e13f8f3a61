// Shared pieces of the fuzz targets: a quiet message handler (the library
// logs warnings for bad input, which would only slow the fuzzer down), a
// reader that takes small parameters and sizes off the front of the fuzzer's
// input, and a driver of streaming encoders and decoders.
#ifndef TARSIN_FUZZSUPPORT_H
#define TARSIN_FUZZSUPPORT_H

#include <QtCore/QByteArray>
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

// Drives one streaming object (an encoder or decoder, or anything with
// their cursor contract) over input: each chunk of `chunk` bytes is fed with
// step(object, s, send, d, dend) until it is consumed, into windows of
// `room` bytes followed by canary bytes that must stay untouched, with an
// empty chunk before each and at the end if emptyChunks; then finish()
// until it reports nothing pending. Returns all output.
template <typename Object, typename Step>
QByteArray runStreaming(Object &object, Step step, QByteArrayView input, unsigned chunk,
                        unsigned room, bool emptyChunks)
{
    constexpr char canary = '\xa5';
    constexpr int canaryBytes = 8;
    QByteArray out;
    QByteArray window(int(room) + canaryBytes, canary);
    // Each call either consumes input, writes output or reports the data's
    // end; a bounded number of calls catches a decoder that spins.
    qsizetype callsLeft = 4 * (input.size() + 16) * 8 + 64;

    auto drain = [&](char *start, char *d) {
        out.append(start, d - start);
        for (int i = 0; i < canaryBytes; ++i)
            TARSIN_FUZZ_CHECK(window.at(int(room) + i) == canary);
    };

    const char *s = input.data();
    const char *const end = s + input.size();
    // An empty chunk consumes nothing; whatever it writes is output like any.
    auto emptyChunk = [&] {
        TARSIN_FUZZ_CHECK(--callsLeft > 0);
        char *start = window.data();
        char *d = start;
        const char *at = s;
        step(object, s, at, d, start + room);
        TARSIN_FUZZ_CHECK(s == at);
        TARSIN_FUZZ_CHECK(d >= start && d <= start + room);
        drain(start, d);
    };

    while (s != end) {
        if (emptyChunks)
            emptyChunk();
        const char *chunkEnd = end - s > qsizetype(chunk) ? s + chunk : end;
        for (;;) {
            TARSIN_FUZZ_CHECK(--callsLeft > 0);
            char *start = window.data();
            char *d = start;
            const char *before = s;
            const bool done = step(object, s, chunkEnd, d, start + room);
            TARSIN_FUZZ_CHECK(s >= before && s <= chunkEnd);
            TARSIN_FUZZ_CHECK(d >= start && d <= start + room);
            drain(start, d);
            if (done) {
                // A decoder that recognised the end of its data may leave
                // input over; it will not decode it.
                s = chunkEnd;
                break;
            }
        }
    }
    if (emptyChunks)
        emptyChunk();
    for (;;) {
        TARSIN_FUZZ_CHECK(--callsLeft > 0);
        char *start = window.data();
        char *d = start;
        const bool done = object.finish(d, start + room);
        TARSIN_FUZZ_CHECK(d >= start && d <= start + room);
        drain(start, d);
        if (done)
            break;
    }
    return out;
}

} // namespace TarsinFuzz

#endif
