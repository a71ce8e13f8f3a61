// Transfer encodings by name: one-shot and streaming, plus yEnc posts with
// their size and CRC-32 checks, and base45.
#include "convert.h"

#include <tarsin/codecs.h>

#include <pybind11/stl.h>

#include <memory>

namespace TarsinPython {
namespace {

using Tarsin::Codec;

// The registry's names; looked up here first so that a wrong name raises
// ValueError without the registry's warning on standard error.
constexpr const char *codecNames[] = {"base64", "b", "q", "quoted-printable",
                                      "x-mesk-rfc2231", "x-uuencode", "x-yencode"};

// Compares without regard to case, but asks the registry for the spelling in the table: "BASE64"
// is looked up as "base64". Callers use the returned pointer without a null check, so a name may
// be added to codecNames only if the registry knows it.
const Codec *codecFor(const std::string &name)
{
    const QByteArray wanted = QByteArray::fromStdString(name);
    for (const char *known : codecNames) {
        if (wanted.compare(known, Qt::CaseInsensitive) == 0)
            return Codec::codecForName(known);
    }
    throw py::value_error("unknown codec '" + name
                          + "'; expected base64, b, q, quoted-printable, x-mesk-rfc2231, "
                            "x-uuencode or x-yencode");
}

Codec::NewlineType newlineFor(bool crlf) { return crlf ? Codec::NewlineCRLF : Codec::NewlineLF; }

// The bytes-like data run through code (QByteArrayView to QByteArray),
// without the GIL while a large input is coded.
template <typename Code>
py::bytes codedBytes(const py::handle &data, Code code)
{
    // copy is declared outside the GIL scope and before the view because bytes may point into it;
    // it has to live until code has run.
    QByteArray copy;
    const QByteArrayView bytes = bytesView(data, "data", &copy);
    QByteArray out;
    {
        // The inner scope takes the GIL back before fromBytes() creates a Python object. While it
        // is open the GIL may be released, so code must work on C++ data only.
        MaybeReleaseGil release(bytes.size());
        out = code(bytes);
    }
    return fromBytes(out);
}

// Holds the encoding state between calls. Each feed() returns the output of its chunk at once, so
// the caller joins the pieces in call order and adds the result of finish() last.
class StreamEncoder
{
public:
    StreamEncoder(const std::string &name, bool crlf)
        : encoder(std::make_unique<Tarsin::ChunkEncoder>(codecFor(name), newlineFor(crlf)))
    {
        // Tested at construction, so a codec without an encoder raises ValueError before any data
        // is fed. An unknown name has already been refused by codecFor() in the initializer.
        if (!encoder->isValid())
            throw py::value_error("codec '" + name + "' cannot encode");
    }
    py::bytes feed(const py::handle &data)
    {
        return codedBytes(data, [this](QByteArrayView chunk) { return encoder->feed(chunk); });
    }
    py::bytes finish() { return fromBytes(encoder->finish()); }

private:
    std::unique_ptr<Tarsin::ChunkEncoder> encoder;
};

// The decoding counterpart of StreamEncoder, with the same order of calls: feed() for each chunk,
// then finish(). at_end can be read between chunks.
class StreamDecoder
{
public:
    StreamDecoder(const std::string &name, bool crlf)
        : decoder(std::make_unique<Tarsin::ChunkDecoder>(codecFor(name), newlineFor(crlf)))
    {
    }
    py::bytes feed(const py::handle &data)
    {
        return codedBytes(data, [this](QByteArrayView chunk) { return decoder->feed(chunk); });
    }
    py::bytes finish() { return fromBytes(decoder->finish()); }
    bool atEnd() const { return decoder->atEnd(); }

private:
    std::unique_ptr<Tarsin::ChunkDecoder> decoder;
};

// Tests whether a value is present, not whether it is nonzero, so a CRC of 0 comes back as the
// integer 0 and only a missing one as None. Both branches are wrapped in py::object because the
// conditional operator needs one common type.
py::object optionalCrc(const std::optional<quint32> &crc)
{
    return crc ? py::object(py::int_(*crc)) : py::object(py::none());
}

} // namespace

void bindCodecs(py::module_ &m)
{
    m.def("codec_names", [] {
        py::list names;
        for (const char *name : codecNames)
            names.append(name);
        return names;
    });
    m.def("encode", [](const py::handle &data, const std::string &name, bool crlf) {
        const Codec *codec = codecFor(name);
        // The encoder made here only answers whether the codec has one; the work is done by
        // encode() below.
        if (!codec->makeEncoder())
            throw py::value_error("codec '" + name + "' cannot encode");
        return codedBytes(data, [&](QByteArrayView bytes) {
            return codec->encode(bytes, newlineFor(crlf));
        });
    }, py::arg("data"), py::arg("codec"), py::arg("crlf"));
    m.def("decode", [](const py::handle &data, const std::string &name, bool crlf) {
        const Codec *codec = codecFor(name);
        return codedBytes(data, [&](QByteArrayView bytes) {
            return codec->decode(bytes, newlineFor(crlf));
        });
    }, py::arg("data"), py::arg("codec"), py::arg("crlf"));

    py::class_<StreamEncoder>(m, "_Encoder")
        .def(py::init<const std::string &, bool>(), py::arg("codec"), py::arg("crlf"))
        .def("feed", &StreamEncoder::feed, py::arg("data"))
        .def("finish", &StreamEncoder::finish);
    py::class_<StreamDecoder>(m, "_Decoder")
        .def(py::init<const std::string &, bool>(), py::arg("codec"), py::arg("crlf"))
        .def("feed", &StreamDecoder::feed, py::arg("data"))
        .def("finish", &StreamDecoder::finish)
        .def_property_readonly("at_end", &StreamDecoder::atEnd);

    m.def("base45_decode", [](const py::handle &data) {
        return fromBytes(Tarsin::base45Decode(toBytes(data, "data")));
    }, py::arg("data"));

    // (data, fields dict)
    m.def("yenc_decode", [](const py::handle &post) {
        // As in codedBytes(), copy has to outlive the view, which is read while the GIL may be
        // released.
        QByteArray copy;
        const QByteArrayView bytes = bytesView(post, "post", &copy);
        Tarsin::YencInfo info;
        QByteArray data;
        {
            MaybeReleaseGil release(bytes.size());
            data = Tarsin::yencDecode(bytes, &info);
        }
        py::dict fields;
        fields["name"] = fromText(QString::fromUtf8(info.name));
        fields["line_length"] = info.lineLength;
        // A negative size stands for no size and becomes None, while a size of 0 stays 0.
        fields["size"] = info.size < 0 ? py::object(py::none()) : py::object(py::int_(info.size));
        fields["part"] = info.part;
        fields["total"] = info.total;
        fields["begin"] = info.partBegin;
        fields["end"] = info.partEnd;
        fields["part_crc32"] = optionalCrc(info.partCrc32);
        fields["crc32"] = optionalCrc(info.crc32);
        fields["found_begin"] = info.foundBegin;
        fields["found_end"] = info.foundEnd;
        fields["decoded_crc32"] = info.decodedCrc32;
        // The verdicts are only reported. A post that fails them raises nothing here and its data
        // is still returned, so the caller has to look at size_ok and crc_ok before relying on the
        // data.
        fields["size_ok"] = info.sizeMatches();
        fields["has_crc"] = info.hasCrc();
        fields["crc_ok"] = info.crcMatches();
        return py::make_tuple(fromBytes(data), fields);
    }, py::arg("post"));
    m.def("yenc_encode", [](const py::handle &data, const py::handle &name, int lineLength,
                            bool crlf) {
        QByteArray copy;
        const QByteArrayView bytes = bytesView(data, "data", &copy);
        Tarsin::YencInfo fields;
        // Written as UTF-8, which is also how yenc_decode reads the name back.
        fields.name = toText(name, "name").toUtf8();
        fields.lineLength = lineLength;
        // Taken from the data itself, so the caller cannot pass a size that disagrees with it. The
        // fields not set here keep the defaults of YencInfo.
        fields.size = bytes.size();
        QByteArray post;
        {
            MaybeReleaseGil release(bytes.size());
            post = Tarsin::yencEncode(bytes, fields, newlineFor(crlf));
        }
        return fromBytes(post);
    }, py::arg("data"), py::arg("name"), py::arg("line_length"), py::arg("crlf"));
}

} // namespace TarsinPython
