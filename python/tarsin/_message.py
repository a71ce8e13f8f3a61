"""MIME messages in Python: parse_message() and the Message, Part and Header
views over one parsed message (see tarsin/__init__.py for the package)."""

from __future__ import annotations

from dataclasses import dataclass
from operator import attrgetter
from typing import Iterable, Optional

from . import _tarsin


@dataclass(frozen=True)
class MessageProblem:
    """One repair the parser made: ``kind`` ("missing_closing_boundary",
    "bad_base64", ...), the ``path`` of the part, the byte ``offset`` in the
    input and a short ``detail``."""
    kind: str
    path: str
    offset: int
    detail: str = ""


@dataclass(frozen=True)
class HeaderField:
    """One header field: its ``name``, the unfolded ``value`` as received
    (bytes), its decoded ``text`` and the ``raw`` field with its folding."""
    name: str
    value: bytes
    text: str
    raw: bytes


def _view(attribute: str, doc: str) -> property:
    """A read-only property that hands on ``attribute`` of the wrapped
    extension object (``"_part.path"``, ...)."""
    return property(attrgetter(attribute), doc=doc)


def _mailboxes(pairs):
    from . import Mailbox
    return [Mailbox(name, address) for name, address in pairs]


class Header:
    """The header block of a message or part: fields in order, repeated
    ones kept, looked up by name without regard to case."""

    __slots__ = ("_header",)

    def __init__(self, header):
        self._header = header

    @property
    def fields(self) -> list:
        """Every field in the order received."""
        return [HeaderField(*field) for field in self._header.fields()]

    def get(self, name: str, default: Optional[str] = None) -> Optional[str]:
        """The decoded text of the first field called ``name``."""
        text = self._header.get(name)
        return default if text is None else text

    def get_all(self, name: str) -> list:
        """The decoded texts of every field called ``name``."""
        return self._header.get_all(name)

    def __getitem__(self, name: str) -> str:
        text = self._header.get(name)
        if text is None:
            raise KeyError(name)
        return text

    def __contains__(self, name: object) -> bool:
        return isinstance(name, str) and self._header.get(name) is not None

    def __len__(self) -> int:
        return len(self._header)

    def __iter__(self):
        return iter(self.fields)

    def mailboxes(self, name: str) -> list:
        """The mailboxes of every field called ``name`` (From, To, Cc, ...)."""
        return _mailboxes(self._header.mailboxes(name))

    subject = _view("_header.subject", 'The decoded Subject ("" when there is none).')
    date_text = _view("_header.date_text", "The Date field as it stands.")
    message_id = _view("_header.message_id",
                       'The Message-ID without angle brackets ("" when absent).')
    in_reply_to = _view("_header.in_reply_to",
                        "The identifiers of In-Reply-To, without angle brackets.")
    references = _view("_header.references",
                       "The identifiers of References, without angle brackets.")
    raw_charset = _view("_header.raw_charset",
                        'The charset raw 8-bit bytes of the block were read in ("" when ASCII).')

    @property
    def date(self):
        """The Date as an aware ``datetime``; None when absent or unreadable."""
        return self._header.date()

    def __repr__(self):
        return f"<Header of {len(self)} fields>"


class Part:
    """One entity of a message: its header, what the header says about its
    content, its decoded body and, for text, its text. ``path`` tells where it
    stands: "0" for the message, "1", "2" for its parts, "2.1" below."""

    __slots__ = ("_part",)

    def __init__(self, part):
        self._part = part

    path = _view("_part.path", "Where the part stands in the tree.")
    depth = _view("_part.depth", "Nesting depth: 0 for the message.")
    content_type = _view("_part.content_type",
                         'The content type, lower case ("text/plain" by default).')
    declared_charset = _view("_part.declared_charset",
                             'The charset parameter as declared ("" when none).')
    charset = _view("_part.charset",
                    'The charset the text was read in ("" for parts that are not text).')
    charset_reason = _view("_part.charset_reason",
                           'Why: "declared", "default", "detected_missing", '
                           '"detected_unknown", "detected_mismatch" or "not_text".')
    transfer_encoding = _view("_part.transfer_encoding",
                              '"7bit", "8bit", "binary", "base64", '
                              '"quoted-printable" or "x-uuencode".')
    disposition = _view("_part.disposition", 'The Content-Disposition type ("" when absent).')
    filename = _view("_part.filename",
                     "The file name (RFC 2231 and RFC 2047 decoded); None when none.")
    content_id = _view("_part.content_id", "The Content-ID without angle brackets.")
    description = _view("_part.description", "The decoded Content-Description; None when absent.")
    decoded_size = _view("_part.decoded_size", "Bytes of the body after transfer decoding.")
    body = _view("_part.body", "The body decoded from its transfer encoding (bytes).")
    raw_body = _view("_part.raw_body", "The body as it stands in the message (bytes).")
    is_multipart = _view("_part.is_multipart", "A multipart/* part.")
    is_message = _view("_part.is_message", "A nested message/rfc822.")
    is_text = _view("_part.is_text", "A text/* part.")
    is_attachment = _view("_part.is_attachment", "A part a client lists as an attachment.")
    is_flowed = _view("_part.is_flowed", "text/plain; format=flowed.")

    @property
    def header(self) -> Header:
        """The part's header block."""
        return Header(self._part.header)

    @property
    def params(self) -> tuple:
        """The Content-Type parameters."""
        from . import MimeParameter
        return tuple(MimeParameter(*p) for p in self._part.params)

    @property
    def children(self) -> list:
        """The parts of a multipart, or the message of a message/rfc822 part."""
        return [Part(child) for child in self._part.children]

    @property
    def problems(self) -> list:
        """The repairs made in this part (not its children)."""
        return [MessageProblem(*p) for p in self._part.problems]

    def text(self, unflow: bool = False) -> str:
        """The text of a text part, from its charset; with ``unflow``
        format=flowed lines are joined (RFC 3676). "" for other parts."""
        return self._part.text(bool(unflow))

    def __repr__(self):
        name = f", filename={self.filename!r}" if self.filename is not None else ""
        return f"<Part {self.path} {self.content_type}{name}>"


class Message:
    """A parsed message: its root part, every part in depth-first order and
    what a client asks first (text body, attachments, addresses)."""

    __slots__ = ("_message",)

    def __init__(self, message):
        self._message = message

    @property
    def root(self) -> Part:
        """The message itself as a part (path "0")."""
        return Part(self._message.root)

    @property
    def header(self) -> Header:
        """The message header."""
        return self.root.header

    @property
    def parts(self) -> list:
        """Every part in depth-first order, the message itself first."""
        return [Part(p) for p in self._message.parts()]

    def walk(self):
        """Iterates over every part in depth-first order."""
        return iter(self.parts)

    def part(self, path: str) -> Optional[Part]:
        """The part at ``path``; None when there is none."""
        found = self._message.part(path)
        return Part(found) if found is not None else None

    def text_part(self, html: bool = False) -> Optional[Part]:
        """The part holding the text body: plain text by preference, or HTML
        with ``html``; None when the message has no text."""
        found = self._message.text_part(bool(html))
        return Part(found) if found is not None else None

    def text(self, html: bool = False, unflow: bool = False) -> str:
        """The text body ("" when there is none)."""
        part = self.text_part(html)
        return part.text(unflow) if part is not None else ""

    @property
    def attachments(self) -> list:
        """The attachments, in depth-first order."""
        return [Part(p) for p in self._message.attachments()]

    @property
    def problems(self) -> list:
        """Every repair made, in depth-first order; empty for a sound message."""
        return [MessageProblem(*p) for p in self._message.problems()]

    @property
    def subject(self) -> str:
        """The decoded Subject."""
        return self.header.subject

    @property
    def date(self):
        """The Date as an aware datetime, or None."""
        return self.header.date

    @property
    def from_(self) -> list:
        """The mailboxes of From."""
        return self.header.mailboxes("From")

    @property
    def to(self) -> list:
        """The mailboxes of To."""
        return self.header.mailboxes("To")

    @property
    def cc(self) -> list:
        """The mailboxes of Cc."""
        return self.header.mailboxes("Cc")

    def __repr__(self):
        return f"<Message {self.subject!r}, {len(self._message.parts())} parts>"


def parse_message(data, header_charsets: Optional[Iterable[str]] = None, max_depth: int = 64,
                  max_parts: int = 10000, max_header_bytes: int = 1024 * 1024) -> Message:
    """Reads a whole message (bytes) into its parts. Never fails on broken
    mail: what was repaired is in ``Message.problems``. ``header_charsets``
    are tried for raw 8-bit header bytes that are not UTF-8 (by default the
    detector decides); the limits bound nesting, parts and header size."""
    if header_charsets is not None and isinstance(header_charsets, str):
        raise TypeError("header_charsets: expected a list of charset names, got str")
    return Message(_tarsin.parse_message(data, None if header_charsets is None
                                         else list(header_charsets),
                                         int(max_depth), int(max_parts), int(max_header_bytes)))
