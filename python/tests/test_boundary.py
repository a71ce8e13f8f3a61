"""The Python boundary of tarsin: types in and out, errors, immutability,
streaming equal to one call, and threads. The library itself is tested by
its own C++ suites; these tests check what the bindings add."""

import os
import threading

import pytest

import tarsin

UTF8_TEXT = "Grüße aus Köln, café crème".encode() * 40
LATIN1_TEXT = "Grüße aus Köln, café crème, ça va très bien".encode("latin-1") * 30


@pytest.mark.parametrize("data", [UTF8_TEXT, bytearray(UTF8_TEXT), memoryview(UTF8_TEXT)])
def test_detect_takes_every_bytes_like(data):
    result = tarsin.detect(data)
    assert result.encoding == "UTF-8"
    assert 0.0 <= result.confidence <= 1.0
    assert result.state in ("found", "searching", "rejected")


@pytest.mark.parametrize("bad, error", [
    ("text", TypeError),
    (None, TypeError),
    (12, TypeError),
])
def test_detect_rejects_non_bytes(bad, error):
    with pytest.raises(error, match="data"):
        tarsin.detect(bad)


def test_binary_input_is_called_binary():
    assert tarsin.detect(bytes(range(256)) * 4).binary
    assert not tarsin.detect(UTF8_TEXT).binary


def test_detect_unknown_kind_names_the_known_ones():
    with pytest.raises(ValueError, match="western_european"):
        tarsin.detect(b"abc", kind="martian")
    assert "cyrillic" in tarsin.detection_kinds()


@pytest.mark.parametrize("chunk", [1, 7, 4096])
def test_streaming_detector_equals_one_call(chunk):
    detector = tarsin.EncodingDetector()
    for start in range(0, len(LATIN1_TEXT), chunk):
        assert detector.feed(memoryview(LATIN1_TEXT)[start:start + chunk]) in ("found", "searching")
    assert detector.close() == tarsin.detect(LATIN1_TEXT)
    with pytest.raises(TypeError):
        detector.feed("text")
    detector.reset()
    assert detector.result.state == "searching"


def test_results_are_immutable_and_readable():
    result = tarsin.detect(UTF8_TEXT)
    with pytest.raises(AttributeError):
        result.encoding = "x"
    assert repr(result).startswith("Detection(encoding='UTF-8'")
    mailbox = tarsin.parse_address_header("Jörg <j@x.org>")[0]
    with pytest.raises(AttributeError):
        mailbox.name = "x"
    assert repr(mailbox) == "Mailbox(name='Jörg', address='j@x.org')"


@pytest.mark.parametrize("value", [
    "=?ISO-8859-1?Q?caf=E9?= au lait",
    b"=?ISO-8859-1?Q?caf=E9?= au lait",
    bytearray(b"=?ISO-8859-1?Q?caf=E9?= au lait"),
])
def test_decode_header_takes_str_and_bytes(value):
    assert tarsin.decode_header(value) == "café au lait"


def test_decode_header_keeps_non_ascii_text_and_reads_utf8_bytes():
    assert tarsin.decode_header("Grüße =?UTF-8?B?w7w=?=") == "Grüße ü"
    assert tarsin.decode_header("Grüße".encode()) == "Grüße"


def test_header_encoding_round_trips_through_decoding():
    text = "Grüße aus Köln und viele weitere Wörter, damit die Zeile gefaltet wird " * 2
    folded = tarsin.encode_header(text, name="Subject")
    assert folded.isascii()
    assert "\n " in folded
    assert all(len(line) <= 78 for line in ("Subject: " + folded).split("\n"))
    assert tarsin.decode_header(tarsin.unfold_header(folded).replace("\n", "")) == text
    assert tarsin.encode_header("Grüße", fold=False).startswith("=?UTF-8?")


def test_unfold_header_keeps_the_type():
    assert tarsin.unfold_header("a\r\n b") == "a b"
    assert tarsin.unfold_header(b"a\n b") == b"a b"
    with pytest.raises(TypeError):
        tarsin.unfold_header(None)


def test_encode_header_rejects_bytes():
    with pytest.raises(TypeError, match="text"):
        tarsin.encode_header(b"bytes")


def test_params_parse_and_format():
    value = tarsin.parse_params(b"attachment; filename*=utf-8''%C3%A9t%C3%A9.pdf; size=12")
    assert value.type == "attachment"
    assert value["FILENAME"] == "été.pdf"
    assert value.get("missing") is None
    assert "size" in value
    assert value.params[0].charset == "utf-8"
    with pytest.raises(KeyError):
        value["missing"]
    written = tarsin.format_params("attachment", {"filename": "été.pdf"}, name="Content-Disposition")
    assert written.isascii()
    assert tarsin.parse_params(written)["filename"] == "été.pdf"
    assert tarsin.format_params("text/plain", [("charset", "utf-8")]) == "text/plain; charset=utf-8"


def test_params_problems_are_reported():
    value = tarsin.parse_params('text/plain; name="open')
    assert [p.kind for p in value.problems] == ["unterminated"]
    with pytest.raises(ValueError):
        tarsin.format_params("text/plain", [("a", "b", "c")])


def test_addresses():
    mailboxes = tarsin.parse_address_header(b"=?UTF-8?Q?J=C3=B6rg?= <j@x.org>, Friends: a@y.org;")
    assert mailboxes == [tarsin.Mailbox("Jörg", "j@x.org"), tarsin.Mailbox("", "a@y.org")]
    assert tarsin.check_address("joe@x.org")
    check = tarsin.check_address("joe")
    assert not check and check.problem == "no_at_sign" and check.message
    assert tarsin.extract_address("Joe <joe@x.org>") == "joe@x.org"
    with pytest.raises(ValueError):
        tarsin.extract_address("Joe <joe@x.org")
    assert tarsin.split_mailbox("Joe <joe@x.org>") == tarsin.Mailbox("Joe", "joe@x.org")
    assert tarsin.compare_addresses("joe@x.org", "Joe <joe@x.org>")
    assert not tarsin.compare_addresses("Joe <joe@x.org>", "Jim <joe@x.org>", match_name=True)
    assert tarsin.to_idn("a@bücher.de") == "a@xn--bcher-kva.de"
    assert tarsin.from_idn("a@xn--bcher-kva.de") == "a@bücher.de"
    assert "xn--bcher-kva" in tarsin.normalize_address_list("a@bücher.de", idn="ace")
    with pytest.raises(ValueError):
        tarsin.normalize_address_list("a@b.de", idn="other")
    assert tarsin.decode_mailto(tarsin.mailto_url("Jörg <j@x.org>")) == "Jörg <j@x.org>"


@pytest.mark.parametrize("codec, crlf", [
    ("base64", False), ("base64", True), ("quoted-printable", False), ("quoted-printable", True),
    ("b", False), ("q", False), ("x-yencode", False),
])
def test_codecs_stream_equals_one_call(codec, crlf):
    data = os.urandom(5000) if codec in ("base64", "b", "x-yencode") else UTF8_TEXT
    encoded = tarsin.encode(data, codec, crlf=crlf)
    encoder = tarsin.Encoder(codec, crlf=crlf)
    pieces = [encoder.feed(data[i:i + 777]) for i in range(0, len(data), 777)]
    assert b"".join(pieces) + encoder.finish() == encoded
    decoder = tarsin.Decoder(codec, crlf=crlf)
    pieces = [decoder.feed(encoded[i:i + 5]) for i in range(0, len(encoded), 5)]
    assert b"".join(pieces) + decoder.finish() == tarsin.decode(encoded, codec, crlf=crlf) == data


def test_codec_errors():
    with pytest.raises(ValueError, match="unknown codec"):
        tarsin.encode(b"x", "rot13")
    uuencoded = tarsin.encode(b"abc", "x-uuencode")
    assert uuencoded.startswith(b"begin 644 ")
    assert tarsin.decode(uuencoded, "x-uuencode") == b"abc"
    with pytest.raises(TypeError):
        tarsin.decode("text", "base64")
    assert tarsin.decode(b"", "base64") == b""


def test_yenc_checks_size_and_crc():
    data = os.urandom(3000)
    post = tarsin.yenc_encode(data, name="f.bin", line_length=64)
    decoded = tarsin.yenc_decode(post)
    assert decoded.data == data and decoded.name == "f.bin" and decoded.size == 3000
    assert decoded.ok and decoded.crc32 == decoded.decoded_crc32
    damaged = post.replace(b"=yend", b"X=yend", 1)
    assert not tarsin.yenc_decode(damaged).ok
    assert not tarsin.yenc_decode(b"no post here").found_begin
    with pytest.raises(ValueError):
        tarsin.yenc_encode(b"x", line_length=0)


def test_charsets_and_entities():
    assert "UTF-8" in tarsin.charset_names()
    assert "ISO 8859-1" in tarsin.charsets_by_script()["Western European"]
    assert tarsin.charset_description("ISO 8859-1") == "Western European ( ISO 8859-1 )"
    assert tarsin.resolve_entities("caf&eacute; &#x41;") == "café A"
    assert tarsin.entity_char("eacute") == "é"
    assert tarsin.entity_char("nonsense") is None
    assert tarsin.to_entity("A") == "&#x41;"
    with pytest.raises(ValueError):
        tarsin.to_entity("AB")


def test_threads_give_the_same_results():
    samples = [UTF8_TEXT, LATIN1_TEXT, "Привет, мир! ".encode("koi8-r") * 50]
    expected = [tarsin.detect(s) for s in samples]
    failures = []

    def work():
        for _ in range(50):
            for sample, want in zip(samples, expected):
                if tarsin.detect(sample) != want:
                    failures.append(sample[:10])

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not failures


def test_stub_declares_every_public_name():
    import ast
    stub = os.path.join(os.path.dirname(tarsin.__file__), "__init__.pyi")
    with open(stub, encoding="utf-8") as source:
        tree = ast.parse(source.read())
    declared = {node.name for node in tree.body
                if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    missing = [name for name in tarsin.__all__ if name not in declared]
    assert not missing, f"not in __init__.pyi: {missing}"
    undocumented = [name for name in tarsin.__all__ if not getattr(tarsin, name).__doc__]
    assert not undocumented
