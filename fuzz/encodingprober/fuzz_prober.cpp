// VelEncodingProber of every kind, fed arbitrary bytes in fuzzer-chosen
// chunks: states, names and confidences stay in range, a decided prober
// ignores further chunks, and reset() and setProberType() start over.

#include "../fuzzsupport.h"

#include <tarsin/velencodingprober.h>

#include <cmath>

namespace {

void checkReport(const VelEncodingProber &prober)
{
    const VelEncodingProber::ProberState state = prober.state();
    TARSIN_FUZZ_CHECK(state == VelEncodingProber::Found || state == VelEncodingProber::Rejected
                      || state == VelEncodingProber::Searching);
    TARSIN_FUZZ_CHECK(!prober.encoding().isEmpty());
    const float confidence = prober.confidence();
    TARSIN_FUZZ_CHECK(std::isfinite(confidence) && confidence >= 0.0f && confidence <= 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::Input in(data, size);
    // 0 to 18 are the kinds; 19 stands for an out-of-range value.
    const auto type = VelEncodingProber::ProberType(in.take(0, 19));
    const unsigned chunk = in.take(1, 255);
    const QByteArrayView payload = in.rest();

    VelEncodingProber prober(type);
    checkReport(prober);
    for (qsizetype pos = 0; pos < payload.size(); pos += chunk) {
        const VelEncodingProber::ProberState before = prober.state();
        const QByteArray encodingBefore = prober.encoding();
        const VelEncodingProber::ProberState after = prober.feed(payload.sliced(pos, qMin<qsizetype>(chunk, payload.size() - pos)));
        TARSIN_FUZZ_CHECK(after == prober.state());
        checkReport(prober);
        if (before != VelEncodingProber::Searching) {
            // Decided: the chunk is ignored.
            TARSIN_FUZZ_CHECK(after == before);
            TARSIN_FUZZ_CHECK(prober.encoding() == encodingBefore);
        }
    }

    prober.reset();
    TARSIN_FUZZ_CHECK(prober.state() == VelEncodingProber::Searching);
    prober.feed(payload);
    checkReport(prober);

    // A fresh prober of the same kind answers like a new object.
    prober.setProberType(type);
    VelEncodingProber fresh(type);
    TARSIN_FUZZ_CHECK(prober.state() == VelEncodingProber::Searching);
    TARSIN_FUZZ_CHECK(prober.feed(payload) == fresh.feed(payload));
    TARSIN_FUZZ_CHECK(prober.encoding() == fresh.encoding());
    TARSIN_FUZZ_CHECK(prober.confidence() == fresh.confidence());

    VelEncodingProber::nameForProberType(type);
    return 0;
}
