// Header values: RFC 2047 encoded words both ways, unfolding, and MIME
// parameters (RFC 2045, RFC 2231).
#include "convert.h"

#include <tarsin/codecs.h>
#include <tarsin/mimeparameters.h>

#include <pybind11/stl.h>

namespace TarsinPython {
namespace {

Tarsin::Codec::NewlineType newlineFor(bool crlf)
{
    return crlf ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;
}

const char *problemName(Tarsin::MimeParameterProblem::Kind kind)
{
    using P = Tarsin::MimeParameterProblem;
    // Without a default label a compiler can point out an enumerator that has no name here. Such a
    // value would reach Python as "unknown".
    switch (kind) {
    case P::MissingType: return "missing_type";
    case P::UnexpectedText: return "unexpected_text";
    case P::MalformedParameter: return "malformed_parameter";
    case P::Unterminated: return "unterminated";
    case P::MissingSection: return "missing_section";
    case P::DuplicateSection: return "duplicate_section";
    case P::DuplicateParameter: return "duplicate_parameter";
    case P::MissingCharset: return "missing_charset";
    case P::UnknownCharset: return "unknown_charset";
    }
    return "unknown";
}

} // namespace

void bindHeaders(py::module_ &m)
{
    m.def("decode_header", [](const py::handle &value, const std::string &defaultCharset) {
        // A str goes in as its UTF-8: encoded words are ASCII, and the
        // rest of the text comes out as it went in.
        QByteArray copy;
        const QByteArrayView source = utf8View(value, "value", &copy);
        const QByteArray charset = QByteArray::fromStdString(defaultCharset);
        QString text;
        {
            MaybeReleaseGil release(source.size());
            text = Tarsin::decodeRFC2047String(source, nullptr, charset);
        }
        return fromText(text);
    }, py::arg("value"), py::arg("default_charset") = "UTF-8",
       "decode_header(value, default_charset='UTF-8') -> str\n\n"
       "Decodes the RFC 2047 encoded words of a header value. value is the text\n"
       "after the colon, as str or as bytes (UTF-8). Words whose charset is unknown\n"
       "are read in default_charset; words that fail are kept as they stand.");

    // Three ways to encode, chosen by two flags. addresses wins over fold, so with addresses=True
    // the value of fold has no effect. With both false the plain string encoder runs, which takes
    // neither the header name nor the line ending, so name and crlf are ignored.
    m.def("encode_header", [](const py::handle &text, const std::string &name,
                              const std::string &charset, bool fold, bool crlf, bool addresses) {
        // All arguments become Qt values before the scope below, which may run without the GIL and
        // so must not read the Python objects.
        const QString source = toText(text, "text");
        const QByteArray charsetName = QByteArray::fromStdString(charset);
        const QByteArray headerName = QByteArray::fromStdString(name);
        QByteArray encoded;
        {
            MaybeReleaseGil release(source.size());
            if (addresses)
                encoded = Tarsin::encodeRFC2047AddressHeader(source, headerName, charsetName,
                                                             newlineFor(crlf));
            else if (fold)
                encoded = Tarsin::encodeRFC2047Header(source, headerName, charsetName,
                                                      newlineFor(crlf));
            else
                encoded = Tarsin::encodeRFC2047String(source, charsetName);
        }
        return fromAscii(encoded);
    }, py::arg("text"), py::arg("name"), py::arg("charset"), py::arg("fold"), py::arg("crlf"),
       py::arg("addresses"));

    // The result has the type of the argument: str gives str, and anything else is taken as bytes
    // and gives bytes, so a raw value need not be decoded first.
    m.def("unfold_header", [](const py::handle &value) -> py::object {
        if (isText(value))
            return fromText(Tarsin::unfoldHeaderValue(QStringView(toText(value, "value"))));
        return fromBytes(Tarsin::unfoldHeaderValue(toBytes(value, "value")));
    }, py::arg("value"));

    // (type, [(name, value, charset, language)], [(problem, parameter, offset)])
    m.def("parse_params", [](const py::handle &value) {
        QByteArray copy;
        const QByteArrayView source = utf8View(value, "value", &copy);
        Tarsin::MimeHeaderValue parsed;
        QList<Tarsin::MimeParameterProblem> problems;
        {
            MaybeReleaseGil release(source.size());
            // Problems are collected beside the parsed value and do not raise. A malformed header
            // thus returns whatever was read from it, together with the list of what was wrong,
            // and the caller decides how strict to be.
            parsed = Tarsin::parseMimeHeaderValue(source, &problems);
        }
        py::list parameters;
        // A list of tuples and not a dict, so the order of the parameters and any repeated names
        // in the parsed value are kept.
        for (const Tarsin::MimeParameter &parameter : parsed.parameters)
            parameters.append(py::make_tuple(fromText(parameter.name), fromText(parameter.value),
                                             fromAscii(parameter.charset),
                                             fromAscii(parameter.language)));
        py::list found;
        for (const Tarsin::MimeParameterProblem &problem : problems)
            found.append(py::make_tuple(problemName(problem.kind), fromText(problem.parameter),
                                        problem.offset));
        return py::make_tuple(fromText(parsed.type), parameters, found);
    }, py::arg("value"));

    // The reverse of parse_params, but it takes only (name, value) pairs; the four-item tuples
    // that parse_params returns have to be cut down first. Pairs are written from a list in the
    // order given, and repeated names are not merged here.
    m.def("format_params", [](const py::handle &type, const py::iterable &parameters,
                              const std::string &name, bool crlf) {
        Tarsin::MimeHeaderValue value;
        value.type = toText(type, "type");
        for (const py::handle &item : parameters) {
            // The cast converts as Python's tuple() does, so a two-item list works as well as a
            // tuple. An item that is not iterable raises a Python error.
            const py::tuple pair = py::reinterpret_borrow<py::object>(item).cast<py::tuple>();
            // Checked before the indexing below: ("name", "value", "en") has size 3 and raises
            // ValueError.
            if (pair.size() != 2)
                throw py::value_error("params: expected (name, value) pairs");
            // Only name and value are set; charset and language keep the defaults of
            // MimeParameter.
            Tarsin::MimeParameter parameter;
            parameter.name = toText(pair[0], "parameter name");
            parameter.value = toText(pair[1], "parameter value");
            value.parameters.append(parameter);
        }
        const QByteArray headerName = QByteArray::fromStdString(name);
        QByteArray written;
        {
            // There is no single input buffer to measure, so the threshold itself is passed in
            // place of a size. By now the pairs have been copied into value, and no Python object
            // is touched inside the scope.
            MaybeReleaseGil release(releaseGilFrom);
            written = Tarsin::formatMimeHeaderValue(value, headerName, newlineFor(crlf));
        }
        return fromAscii(written);
    }, py::arg("type"), py::arg("params"), py::arg("name"), py::arg("crlf"));
}

} // namespace TarsinPython
