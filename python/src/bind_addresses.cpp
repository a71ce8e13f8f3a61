// E-mail addresses: address headers read into mailboxes, checks,
// extraction, comparison, normalisation, IDN and mailto URLs.
#include "convert.h"

#include <tarsin/velemailaddress.h>

#include <pybind11/stl.h>

namespace TarsinPython {
namespace {

using namespace VelEmailAddress;

// The returned pointers are to string literals, so callers need not free or copy them. These
// identifiers reach Python as the second item of the check tuples, so changing a spelling changes
// what Python code compares against.
const char *resultName(EmailParseResult result)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new one; until it gets a case, it falls through to "unknown".
    switch (result) {
    case Valid: return "valid";
    case EmptyInput: return "empty_input";
    case EndsInEscape: return "ends_in_escape";
    case OpenComment: return "open_comment";
    case NoDomainPart: return "no_domain_part";
    case OpenAngleBracket: return "open_angle_bracket";
    case ExtraClosingAngleBracket: return "extra_closing_angle_bracket";
    case MultipleAtSigns: return "multiple_at_signs";
    case StrayComma: return "stray_comma";
    case NoAtSign: return "no_at_sign";
    case NoLocalPart: return "no_local_part";
    case OpenQuote: return "open_quote";
    case NoActualAddress: return "no_actual_address";
    case IllegalCharacter: return "illegal_character";
    case BadDisplayName: return "bad_display_name";
    case NoDot: return "no_dot";
    }
    return "unknown";
}

// Builds the (valid, problem, message) tuple shared by both check functions. Valid gives (True,
// "valid", ""), while NoDot gives (False, "no_dot", the text from emailParseResultToString()).
py::tuple checkResult(EmailParseResult result)
{
    return py::make_tuple(result == Valid, resultName(result),
                          result == Valid ? py::str() : fromText(emailParseResultToString(result)));
}

} // namespace

// Each lambda takes its text arguments as plain handles and converts them itself, passing along
// the argument's name. That name is repeated in py::arg, so rename both together. The bool flags
// are converted by pybind11 and have no default, so a call must supply them.
void bindAddresses(py::module_ &m)
{
    m.def("parse_address_header", [](const py::handle &value) {
        // Declared before the view and in the outer scope because utf8View() may leave the view
        // pointing into it; it has to outlive the parsing.
        QByteArray copy;
        const QByteArrayView source = utf8View(value, "value", &copy);
        QList<Mailbox> mailboxes;
        {
            // The inner block ends the release before any Python object is built. Only C++ data
            // may be touched inside it, which is why the mailboxes are collected first and
            // converted afterwards.
            MaybeReleaseGil release(source.size());
            mailboxes = parseAddressHeader(source);
        }
        py::list result;
        for (const Mailbox &mailbox : mailboxes)
            result.append(py::make_tuple(fromText(mailbox.displayName), fromText(mailbox.address)));
        return result;
    }, py::arg("value"));

    // (valid, problem, message)
    m.def("check_address", [](const py::handle &address) {
        return checkResult(isValidAddress(toText(address, "address")));
    }, py::arg("address"));
    // (valid, problem, message, bad_address)
    m.def("check_address_list", [](const py::handle &list) {
        QString bad;
        const EmailParseResult result = isValidAddressList(toText(list, "addresses"), bad);
        py::tuple check = checkResult(result);
        // Extends the three-item result with a fourth, the text that isValidAddressList() stored
        // in bad.
        return py::make_tuple(check[0], check[1], check[2], fromText(bad));
    }, py::arg("addresses"));
    m.def("is_valid_simple_address", [](const py::handle &address) {
        return isValidSimpleAddress(toText(address, "address"));
    }, py::arg("address"));

    // (address, error message); the address is empty on failure.
    m.def("extract_address", [](const py::handle &text) {
        QString error;
        // The call needs its own statement: it fills error, and the evaluation order of function
        // arguments would not guarantee that before fromText(error) reads it.
        const QString address = extractEmailAddress(toText(text, "text"), error);
        return py::make_tuple(fromText(address), fromText(error));
    }, py::arg("text"));
    m.def("first_address", [](const py::handle &text) {
        QString error;
        const QString address = firstEmailAddress(toText(text, "text"), error);
        return py::make_tuple(fromText(address), fromText(error));
    }, py::arg("text"));
    // (name, address) or None
    m.def("split_mailbox", [](const py::handle &text) -> py::object {
        QString mail;
        QString name;
        if (!extractEmailAddressAndName(toText(text, "text"), mail, name))
            return py::none();
        // The order is swapped on purpose: the extraction fills the address first and the name
        // second, but Python receives the name first.
        return py::make_tuple(fromText(name), fromText(mail));
    }, py::arg("text"));

    m.def("split_address_list", [](const py::handle &text) {
        py::list entries;
        for (const QString &entry : splitAddressList(toText(text, "text")))
            entries.append(fromText(entry));
        return entries;
    }, py::arg("text"));
    m.def("compare_addresses", [](const py::handle &a, const py::handle &b, bool matchName) {
        return compareEmail(toText(a, "a"), toText(b, "b"), matchName);
    }, py::arg("a"), py::arg("b"), py::arg("match_name"));
    m.def("normalize_address_list", [](const py::handle &text, bool encodeIdn) {
        // Converted once, then passed to one of two functions, so a single Python name serves both
        // IDN directions.
        const QString list = toText(text, "text");
        return fromText(encodeIdn ? normalizeAddressesAndEncodeIdn(list)
                                  : normalizeAddressesAndDecodeIdn(list));
    }, py::arg("text"), py::arg("encode_idn"));
    m.def("normalized_address", [](const py::handle &name, const py::handle &address,
                                   const py::handle &comment) {
        return fromText(normalizedAddress(toText(name, "name"), toText(address, "address"),
                                          toText(comment, "comment")));
    }, py::arg("name"), py::arg("address"), py::arg("comment"));
    m.def("quote_name", [](const py::handle &name) {
        return fromText(quoteNameIfNecessary(toText(name, "name")));
    }, py::arg("name"));
    m.def("to_idn", [](const py::handle &address) {
        return fromText(toIdn(toText(address, "address")));
    }, py::arg("address"));
    m.def("from_idn", [](const py::handle &address) {
        return fromText(fromIdn(toText(address, "address")));
    }, py::arg("address"));
    m.def("mailto_url", [](const py::handle &mailbox) {
        // FullyEncoded keeps the string percent-encoded, so a space in it stays "%20".
        return fromText(encodeMailtoUrl(toText(mailbox, "mailbox")).toString(QUrl::FullyEncoded));
    }, py::arg("mailbox"));
    m.def("decode_mailto", [](const py::handle &url) {
        // StrictMode makes a malformed URL an invalid QUrl, where the default tolerant mode would
        // repair it, for example by turning a stray "%" into "%25".
        return fromText(decodeMailtoUrl(QUrl(toText(url, "url"), QUrl::StrictMode)));
    }, py::arg("url"));
}

} // namespace TarsinPython
