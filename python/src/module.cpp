// The compiled half of the Python module "tarsin". Each bind_*.cpp adds the
// functions of one subject; tarsin/__init__.py wraps their plain results
// (tuples, bytes, str) into the small immutable objects users see.
#include "convert.h"

namespace TarsinPython {
void bindDetect(py::module_ &m);
void bindHeaders(py::module_ &m);
void bindAddresses(py::module_ &m);
void bindCodecs(py::module_ &m);
void bindCharsets(py::module_ &m);
void bindMessage(py::module_ &m);
void bindArchive(py::module_ &m);
} // namespace TarsinPython

PYBIND11_MODULE(_tarsin, m)
{
    m.doc() = "Tarsin's text codecs for mail, news and the web (compiled part).";
    TarsinPython::bindDetect(m);
    TarsinPython::bindHeaders(m);
    TarsinPython::bindAddresses(m);
    TarsinPython::bindCodecs(m);
    TarsinPython::bindCharsets(m);
    TarsinPython::bindMessage(m);
    TarsinPython::bindArchive(m);
}
