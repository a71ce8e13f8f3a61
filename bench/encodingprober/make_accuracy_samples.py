#!/usr/bin/env python3
"""Labelled samples for the accuracy benchmark of the universal detector.

Each sample is a piece of held-out running text (documents that the language
statistics were not made from; see tools/langstats/corpus.py) converted with
iconv into one encoding, in five sizes of about 64 B, 256 B, 1 KiB, 4 KiB
and 16 KiB. Every encoding the detector can name is covered:

* Russian in windows-1251, KOI8-R, ISO-8859-5, x-mac-cyrillic, IBM866, IBM855;
  Bulgarian in windows-1251 and ISO-8859-5; Greek in ISO-8859-7 and
  windows-1253; Hebrew logical (windows-1255) and visual (ISO-8859-8, each
  line reversed into display order);
* Japanese in Shift_JIS, EUC-JP, ISO-2022-JP; Simplified Chinese in GB18030,
  ISO-2022-CN and HZ-GB-2312 (iconv has no HZ: Python's "hz" codec);
  Traditional Chinese in Big5; Korean in EUC-KR and ISO-2022-KR;
* Western European (French and German user-interface catalogues of
  libreoffice-l10n-fr and -de, held out by the same rule) in windows-1252 and
  ISO-8859-1;
* UTF-8 and UTF-16 in both byte orders, with and without a byte-order mark,
  cycling through the languages above; ASCII (the untranslated English lines
  of the help pages);
* Polish, Czech, Slovak, Hungarian, Slovenian, Croatian and Romanian in
  ISO-8859-2 and windows-1250; Turkish in ISO-8859-9 and windows-1254;
  Lithuanian, Latvian and Estonian in ISO-8859-13, windows-1257 and
  ISO-8859-4; Ukrainian in KOI8-U and windows-1251, Belarusian in
  windows-1251; Arabic in windows-1256 and ISO-8859-6, Persian in
  windows-1256; Thai in TIS-620; Vietnamese in windows-1258; Western
  European also in ISO-8859-15;
* every one of these languages (and ASCII) as UTF-16 without a byte-order
  mark, in both byte orders.

For the non-Latin languages only lines with at least half non-ASCII
characters are used, so that untranslated English does not make up a sample;
for the Latin ones (but the French and German catalogues) the lines with at
least one letter beyond ASCII. Romanian comma-below letters become the
cedilla forms and Farsi yeh Arabic yeh before conversion, as the legacy code
pages lack them. Characters an encoding lacks are dropped (iconv -c). A sample begins at a
line start; its length in characters is chosen from the encoding's average
bytes per character, so sizes are approximate. Where the held-out text is
shorter than the samples need (Hebrew at 16 KiB), the text is repeated and
samples overlap.

Output: DIR/<label>/<size>-<n>.txt and DIR/manifest.tsv with one line per
sample: path, label, nominal size, and the Qt/ICU name of its encoding.

Usage: python3 bench/encodingprober/make_accuracy_samples.py DIR [--count N]
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "langstats"))
import corpus  # noqa: E402

SIZES = (64, 256, 1024, 4096, 16384)

# label, language, iconv name (None: Python codec), name for decoding, transform
ENCODINGS = [
    ("ru.windows-1251", "ru", "WINDOWS-1251", "windows-1251", None),
    ("ru.KOI8-R", "ru", "KOI8-R", "KOI8-R", None),
    ("ru.ISO-8859-5", "ru", "ISO-8859-5", "ISO-8859-5", None),
    ("ru.x-mac-cyrillic", "ru", "MAC-CYRILLIC", "x-mac-cyrillic", None),
    ("ru.IBM866", "ru", "IBM866", "IBM866", None),
    ("ru.IBM855", "ru", "IBM855", "IBM855", None),
    ("bg.windows-1251", "bg", "WINDOWS-1251", "windows-1251", None),
    ("bg.ISO-8859-5", "bg", "ISO-8859-5", "ISO-8859-5", None),
    ("el.ISO-8859-7", "el", "ISO-8859-7", "ISO-8859-7", None),
    ("el.windows-1253", "el", "WINDOWS-1253", "windows-1253", None),
    ("he.windows-1255", "he", "WINDOWS-1255", "windows-1255", None),
    ("he.ISO-8859-8-visual", "he", "ISO-8859-8", "ISO-8859-8", "reverse"),
    ("ja.Shift_JIS", "ja", "SHIFT_JIS", "Shift_JIS", None),
    ("ja.EUC-JP", "ja", "EUC-JP", "EUC-JP", None),
    ("ja.ISO-2022-JP", "ja", "ISO-2022-JP", "ISO-2022-JP", None),
    ("zh-cn.gb18030", "zh-cn", "GB18030", "GB18030", None),
    ("zh-cn.ISO-2022-CN", "zh-cn", "ISO-2022-CN", "ISO-2022-CN", None),
    ("zh-cn.HZ-GB-2312", "zh-cn", None, "HZ-GB-2312", "hz"),
    ("zh-tw.Big5", "zh-tw", "BIG5", "Big5", None),
    ("ko.EUC-KR", "ko", "EUC-KR", "EUC-KR", None),
    ("ko.ISO-2022-KR", "ko", "ISO-2022-KR", "ISO-2022-KR", None),
    ("western.windows-1252", "western", "WINDOWS-1252", "windows-1252", None),
    ("western.ISO-8859-1", "western", "ISO-8859-1", "ISO-8859-1", None),
    ("mixed.UTF-8", "mixed", "UTF-8", "UTF-8", None),
    ("mixed.UTF-16LE-BOM", "mixed", "UTF-16LE", "UTF-16LE", "bom-le"),
    ("mixed.UTF-16BE-BOM", "mixed", "UTF-16BE", "UTF-16BE", "bom-be"),
    ("mixed.UTF-16LE", "mixed", "UTF-16LE", "UTF-16LE", None),
    ("mixed.UTF-16BE", "mixed", "UTF-16BE", "UTF-16BE", None),
    ("en.ASCII", "ascii", "ASCII", "US-ASCII", None),
    # Central European
    ("pl.ISO-8859-2", "pl", "ISO-8859-2", "ISO-8859-2", None),
    ("pl.windows-1250", "pl", "WINDOWS-1250", "windows-1250", None),
    ("cs.ISO-8859-2", "cs", "ISO-8859-2", "ISO-8859-2", None),
    ("cs.windows-1250", "cs", "WINDOWS-1250", "windows-1250", None),
    ("sk.ISO-8859-2", "sk", "ISO-8859-2", "ISO-8859-2", None),
    ("sk.windows-1250", "sk", "WINDOWS-1250", "windows-1250", None),
    ("hu.ISO-8859-2", "hu", "ISO-8859-2", "ISO-8859-2", None),
    ("hu.windows-1250", "hu", "WINDOWS-1250", "windows-1250", None),
    ("sl.ISO-8859-2", "sl", "ISO-8859-2", "ISO-8859-2", None),
    ("sl.windows-1250", "sl", "WINDOWS-1250", "windows-1250", None),
    ("hr.ISO-8859-2", "hr", "ISO-8859-2", "ISO-8859-2", None),
    ("hr.windows-1250", "hr", "WINDOWS-1250", "windows-1250", None),
    ("ro.ISO-8859-2", "ro", "ISO-8859-2", "ISO-8859-2", "cedilla"),
    ("ro.windows-1250", "ro", "WINDOWS-1250", "windows-1250", "cedilla"),
    # Turkish, Baltic
    ("tr.ISO-8859-9", "tr", "ISO-8859-9", "ISO-8859-9", None),
    ("tr.windows-1254", "tr", "WINDOWS-1254", "windows-1254", None),
    ("lt.ISO-8859-13", "lt", "ISO-8859-13", "ISO-8859-13", None),
    ("lt.windows-1257", "lt", "WINDOWS-1257", "windows-1257", None),
    ("lt.ISO-8859-4", "lt", "ISO-8859-4", "ISO-8859-4", None),
    ("lv.ISO-8859-13", "lv", "ISO-8859-13", "ISO-8859-13", None),
    ("lv.windows-1257", "lv", "WINDOWS-1257", "windows-1257", None),
    ("lv.ISO-8859-4", "lv", "ISO-8859-4", "ISO-8859-4", None),
    ("et.ISO-8859-13", "et", "ISO-8859-13", "ISO-8859-13", None),
    ("et.windows-1257", "et", "WINDOWS-1257", "windows-1257", None),
    ("et.ISO-8859-4", "et", "ISO-8859-4", "ISO-8859-4", None),
    # Cyrillic besides Russian and Bulgarian
    ("uk.KOI8-U", "uk", "KOI8-U", "KOI8-U", None),
    ("uk.windows-1251", "uk", "WINDOWS-1251", "windows-1251", None),
    ("be.windows-1251", "be", "WINDOWS-1251", "windows-1251", None),
    # Arabic script, Thai, Vietnamese
    ("ar.windows-1256", "ar", "WINDOWS-1256", "windows-1256", None),
    ("ar.ISO-8859-6", "ar", "ISO-8859-6", "ISO-8859-6", None),
    ("fa.windows-1256", "fa", "WINDOWS-1256", "windows-1256", "persian"),
    ("th.TIS-620", "th", "TIS-620", "TIS-620", None),
    ("vi.windows-1258", "vi", "WINDOWS-1258", "windows-1258", None),
    # Western European
    ("western.ISO-8859-15", "western", "ISO-8859-15", "ISO-8859-15", None),
]

# Every language also as UTF-16 without a byte-order mark, in both orders.
UTF16_LANGUAGES = ("ru", "bg", "el", "he", "ja", "zh-cn", "zh-tw", "ko", "western",
                   "pl", "cs", "sk", "hu", "sl", "hr", "ro", "tr", "lt", "lv", "et",
                   "uk", "be", "ar", "fa", "th", "vi", "ascii")
for _lang in UTF16_LANGUAGES:
    _name = "en" if _lang == "ascii" else _lang
    ENCODINGS.append(("%s.UTF-16LE" % _name, _lang, "UTF-16LE", "UTF-16LE", None))
    ENCODINGS.append(("%s.UTF-16BE" % _name, _lang, "UTF-16BE", "UTF-16BE", None))

# Languages written in Latin letters: their samples are made of the held-out
# lines that hold at least one letter beyond ASCII (untranslated English left
# out); the other scripts keep the lines that are at least half non-ASCII.
LATIN = ("pl", "cs", "sk", "hu", "sl", "hr", "ro", "tr", "lt", "lv", "et", "vi")

MIXED = ("ja", "ru", "el", "ko", "zh-cn", "he", "western")


def dense_lines(text, share=0.5):
    return [line for line in text.split("\n")
            if line and sum(1 for c in line if ord(c) >= 0x80) >= share * len(line)]


def western_lines():
    lines = []
    for lang in ("fr", "de"):
        root = os.path.join(corpus.L10N_ROOT, lang, "LC_MESSAGES")
        if not os.path.isdir(root):
            sys.exit("missing %s: install libreoffice-l10n-fr and -de" % root)
        for name in sorted(os.listdir(root)):
            if not name.endswith(".mo"):
                continue
            messages = corpus.mo_messages(os.path.join(root, name))
            for block in range(0, len(messages), corpus.MO_BLOCK):
                key = "l10n/%s#%d" % (name, block // corpus.MO_BLOCK)
                if corpus.is_heldout(key):
                    for message in messages[block:block + corpus.MO_BLOCK]:
                        lines.extend(message.split("\n"))
    return lines


def ascii_lines():
    lines = []
    for doc in corpus.documents("ja", "heldout", ("help",)):
        lines.extend(line for line in doc.text.split("\n")
                     if line.isascii() and len(line) > 20)
    return lines


def latin_lines(text):
    return [line for line in text.split("\n") if line and not line.isascii()]


def iconv(text, name):
    return subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", name],
                          input=text.encode("utf-8"), capture_output=True).stdout


def encode(text, name, transform):
    if transform == "hz":
        return text.encode("hz", errors="ignore")
    if transform == "reverse":
        text = "\n".join(line[::-1] for line in text.split("\n"))
    if transform in corpus.LEGACY_FORMS:
        text = corpus.legacy_forms(text, transform)
    data = iconv(text, name)
    if transform == "bom-le":
        data = b"\xff\xfe" + data
    elif transform == "bom-be":
        data = b"\xfe\xff" + data
    return data


def pieces(lines, size, count, bytes_per_char):
    """count texts of about size bytes, each starting at a line start."""
    text = "\n".join(lines)
    want = max(16, int(size / bytes_per_char))
    while len(text) < want * 2:
        text = text + "\n" + text
    starts = [0]
    for i, c in enumerate(text):
        if c == "\n":
            starts.append(i + 1)
    out = []
    for k in range(count):
        target = k * (len(text) - want) // max(1, count)
        # the first line start at or after target
        lo, hi = 0, len(starts) - 1
        while lo < hi:
            mid = (lo + hi) // 2
            if starts[mid] < target:
                lo = mid + 1
            else:
                hi = mid
        begin = min(starts[lo], len(text) - want)
        out.append(text[begin:begin + want])
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("directory")
    ap.add_argument("--count", type=int, default=25, help="samples per encoding and size")
    args = ap.parse_args()

    sources = {}
    for lang in ("ru", "bg", "el", "he", "ja", "zh-cn", "zh-tw", "ko",
                 "uk", "be", "ar", "fa", "th"):
        sources[lang] = dense_lines(corpus.text(lang, "heldout"))
    for lang in LATIN:
        sources[lang] = latin_lines(corpus.text(lang, "heldout"))
    sources["western"] = western_lines()
    sources["ascii"] = ascii_lines()

    os.makedirs(args.directory, exist_ok=True)
    manifest = []
    for label, lang, iconv_name, decode_name, transform in ENCODINGS:
        folder = os.path.join(args.directory, label)
        os.makedirs(folder, exist_ok=True)
        for size in SIZES:
            if lang == "mixed":
                texts = []
                for k in range(args.count):
                    source = MIXED[k % len(MIXED)]
                    texts.extend(pieces(sources[source], size, args.count, 1)[k:k + 1])
            else:
                lines = sources[lang]
                sample = "\n".join(lines)[:20000]
                ratio = max(1.0, len(encode(sample, iconv_name, transform)) / max(1, len(sample)))
                texts = pieces(lines, size, args.count, ratio)
            for n, piece in enumerate(texts):
                if lang == "mixed":
                    ratio = len(encode(piece, iconv_name, transform)) / max(1, len(piece))
                    piece = piece[:max(16, int(size / max(ratio, 1.0)))]
                data = encode(piece, iconv_name, transform)
                path = os.path.join(folder, "%d-%02d.txt" % (size, n))
                with open(path, "wb") as f:
                    f.write(data)
                manifest.append("%s\t%s\t%d\t%s" % (os.path.relpath(path, args.directory),
                                                    label, size, decode_name))
        print(label, file=sys.stderr)
    with open(os.path.join(args.directory, "manifest.tsv"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
