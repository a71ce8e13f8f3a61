#!/usr/bin/env python3
"""Accuracy of the detectors that are not C++ libraries, on the labelled
samples of the accuracy benchmark (make_accuracy_samples.py).

Peers:

* charset-normalizer (the Debian package python3-charset-normalizer), called
  here: its best match for the whole sample (from_bytes(...).best()); no
  match counts as a wrong answer;
* chardetng, Firefox's detector, if --chardetng names the guesses that
  chardetng_guesses.mjs wrote for the same samples.

A guess is scored by the rule of bench_universalaccuracy: it is right when
it names the sample's encoding or an alias of it, or when decoding the sample
with it gives exactly the text that the true encoding gives (so a sibling code
page that reads the sample the same is right, and UTF-8 for ASCII). Visual
Hebrew is judged by name only. Decoding is strict and done with Python's
codecs; a leading byte-order mark is dropped from the decoded text, as
QStringDecoder drops it. Python has no ISO-2022-CN codec: those samples are
decoded with iconv.

Guesses are reported under the names Qt and ICU use (cp1251 is
"windows-1251", mac_cyrillic "x-mac-cyrillic", ...).

Output: a table laid out as bench_universalaccuracy's (a row per label, then
the totals over UTF-16 without a byte-order mark, over the rest and over
all), and SAMPLE_DIR/peer-accuracy.tsv with one line per sample and peer:
path, peer, guess, 1 or 0 for right. bench_universalaccuracy reads that file
and prints these peers beside Universal and ICU, with the totals over the
older and the newer cells as well.

Usage: python3 peer_accuracy.py SAMPLE_DIR [--chardetng GUESSES] [--jobs N]
"""

import argparse
import codecs
import multiprocessing
import os
import subprocess
import sys

import charset_normalizer

SIZES = (64, 256, 1024, 4096, 16384)

# Names that count as right besides the true one (bench_universalaccuracy).
ALIASES = {
    "x-mac-cyrillic": ("MacCyrillic", "x-mac-ukrainian"),
    "IBM866": ("cp866",),
    "windows-1255": ("ISO-8859-8-I",),
    "GB18030": ("gb18030", "GB2312", "GBK"),
    "Big5": ("Big5-HKSCS",),
}

# Python codec (as codecs.lookup() names it) -> the name Qt and ICU use.
QT_NAMES = {
    "utf-8": "UTF-8", "utf-8-sig": "UTF-8", "utf-16": "UTF-16", "utf-16-le": "UTF-16LE",
    "utf-16-be": "UTF-16BE", "utf-32": "UTF-32", "utf-32-le": "UTF-32LE",
    "utf-32-be": "UTF-32BE", "ascii": "US-ASCII",
    "koi8-r": "KOI8-R", "koi8-u": "KOI8-U", "mac-cyrillic": "x-mac-cyrillic",
    "cp866": "IBM866", "cp855": "IBM855", "tis-620": "TIS-620", "cp874": "windows-874",
    "shift_jis": "Shift_JIS", "cp932": "windows-31j", "euc_jp": "EUC-JP",
    "iso2022_jp": "ISO-2022-JP", "gb18030": "GB18030", "gb2312": "GB2312", "gbk": "GBK",
    "hz": "HZ-GB-2312", "big5": "Big5", "big5hkscs": "Big5-HKSCS", "cp950": "windows-950",
    "euc_kr": "EUC-KR", "cp949": "windows-949", "iso2022_kr": "ISO-2022-KR",
    "mac-roman": "macintosh",
}
for _n in range(1250, 1259):
    QT_NAMES["cp%d" % _n] = "windows-%d" % _n
for _n in range(1, 17):
    QT_NAMES["iso8859-%d" % _n] = "ISO-8859-%d" % _n

# Names Python's codec registry does not know (WHATWG and Qt names).
PYTHON_CODECS = {
    "x-mac-cyrillic": "mac_cyrillic", "x-mac-ukrainian": "mac_cyrillic",
    "windows-874": "cp874", "ISO-8859-8-I": "iso8859_8", "windows-31j": "cp932",
    "windows-949": "cp949", "windows-950": "cp950", "macintosh": "mac_roman",
}


def qt_name(guess):
    """The Qt/ICU name of a guess (a Python codec or a WHATWG name)."""
    if not guess:
        return ""
    try:
        python = codecs.lookup(PYTHON_CODECS.get(guess, guess)).name
    except LookupError:
        return guess
    if guess in PYTHON_CODECS or guess in QT_NAMES.values():
        return guess
    return QT_NAMES.get(python, guess)


def decode(data, name):
    """The text of data in encoding name (strict), or None."""
    try:
        codec = codecs.lookup(PYTHON_CODECS.get(name, name))
    except LookupError:
        codec = None
    if codec is not None:
        try:
            text = codec.decode(data, "strict")[0]
        except (UnicodeDecodeError, ValueError):
            return None
    else:
        done = subprocess.run(["iconv", "-f", name, "-t", "UTF-8"], input=data,
                              capture_output=True)
        if done.returncode != 0:
            return None
        text = done.stdout.decode("utf-8")
    return text[1:] if text.startswith("\ufeff") else text


def is_right(data, label, encoding, guess, expected):
    name = qt_name(guess).lower()
    if name and (name == encoding.lower()
                 or name in (a.lower() for a in ALIASES.get(encoding, ()))):
        return True
    if label == "he.ISO-8859-8-visual" or not guess or expected is None:
        return False
    return decode(data, guess) == expected


def load_manifest(directory):
    samples = []
    with open(os.path.join(directory, "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 4:
                samples.append((fields[0], fields[1], int(fields[2]), fields[3]))
    return samples


def score(job):
    """(charset-normalizer's guess, right, [chardetng right]) for one sample."""
    directory, (path, label, size, encoding), chardetng = job
    with open(os.path.join(directory, path), "rb") as f:
        data = f.read()
    expected = decode(data, encoding)
    best = charset_normalizer.from_bytes(data).best()
    guess = best.encoding if best is not None else ""
    results = [(qt_name(guess), is_right(data, label, encoding, guess, expected))]
    if chardetng is not None:
        results.append((qt_name(chardetng), is_right(data, label, encoding, chardetng,
                                                     expected)))
    return results


def is_bare_utf16(label):
    return label.endswith(".UTF-16LE") or label.endswith(".UTF-16BE")


def print_table(peers, samples, results):
    table = {}
    totals = {name: {} for name in ("ALL UTF-16 without BOM", "ALL but UTF-16 w/o BOM",
                                    "ALL")}
    false_utf16 = {}
    for (path, label, size, encoding), result in zip(samples, results):
        rows = [table.setdefault(label, {}), totals["ALL"],
                totals["ALL UTF-16 without BOM" if is_bare_utf16(label)
                       else "ALL but UTF-16 w/o BOM"]]
        for row in rows:
            cell = row.setdefault(size, [[0, 0] for _ in peers])
            for k, (_, right) in enumerate(result):
                cell[k][0] += right
                cell[k][1] += 1
        if "UTF-16" not in label:
            counts = false_utf16.setdefault(size, [0] * len(peers))
            for k, (guess, _) in enumerate(result):
                counts[k] += guess.startswith("UTF-16")

    width = 7 * len(peers) - 2  # a cell is 7 characters per peer and 1
    print("Accuracy in %% (%s), %d samples" % (" / ".join(peers), len(samples)))
    print("%-24s" % "encoding" + "".join(" %*d B" % (width, size) for size in SIZES))

    def line(name, cells):
        out = "%-24s" % name
        for size in SIZES:
            cell = cells.get(size)
            if cell:
                out += "   " + " /".join("%5.1f" % (100.0 * r / t) for r, t in cell)
            else:
                out += "   %*s" % (width, "-")
        print(out)

    for label in sorted(table):
        line(label, table[label])
    for name, cells in totals.items():
        line(name, cells)
    print("%-24s" % "false UTF-16 answers"
          + "".join("   " + " /".join("%5d" % n for n in false_utf16.get(size, [0] * len(peers)))
                    for size in SIZES))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("directory", help="the folder accuracy_samples made")
    ap.add_argument("--chardetng", help="guesses written by chardetng_guesses.mjs")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    samples = load_manifest(args.directory)
    if not samples:
        sys.exit("no samples in %s: build the target accuracy_samples first" % args.directory)
    peers = ["charset-normalizer"]
    chardetng = [None] * len(samples)
    if args.chardetng:
        guesses = {}
        with open(args.chardetng, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 2:
                    guesses[fields[0]] = fields[1]
        chardetng = [guesses.get(sample[0], "") for sample in samples]
        peers.append("chardetng")

    jobs = [(args.directory, sample, guess) for sample, guess in zip(samples, chardetng)]
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(score, jobs, chunksize=16)

    print("charset-normalizer %s" % charset_normalizer.__version__)
    print_table(peers, samples, results)
    with open(os.path.join(args.directory, "peer-accuracy.tsv"), "w", encoding="utf-8") as f:
        for (path, *_), result in zip(samples, results):
            for peer, (guess, right) in zip(peers, result):
                f.write("%s\t%s\t%s\t%d\n" % (path, peer, guess, right))
    return 0


if __name__ == "__main__":
    sys.exit(main())
