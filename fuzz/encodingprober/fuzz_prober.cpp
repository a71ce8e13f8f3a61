// VelEncodingProber of every kind, fed arbitrary bytes in fuzzer-chosen
// chunks: states, names and confidences stay in range, a decided prober
// ignores further chunks, and reset() and setProberType() start over. With
// empty (null or zero-length) chunks between the others, if the fuzzer says
// so, every answer is that of a twin fed without them. Fed in those chunks
// and asked only at the end, a prober answers as one fed the whole payload.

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
    const bool emptyChunks = in.take(0, 1);
    const QByteArrayView payload = in.rest();

    // One chunk and the questions asked around it, in a fixed order: a
    // group's name depends on the questions asked before.
    struct Observed {
        VelEncodingProber::ProberState before, after, state;
        QByteArray encodingBefore, encoding;
        float confidence;
        bool operator==(const Observed &o) const
        {
            return before == o.before && after == o.after && state == o.state
                && encodingBefore == o.encodingBefore && encoding == o.encoding
                && confidence == o.confidence;
        }
    };
    const auto step = [](VelEncodingProber &p, QByteArrayView piece) {
        Observed o;
        o.before = p.state();
        o.encodingBefore = p.encoding();
        o.after = p.feed(piece);
        o.state = p.state();
        o.encoding = p.encoding();
        o.confidence = p.confidence();
        return o;
    };

    VelEncodingProber prober(type);
    VelEncodingProber twin(type);
    checkReport(prober);
    checkReport(twin);
    for (qsizetype pos = 0; pos < payload.size(); pos += chunk) {
        if (emptyChunks) {
            prober.feed(QByteArrayView());
            prober.feed(payload.sliced(pos, 0));
        }
        const QByteArrayView piece = payload.sliced(pos, qMin<qsizetype>(chunk, payload.size() - pos));
        const Observed o = step(prober, piece);
        // feed() reports the blocks completed; state() takes in the rest, and
        // a decision that feed() reported stands.
        TARSIN_FUZZ_CHECK(o.after == VelEncodingProber::Searching || o.after == o.state);
        checkReport(prober);
        if (o.before != VelEncodingProber::Searching) {
            // Decided: the chunk is ignored.
            TARSIN_FUZZ_CHECK(o.after == o.before);
            TARSIN_FUZZ_CHECK(o.encoding == o.encodingBefore);
        }
        TARSIN_FUZZ_CHECK(step(twin, piece) == o);
        checkReport(twin);
    }

    // The same bytes in these chunks, asked only at the end, answer as the
    // whole payload at once.
    VelEncodingProber cut(type);
    VelEncodingProber whole(type);
    for (qsizetype pos = 0; pos < payload.size(); pos += chunk)
        cut.feed(payload.sliced(pos, qMin<qsizetype>(chunk, payload.size() - pos)));
    whole.feed(payload);
    TARSIN_FUZZ_CHECK(cut.state() == whole.state());
    TARSIN_FUZZ_CHECK(cut.encoding() == whole.encoding());
    TARSIN_FUZZ_CHECK(cut.confidence() == whole.confidence());
    TARSIN_FUZZ_CHECK(cut.isBinary() == whole.isBinary());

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
