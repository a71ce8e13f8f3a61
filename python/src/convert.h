// Conversions at the boundary between Python and the library: bytes and
// bytearray become QByteArray, str becomes QString, and back. Wrong types
// raise TypeError with the name of the argument, as Python's own functions do.
#ifndef TARSIN_PYTHON_CONVERT_H
#define TARSIN_PYTHON_CONVERT_H

#include <pybind11/pybind11.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace TarsinPython {

namespace py = pybind11;

// The bytes of a bytes, bytearray or memoryview object, copied: the copy lets
// the caller release the GIL while the library reads it.
inline QByteArray toBytes(const py::handle &object, const char *argument)
{
    if (PyBytes_Check(object.ptr()))
        return QByteArray(PyBytes_AS_STRING(object.ptr()), PyBytes_GET_SIZE(object.ptr()));
    if (PyByteArray_Check(object.ptr()))
        return QByteArray(PyByteArray_AS_STRING(object.ptr()), PyByteArray_GET_SIZE(object.ptr()));
    if (PyMemoryView_Check(object.ptr())) {
        py::buffer_info info = py::reinterpret_borrow<py::buffer>(object).request();
        if (info.itemsize != 1 || info.ndim > 1)
            throw py::type_error(std::string(argument) + ": expected a buffer of bytes");
        return QByteArray(static_cast<const char *>(info.ptr), info.size);
    }
    throw py::type_error(std::string(argument) + ": expected bytes, got "
                         + py::str(py::type::handle_of(object).attr("__name__")).cast<std::string>());
}

// The text of a str object. Lone surrogates (from "surrogateescape") are kept
// as they are in UTF-16.
inline QString toText(const py::handle &object, const char *argument)
{
    if (!PyUnicode_Check(object.ptr()))
        throw py::type_error(std::string(argument) + ": expected str, got "
                             + py::str(py::type::handle_of(object).attr("__name__")).cast<std::string>());
    Py_ssize_t size = 0;
    const char *utf8 = PyUnicode_AsUTF8AndSize(object.ptr(), &size);
    if (!utf8) {
        // Lone surrogates have no UTF-8 form; go through UTF-16 instead.
        PyErr_Clear();
        py::bytes utf16 = py::reinterpret_steal<py::bytes>(
            PyUnicode_AsEncodedString(object.ptr(), "utf-16-le", "surrogatepass"));
        if (!utf16)
            throw py::error_already_set();
        const std::string_view units = utf16;
        return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size() / 2));
    }
    return QString::fromUtf8(utf8, size);
}

inline bool isText(const py::handle &object) { return PyUnicode_Check(object.ptr()); }

inline py::bytes fromBytes(const QByteArray &bytes)
{
    return py::bytes(bytes.constData(), size_t(bytes.size()));
}

inline py::str fromText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return py::str(utf8.constData(), size_t(utf8.size()));
}

// A string of ASCII bytes (charset names, encoded header text) as str.
inline py::str fromAscii(const QByteArray &bytes)
{
    return py::str(bytes.constData(), size_t(bytes.size()));
}

} // namespace TarsinPython

#endif
