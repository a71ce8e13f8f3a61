// The charset catalogue and HTML/SGML character entities.
#include "convert.h"

#include <tarsin/velcharsets.h>

#include <pybind11/stl.h>

namespace TarsinPython {
namespace {

py::list textList(const QStringList &list)
{
    py::list result;
    for (const QString &text : list)
        result.append(fromText(text));
    return result;
}

// The catalogue bindings below go through here, so a null pointer turns into a Python RuntimeError
// instead of being dereferenced. The reference is to a shared object that this module must not
// delete.
const VelCharsets &catalogue()
{
    const VelCharsets *charsets = VelCharsets::charsets();
    if (!charsets)
        throw std::runtime_error("the charset catalogue is gone (the process is exiting)");
    return *charsets;
}

} // namespace

void bindCharsets(py::module_ &m)
{
    m.def("charset_names", [] { return textList(catalogue().availableEncodingNames()); });
    m.def("charset_descriptions", [] { return textList(catalogue().descriptiveEncodingNames()); });
    m.def("charset_description", [](const py::handle &name) {
        return fromText(catalogue().descriptionForEncoding(toText(name, "name")));
    }, py::arg("name"));
    // Gives a list of lists, one inner list for each group, in the order in which the catalogue
    // returns them.
    m.def("charsets_by_script", [] {
        py::list groups;
        for (const QStringList &group : catalogue().encodingsByScript())
            groups.append(textList(group));
        return groups;
    });
    m.def("resolve_entities", [](const py::handle &text) {
        return fromText(VelCharsets::resolveEntities(toText(text, "text")));
    }, py::arg("text"));
    m.def("entity_char", [](const py::handle &name) -> py::object {
        const QChar ch = VelCharsets::fromEntity(toText(name, "name"));
        // A null QChar (U+0000) is the signal for no result, so it becomes None and not a string
        // holding a NUL.
        if (ch.isNull())
            return py::none();
        return fromText(QString(ch));
    }, py::arg("name"));
    m.def("to_entity", [](const py::handle &character) {
        const QString text = toText(character, "char");
        // size() counts UTF-16 units, so U+1F600, a surrogate pair, has size 2 and is refused, as
        // is an empty string. This check also keeps at(0) in range.
        if (text.size() != 1)
            throw py::value_error("char: expected one character of the Basic Multilingual Plane");
        return fromText(VelCharsets::toEntity(text.at(0)));
    }, py::arg("char"));
}

} // namespace TarsinPython
