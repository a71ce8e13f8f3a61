"""Messages from Python: the parts, headers and text of a parsed message,
and the conversions at the boundary (bytes in, str and bytes out, None for
what is absent, errors for wrong use)."""

import datetime

import pytest

import tarsin

MESSAGE = (
    b"From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <joerg@example.org>\r\n"
    b"To: Anna <anna@example.com>, bob@example.net\r\n"
    b"Subject: =?ISO-8859-1?Q?R=E9union?= demain\r\n"
    b"Date: Mon, 4 Jan 2027 10:00:00 +0100\r\n"
    b"Message-ID: <one@example.org>\r\n"
    b"References: <zero@example.org> <half@example.org>\r\n"
    b"MIME-Version: 1.0\r\n"
    b"Content-Type: multipart/mixed; boundary=b1\r\n"
    b"\r\n"
    b"preamble\r\n"
    b"--b1\r\n"
    b"Content-Type: multipart/alternative; boundary=b2\r\n"
    b"\r\n"
    b"--b2\r\n"
    b"Content-Type: text/plain; charset=iso-8859-1\r\n"
    b"Content-Transfer-Encoding: quoted-printable\r\n"
    b"\r\n"
    b"Caf=E9 cr=E8me.\r\n"
    b"--b2\r\n"
    b"Content-Type: text/html; charset=utf-8\r\n"
    b"\r\n"
    b"<p>Caf\xc3\xa9</p>\r\n"
    b"--b2--\r\n"
    b"--b1\r\n"
    b"Content-Type: application/pdf\r\n"
    b"Content-Disposition: attachment; filename*=utf-8''%C3%A9t%C3%A9.pdf\r\n"
    b"Content-Transfer-Encoding: base64\r\n"
    b"\r\n"
    b"JVBERi0xLjQK\r\n"
    b"--b1--\r\n"
)


@pytest.fixture
def message():
    return tarsin.parse_message(MESSAGE)


def test_tree_and_parts(message):
    assert [p.path for p in message.parts] == ["0", "1", "1.1", "1.2", "2"]
    assert [p.content_type for p in message.parts] == [
        "multipart/mixed", "multipart/alternative", "text/plain", "text/html", "application/pdf"]
    root = message.root
    assert root.is_multipart and len(root.children) == 2
    assert message.part("1.2").charset == "UTF-8" or message.part("1.2").charset.lower() == "utf-8"
    assert message.part("9") is None
    assert repr(message.part("2")) == "<Part 2 application/pdf, filename='été.pdf'>"


def test_bodies_are_bytes_and_texts_are_str(message):
    plain = message.part("1.1")
    assert plain.raw_body == b"Caf=E9 cr=E8me."
    assert plain.body == b"Caf\xe9 cr\xe8me."
    assert plain.text() == "Café crème."
    assert plain.declared_charset == "iso-8859-1"
    assert plain.charset_reason == "declared"
    assert plain.transfer_encoding == "quoted-printable"
    assert message.text() == "Café crème."
    assert message.text(html=True) == "<p>Café</p>"
    [attachment] = message.attachments
    assert attachment.body == b"%PDF-1.4\n"
    assert attachment.filename == "été.pdf"
    assert attachment.disposition == "attachment"
    assert plain.filename is None
    assert plain.description is None


def test_header_lookups(message):
    header = message.header
    assert message.subject == "Réunion demain"
    assert header["subject"] == "Réunion demain"
    assert header.get("X-Missing") is None
    assert "x-missing" not in header and "To" in header
    with pytest.raises(KeyError):
        header["X-Missing"]
    assert message.from_ == [tarsin.Mailbox("Jörg Müller", "joerg@example.org")]
    assert [m.address for m in message.to] == ["anna@example.com", "bob@example.net"]
    assert header.message_id == "one@example.org"
    assert header.references == ["zero@example.org", "half@example.org"]
    assert message.date == datetime.datetime(2027, 1, 4, 9, 0, tzinfo=datetime.timezone.utc)
    assert message.date.utcoffset() == datetime.timedelta(hours=1)
    fields = header.fields
    assert fields[0].name == "From" and isinstance(fields[0].value, bytes)
    assert fields[0].raw.startswith(b"From: =?UTF-8?Q?")


def test_a_part_outlives_its_message():
    part = tarsin.parse_message(MESSAGE).part("2")
    import gc
    gc.collect()
    assert part.body == b"%PDF-1.4\n"
    assert part.header.get("Content-Transfer-Encoding") == "base64"


def test_damage_is_reported_not_raised():
    message = tarsin.parse_message(b"Content-Type: multipart/mixed; boundary=x\n\n--x\n\nbody\n")
    kinds = [p.kind for p in message.problems]
    assert "missing_closing_boundary" in kinds
    assert all(p.path for p in message.problems)
    assert message.text() == "body"


def test_raw_header_charsets_and_limits():
    legacy = b"Subject: Gr\xfc\xdfe aus K\xf6ln\n\nbody\n"
    assert tarsin.parse_message(legacy, header_charsets=["ISO-8859-1"]).subject == "Grüße aus Köln"
    assert tarsin.parse_message(legacy, header_charsets=["ISO-8859-1"]).header.raw_charset == "ISO-8859-1"
    nested = b"".join(b"Content-Type: message/rfc822\n\n" for _ in range(10)) + b"x\n"
    limited = tarsin.parse_message(nested, max_depth=3)
    assert "depth_limit" in [p.kind for p in limited.problems]
    assert max(p.depth for p in limited.parts) <= 3


@pytest.mark.parametrize("call, error", [
    (lambda: tarsin.parse_message("text"), TypeError),
    (lambda: tarsin.parse_message(None), TypeError),
    (lambda: tarsin.parse_message(b"", max_parts=0), ValueError),
    (lambda: tarsin.parse_message(b"", header_charsets="latin1"), TypeError),
])
def test_wrong_use(call, error):
    with pytest.raises(error):
        call()


def test_empty_input_is_a_message():
    message = tarsin.parse_message(b"")
    assert [p.path for p in message.parts] == ["0"]
    assert message.subject == ""
    assert message.date is None
