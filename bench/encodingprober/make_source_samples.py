#!/usr/bin/env python3
"""Labelled samples held out by source, for the accuracy benchmark.

The language models are made from the LibreOffice help pages and catalogues
(tools/langstats/corpus.py), and make_accuracy_samples.py holds out whole
documents of those same packages.  These samples come from packages the
models never saw: the program catalogues of the system (every .mo file under
/usr/share/locale but LibreOffice's: apt, bash, coreutils, PAM, ...) and the
translated manual pages under /usr/share/man/LANG.  They have the shapes real
mail has: short program messages and manual text in which most lines are
ASCII and a few letters carry accents, English (en_GB) with curly quotes,
and a quoted-reply form (every other line behind "> ", a signature after
"-- ").  Nothing is filtered by its share of letters beyond ASCII.

Each language is converted with iconv (characters an encoding lacks are
dropped) into its code pages, in the sizes of make_accuracy_samples.py; a
sample begins at a line start.  Languages without enough text on this system
are left out (and named on standard error).

--part splits the packages in two by a stable hash (SHA-1) of the
catalogue's or manual page's name: "tune" for adjusting the detector,
"test" for measuring it (default: all).  A package is never in both.

Output: DIR/<label>/<size>-<n>.txt and DIR/manifest.tsv, as
make_accuracy_samples.py writes them, so that bench_universalaccuracy (with
TARSIN_ACCURACY_SAMPLES=DIR) and peer_accuracy.py read them alike.

Usage: python3 bench/encodingprober/make_source_samples.py DIR [--count N]
           [--part tune|test|all]
"""

import argparse
import gzip
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "langstats"))
import corpus  # noqa: E402
import make_accuracy_samples as samples  # noqa: E402

LOCALE_ROOT = "/usr/share/locale"
MAN_ROOT = "/usr/share/man"
# Text wanted per language before it is used (characters).
MINIMUM_TEXT = 40000

# locale directory, label stem, code pages (iconv name, name for decoding)
LATIN1 = [("WINDOWS-1252", "windows-1252"), ("ISO-8859-1", "ISO-8859-1")]
LATIN2 = [("ISO-8859-2", "ISO-8859-2"), ("WINDOWS-1250", "windows-1250")]
BALTIC = [("ISO-8859-13", "ISO-8859-13"), ("WINDOWS-1257", "windows-1257")]
LANGUAGES = [
    ("en_GB", "en", [("WINDOWS-1252", "windows-1252")]),
    ("de", "de", LATIN1), ("fr", "fr", LATIN1), ("it", "it", LATIN1),
    ("es", "es", LATIN1), ("pt", "pt", LATIN1), ("pt_BR", "pt-br", LATIN1),
    ("nl", "nl", LATIN1), ("sv", "sv", LATIN1), ("da", "da", LATIN1),
    ("nb", "nb", LATIN1), ("fi", "fi", LATIN1),
    ("cs", "cs", LATIN2), ("sk", "sk", LATIN2), ("pl", "pl", LATIN2),
    ("hu", "hu", LATIN2), ("sl", "sl", LATIN2), ("hr", "hr", LATIN2),
    ("ro", "ro", [("ISO-8859-2", "ISO-8859-2", "cedilla"),
                  ("WINDOWS-1250", "windows-1250", "cedilla")]),
    ("tr", "tr", [("ISO-8859-9", "ISO-8859-9"), ("WINDOWS-1254", "windows-1254")]),
    ("lt", "lt", BALTIC), ("lv", "lv", BALTIC), ("et", "et", BALTIC),
    ("ru", "ru", [("WINDOWS-1251", "windows-1251"), ("KOI8-R", "KOI8-R")]),
    ("uk", "uk", [("KOI8-U", "KOI8-U"), ("WINDOWS-1251", "windows-1251")]),
    ("bg", "bg", [("WINDOWS-1251", "windows-1251")]),
    ("el", "el", [("ISO-8859-7", "ISO-8859-7"), ("WINDOWS-1253", "windows-1253")]),
    ("he", "he", [("WINDOWS-1255", "windows-1255")]),
    ("ar", "ar", [("WINDOWS-1256", "windows-1256")]),
    ("th", "th", [("CP874", "windows-874")]),
    ("vi", "vi", [("WINDOWS-1258", "windows-1258")]),
    ("ja", "ja", [("SHIFT_JIS", "Shift_JIS"), ("EUC-JP", "EUC-JP")]),
    ("ko", "ko", [("EUC-KR", "EUC-KR")]),
    ("zh_CN", "zh-cn", [("GB18030", "GB18030")]),
    ("zh_TW", "zh-tw", [("BIG5", "Big5")]),
]
# The languages whose text also comes as UTF-8.
UTF8 = ("de", "it", "cs", "ru", "ja")


PART = "all"


def in_part(package):
    """Whether the package (a catalogue or manual page name, without its
    extension) belongs to the part asked for."""
    if PART == "all":
        return True
    tune = hashlib.sha1(package.encode("utf-8")).digest()[0] % 2 == 0
    return tune == (PART == "tune")


def catalogue_lines(locale):
    root = os.path.join(LOCALE_ROOT, locale, "LC_MESSAGES")
    lines = []
    if not os.path.isdir(root):
        return lines
    for name in sorted(os.listdir(root)):
        if not name.endswith(".mo") or "libreoffice" in name.lower() or not in_part(name[:-3]):
            continue
        for message in corpus.mo_messages(os.path.join(root, name)):
            lines.extend(line.strip() for line in message.split("\n") if line.strip())
    return lines


def man_text(source):
    """The running text of a groff page, roughly: requests and comments
    dropped, escapes removed."""
    out = []
    for line in source.split("\n"):
        if line.startswith((".", "'")):
            words = line.split(None, 1)
            if len(words) == 2 and words[0] in (".SH", ".SS", ".B", ".I", ".BR", ".IR",
                                                ".BI", ".IB", ".RB", ".RI", ".TP", ".IP"):
                line = words[1]
            else:
                continue
        line = re.sub(r"\\f[BIRP]|\\f\(..|\\\(..|\\[&|^e-]|\\s[-+]?\d", "", line)
        line = line.replace('"', "").strip()
        if line:
            out.append(line)
    return out


def manual_lines(locale):
    root = os.path.join(MAN_ROOT, locale)
    lines = []
    if not os.path.isdir(root):
        return lines
    for section in sorted(os.listdir(root)):
        folder = os.path.join(root, section)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not in_part(name.split(".")[0]):
                continue
            path = os.path.join(folder, name)
            try:
                opener = gzip.open if name.endswith(".gz") else open
                with opener(path, "rb") as f:
                    text = f.read().decode("utf-8")
            except (OSError, UnicodeDecodeError):
                continue
            lines.extend(man_text(text))
    return lines


def quoted_reply(lines):
    """Every other run of lines quoted, a signature after a few of them."""
    out = []
    for i, line in enumerate(lines):
        out.append(("> " + line) if (i // 3) % 2 else line)
        if i % 40 == 39:
            out.extend(["", "-- ", lines[i - 1][:30] if i else "", ""])
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("directory")
    ap.add_argument("--count", type=int, default=25, help="samples per encoding and size")
    ap.add_argument("--part", choices=("tune", "test", "all"), default="all")
    args = ap.parse_args()
    global PART
    PART = args.part

    os.makedirs(args.directory, exist_ok=True)
    manifest = []

    def write(label, decode_name, texts, iconv_name, transform, size):
        folder = os.path.join(args.directory, label)
        os.makedirs(folder, exist_ok=True)
        for n, piece in enumerate(texts):
            data = samples.encode(piece, iconv_name, transform)
            path = os.path.join(folder, "%d-%02d.txt" % (size, n))
            with open(path, "wb") as f:
                f.write(data)
            manifest.append("%s\t%s\t%d\t%s" % (os.path.relpath(path, args.directory),
                                                label, size, decode_name))

    for locale, stem, pages in LANGUAGES:
        messages, manual = catalogue_lines(locale), manual_lines(locale)
        # Alternate blocks of messages and manual text, then a quoted reply
        # of the same, so every sample size sees all three shapes.
        lines = []
        block = 60
        for at in range(0, max(len(messages), len(manual)), block):
            lines.extend(messages[at:at + block])
            lines.extend(manual[at:at + block])
        lines = lines + quoted_reply(lines[: len(lines) // 3])
        if sum(len(line) for line in lines) < MINIMUM_TEXT:
            print("%s: too little text on this system, left out" % locale, file=sys.stderr)
            continue
        if stem in UTF8:
            pages = pages + [("UTF-8", "UTF-8")]
        for page in pages:
            iconv_name, decode_name = page[0], page[1]
            transform = page[2] if len(page) > 2 else None
            label = "%s.%s" % (stem, decode_name)
            sample = "\n".join(lines)[:20000]
            ratio = max(1.0, len(samples.encode(sample, iconv_name, transform))
                        / max(1, len(sample)))
            for size in samples.SIZES:
                write(label, decode_name, samples.pieces(lines, size, args.count, ratio),
                      iconv_name, transform, size)
            print(label, file=sys.stderr)
    with open(os.path.join(args.directory, "manifest.tsv"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
