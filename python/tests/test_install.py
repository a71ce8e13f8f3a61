"""``import tarsin`` from an installed prefix: the package lands in the
prefix's folder for Python packages and finds the library there by itself
(no LD_LIBRARY_PATH), also when the prefix is moved."""

import os
import shutil
import subprocess
import sys

import pytest

BUILD_DIR = os.environ.get("TARSIN_BUILD_DIR")
PYTHON_DIR = os.environ.get("TARSIN_PYTHON_INSTALL_DIR")
CMAKE = os.environ.get("TARSIN_CMAKE", "cmake")

pytestmark = pytest.mark.skipif(not BUILD_DIR or not PYTHON_DIR,
                                reason="run by ctest, which names the build folder")

PROGRAM = """
import tarsin, sys
print(tarsin.__file__)
print(tarsin.detect("Grüße aus Köln".encode() * 10).encoding)
print(tarsin.decode_header("=?UTF-8?Q?J=C3=B6rg?="))
"""


def run_installed(prefix):
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "PYTHONPATH")}
    env["PYTHONPATH"] = os.path.join(prefix, PYTHON_DIR)
    return subprocess.run([sys.executable, "-c", PROGRAM], env=env, cwd=prefix,
                          capture_output=True, text=True)


def test_import_from_an_installed_prefix(tmp_path):
    prefix = str(tmp_path / "prefix")
    subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix],
                   check=True, capture_output=True)
    run = run_installed(prefix)
    assert run.returncode == 0, run.stderr
    module_file, encoding, name = run.stdout.splitlines()
    assert module_file.startswith(prefix)
    assert encoding == "UTF-8"
    assert name == "Jörg"
    assert os.path.exists(os.path.join(prefix, PYTHON_DIR, "tarsin", "__init__.pyi"))

    moved = str(tmp_path / "moved")
    shutil.move(prefix, moved)
    run = run_installed(moved)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines()[0].startswith(moved)
