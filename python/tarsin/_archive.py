"""Mail archives in Python: read_archive() and the index functions (see
tarsin/__init__.py for the package)."""

from __future__ import annotations

import os
from dataclasses import dataclass, field
from typing import Iterable, Iterator, Union

from . import _tarsin

PathLike = Union[str, "os.PathLike[str]"]


@dataclass(frozen=True)
class ArchiveProblem:
    """Something the reader repaired: ``kind`` ("missing-from-line",
    "crlf-line-ends", ...), where (byte ``offset``), how many bytes and a
    ``detail`` (the system's reason for a read error)."""
    kind: str
    offset: int
    size: int
    detail: str = ""


@dataclass(frozen=True)
class ArchiveMessage:
    """One message of an archive: its bytes (``data``, for an mbox without
    the "From " line, unquoted), where it is (``source``, byte ``offset`` and
    ``size`` in it), its place ``number``, Maildir ``flags``, the mbox
    ``from_line`` and what was repaired."""
    data: bytes = field(repr=False)
    source: str
    offset: int
    size: int
    number: int
    flags: str = ""
    from_line: bytes = b""
    problems: tuple = ()

    def parse(self, **options):
        """The message parsed (see ``parse_message()``)."""
        from ._message import parse_message
        return parse_message(self.data, **options)

    def index(self) -> str:
        """The message's index entry as one JSON line (no line end)."""
        return _tarsin.index_message(self.data, self.source, self.offset, self.size)


FORMATS = ("auto", "mboxo", "mboxrd", "maildir", "eml", "file")


def read_archive(path: PathLike, format: str = "auto") -> Iterator[ArchiveMessage]:
    """Iterates over the messages of an archive in archive order, one at a
    time (an mbox of any size in bounded memory). ``format`` is "auto"
    (a folder with cur/ or new/ is a Maildir, another folder holds .eml
    files, a file named *.mbox/*.mbx or starting "From " is an mbox, else
    one message), "mboxo", "mboxrd", "maildir", "eml" or "file".
    ``FileNotFoundError`` when there is nothing at ``path``, ``OSError``
    when the archive cannot be read to its end."""
    path = os.fspath(path)
    if not isinstance(path, str):
        raise TypeError(f"path: expected str or os.PathLike, got {type(path).__name__}")
    if not os.path.exists(path):
        raise FileNotFoundError(2, "No such file or directory", path)
    reader = _tarsin._ArchiveReader(path, format)
    while True:
        item = reader.next()
        if item is None:
            # A read error ends the archive early: say so rather than stop quietly.
            for kind, offset, _, detail in reader.problems():
                if kind == "read-error":
                    raise OSError(f"{path}: {detail or 'read error'} (at byte {offset})")
            return
        data, source, offset, size, number, flags, from_line, problems = item
        yield ArchiveMessage(data, source, offset, size, number, flags, from_line,
                             tuple(ArchiveProblem(*p) for p in problems))


def index_message(data, source: str = "", offset: int = 0, size: int = -1) -> str:
    """The index entry of one message (bytes) as a JSON line, the fields of
    ``tarsin message index``."""
    return _tarsin.index_message(data, source, int(offset), int(size))


def index_archive(path: PathLike, format: str = "auto") -> Iterator[str]:
    """The index lines of an archive, one per message in archive order, as
    ``tarsin message index`` prints them (without line ends); on this thread."""
    for message in read_archive(path, format):
        yield message.index()


def write_index(paths: Union[PathLike, Iterable[PathLike]], out: PathLike, format: str = "auto",
                threads: int = 0) -> list:
    """Appends the index lines of each archive to the file ``out``, in
    order, parsing on ``threads`` threads (0: one per core) in bounded
    memory, as ``tarsin message index --jobs`` does. Returns the problems
    of the archives themselves."""
    if isinstance(paths, (str, os.PathLike)):
        paths = [paths]
    problems = []
    for path in paths:
        problems += [ArchiveProblem(*p) for p in
                     _tarsin.write_index(os.fspath(path), os.fspath(out), format, int(threads))]
    return problems
