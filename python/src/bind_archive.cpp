// Mail archives: mbox files, Maildir folders, folders of .eml files and
// single messages read one message at a time, and their index entries as
// the JSON lines that "tarsin message index" writes.
#include "convert.h"

#include <tarsin/mailbox.h>

#include <pybind11/stl.h>

#include <QtCore/QFile>

#include <memory>

namespace TarsinPython {
namespace {

Tarsin::ArchiveFormat formatFor(const std::string &name)
{
    using F = Tarsin::ArchiveFormat;
    if (name == "auto")
        return F::Automatic;
    if (name == "mboxo" || name == "mbox")
        return F::Mboxo;
    if (name == "mboxrd")
        return F::Mboxrd;
    if (name == "maildir")
        return F::Maildir;
    if (name == "eml")
        return F::EmlFolder;
    if (name == "file")
        return F::MessageFile;
    throw py::value_error("unknown archive format '" + name
                          + "'; expected auto, mboxo, mboxrd, maildir, eml or file");
}

// (kind, offset, size, detail)
py::list problemList(const QList<Tarsin::ArchiveProblem> &problems)
{
    py::list list;
    for (const Tarsin::ArchiveProblem &problem : problems)
        list.append(py::make_tuple(fromAscii(Tarsin::archiveProblemKindName(problem.kind)),
                                   problem.offset, problem.size, fromText(problem.detail)));
    return list;
}

// The reader behind tarsin.read_archive(): one message a call, without the GIL
// while the file is read.
class Reader
{
public:
    Reader(const py::handle &path, const std::string &format)
        : reader(Tarsin::openArchive(toText(path, "path"), formatFor(format)))
    {
    }

    // (data, source, offset, size, number, flags, from_line, problems) or None
    py::object next()
    {
        Tarsin::ArchiveMessage message;
        bool more;
        {
            py::gil_scoped_release release;
            more = reader->readNext(&message);
        }
        if (!more)
            return py::none();
        return py::make_tuple(fromBytes(message.data), fromText(message.source), message.offset,
                              message.size, message.number, fromAscii(message.flags),
                              fromBytes(message.fromLine), problemList(message.problems));
    }
    py::list problems() const { return problemList(reader->problems()); }

private:
    std::unique_ptr<Tarsin::ArchiveReader> reader;
};

} // namespace

void bindArchive(py::module_ &m)
{
    py::class_<Reader>(m, "_ArchiveReader")
        .def(py::init<const py::handle &, const std::string &>(), py::arg("path"), py::arg("format"))
        .def("next", &Reader::next)
        .def("problems", &Reader::problems);

    // The index entry of one message as its JSON line (without the line end).
    m.def("index_message", [](const py::handle &data, const py::handle &source, qint64 offset,
                              qint64 size) {
        Tarsin::ArchiveMessage message;
        message.data = toBytes(data, "data");
        message.source = toText(source, "source");
        message.offset = offset;
        message.size = size < 0 ? message.data.size() : size;
        QByteArray json;
        {
            MaybeReleaseGil release(message.data.size());
            json = Tarsin::messageIndexToJson(Tarsin::indexMessage(message));
        }
        if (json.endsWith('\n'))
            json.chop(1);
        return fromAscii(json);
    }, py::arg("data"), py::arg("source"), py::arg("offset"), py::arg("size"));

    // Writes the index lines of an archive to out (appending), in archive
    // order, on threads threads; memory stays bounded as indexArchive()
    // bounds it. Returns the archive's own problems.
    m.def("write_index", [](const py::handle &path, const py::handle &out,
                            const std::string &format, int threads) {
        if (threads < 0)
            throw py::value_error("threads: expected 0 (one per core) or more");
        const QString outPath = toText(out, "out");
        const std::unique_ptr<Tarsin::ArchiveReader> reader =
            Tarsin::openArchive(toText(path, "path"), formatFor(format));
        QFile file(outPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw py::value_error("cannot write " + outPath.toStdString() + ": "
                                  + file.errorString().toStdString());
        bool written = true;
        {
            py::gil_scoped_release release;
            Tarsin::IndexOptions options;
            options.threads = threads;
            Tarsin::indexArchive(*reader, [&](const Tarsin::MessageIndex &, const QByteArray &json) {
                written = file.write(json) == json.size();
                return written;
            }, options);
            written = file.flush() && written;
        }
        if (!written)
            throw py::value_error("cannot write " + outPath.toStdString() + ": "
                                  + file.errorString().toStdString());
        return problemList(reader->problems());
    }, py::arg("path"), py::arg("out"), py::arg("format"), py::arg("threads"));
}

} // namespace TarsinPython
