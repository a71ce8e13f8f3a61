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

// The UTF-8 of a str (kept by Python with the object) or the bytes of a
// bytes object, without a copy; both objects are immutable, so the view stays
// good while the caller holds the object, with the GIL released too. Other
// buffers (bytearray, memoryview) may change under a released GIL: they are
// copied into *copy. A str with lone surrogates has no UTF-8: it is read as
// UTF-16 and written to *copy as UTF-8 with U+FFFD in their place.
inline QByteArrayView utf8View(const py::handle &object, const char *argument, QByteArray *copy)
{
    if (PyUnicode_Check(object.ptr())) {
        Py_ssize_t size = 0;
        if (const char *utf8 = PyUnicode_AsUTF8AndSize(object.ptr(), &size))
            return QByteArrayView(utf8, size);
        PyErr_Clear();
        *copy = toText(object, argument).toUtf8();
        return *copy;
    }
    if (PyBytes_Check(object.ptr()))
        return QByteArrayView(PyBytes_AS_STRING(object.ptr()), PyBytes_GET_SIZE(object.ptr()));
    *copy = toBytes(object, argument);
    return *copy;
}

// The bytes of a bytes object without a copy, as utf8View(); other buffers
// are copied into *copy. A str raises TypeError.
inline QByteArrayView bytesView(const py::handle &object, const char *argument, QByteArray *copy)
{
    if (PyBytes_Check(object.ptr()))
        return QByteArrayView(PyBytes_AS_STRING(object.ptr()), PyBytes_GET_SIZE(object.ptr()));
    *copy = toBytes(object, argument);
    return *copy;
}

// Short calls keep the GIL: giving it up and taking it back costs more than
// the library spends on a header value. Buffers from this size on are worked
// on without it, so that threads run side by side.
constexpr qsizetype releaseGilFrom = 1024;

// Releases the GIL for the scope when the input is long enough to be worth it.
class MaybeReleaseGil
{
public:
    explicit MaybeReleaseGil(qsizetype inputSize)
        : state(inputSize >= releaseGilFrom ? PyEval_SaveThread() : nullptr)
    {
    }
    ~MaybeReleaseGil()
    {
        if (state)
            PyEval_RestoreThread(state);
    }
    MaybeReleaseGil(const MaybeReleaseGil &) = delete;
    MaybeReleaseGil &operator=(const MaybeReleaseGil &) = delete;

private:
    PyThreadState *state;
};

inline py::bytes fromBytes(QByteArrayView bytes)
{
    return py::bytes(bytes.data(), size_t(bytes.size()));
}

// Text as str, straight from UTF-16 (surrogate pairs joined; a lone
// surrogate is kept, as Python keeps them).
inline py::str fromText(const QString &text)
{
    int byteOrder = -1; // little endian: QChar is in the machine's order
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        byteOrder = 1;
    PyObject *object = PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(text.utf16()),
                                             Py_ssize_t(text.size()) * 2, "surrogatepass",
                                             &byteOrder);
    if (!object)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(object);
}

// A string of ASCII bytes (charset names, encoded header text) as str.
inline py::str fromAscii(const QByteArray &bytes)
{
    return py::str(bytes.constData(), size_t(bytes.size()));
}

} // namespace TarsinPython

#endif
