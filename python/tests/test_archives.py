"""Archives and messages from Python: the readers as iterators, the index
lines equal to those of `tarsin message index`, and the Dask example on a
local cluster of two worker processes giving the same file as the tool."""

import os
import subprocess
import sys

import pytest

import tarsin

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "..", "examples", "python", "dask_index.py")
CLI = os.environ.get("TARSIN_CLI")

MBOX = (
    b"From alice@example.org Mon Jan  4 10:00:00 2027\n"
    b"From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <joerg@example.org>\n"
    b"To: Anna <anna@example.com>, bob@example.net\n"
    b"Subject: =?ISO-8859-1?Q?R=E9union?= demain\n"
    b"Date: Mon, 4 Jan 2027 10:00:00 +0100\n"
    b"Message-ID: <one@example.org>\n"
    b"MIME-Version: 1.0\n"
    b"Content-Type: multipart/mixed; boundary=b1\n"
    b"\n"
    b"--b1\n"
    b"Content-Type: text/plain; charset=iso-8859-1\n"
    b"Content-Transfer-Encoding: quoted-printable\n"
    b"\n"
    b"Caf=E9 cr=E8me.\n"
    b">From the top\n"
    b"--b1\n"
    b"Content-Type: application/pdf\n"
    b"Content-Disposition: attachment; filename*=utf-8''%C3%A9t%C3%A9.pdf\n"
    b"Content-Transfer-Encoding: base64\n"
    b"\n"
    b"JVBERi0xLjQK\n"
    b"--b1--\n"
    b"\n"
    b"From bob@example.net Mon Jan  4 11:00:00 2027\n"
    b"From: bob@example.net\n"
    b"Subject: Re: =?ISO-8859-1?Q?R=E9union?= demain\n"
    b"In-Reply-To: <one@example.org>\n"
    b"References: <one@example.org>\n"
    b"Date: not a date\n"
    b"\n"
    b"Yes.\n"
)


@pytest.fixture
def archive(tmp_path):
    path = tmp_path / "list.mbox"
    path.write_bytes(MBOX)
    return str(path)


def test_read_archive_gives_messages_in_order(archive):
    messages = list(tarsin.read_archive(archive))
    assert [m.number for m in messages] == [0, 1]
    assert messages[0].offset == 0
    assert messages[1].offset == messages[0].size
    assert messages[0].offset + messages[0].size + messages[1].size == len(MBOX)
    assert messages[0].from_line.startswith(b"From alice@")
    # mboxo: ">From " in a body is read back as "From ".
    assert b"\nFrom the top\n" in messages[0].data
    with pytest.raises(ValueError, match="unknown archive format"):
        list(tarsin.read_archive(archive, format="zip"))
    with pytest.raises(TypeError):
        list(tarsin.read_archive(b"bytes path"))
    with pytest.raises(FileNotFoundError):
        list(tarsin.read_archive(archive + ".missing"))


@pytest.mark.skipif(not CLI, reason="needs the tarsin tool (run by ctest)")
def test_index_lines_equal_the_tool(archive, tmp_path):
    tool = subprocess.run([CLI, "message", "index", "--jobs", "1", archive],
                          capture_output=True, check=True)
    expected = tool.stdout.decode("utf-8").splitlines()
    assert expected == list(tarsin.index_archive(archive))
    out = tmp_path / "index.jsonl"
    tarsin.write_index([archive, archive], out, threads=2)
    assert out.read_text(encoding="utf-8").splitlines() == expected * 2


@pytest.mark.skipif(not CLI, reason="needs the tarsin tool (run by ctest)")
def test_dask_example_writes_what_the_tool_writes(archive, tmp_path):
    pytest.importorskip("dask.bag")
    pytest.importorskip("distributed")
    second = tmp_path / "second.mbox"
    second.write_bytes(MBOX.replace(b"one@example.org", b"two@example.org"))
    archives = [archive, str(second)]
    out = tmp_path / "dask.jsonl"
    env = dict(os.environ, DASK_DISTRIBUTED__WORKER__DAEMON="False")
    run = subprocess.run([sys.executable, EXAMPLE, "--workers", "2", "-o", str(out)] + archives,
                         capture_output=True, text=True, env=env, timeout=300)
    assert run.returncode == 0, run.stderr
    tool = subprocess.run([CLI, "message", "index"] + archives, capture_output=True, check=True)
    assert out.read_bytes() == tool.stdout
    assert len(tool.stdout.splitlines()) == 4
