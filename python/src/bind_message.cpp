// MIME messages: a message read into its tree of parts. The Python objects
// are views into one parsed message that they keep alive together; nothing
// is converted before it is asked for.
#include "convert.h"

#include <tarsin/mimemessage.h>

#include <pybind11/stl.h>

#include <memory>

namespace TarsinPython {
namespace {

using Tarsin::MimeMessage;
using Tarsin::MimePart;

using SharedMessage = std::shared_ptr<const MimeMessage>;

const char *problemName(Tarsin::MimeProblem::Kind kind)
{
    using P = Tarsin::MimeProblem;
    // These strings are what Python code compares against, so renaming one changes the interface.
    // No default label, so that a compiler can report an enumerator without a name; such a value
    // comes out as "unknown".
    switch (kind) {
    case P::StrayHeaderLine: return "stray_header_line";
    case P::BlankBeforeColon: return "blank_before_colon";
    case P::HeaderCharsetFallback: return "header_charset_fallback";
    case P::MissingBoundaryParameter: return "missing_boundary_parameter";
    case P::MissingClosingBoundary: return "missing_closing_boundary";
    case P::MissingHeaderEnd: return "missing_header_end";
    case P::UnknownTransferEncoding: return "unknown_transfer_encoding";
    case P::EncodedContainer: return "encoded_container";
    case P::BadBase64: return "bad_base64";
    case P::BadQuotedPrintable: return "bad_quoted_printable";
    case P::BadUuencode: return "bad_uuencode";
    case P::UnknownCharset: return "unknown_charset";
    case P::CharsetMismatch: return "charset_mismatch";
    case P::DepthLimit: return "depth_limit";
    case P::PartLimit: return "part_limit";
    case P::HeaderLimit: return "header_limit";
    case P::Truncated: return "truncated";
    }
    return "unknown";
}

const char *transferEncodingName(MimePart::TransferEncoding encoding)
{
    // A value outside the enum is reported as "8bit", the same name that EightBit has, so Python
    // cannot tell the two apart.
    switch (encoding) {
    case MimePart::SevenBit: return "7bit";
    case MimePart::EightBit: return "8bit";
    case MimePart::Binary: return "binary";
    case MimePart::Base64: return "base64";
    case MimePart::QuotedPrintable: return "quoted-printable";
    case MimePart::Uuencode: return "x-uuencode";
    }
    return "8bit";
}

// Tells how the charset of a part was settled. The Python side reads it next to declared_charset
// and charset, which may differ when the reason is one of the detected ones.
const char *charsetReasonName(MimePart::CharsetReason reason)
{
    switch (reason) {
    case MimePart::NotText: return "not_text";
    case MimePart::DeclaredCharset: return "declared";
    case MimePart::DefaultCharset: return "default";
    case MimePart::DetectedMissing: return "detected_missing";
    case MimePart::DetectedUnknown: return "detected_unknown";
    case MimePart::DetectedMismatch: return "detected_mismatch";
    }
    return "not_text";
}

// (kind, path, offset, detail)
py::list problemList(const QList<Tarsin::MimeProblem> &problems)
{
    py::list list;
    for (const Tarsin::MimeProblem &problem : problems)
        list.append(py::make_tuple(problemName(problem.kind), fromText(problem.path),
                                   problem.offset, fromText(problem.detail)));
    return list;
}

py::list mailboxList(const QList<VelEmailAddress::Mailbox> &mailboxes)
{
    py::list list;
    for (const VelEmailAddress::Mailbox &mailbox : mailboxes)
        list.append(py::make_tuple(fromText(mailbox.displayName), fromText(mailbox.address)));
    return list;
}

py::list idList(const QByteArrayList &ids)
{
    py::list list;
    // Ids are bytes in the parsed message. Bytes that are not valid UTF-8 become U+FFFD instead of
    // raising, so such an id no longer equals its raw form.
    for (const QByteArray &id : ids)
        list.append(fromText(QString::fromUtf8(id)));
    return list;
}

// Tells a null QString from an empty one: null gives None, while an empty but non-null string
// gives ''. A test with isEmpty() would merge the two.
py::object optionalText(const QString &text)
{
    return text.isNull() ? py::object(py::none()) : py::object(fromText(text));
}

// The parsed message as Python holds it.
struct MessageHandle {
    // Shares ownership with every Part and Header made from it. Python may drop the message object
    // and go on using its parts; the parsed tree is freed with the last of them.
    SharedMessage message;
};

// One part; keeps its message alive.
struct Part {
    SharedMessage message;
    // Points into the tree owned by message and is not owned itself. It must be paired with the
    // message it came from, and it stays valid because the shared message is const, so no child
    // list can be reallocated under it.
    const MimePart *part;
};

// One header block; keeps its message alive.
struct Header {
    SharedMessage message;
    // Points at the header member inside a part, under the same rule as Part::part: valid only
    // while message is held.
    const Tarsin::MimeHeader *header;

    // [(name, value, text, raw)]
    py::list fields() const
    {
        py::list list;
        // Fields come in stored order with repeats kept. Latin-1 maps each byte of the name to one
        // character, so this conversion cannot fail; value and raw stay bytes and only text is
        // decoded.
        for (const Tarsin::MimeHeaderField &field : header->fields)
            list.append(py::make_tuple(fromText(QString::fromLatin1(field.name)),
                                       fromBytes(field.value), fromText(field.text),
                                       fromBytes(field.raw)));
        return list;
    }
    // Returns one text, or None where the lookup gives a null string. For a field that may occur
    // several times use getAll(), which returns an empty list when there is none.
    py::object get(const py::handle &name) const
    {
        const QByteArray wanted = toText(name, "name").toLatin1();
        return optionalText(header->text(wanted));
    }
    py::list getAll(const py::handle &name) const
    {
        const QByteArray wanted = toText(name, "name").toLatin1();
        py::list list;
        // The pointers refer to fields inside header, so they are used only within this loop and
        // their text is converted at once.
        for (const Tarsin::MimeHeaderField *field : header->allFields(wanted))
            list.append(fromText(field->text));
        return list;
    }
    py::list mailboxes(const py::handle &name) const
    {
        return mailboxList(header->mailboxes(toText(name, "name").toLatin1()));
    }
    py::object date() const
    {
        const QDateTime date = header->date();
        // None covers both a missing date and one that could not be read; date_text gives the text
        // behind it.
        if (!date.isValid())
            return py::none();
        // An aware datetime with the offset the field gives.
        py::module_ datetime = py::module_::import("datetime");
        // An offset of +0200 is 7200 seconds and gives timezone(timedelta(seconds=7200)). Negative
        // offsets work too: -0500 is -18000 seconds, which timedelta normalizes itself.
        py::object zone = datetime.attr("timezone")(
            datetime.attr("timedelta")(py::arg("seconds") = date.offsetFromUtc()));
        // Day and time are the wall-clock values in the date's own offset and are not shifted to
        // UTC; zone carries the offset. Converting them here as well would apply it twice. The 0
        // below is the microseconds, so fractions of a second are dropped.
        const QDate day = date.date();
        const QTime time = date.time();
        return datetime.attr("datetime")(day.year(), day.month(), day.day(), time.hour(),
                                         time.minute(), time.second(), 0, zone);
    }
};

Tarsin::MimeParseOptions optionsFrom(const py::object &headerCharsets, int maxDepth, int maxParts,
                                     qint64 maxHeaderBytes)
{
    // 0 does not mean "no limit" here: it is refused like a negative number. The test comes before
    // any list is read.
    if (maxDepth < 1 || maxParts < 1 || maxHeaderBytes < 1)
        throw py::value_error("limits must be at least 1");
    Tarsin::MimeParseOptions options;
    options.maxDepth = maxDepth;
    options.maxParts = maxParts;
    options.maxHeaderBytes = maxHeaderBytes;
    if (!headerCharsets.is_none()) {
        // A str is itself iterable, so without this check "utf-8" would be taken as five charsets
        // named "u", "t", "f", "-" and "8".
        if (PyUnicode_Check(headerCharsets.ptr()))
            throw py::type_error("header_charsets: expected a list of charset names, got str");
        // Any other iterable is accepted and its order is kept. With None the loop is skipped and
        // the default list of MimeParseOptions stands.
        for (const py::handle &name : headerCharsets)
            options.headerCharsets.append(toText(name, "header_charsets").toLatin1());
    }
    return options;
}

} // namespace

void bindMessage(py::module_ &m)
{
    // None of the three classes has a constructor for Python; objects come only from
    // parse_message() and from one another. Header is registered before Part, and Part before
    // MessageHandle, so the signatures pybind11 generates can show the Python names of the types
    // returned.
    py::class_<Header>(m, "_Header")
        .def("fields", &Header::fields)
        .def("get", &Header::get, py::arg("name"))
        .def("get_all", &Header::getAll, py::arg("name"))
        .def("mailboxes", &Header::mailboxes, py::arg("name"))
        .def("date", &Header::date)
        .def_property_readonly("raw_charset",
                               [](const Header &h) { return fromAscii(h.header->rawCharset); })
        .def_property_readonly("subject", [](const Header &h) { return fromText(h.header->subject()); })
        .def_property_readonly("date_text", [](const Header &h) -> py::object {
            // Only a null text becomes None; a date field with empty but non-null text gives ''.
            const QByteArray text = h.header->dateText();
            return text.isNull() ? py::object(py::none())
                                 : py::object(fromText(QString::fromUtf8(text)));
        })
        .def_property_readonly("message_id", [](const Header &h) {
            return fromText(QString::fromUtf8(h.header->messageId()));
        })
        .def_property_readonly("in_reply_to", [](const Header &h) { return idList(h.header->inReplyTo()); })
        .def_property_readonly("references", [](const Header &h) { return idList(h.header->references()); })
        .def("__len__", [](const Header &h) { return h.header->fields.size(); });

    // Each property converts when it is read and keeps nothing, so reading body twice converts it
    // twice. Code that needs a large value repeatedly should hold on to it.
    py::class_<Part>(m, "_Part")
        .def_property_readonly("path", [](const Part &p) { return fromText(p.part->path); })
        .def_property_readonly("depth", [](const Part &p) { return p.part->depth; })
        .def_property_readonly("header", [](const Part &p) { return Header{p.message, &p.part->header}; })
        .def_property_readonly("content_type", [](const Part &p) { return fromText(p.part->contentType); })
        .def_property_readonly("params", [](const Part &p) {
            py::list list;
            // The same (name, value, charset, language) tuples as in the result of parse_params.
            for (const Tarsin::MimeParameter &parameter : p.part->contentTypeValue.parameters)
                list.append(py::make_tuple(fromText(parameter.name), fromText(parameter.value),
                                           fromAscii(parameter.charset), fromAscii(parameter.language)));
            return list;
        })
        .def_property_readonly("declared_charset", [](const Part &p) { return fromAscii(p.part->declaredCharset); })
        .def_property_readonly("charset", [](const Part &p) { return fromAscii(p.part->charsetUsed); })
        .def_property_readonly("charset_reason", [](const Part &p) { return charsetReasonName(p.part->charsetReason); })
        .def_property_readonly("transfer_encoding", [](const Part &p) {
            return transferEncodingName(p.part->transferEncoding);
        })
        .def_property_readonly("disposition", [](const Part &p) { return fromText(p.part->disposition); })
        .def_property_readonly("filename", [](const Part &p) { return optionalText(p.part->fileName); })
        .def_property_readonly("content_id", [](const Part &p) {
            return fromText(QString::fromUtf8(p.part->contentId));
        })
        .def_property_readonly("description", [](const Part &p) { return optionalText(p.part->description); })
        .def_property_readonly("decoded_size", [](const Part &p) { return p.part->decodedSize; })
        .def_property_readonly("body", [](const Part &p) { return fromBytes(p.part->body); })
        .def_property_readonly("raw_body", [](const Part &p) { return fromBytes(p.part->rawBody()); })
        .def("text", [](const Part &p, bool unflow) { return fromText(p.part->text(unflow)); },
             py::arg("unflow"))
        .def_property_readonly("is_multipart", [](const Part &p) { return p.part->isMultipart(); })
        .def_property_readonly("is_message", [](const Part &p) { return p.part->isMessage(); })
        .def_property_readonly("is_text", [](const Part &p) { return p.part->isText(); })
        .def_property_readonly("is_attachment", [](const Part &p) { return p.part->isAttachment(); })
        .def_property_readonly("is_flowed", [](const Part &p) { return p.part->isFlowed(); })
        .def_property_readonly("children", [](const Part &p) {
            py::list list;
            // Direct children only. The loop has to bind by reference: the address of a copy would
            // dangle after each round. New Part objects are made on every access, so compare parts
            // by path and not by identity.
            for (const MimePart &child : p.part->children)
                list.append(Part{p.message, &child});
            return list;
        })
        .def_property_readonly("problems", [](const Part &p) { return problemList(p.part->problems); });

    py::class_<MessageHandle>(m, "_Message")
        .def_property_readonly("root", [](const MessageHandle &handle) {
            // root is a member of the shared message, so its address is good for as long as the
            // copied pointer keeps that message alive.
            return Part{handle.message, &handle.message->root};
        })
        .def("parts", [](const MessageHandle &handle) {
            const SharedMessage &msg = handle.message;
            py::list list;
            // parts() yields plain pointers; pairing each with msg is what keeps it valid after
            // this call returns.
            for (const MimePart *part : msg->parts())
                list.append(Part{msg, part});
            return list;
        })
        .def("part", [](const MessageHandle &handle, const py::handle &path) -> py::object {
            const SharedMessage &msg = handle.message;
            const MimePart *part = msg->part(toText(path, "path"));
            // A path that matches no part gives None and raises nothing. The lambda declares
            // py::object as its return type because it returns either None or a Part, hence the
            // explicit py::cast.
            if (!part)
                return py::none();
            return py::cast(Part{msg, part});
        }, py::arg("path"))
        .def("text_part", [](const MessageHandle &handle, bool html) -> py::object {
            const SharedMessage &msg = handle.message;
            // html only selects the preference handed to textPart(). None means that the call
            // found no part.
            const MimePart *part = msg->textPart(html ? MimeMessage::PreferHtml : MimeMessage::PreferPlain);
            if (!part)
                return py::none();
            return py::cast(Part{msg, part});
        }, py::arg("html"))
        .def("attachments", [](const MessageHandle &handle) {
            const SharedMessage &msg = handle.message;
            py::list list;
            for (const MimePart *part : msg->attachments())
                list.append(Part{msg, part});
            return list;
        })
        .def("problems", [](const MessageHandle &handle) {
            // The list for the whole message, where Part.problems has those stored on one part.
            // Each entry carries a path, which tells the entries of different parts apart.
            return problemList(handle.message->allProblems());
        });

    m.def("parse_message", [](const py::handle &data, const py::object &headerCharsets, int maxDepth,
                              int maxParts, qint64 maxHeaderBytes) {
        // Built first, while the GIL is held, because it reads Python objects. Bad limits
        // therefore raise before the data is copied.
        const Tarsin::MimeParseOptions options =
            optionsFrom(headerCharsets, maxDepth, maxParts, maxHeaderBytes);
        // The message shares this copy: raw bodies are views into it.
        const QByteArray bytes = toBytes(data, "data");
        // Non-const only while it is being filled; the return converts it to a pointer to const,
        // and no Part or Header can change the tree afterwards.
        std::shared_ptr<MimeMessage> message;
        {
            MaybeReleaseGil release(bytes.size());
            // The parsed message is moved into its shared place before any Part is made, so no
            // part pointer can refer to the temporary. Parsing reads only bytes and options, both
            // C++ values, and can do without the GIL.
            message = std::make_shared<MimeMessage>(Tarsin::parseMimeMessage(bytes, options));
        }
        return MessageHandle{std::move(message)};
    }, py::arg("data"), py::arg("header_charsets"), py::arg("max_depth"), py::arg("max_parts"),
       py::arg("max_header_bytes"));
}

} // namespace TarsinPython
