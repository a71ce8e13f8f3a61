"""Tarsin: text codecs for mail, news and the web.

Encoding detection, RFC 2047 header words, MIME parameters, e-mail address
headers, transfer encodings (base64, quoted-printable, yEnc, ...), the
charset catalogue and HTML entities, on top of the Tarsin C++ library.

Bytes go in and out as ``bytes`` (``bytearray`` and ``memoryview`` are taken
too), text as ``str``. Results are small immutable objects. Wrong types raise
``TypeError``, wrong values (an unknown codec or kind) ``ValueError``. The
library works on a copy of each buffer without the GIL, so threads scale.

>>> import tarsin
>>> tarsin.decode_header("=?ISO-8859-1?Q?caf=E9?=")
'café'
>>> tarsin.parse_address_header("Jörg <j@x.org>, anna@y.org")
[Mailbox(name='Jörg', address='j@x.org'), Mailbox(name='', address='anna@y.org')]
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Iterable, Mapping, Optional, Tuple, Union

from . import _tarsin

__all__ = [
    "Detection", "EncodingDetector", "detect", "detection_kinds",
    "decode_header", "encode_header", "encode_address_header", "unfold_header",
    "MimeParameter", "MimeProblem", "MimeValue", "parse_params", "format_params",
    "Mailbox", "AddressCheck", "parse_address_header", "check_address",
    "check_address_list", "is_valid_simple_address", "extract_address", "first_address",
    "split_mailbox", "split_address_list", "compare_addresses", "normalize_address_list",
    "normalized_address", "quote_name", "to_idn", "from_idn", "mailto_url", "decode_mailto",
    "codec_names", "encode", "decode", "Encoder", "Decoder", "base45_decode",
    "YencPost", "yenc_decode", "yenc_encode",
    "charset_names", "charset_descriptions", "charset_description", "charsets_by_script",
    "resolve_entities", "entity_char", "to_entity",
    "parse_message", "Message", "Part", "Header", "HeaderField", "MessageProblem",
    "read_archive", "ArchiveMessage", "ArchiveProblem", "index_message", "index_archive",
    "write_index",
]

Bytes = Union[bytes, bytearray, memoryview]


def _check_str(value, argument):
    if not isinstance(value, str):
        raise TypeError(f"{argument}: expected str, got {type(value).__name__}")
    return value


# ---- Encoding detection -----------------------------------------------------

@dataclass(frozen=True)
class Detection:
    """What the detector made of some bytes.

    ``encoding`` is the encoding's name ("UTF-8", "windows-1252", ...),
    ``confidence`` from 0.0 (no idea) to 0.99 (sure; an answer of 0.9 or
    more is meant to be right 99 times in 100), ``state`` one of "found"
    (sure), "searching" (no decision yet) or "rejected", and ``binary`` true
    when the bytes are no text (control bytes text does not use, or random
    data): ``encoding`` then names the best reading, worth little.
    """
    encoding: str
    confidence: float
    state: str
    binary: bool = False


def _detection(result) -> Detection:
    encoding, confidence, state, binary = result
    # The library computes in single precision: show its digits, not float noise.
    return Detection(encoding, round(confidence, 6), state, binary)


def detection_kinds() -> list:
    """The names that ``kind`` takes: "universal", "unicode", "cyrillic", ..."""
    return _tarsin.kinds()


def detect(data: Bytes, kind: str = "universal") -> Detection:
    """Guesses the encoding of ``data`` with the detector of ``kind``."""
    return _detection(_tarsin.detect(data, _check_str(kind, "kind")))


class EncodingDetector:
    """A detector fed in pieces: ``feed()`` each piece as it arrives, then
    ``close()`` for the result, which is what ``detect()`` gives for all the
    pieces at once, however they were cut. The detector examines the stream
    in blocks of 4 KiB; asking for ``result`` between pieces examines what
    came so far and so cuts the stream there. Used by one thread at a time."""

    __slots__ = ("_detector", "_kind")

    def __init__(self, kind: str = "universal"):
        self._kind = _check_str(kind, "kind")
        self._detector = _tarsin._Detector(kind)

    def feed(self, data: Bytes) -> str:
        """Feeds the next piece; returns the state after the blocks examined
        so far ("searching" until a 4 KiB block or ``close()`` decides)."""
        return self._detector.feed(data)

    @property
    def result(self) -> Detection:
        """The best guess so far."""
        return _detection(self._detector.result())

    def close(self) -> Detection:
        """Ends the input and returns the result."""
        return self.result

    def reset(self) -> None:
        """Starts over, as a new detector of the same kind."""
        self._detector.reset()

    def __repr__(self):
        return f"EncodingDetector(kind={self._kind!r})"


# ---- Header values ----------------------------------------------------------

# Bound directly: header values are short, and a Python wrapper would cost
# more than the decoding.
decode_header = _tarsin.decode_header

def encode_header(text: str, name: str = "", charset: str = "UTF-8", fold: bool = True,
                  crlf: bool = False) -> str:
    """Encodes an unstructured header value (Subject, ...) for header ``name``.

    With ``fold`` only the words that need it become encoded words and the
    lines are folded at 78 characters, "``name``: " counted on the first;
    without, the stretch of non-ASCII text becomes one encoded word. The
    result is ASCII, without the name and without a final line end.
    """
    return _tarsin.encode_header(text, _check_str(name, "name"), _check_str(charset, "charset"),
                                 bool(fold), bool(crlf), False)


def encode_address_header(text: str, name: str = "", charset: str = "UTF-8",
                          crlf: bool = False) -> str:
    """As ``encode_header()`` for an address list (From, To, ...): only
    display names are encoded, never an address."""
    return _tarsin.encode_header(text, _check_str(name, "name"), _check_str(charset, "charset"),
                                 True, bool(crlf), True)


def unfold_header(value: Union[str, bytes]) -> Union[str, bytes]:
    """Removes the line breaks of a folded header value (RFC 5322 2.2.3);
    gives ``str`` for ``str`` and ``bytes`` for bytes."""
    return _tarsin.unfold_header(value)


@dataclass(frozen=True)
class MimeParameter:
    """One parameter: RFC 2231 sections joined, value decoded."""
    name: str
    value: str
    charset: str = ""
    language: str = ""


@dataclass(frozen=True)
class MimeProblem:
    """Something wrong in a parameter value, and where (a byte offset)."""
    kind: str
    parameter: str
    offset: int


@dataclass(frozen=True)
class MimeValue:
    """A Content-Type or Content-Disposition value."""
    type: str
    params: Tuple[MimeParameter, ...] = ()
    problems: Tuple[MimeProblem, ...] = field(default=(), compare=False)

    def get(self, name: str, default: Optional[str] = None) -> Optional[str]:
        """The value of parameter ``name`` (without regard to case)."""
        wanted = _check_str(name, "name").lower()
        for parameter in self.params:
            if parameter.name.lower() == wanted:
                return parameter.value
        return default

    def __getitem__(self, name: str) -> str:
        value = self.get(name)
        if value is None:
            raise KeyError(name)
        return value

    def __contains__(self, name: object) -> bool:
        return isinstance(name, str) and self.get(name) is not None


def parse_params(value: Union[str, Bytes]) -> MimeValue:
    """Parses a Content-Type or Content-Disposition value (RFC 2045, RFC 2231
    continuations and charsets, encoded words in quoted values). Never fails;
    what was repaired is in ``problems``."""
    type_, params, problems = _tarsin.parse_params(value)
    return MimeValue(type_, tuple(MimeParameter(*p) for p in params),
                     tuple(MimeProblem(*p) for p in problems))


def format_params(type: str, params: Union[Mapping[str, str], Iterable[Tuple[str, str]]] = (),
                  name: str = "", crlf: bool = False) -> str:
    """Writes a header value: ``type`` and each parameter, quoted or in
    RFC 2231 form as needed, folded at 78 characters."""
    if isinstance(params, Mapping):
        params = params.items()
    elif isinstance(params, MimeValue):
        params = [(p.name, p.value) for p in params.params]
    pairs = [(p.name, p.value) if isinstance(p, MimeParameter) else tuple(p) for p in params]
    return _tarsin.format_params(type, pairs, _check_str(name, "name"), bool(crlf))


# ---- Addresses --------------------------------------------------------------

@dataclass(frozen=True)
class Mailbox:
    """One mailbox of an address header: the display name (decoded, unquoted;
    empty when there is none) and the address (empty for "<>")."""
    name: str
    address: str

    def __str__(self):
        return normalized_address(self.name, self.address) if self.name else self.address


@dataclass(frozen=True)
class AddressCheck:
    """The verdict on an address: ``valid``, the ``problem`` ("no_at_sign",
    ...; "valid" when there is none) and a ``message`` for people."""
    valid: bool
    problem: str
    message: str
    bad_address: str = ""

    def __bool__(self):
        return self.valid


def parse_address_header(value: Union[str, Bytes]) -> list:
    """The mailboxes of an address header value (From, To, Cc, ...), in
    order; groups give their members. Never fails."""
    return [Mailbox(name, address) for name, address in _tarsin.parse_address_header(value)]


def check_address(address: str) -> AddressCheck:
    """Checks one address ("Name <a@b.org>" or "a@b.org")."""
    return AddressCheck(*_tarsin.check_address(address))


def check_address_list(addresses: str) -> AddressCheck:
    """Checks a list of addresses; ``bad_address`` names the first bad one."""
    return AddressCheck(*_tarsin.check_address_list(addresses))


def is_valid_simple_address(address: str) -> bool:
    """Whether ``address`` is a bare addr-spec ("a@b.org") a form may take."""
    return _tarsin.is_valid_simple_address(address)


def _address_or_raise(result) -> str:
    address, error = result
    if error:
        raise ValueError(error)
    return address


def extract_address(text: str) -> str:
    """The addr-spec of a single address; ``ValueError`` with the reason when
    there is none."""
    return _address_or_raise(_tarsin.extract_address(text))


def first_address(text: str) -> str:
    """The addr-spec of the first address of a list; ``ValueError`` when none."""
    return _address_or_raise(_tarsin.first_address(text))


def split_mailbox(text: str) -> Optional[Mailbox]:
    """A single address split into its name and addr-spec; None when it has
    no address."""
    result = _tarsin.split_mailbox(text)
    return Mailbox(*result) if result else None


def split_address_list(text: str) -> list:
    """The entries of an address list, split at "," and ";" outside quotes
    and comments; groups give their members."""
    return _tarsin.split_address_list(text)


def compare_addresses(a: str, b: str, match_name: bool = False) -> bool:
    """Whether two addresses are the same (local part exactly, domain without
    regard to case), and with ``match_name`` their names too."""
    return _tarsin.compare_addresses(a, b, bool(match_name))


def normalize_address_list(text: str, idn: str = "unicode") -> str:
    """An address list written back in normal form; domains in Unicode
    (``idn="unicode"``) or in ACE form (``idn="ace"``)."""
    if idn not in ("unicode", "ace"):
        raise ValueError(f"idn: expected 'unicode' or 'ace', got {idn!r}")
    return _tarsin.normalize_address_list(text, idn == "ace")


def normalized_address(name: str, address: str, comment: str = "") -> str:
    """"name <address> (comment)", the name quoted when it needs it."""
    return _tarsin.normalized_address(name, address, comment)


def quote_name(name: str) -> str:
    """A display name in double quotes when it needs them."""
    return _tarsin.quote_name(name)


def to_idn(address: str) -> str:
    """The address with its domain in ACE form (xn--...)."""
    return _tarsin.to_idn(address)


def from_idn(address: str) -> str:
    """The address with its domain in Unicode."""
    return _tarsin.from_idn(address)


def mailto_url(mailbox: str) -> str:
    """A mailto: URL for a mailbox."""
    return _tarsin.mailto_url(mailbox)


def decode_mailto(url: str) -> str:
    """The mailbox of a mailto: URL."""
    return _tarsin.decode_mailto(url)


# ---- Transfer encodings -----------------------------------------------------

def codec_names() -> list:
    """The codec names: "base64", "quoted-printable", "x-uuencode", ..."""
    return _tarsin.codec_names()


def encode(data: Bytes, codec: str = "base64", crlf: bool = False) -> bytes:
    """Encodes ``data`` with a codec by name; ``crlf`` for CR LF line ends."""
    return _tarsin.encode(data, _check_str(codec, "codec"), bool(crlf))


def decode(data: Bytes, codec: str = "base64", crlf: bool = False) -> bytes:
    """Decodes ``data`` with a codec by name (tolerant, as mail needs)."""
    return _tarsin.decode(data, _check_str(codec, "codec"), bool(crlf))


class Encoder:
    """A streaming encoder: ``feed()`` pieces, then ``finish()``; the output
    joined equals ``encode()`` of the whole input."""

    __slots__ = ("_encoder", "codec")

    def __init__(self, codec: str = "base64", crlf: bool = False):
        self.codec = _check_str(codec, "codec")
        self._encoder = _tarsin._Encoder(codec, bool(crlf))

    def feed(self, data: Bytes) -> bytes:
        """Encodes the next piece; returns the output that is ready."""
        return self._encoder.feed(data)

    def finish(self) -> bytes:
        """Ends the input; returns what was pending."""
        return self._encoder.finish()

    def __repr__(self):
        return f"Encoder(codec={self.codec!r})"


class Decoder:
    """A streaming decoder, as ``Encoder`` for decoding. ``at_end`` tells
    that the data's end (base64 padding, uuencode "end") was seen."""

    __slots__ = ("_decoder", "codec")

    def __init__(self, codec: str = "base64", crlf: bool = False):
        self.codec = _check_str(codec, "codec")
        self._decoder = _tarsin._Decoder(codec, bool(crlf))

    def feed(self, data: Bytes) -> bytes:
        """Decodes the next piece; returns the output that is ready."""
        return self._decoder.feed(data)

    def finish(self) -> bytes:
        """Ends the input; returns what was pending."""
        return self._decoder.finish()

    @property
    def at_end(self) -> bool:
        """True once the decoder has seen the end of its data."""
        return self._decoder.at_end

    def __repr__(self):
        return f"Decoder(codec={self.codec!r}, at_end={self.at_end})"


def base45_decode(data: Bytes) -> bytes:
    """Decodes base45 (RFC 9285)."""
    return _tarsin.base45_decode(data)


@dataclass(frozen=True)
class YencPost:
    """A decoded yEnc post: its data and fields, and whether the sizes and
    CRC-32 the post gives agree with the data (``size_ok``, ``crc_ok``)."""
    data: bytes = field(repr=False)
    name: str
    size: Optional[int]
    part: int
    total: int
    begin: int
    end: int
    line_length: int
    part_crc32: Optional[int]
    crc32: Optional[int]
    decoded_crc32: int
    found_begin: bool
    found_end: bool
    size_ok: bool
    has_crc: bool
    crc_ok: bool

    @property
    def ok(self) -> bool:
        """A complete post whose sizes, and CRC-32 when it gives one, agree."""
        return self.found_end and self.size_ok and (self.crc_ok or not self.has_crc)


def yenc_decode(post: Bytes) -> YencPost:
    """Decodes the first yEnc post in ``post`` (text around it is skipped)."""
    data, fields = _tarsin.yenc_decode(post)
    return YencPost(data=data, **fields)


def yenc_encode(data: Bytes, name: str = "", line_length: int = 128, crlf: bool = False) -> bytes:
    """Encodes ``data`` as one yEnc post with its size and CRC-32."""
    if not 1 <= line_length <= 997:
        raise ValueError("line_length: expected 1 to 997")
    return _tarsin.yenc_encode(data, name, int(line_length), bool(crlf))


# ---- Charsets and entities --------------------------------------------------

def charset_names() -> list:
    """The catalogue's encoding names ("ISO 8859-1", "UTF-8", ...)."""
    return _tarsin.charset_names()


def charset_descriptions() -> list:
    """The catalogue's descriptive names, "Script ( ENCODING )"."""
    return _tarsin.charset_descriptions()


def charset_description(name: str) -> str:
    """The descriptive name of a catalogue encoding."""
    return _tarsin.charset_description(name)


def charsets_by_script() -> dict:
    """The catalogue's encodings by script name, in catalogue order."""
    return {group[0]: group[1:] for group in _tarsin.charsets_by_script()}


def resolve_entities(text: str) -> str:
    """``text`` with every HTML/SGML character reference replaced."""
    return _tarsin.resolve_entities(text)


def entity_char(name: str) -> Optional[str]:
    """The character an entity names ("eacute", "#233"), or None."""
    return _tarsin.entity_char(name)


def to_entity(char: str) -> str:
    """The hexadecimal character reference of a character ("&#xE9;")."""
    return _tarsin.to_entity(char)


# ---- Messages ---------------------------------------------------------------

from ._message import Header, HeaderField, Message, MessageProblem, Part, parse_message  # noqa: E402

# ---- Archives ---------------------------------------------------------------

from ._archive import (ArchiveMessage, ArchiveProblem, index_archive, index_message,  # noqa: E402
                       read_archive, write_index)
