// Encoding detection: one call over a buffer, or a detector fed in pieces.
#include "convert.h"

#include <tarsin/velencodingprober.h>

#include <pybind11/stl.h>

#include <array>
#include <tuple>

namespace TarsinPython {
namespace {

struct KindName {
    const char *name;
    VelEncodingProber::ProberType type;
};

// The count has to match the rows. More rows than 15 do not compile, but with fewer the leftover
// entries would hold a null name, which kindFor() would then compare with a string. kinds() and
// the error text list the names in this order.
constexpr std::array<KindName, 15> kindNames = {{
    {"universal", VelEncodingProber::Universal},
    {"unicode", VelEncodingProber::Unicode},
    {"arabic", VelEncodingProber::Arabic},
    {"baltic", VelEncodingProber::Baltic},
    {"central_european", VelEncodingProber::CentralEuropean},
    {"chinese_simplified", VelEncodingProber::ChineseSimplified},
    {"chinese_traditional", VelEncodingProber::ChineseTraditional},
    {"cyrillic", VelEncodingProber::Cyrillic},
    {"greek", VelEncodingProber::Greek},
    {"hebrew", VelEncodingProber::Hebrew},
    {"japanese", VelEncodingProber::Japanese},
    {"korean", VelEncodingProber::Korean},
    {"thai", VelEncodingProber::Thai},
    {"turkish", VelEncodingProber::Turkish},
    {"western_european", VelEncodingProber::WesternEuropean},
}};

// The match is exact and case-sensitive: "greek" is found, "Greek" raises ValueError.
VelEncodingProber::ProberType kindFor(const std::string &name)
{
    for (const KindName &kind : kindNames) {
        if (name == kind.name)
            return kind.type;
    }
    // Builds the list for the message from the table, so a new row shows up there without further
    // work. The separator goes before every name but the first: "universal, unicode, arabic" and
    // so on.
    std::string known;
    for (const KindName &kind : kindNames)
        known += std::string(known.empty() ? "" : ", ") + kind.name;
    throw py::value_error("unknown kind '" + name + "'; expected one of " + known);
}

const char *stateName(VelEncodingProber::ProberState state)
{
    // There is no default label, so a compiler can warn when the enum gains a value. Searching and
    // values outside the enum both end at the return below.
    switch (state) {
    case VelEncodingProber::Found:
        return "found";
    case VelEncodingProber::Rejected:
        return "rejected";
    case VelEncodingProber::Searching:
        break;
    }
    return "searching";
}

using Result = std::tuple<py::str, float, const char *, bool>;

// Shared by detect() and Detector::result(), so both give the same tuple: encoding, confidence,
// state and whether the data is binary.
Result resultOf(const VelEncodingProber &prober)
{
    // state() first: it examines the last, incomplete block of the stream.
    const char *state = stateName(prober.state());
    return {fromAscii(prober.encoding()), prober.confidence(), state, prober.isBinary()};
}

// The detector behind tarsin.EncodingDetector.
class Detector
{
public:
    explicit Detector(const std::string &kind) : prober(kindFor(kind)) {}

    // Returns the state after this chunk, so a caller can stop feeding once it is "found" or
    // "rejected".
    const char *feed(const py::handle &data)
    {
        QByteArray copy;
        const QByteArrayView bytes = bytesView(data, "data", &copy);
        VelEncodingProber::ProberState state;
        {
            MaybeReleaseGil release(bytes.size());
            state = prober.feed(bytes);
        }
        return stateName(state);
    }
    Result result() const { return resultOf(prober); }
    // Sets the type that is already in place, relying on setProberType() to start the prober
    // afresh; the kind chosen at construction is kept.
    void reset() { prober.setProberType(prober.proberType()); }

private:
    VelEncodingProber prober;
};

} // namespace

void bindDetect(py::module_ &m)
{
    m.def("kinds", [] {
        py::list names;
        for (const KindName &kind : kindNames)
            names.append(kind.name);
        return names;
    });
    m.def("detect", [](const py::handle &data, const std::string &kind) {
        QByteArray copy;
        const QByteArrayView bytes = bytesView(data, "data", &copy);
        // kindFor() runs before the scan, so a wrong kind raises without any data being examined.
        // The state that feed() returns is dropped because resultOf() asks for it again.
        VelEncodingProber prober(kindFor(kind));
        {
            MaybeReleaseGil release(bytes.size());
            prober.feed(bytes);
        }
        return resultOf(prober);
    }, py::arg("data"), py::arg("kind"));

    py::class_<Detector>(m, "_Detector")
        .def(py::init<const std::string &>(), py::arg("kind"))
        .def("feed", &Detector::feed, py::arg("data"))
        .def("result", &Detector::result)
        .def("reset", &Detector::reset);
}

} // namespace TarsinPython
