#!/usr/bin/env python3
"""Generates the statistics tables of the multi-byte encoding probers.

The multi-byte probers judge a stream by how many of its two-byte characters
are among the 512 most frequent characters of the language, and the Japanese
probers also by how common the pairs of consecutive hiragana are.  This script
derives those tables from real running text: the training part of the
LibreOffice help pages and user-interface translations (see corpus.py, which
needs the Debian packages libreoffice-help-{ja,zh-cn,zh-tw,ko} and
libreoffice-l10n-{ja,zh-cn,zh-tw,ko}).

Frequency tables.  Each table is indexed by a character's order, the position
of its two bytes in the encoding's code space as the probers compute it:

  Korean, EUC-KR        94 * (b0 - 0xB0) + (b1 - 0xA1)                2352
  Simplified, GB2312    94 * (b0 - 0xB0) + (b1 - 0xA1)                3760
  Traditional, Big5     157 * (b0 - 0xA4) + (b1 - 0xA1 + 63           5376
                                            if b1 >= 0xA1 else b1 - 0x40)
  Japanese, JIS X 0208  94 * (ku - 1) + (ten - 1); this is the EUC-JP  4368
                        order, and also the Shift_JIS order
                        188 * row + b1 - 0x40 (- 1 above 0x7F), so one
                        table serves both encodings

Every character of the corpus is encoded with Python's codec for the
encoding, its order computed from the bytes, and counted when the order lies
inside the table.  Entry i of a table is the frequency rank of the character
with order i among all orders of the table (0 the most frequent; equal counts
are ranked by order, characters never seen come last).  So the ranks are the
distinct numbers 0 to size - 1, and exactly 512 entries are below 512: the
512 most frequent characters.

Hiragana pair table.  83 x 83 categories indexed by the orders of two
consecutive hiragana (U+3041 to U+3093, order = code point - 0x3041).  Pairs
never seen in the corpus are category 0.  The seen pairs, sorted by count,
are cut where their running total reaches 50 %, 75 %, 90 % and 97 % of all
pair occurrences: categories 5, 4, 3, 2, and 1 for the rarest 3 %.

Usage (from the source tree's root; rewrites the generated sources):

    python3 tools/langstats/mbcs_tables.py [--output src/encodingprober/generated]
    python3 tools/langstats/mbcs_tables.py --check   # compare, write nothing

The output depends only on the installed corpus packages' contents; the
packages' versions are recorded in each generated file.  --check compares
the data, not those comment lines, and is the CTest test
encodingprober_mbcs_tables_generated (skipped without the corpus;
scripts/check-generated.sh installs it and runs all such checks).
"""

import argparse
import collections
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import generatedcheck  # noqa: E402

FREQUENT = 512


def euckr_order(b):
    if b[0] < 0xB0:
        return -1
    return 94 * (b[0] - 0xB0) + b[1] - 0xA1


def gb2312_order(b):
    if b[0] >= 0xB0 and b[1] >= 0xA1:
        return 94 * (b[0] - 0xB0) + b[1] - 0xA1
    return -1


def big5_order(b):
    if b[0] < 0xA4:
        return -1
    if b[1] >= 0xA1:
        return 157 * (b[0] - 0xA4) + b[1] - 0xA1 + 63
    return 157 * (b[0] - 0xA4) + b[1] - 0x40


def eucjp_order(b):
    if b[0] < 0xA0:
        return -1
    return 94 * (b[0] - 0xA1) + b[1] - 0xA1


def sjis_order(b):
    if 0x81 <= b[0] <= 0x9F:
        row = b[0] - 0x81
    elif 0xE0 <= b[0] <= 0xEF:
        row = b[0] - 0xE0 + 31
    else:
        return -1
    order = 188 * row + b[1] - 0x40
    if b[1] >= 0x80:
        order -= 1
    return order


# name, languages, Python codec, order function, size, symbol, file, description
TABLES = [
    ("Korean", ["ko"], "euc_kr", euckr_order, 2352,
     "EUCKRCharToFreqOrder", "euckrfreqtable.cpp", "EUC-KR (KS X 1001)"),
    ("Simplified Chinese", ["zh-cn"], "gb2312", gb2312_order, 3760,
     "GB2312CharToFreqOrder", "gb2312freqtable.cpp", "GB2312"),
    ("Traditional Chinese", ["zh-tw"], "big5", big5_order, 5376,
     "Big5CharToFreqOrder", "big5freqtable.cpp", "Big5"),
    ("Japanese", ["ja"], "euc_jp", eucjp_order, 4368,
     "JISCharToFreqOrder", "jisfreqtable.cpp", "JIS X 0208 (EUC-JP and Shift_JIS)"),
]

HIRAGANA_FIRST = 0x3041
HIRAGANA_COUNT = 83
# running-total cut points of the seen pairs: category 5 up to 50 %, ...
PAIR_CUTS = [(0.50, 5), (0.75, 4), (0.90, 3), (0.97, 2), (1.01, 1)]


def package_versions(langs):
    names = []
    for lang in langs:
        names += ["libreoffice-help-" + lang, "libreoffice-l10n-" + lang]
    try:
        out = subprocess.run(
            ["dpkg-query", "-W", "-f", "${Package} ${Version}\n"] + names,
            capture_output=True, text=True, check=False).stdout
    except OSError:
        return "//     (versions unknown)"
    return "\n".join("//     " + line for line in out.splitlines() if line.strip())


def training_text(langs):
    return "\n\n".join(corpus.text(lang, "train") for lang in langs)


def count_orders(text, codec, order_of, size):
    counts = [0] * size
    encoded = {}
    seen = 0
    for ch, n in collections.Counter(text).items():
        if ord(ch) < 0x80:
            continue
        b = encoded.get(ch)
        if b is None:
            try:
                b = ch.encode(codec)
            except UnicodeEncodeError:
                b = b""
            encoded[ch] = b
        if len(b) != 2:
            continue
        order = order_of(b)
        if 0 <= order < size:
            counts[order] += n
            seen += n
    return counts, seen


def ranks_from_counts(counts):
    by_frequency = sorted(range(len(counts)), key=lambda i: (-counts[i], i))
    ranks = [0] * len(counts)
    for rank, order in enumerate(by_frequency):
        ranks[order] = rank
    return ranks


def check_table(ranks, size):
    assert len(ranks) == size
    assert len(set(ranks)) == size
    assert sum(1 for r in ranks if r < FREQUENT) == FREQUENT
    assert all(0 <= r < 32768 for r in ranks)


def count_hiragana_pairs(text):
    pairs = collections.Counter()
    previous = -1
    for ch in text:
        order = ord(ch) - HIRAGANA_FIRST
        if 0 <= order < HIRAGANA_COUNT:
            if previous >= 0:
                pairs[(previous, order)] += 1
            previous = order
        else:
            previous = -1
    return pairs


def categories_from_pairs(pairs):
    table = [[0] * HIRAGANA_COUNT for _ in range(HIRAGANA_COUNT)]
    total = sum(pairs.values())
    running = 0
    for pair, n in sorted(pairs.items(), key=lambda item: (-item[1], item[0])):
        share = running / total  # share of the pairs before this one
        running += n
        for cut, category in PAIR_CUTS:
            if share < cut:
                table[pair[0]][pair[1]] = category
                break
    return table


HEADER = """\
// {title}
//
// Generated by tools/langstats/mbcs_tables.py; do not edit by hand.
// Regenerate from the source tree's root, with the corpus packages named
// below installed:
//     python3 tools/langstats/mbcs_tables.py
//
// {how}
//
// Corpus: the training part (tools/langstats/corpus.py) of the LibreOffice
// help pages and user-interface translations in the Debian packages
{packages}
// {corpus_stats}
"""


def write_frequency_table(path, name, symbol, size, description, ranks,
                          counts, seen, packages):
    covered = sum(sorted(counts, reverse=True)[:FREQUENT])
    how = ("Entry i is the frequency rank (0 the most frequent) of the {d}\n"
           "// character whose order is i. Every character of the corpus was encoded in\n"
           "// {d}, its order computed from its two bytes as the distribution\n"
           "// analysis does, and counted; equal counts are ranked by order, characters\n"
           "// never seen come last. The ranks are the distinct numbers 0 to {last},\n"
           "// and the {f} entries below {f} mark the {f} most frequent characters."
           ).format(d=description, last=size - 1, f=FREQUENT)
    stats = ("{seen} characters inside the table counted, {distinct} distinct; the {f}\n"
             "// most frequent cover {share:.1f} % of them."
             ).format(seen=seen, distinct=sum(1 for c in counts if c),
                      f=FREQUENT, share=100.0 * covered / max(seen, 1))
    with open(path, "w", encoding="ascii") as out:
        out.write(HEADER.format(
            title="Character frequency ranks of %s text, indexed by %s character order."
                  % (name, description.split(" (")[0]),
            how=how, packages=packages, corpus_stats=stats))
        out.write('\n#include "encodingprober/models/mbcsfrequencytables_p.h"\n\n')
        out.write("namespace velencodingprober {\n\n")
        out.write("const qint16 %s[%d] = {\n" % (symbol, size))
        for start in range(0, size, 16):
            row = ", ".join("%4d" % r for r in ranks[start:start + 16])
            out.write("    %s, // %d\n" % (row, start))
        out.write("};\n\n} // namespace velencodingprober\n")


def write_pair_table(path, table, pairs, packages):
    how = ("Entry [a][b] is the category of hiragana b following hiragana a, the\n"
           "// orders being the distance from U+3041. Category 0: the pair was never\n"
           "// seen. The seen pairs, sorted by count, take 5, 4, 3, 2 and 1 until\n"
           "// their running total passes 50, 75, 90 and 97 % of all pairs.")
    stats = ("{total} hiragana pairs counted, {distinct} of the {all} possible pairs seen."
             ).format(total=sum(pairs.values()), distinct=len(pairs),
                      all=HIRAGANA_COUNT * HIRAGANA_COUNT)
    with open(path, "w", encoding="utf-8") as out:
        out.write(HEADER.format(
            title="Categories of hiragana pairs in Japanese text.",
            how=how, packages=packages, corpus_stats=stats))
        out.write('\n#include "encodingprober/models/mbcsfrequencytables_p.h"\n\n')
        out.write("namespace velencodingprober {\n\n")
        out.write("const quint8 hiraganaPairCategory[%d][%d] = {\n"
                  % (HIRAGANA_COUNT, HIRAGANA_COUNT))
        for a in range(HIRAGANA_COUNT):
            out.write("    // %d: %s\n    {\n" % (a, chr(HIRAGANA_FIRST + a)))
            for start in range(0, HIRAGANA_COUNT, 32):
                out.write("        %s,\n" % ", ".join(
                    str(c) for c in table[a][start:start + 32]))
            out.write("    },\n")
        out.write("};\n\n} // namespace velencodingprober\n")


def check(committed):
    """Regenerates into a scratch directory and compares the data with the
    committed files (see generatedcheck.py)."""
    langs = sorted({lang for table in TABLES for lang in table[1]} | {"ja"})
    missing = generatedcheck.corpus_missing(langs)
    if missing:
        print("corpus not installed (%s): nothing checked" % " ".join(missing))
        return generatedcheck.SKIPPED
    names = [table[6] for table in TABLES] + ["hiraganapairtable.cpp"]
    with tempfile.TemporaryDirectory() as scratch:
        main(["--output", scratch])
        differ = generatedcheck.differing_files(scratch, committed, names)
    return 1 if differ else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--output", default=os.path.normpath(
        os.path.join(here, "..", "..", "src", "encodingprober", "generated")))
    ap.add_argument("--check", action="store_true",
                    help="generate into a temporary directory and compare the tables' "
                         "data with the files in --output: exit status 0 when equal, 1 "
                         "when not, 77 when the corpus packages are not installed")
    args = ap.parse_args(argv)
    if args.check:
        return check(args.output)

    texts = {}
    for name, langs, codec, order_of, size, symbol, filename, description in TABLES:
        if not all(corpus.available(lang) for lang in langs):
            sys.exit("corpus for %s (%s) not installed" % (name, ", ".join(langs)))
        text = texts.setdefault(tuple(langs), training_text(langs))
        counts, seen = count_orders(text, codec, order_of, size)
        ranks = ranks_from_counts(counts)
        check_table(ranks, size)
        write_frequency_table(os.path.join(args.output, filename), name, symbol,
                              size, description, ranks, counts, seen,
                              package_versions(langs))
        print("%s: %d characters counted" % (filename, seen))

    # the two Japanese orders coincide for JIS X 0208: spot-check the claim
    for ch in "あ亜漢字。":
        assert eucjp_order(ch.encode("euc_jp")) == sjis_order(ch.encode("shift_jis"))

    pairs = count_hiragana_pairs(texts[("ja",)])
    table = categories_from_pairs(pairs)
    write_pair_table(os.path.join(args.output, "hiraganapairtable.cpp"), table,
                     pairs, package_versions(["ja"]))
    print("hiraganapairtable.cpp: %d pairs, %d distinct" % (sum(pairs.values()), len(pairs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
