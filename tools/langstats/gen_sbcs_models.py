#!/usr/bin/env python3
"""Generates the language models of the single-byte encoding probers.

A single-byte prober scores a stream against one language model: the
frequency order of every byte of one code page (charToOrder) and a 64 x 64
matrix of letter-pair categories shared by all code pages of the language.
This script derives both from real running text: the training part of the
LibreOffice help pages and user-interface translations (see corpus.py; it
needs the libreoffice-help and libreoffice-l10n packages of every language in
LANGUAGES, listed in scripts/packages-dev.txt).  Languages that share a model
(Central European, Baltic, Western European) give it equal parts of text.

Letters.  The letters of a language are the characters of its script
(Cyrillic, Greek, Hebrew, Latin, Arabic, Thai) of Unicode category L, and
for Thai and Vietnamese its combining marks too, that occur in the corpus
and that every code page of the language can encode.  They are counted in
the corpus, case-sensitively, and ranked by count (ties by code point); the
63 most frequent take the orders 1 to 63.  Every other letter or mark that
one of the language's code pages can encode (rarer letters of the script,
letters of other Cyrillic languages, the ASCII letters, Hebrew points) takes
the orders from 64 upwards in the same ranking, so a character has the same
order in every map of a language.  After them come the symbols, numbers and
punctuation of the high halves (box drawing, currency and mathematical
signs, superscript digits, quotation marks, dashes), ranked alike; those
that find no order below 249 share 249.

These count as characters that are not frequent letters.  A code page that
reads another code page's letters as box drawing, signs or punctuation so
loses confidence, which matters most where two code pages share most
letters: x-mac-cyrillic puts the Russian capitals where windows-1251 has its
quotation marks and dashes.  Text in its own code page loses little, since
high punctuation is rare in running text; the spaces (no-break space) and
format characters (soft hyphen, direction marks) are neutral.

Byte classes.  Each byte of a code page is decoded with Python's codec for
it (these agree with iconv on every byte but x-mac-cyrillic FF, a currency
sign either way) and given:

    the order of its character     letters, marks, symbols, high
                                   punctuation, as above
    252                            ASCII digits 0x30-0x39
    253                            ASCII punctuation and symbols (0x20-0x2F,
                                   0x3A-0x40, 0x5B-0x60, 0x7B-0x7F), high
                                   spaces and format characters
    254                            the line breaks 0x0A and 0x0D
    255                            the other controls 0x00-0x1F
    249                            the C1 controls and the bytes the code
                                   page leaves undefined

The high bytes that are no character of the code page count as characters
that are not frequent letters, like the symbols: text in which they occur
is in another code page, so they lower the confidence instead of passing
unseen.

Pairs.  Two consecutive characters of the corpus whose orders are both
below 64 form a pair (the probers count exactly these).  The pairs seen are
sorted by count (ties by the two orders); the 512 most frequent are
category 3, the next 512 category 2, the remaining ones seen category 1, and
pairs never seen category 0.  A language with fewer than 1024 distinct
pairs (Bulgarian and Hebrew in this corpus) still gets exactly 512 entries
of category 2: the missing ones are placed on cells of orders that no byte
of any of the language's code pages has (unused orders above the last
letter), scanning rows from order 63 downwards; no byte sequence can reach
those cells, so the probers' counts are unchanged.  Where all 63 orders
have letters (Vietnamese), the rest go on unseen pairs of the rarest
letters, again from order 63 downwards: the confidence counts category 3
only, so no result changes.  Row 0 and column 0 stay
0, since no byte has order 0.

Each generated file also has the compiler derive, from the two tables, the
ones the probers' counting loop runs on (deriveCounting and derivePairLanes
in src/encodingprober/models/sbcsmodels_p.h); they are not written out.

The generated files record, per language, the share of category-3 pairs
among all pairs of the corpus (the probers compare it with a fixed typical
ratio) and the package versions.

The list of all models.  sbcsmodellist_p.h declares every model and
sbcsmodellist.cpp lists them in the order of LANGUAGES and their pages, each
with its language, the corpus languages it was made from, its script and
whether it is a Western European language (which the group prefers for
mostly-ASCII text, see sbcsgroupprober_p.h): the
single-byte group builds its members from the list (the Hebrew model with the
Hebrew prober, in logical and visual order) and the tests iterate it, so a new
language is one entry of LANGUAGES.  The list needs no corpus.

Usage (from the source tree's root; rewrites the generated sources):

    python3 tools/langstats/gen_sbcs_models.py [--output src/encodingprober/generated]
    python3 tools/langstats/gen_sbcs_models.py --check   # compare, write nothing

--check regenerates into a temporary directory and compares the data with
the files in --output, not the comment lines (package versions, corpus
figures).  It is the CTest test encodingprober_sbcs_models_generated:
exit status 1 when a model differs, otherwise 77 (skipped) when the corpus of
a language is not installed, else 0.  scripts/check-generated.sh installs the
corpus and runs all such checks.  --check --list compares only the model list
and the parts of the models that follow from the committed tables without a
corpus (see check_without_corpus); it is the CTest test
encodingprober_sbcs_model_list_generated, which runs wherever Python does.
"""

import argparse
import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import generatedcheck  # noqa: E402

FREQUENT = 63
LAST_OTHER = 249
POSITIVE = 512
COMMON = 512

# language -> description; pages: (encoding name reported, Python codec,
# C++ identifier stem); models: the C++ names and their positiveRatio.
LANGUAGES = [
    {
        "lang": "ru", "name": "Russian", "script": "CYRILLIC",
        "file": "langrussianmodel.cpp", "matrix": "russianPairCategory",
        "ratio": "0.976601f",
        "pages": [
            ("windows-1251", "cp1251", "win1251RussianModel"),
            ("KOI8-R", "koi8_r", "koi8rRussianModel"),
            ("ISO-8859-5", "iso8859_5", "iso88595RussianModel"),
            ("x-mac-cyrillic", "mac_cyrillic", "macCyrillicRussianModel"),
            ("IBM866", "cp866", "ibm866RussianModel"),
            ("IBM855", "cp855", "ibm855RussianModel"),
        ],
    },
    {
        "lang": "el", "name": "Greek", "script": "GREEK",
        "file": "langgreekmodel.cpp", "matrix": "greekPairCategory",
        "ratio": "0.982851f",
        "pages": [
            ("ISO-8859-7", "iso8859_7", "iso88597GreekModel"),
            ("windows-1253", "cp1253", "win1253GreekModel"),
        ],
    },
    {
        "lang": "bg", "name": "Bulgarian", "script": "CYRILLIC",
        "file": "langbulgarianmodel.cpp", "matrix": "bulgarianPairCategory",
        "ratio": "0.969392f",
        "pages": [
            ("ISO-8859-5", "iso8859_5", "iso88595BulgarianModel"),
            ("windows-1251", "cp1251", "win1251BulgarianModel"),
        ],
    },
    {
        "lang": "he", "name": "Hebrew", "script": "HEBREW",
        "file": "langhebrewmodel.cpp", "matrix": "hebrewPairCategory",
        "ratio": "0.984004f", "hebrew": True,
        "pages": [
            ("windows-1255", "cp1255", "win1255HebrewModel"),
        ],
    },
    # The languages below are counted as the probers see them: only the
    # words that hold a character beyond ASCII (see high_byte_words), and
    # their typical ratio is the share of category-3 pairs measured there.
    {
        "lang": "ce", "name": "Central European", "script": "LATIN",
        "corpus": ("pl", "cs", "sk", "hu", "sl", "hr", "ro"),
        "file": "langcentraleuropeanmodel.cpp", "matrix": "centralEuropeanPairCategory",
        "prepare": "cedilla",
        "pages": [
            ("ISO-8859-2", "iso8859_2", "iso88592CentralEuropeanModel"),
            ("windows-1250", "cp1250", "win1250CentralEuropeanModel"),
        ],
    },
    {
        "lang": "tr", "name": "Turkish", "script": "LATIN",
        "file": "langturkishmodel.cpp", "matrix": "turkishPairCategory",
        "pages": [
            ("ISO-8859-9", "iso8859_9", "iso88599TurkishModel"),
            ("windows-1254", "cp1254", "win1254TurkishModel"),
        ],
    },
    {
        "lang": "baltic", "name": "Baltic", "script": "LATIN",
        "corpus": ("lt", "lv"),
        "file": "langbalticmodel.cpp", "matrix": "balticPairCategory",
        "pages": [
            ("ISO-8859-13", "iso8859_13", "iso885913BalticModel"),
            ("windows-1257", "cp1257", "win1257BalticModel"),
            ("ISO-8859-4", "iso8859_4", "iso88594BalticModel"),
        ],
    },
    {
        # Estonian has a model of its own: its letters beyond ASCII are
        # mostly those of Finnish and German, whose pairs it does not share.
        "lang": "et", "name": "Estonian", "script": "LATIN",
        "file": "langestonianmodel.cpp", "matrix": "estonianPairCategory",
        "pages": [
            ("ISO-8859-13", "iso8859_13", "iso885913EstonianModel"),
            ("windows-1257", "cp1257", "win1257EstonianModel"),
            ("ISO-8859-4", "iso8859_4", "iso88594EstonianModel"),
        ],
    },
    {
        "lang": "uk", "name": "Ukrainian", "script": "CYRILLIC",
        "file": "langukrainianmodel.cpp", "matrix": "ukrainianPairCategory",
        "pages": [
            ("KOI8-U", "koi8_u", "koi8uUkrainianModel"),
            ("windows-1251", "cp1251", "win1251UkrainianModel"),
        ],
    },
    {
        "lang": "be", "name": "Belarusian", "script": "CYRILLIC",
        "file": "langbelarusianmodel.cpp", "matrix": "belarusianPairCategory",
        "pages": [
            ("windows-1251", "cp1251", "win1251BelarusianModel"),
        ],
    },
    {
        "lang": "ar", "name": "Arabic", "script": "ARABIC",
        "file": "langarabicmodel.cpp", "matrix": "arabicPairCategory",
        "pages": [
            ("windows-1256", "cp1256", "win1256ArabicModel"),
            ("ISO-8859-6", "iso8859_6", "iso88596ArabicModel"),
        ],
    },
    {
        "lang": "fa", "name": "Persian", "script": "ARABIC",
        "file": "langpersianmodel.cpp", "matrix": "persianPairCategory",
        "prepare": "persian",
        "pages": [
            ("windows-1256", "cp1256", "win1256PersianModel"),
        ],
    },
    {
        "lang": "th", "name": "Thai", "script": "THAI", "marks": True,
        "file": "langthaimodel.cpp", "matrix": "thaiPairCategory",
        # Reported as windows-874, the superset of TIS-620 with the
        # punctuation of 80-9F (curly quotes, ellipsis): iconv rejects those
        # bytes as TIS-620 and Python reads them as C1 controls, while every
        # decoder reads windows-874.
        "pages": [
            ("windows-874", "cp874", "win874ThaiModel"),
        ],
    },
    {
        "lang": "vi", "name": "Vietnamese", "script": "LATIN", "marks": True,
        "file": "langvietnamesemodel.cpp", "matrix": "vietnamesePairCategory",
        "prepare": "cp1258",
        "pages": [
            ("windows-1258", "cp1258", "win1258VietnameseModel"),
        ],
    },
    {
        # Italian has a model of its own beside the Western one, whose ten
        # languages leave Italian's few letters beyond ASCII (à è é ì ò ù)
        # too rare in its statistics: mostly-ASCII Italian text read better
        # as Baltic or Central European.
        "lang": "it", "name": "Italian", "script": "LATIN", "western": True,
        # Its letters beyond ASCII stand in too few words for 1024 distinct
        # pairs: the pairs are counted in all its words, the typical ratio
        # in the words the group's filter passes.
        "file": "langitalianmodel.cpp", "matrix": "italianPairCategory",
        "pairs": "all words",
        "pages": [
            ("windows-1252", "cp1252", "win1252ItalianModel"),
            ("ISO-8859-15", "iso8859_15", "iso885915ItalianModel"),
        ],
    },
    {
        "lang": "western", "name": "Western European", "script": "LATIN", "western": True,
        "corpus": ("fr", "de", "es", "it", "pt", "nl", "sv", "da", "nb", "fi"),
        "file": "langwesterneuropeanmodel.cpp", "matrix": "westernEuropeanPairCategory",
        "pages": [
            ("windows-1252", "cp1252", "win1252WesternEuropeanModel"),
            ("ISO-8859-15", "iso8859_15", "iso885915WesternEuropeanModel"),
        ],
    },
]

# The costs of the high bytes, in sixteenths of a bit: -log2 of the share
# the byte's character has among the characters beyond ASCII of the corpus
# (half a count added, so an unseen character is rare, not impossible).
# A byte that is no character of the code page (a C1 control or undefined)
# costs as much as a character seen once in ten thousand times the corpus; a
# space or format character costs as much as one in a thousand characters.
COST_SCALE = 16
UNDEFINED_SHARE = 0.0001
NEUTRAL_SHARE = 0.001

ASCII_PUNCTUATION = (set(range(0x20, 0x30)) | set(range(0x3A, 0x41))
                     | set(range(0x5B, 0x61)) | set(range(0x7B, 0x80)))


def decode_byte(codec, b):
    try:
        return bytes([b]).decode(codec)
    except UnicodeDecodeError:
        return None


def is_letter_or_mark(ch):
    return unicodedata.category(ch)[0] in "LM"


def is_symbol(ch):
    """High characters counted as characters although they are no letters:
    symbols, numbers and punctuation."""
    return ord(ch) >= 0x80 and unicodedata.category(ch)[0] in "SNP"


def is_frequent_candidate(language, ch):
    """Letters of the language's script; with "marks", its combining marks
    too (Thai vowel signs and tone marks, the Vietnamese tone marks that
    windows-1258 writes as combining characters)."""
    category = unicodedata.category(ch)[0]
    if category == "M" and language.get("marks"):
        return True
    return category == "L" and unicodedata.name(ch, "").startswith(language["script"] + " ")


def rank_characters(language, counts):
    """Returns {character: order} for the letters and marks of the language."""
    pages = [[decode_byte(codec, b) for b in range(256)]
             for _, codec, _ in language["pages"]]
    repertoires = [set(ch for ch in page if ch and len(ch) == 1) for page in pages]
    common = set.intersection(*repertoires)
    union = set.union(*repertoires)
    letters = [ch for ch in common
               if counts.get(ch, 0) > 0 and is_frequent_candidate(language, ch)]
    key = lambda ch: (-counts.get(ch, 0), ord(ch))  # noqa: E731
    letters.sort(key=key)
    frequent = letters[:FREQUENT]
    rest = sorted((ch for ch in union if is_letter_or_mark(ch) and ch not in frequent),
                  key=key)
    symbols = sorted((ch for ch in union if is_symbol(ch)), key=key)
    orders = {ch: i + 1 for i, ch in enumerate(frequent)}
    if 64 + len(rest) > LAST_OTHER:
        raise SystemExit("%s: too many letters for orders below 250" % language["name"])
    for i, ch in enumerate(rest + symbols):
        orders[ch] = min(64 + i, LAST_OTHER)
    return orders, len(frequent)


def char_to_order(codec, orders):
    table = []
    for b in range(256):
        ch = decode_byte(codec, b)
        if 0x30 <= b <= 0x39:
            value = 252
        elif b in (0x0A, 0x0D):
            value = 254
        elif b < 0x20:
            value = 255
        elif b in ASCII_PUNCTUATION:
            value = 253
        elif ch is None or len(ch) != 1 or unicodedata.category(ch) in ("Cc", "Cn"):
            value = LAST_OTHER  # a C1 control or undefined: no text uses it
        elif ch in orders:
            value = orders[ch]
        else:  # spaces, format characters
            value = 253
        table.append(value)
    return table


def to_cp1258(text):
    """Vietnamese as windows-1258 writes it, as iconv converts it: a letter
    the code page lacks becomes its longest precomposed base that the code
    page has, followed by the remaining combining marks (U+1EBF, e with
    circumflex and acute, becomes U+00EA U+0301)."""
    out = []
    for ch in text:
        try:
            ch.encode("cp1258")
            out.append(ch)
            continue
        except UnicodeEncodeError:
            pass
        parts = unicodedata.normalize("NFD", ch)
        base, marks = parts[0], list(parts[1:])
        while marks:
            joined = unicodedata.normalize("NFC", base + marks[0])
            try:
                if len(joined) != 1:
                    break
                joined.encode("cp1258")
            except UnicodeEncodeError:
                break
            base = joined
            marks.pop(0)
        out.append(base + "".join(marks))
    return "".join(out)


# How a language's text is brought to what its code pages can write.
PREPARE = {
    "cedilla": lambda text: corpus.legacy_forms(text, "cedilla"),
    "persian": lambda text: corpus.legacy_forms(text, "persian"),
    "cp1258": to_cp1258,
}


def high_byte_words(text):
    """The words that the single-byte group's filter keeps, one space after
    each: runs of ASCII letters and characters beyond ASCII that hold at
    least one of the latter (every other ASCII character ends a word)."""
    words = re.findall("[A-Za-z\u0080-\U0010ffff]+", text)
    return " ".join(w for w in words if not w.isascii())


def high_byte_costs(codec, counts, orders):
    """The cost of each byte 80-FF in the code page (see COST_SCALE)."""
    total = sum(n for ch, n in counts.items() if ord(ch) >= 0x80) + 1
    costs = []
    for b in range(0x80, 0x100):
        ch = decode_byte(codec, b)
        if ch is None or len(ch) != 1 or unicodedata.category(ch) in ("Cc", "Cn"):
            share = UNDEFINED_SHARE / total
        elif ch not in orders:  # spaces and format characters
            share = NEUTRAL_SHARE
        else:
            share = (counts.get(ch, 0) + 0.5) / total
        costs.append(int(round(-math.log2(share) * COST_SCALE)))
    return costs


def pair_matrix(text, orders, frequent_count):
    counts = collections.Counter()
    previous = 255
    for ch in text:
        order = orders.get(ch, 255)
        if order < 64 and previous < 64:
            counts[(previous, order)] += 1
        previous = order
    ranked = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
    matrix = [0] * (64 * 64)
    for i, ((a, b), _) in enumerate(ranked):
        matrix[a * 64 + b] = 3 if i < POSITIVE else 2 if i < POSITIVE + COMMON else 1
    total = sum(counts.values())
    positive = sum(n for _, n in ranked[:POSITIVE])
    missing = POSITIVE + COMMON - len(ranked)
    filled = 0
    if missing > 0:
        # Cells that no byte reaches: one of the two orders is unused.
        for a in range(63, 0, -1):
            for b in range(63, 0, -1):
                if filled == missing:
                    break
                if (a > frequent_count or b > frequent_count) and matrix[a * 64 + b] == 0:
                    matrix[a * 64 + b] = 2
                    filled += 1
        # Where every order has a letter, unseen pairs of the rarest letters:
        # the probers' confidence rests on category 3 alone, so a category-2
        # entry on a pair the text never has changes no result.
        for a in range(63, 0, -1):
            for b in range(63, 0, -1):
                if filled == missing:
                    break
                if matrix[a * 64 + b] == 0:
                    matrix[a * 64 + b] = 2
                    filled += 1
    if missing > 0 and len(ranked) < POSITIVE:
        raise SystemExit("fewer than 512 distinct pairs in the corpus")
    return matrix, total, positive, len(ranked), max(missing, 0)


def package_versions(lang):
    names = ["libreoffice-help-" + lang, "libreoffice-l10n-" + lang]
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\n"] + names,
                         capture_output=True, text=True, check=False).stdout
    return [line for line in out.splitlines() if len(line.split()) == 2]


def format_order_map(codec, table):
    lines = []
    for row in range(16):
        cells = ", ".join("%3d" % v for v in table[row * 16:row * 16 + 16])
        lines.append("    %s, // %X0" % (cells, row))
    return "\n".join(lines)


def format_costs(costs):
    lines = []
    for row in range(8):
        cells = ", ".join("%3d" % v for v in costs[row * 16:row * 16 + 16])
        lines.append("    %s, // %X0" % (cells, row + 8))
    return "\n".join(lines)


def format_matrix(matrix, letter_of):
    lines = []
    for a in range(64):
        label = "unused" if a == 0 else (letter_of.get(a) or "unused order")
        lines.append("    // %d: %s" % (a, label))
        for half in (0, 32):
            cells = ",".join(str(v) for v in matrix[a * 64 + half:a * 64 + half + 32])
            lines.append("    " + cells + ",")
    return "\n".join(lines)


def training_text(language):
    """The language's training text, brought to its code pages' repertoire,
    and the text its statistics are counted on (for the languages without a
    fixed typical ratio, only the words the group's filter keeps)."""
    langs = language.get("corpus", (language["lang"],))
    missing = [lang for lang in langs if not corpus.available(lang)]
    if missing:
        raise SystemExit("no training text for %s (%s): install the corpus packages"
                         % (language["name"], ", ".join(missing)))
    # Languages that share a model weigh alike: each gives as much text as
    # the one with the least (whole documents, in corpus order).
    texts = [corpus.text(lang, "train") for lang in langs]
    share = min(len(text) for text in texts)
    train = "\n\n".join(text[:text.rfind("\n\n", 0, share + 1)] if len(text) > share
                         else text for text in texts)
    prepare = PREPARE.get(language.get("prepare"))
    if prepare:
        train = prepare(train)
    counted = high_byte_words(train) if "ratio" not in language else train
    if language.get("pairs") == "all words":
        counted = train
    return train, counted


def filtered_ratio(train, orders, matrix):
    """The share of category-3 pairs in the words the group's filter passes."""
    total = positive = 0
    previous = 255
    for ch in high_byte_words(train):
        order = orders.get(ch, 255)
        if order < 64 and previous < 64:
            total += 1
            positive += matrix[previous * 64 + order] == 3
        previous = order
    return positive / max(total, 1)


def generate(language, output):
    train, counted = training_text(language)
    counts = collections.Counter(counted)
    orders, frequent_count = rank_characters(language, counts)
    matrix, total, positive, seen, filled = pair_matrix(counted, orders, frequent_count)
    ratio = language.get("ratio") or "%.6ff" % (positive / total)
    if language.get("pairs") == "all words":
        ratio = "%.6ff" % filtered_ratio(train, orders, matrix)
    unigrams = collections.Counter(train)
    letter_of = {o: "U+%04X %s" % (ord(ch), ch) for ch, o in orders.items() if o < 64}

    name = language["name"]
    out = []
    title = ("%s language model of the single-byte probers: the frequency order of every"
             " byte in %s, and the letter-pair categories."
             % (name, ", ".join(p[0] for p in language["pages"])))
    out.extend("// " + line for line in textwrap.wrap(title, 76))
    out.append("//")
    out.append("// Generated by tools/langstats/gen_sbcs_models.py; do not edit by hand.")
    out.append("// Regenerate from the source tree's root, with the corpus packages named")
    out.append("// below installed:")
    out.append("//     python3 tools/langstats/gen_sbcs_models.py")
    out.append("//")
    legend = ("Orders 1 to %d: the %s letters ranked by their count in the corpus, 1 the"
              " most frequent; 64 to 249: rarer letters, letters of other languages and"
              " scripts, marks, then the high symbols and punctuation; the C1 controls"
              " and undefined bytes share 249 with the rarest of those. All of these"
              " count as characters, the orders below 64 as frequent ones. Not counted:"
              " 252 ASCII digits; 253 ASCII symbols and punctuation, spaces, format"
              " characters; 254 CR and LF; 255 the controls 00-1F."
              % (frequent_count, name))
    pairs = ("Pair categories: the 512 most frequent pairs of two letters of order below"
             " 64 are 3, the next 512 are 2, other pairs seen 1, unseen pairs 0.")
    if filled:
        pairs += (" The corpus has only %d distinct pairs, so %d entries of category 2 lie"
                  " on cells of unused orders (above %d), which no byte reaches."
                  % (seen, filled, frequent_count))
    out.extend("// " + line for line in textwrap.wrap(legend, 76))
    out.extend("// " + line for line in textwrap.wrap(pairs, 76))
    out.append("//")
    costs = ("Costs of the bytes 80-FF, in sixteenths of a bit: -log2 of the share of"
             " the byte's character among the corpus's characters beyond ASCII; a byte"
             " that is no character of the code page costs %d times more than a"
             " character seen once, a space or format character as one in %d. The"
             " group compares the summed costs of code pages of one language, which"
             " differ only on the bytes they read differently."
             % (round(1 / UNDEFINED_SHARE), round(1 / NEUTRAL_SHARE)))
    out.extend("// " + line for line in textwrap.wrap(costs, 76))
    out.append("//")
    out.append("// Corpus: the training part (tools/langstats/corpus.py) of the LibreOffice")
    out.append("// help pages and user-interface translations in the Debian packages")
    for lang in language.get("corpus", (language["lang"],)):
        for line in package_versions(lang):
            out.append("//     " + line)
    if "ratio" not in language:
        out.append("// counted in the words that hold a character beyond ASCII, as the")
        out.append("// single-byte group's filter passes them.")
    out.append("// %d letter pairs counted, %d distinct; the 512 of category 3 make up"
               % (total, seen))
    out.append("// %.4f of them (typical ratio used by the probers: %s)."
               % (positive / total, ratio.rstrip("f")))
    out.append("")
    out.append('#include "encodingprober/generated/sbcsmodellist_p.h"')
    out.append("")
    out.append("namespace velencodingprober {")
    out.append("")
    out.append("namespace {")
    for page_name, codec, ident in language["pages"]:
        table = char_to_order(codec, orders)
        assert sorted(v for v in table if v < 64) == list(range(1, frequent_count + 1)), page_name
        out.append("")
        out.append("// %s, decoded with Python's %s codec" % (page_name, codec))
        out.append("constexpr quint8 %sOrders[256] = {" % ident)
        out.append(format_order_map(codec, table))
        out.append("};")
        out.append("constexpr quint16 %sCosts[128] = {" % ident)
        out.append(format_costs(high_byte_costs(codec, unigrams, orders)))
        out.append("};")
    out.append("")
    out.append("")
    out.append("// Row: order of the previous letter; column: order of the current one.")
    out.append("constexpr quint8 %s[64 * 64] = {" % language["matrix"])
    out.append(format_matrix(matrix, letter_of))
    out.append("};")
    out.append("")
    stem = language["matrix"].replace("PairCategory", "")
    lanes, reversed_lanes = stem + "PairLanes", stem + "ReversedPairLanes"
    out.append("// Tables of the counting loop, derived at compile time.")
    for page_name, codec, ident in language["pages"]:
        out.append("constexpr SingleByteCounting %sCounting =" % ident)
        out.append("    deriveCounting(%sOrders, %sCosts);" % (ident, ident))
    out.append("constexpr PairLanes %s = derivePairLanes(%s, false);"
               % (lanes, language["matrix"]))
    out.append("constexpr PairLanes %s = derivePairLanes(%s, true);"
               % (reversed_lanes, language["matrix"]))
    out.append("")
    out.append("} // namespace")
    out.append("")
    for page_name, codec, ident in language["pages"]:
        out.append("const SingleByteModel %s = {" % ident)
        out.append("    %sOrders, %s, %s, \"%s\"," % (ident, language["matrix"],
                                                  ratio, page_name))
        out.append("    %sCosts, &%sCounting, &%s, &%s};" % (ident, ident, lanes,
                                                        reversed_lanes))
    out.append("")
    out.append("} // namespace velencodingprober")
    path = os.path.join(output, language["file"])
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%s: %d letters, %d pairs, %d distinct, positive share %.4f, %d filled -> %s"
          % (name, frequent_count, total, seen, positive / total, filled, path))


LIST_HEADER = "sbcsmodellist_p.h"
LIST_SOURCE = "sbcsmodellist.cpp"


def list_entries():
    """(language, page name, C++ identifier) of every model, in list order."""
    return [(language, page, ident) for language in LANGUAGES
            for page, _, ident in language["pages"]]


def generate_list(output):
    entries = list_entries()
    head = [
        "// The single-byte language models, declared in list order, and their",
        "// number. Generated by tools/langstats/gen_sbcs_models.py from its list",
        "// of languages; do not edit by hand. Regenerate from the source tree's",
        "// root (no corpus needed):",
        "//     python3 tools/langstats/gen_sbcs_models.py --list",
        "#ifndef TARSIN_ENCODINGPROBER_SBCSMODELLIST_P_H",
        "#define TARSIN_ENCODINGPROBER_SBCSMODELLIST_P_H",
        "",
        '#include "encodingprober/models/sbcsmodels_p.h"',
        "",
        "namespace velencodingprober {",
        "",
    ]
    for language in LANGUAGES:
        head.append("// %s" % language["name"])
        for _, _, ident in language["pages"]:
            head.append("extern const SingleByteModel %s;" % ident)
    head += [
        "",
        "constexpr int SingleByteModelCount = %d;" % len(entries),
        "extern const SingleByteModelEntry singleByteModels[SingleByteModelCount];",
        "",
        "} // namespace velencodingprober",
        "",
        "#endif",
    ]
    body = [
        "// The single-byte language models in list order, with their languages and",
        "// scripts. Generated by tools/langstats/gen_sbcs_models.py from its list",
        "// of languages; do not edit by hand. Regenerate from the source tree's",
        "// root (no corpus needed):",
        "//     python3 tools/langstats/gen_sbcs_models.py --list",
        "",
        '#include "encodingprober/generated/sbcsmodellist_p.h"',
        "",
        "namespace velencodingprober {",
        "",
        "const SingleByteModelEntry singleByteModels[SingleByteModelCount] = {",
    ]
    for language, page, ident in entries:
        corpus_langs = " ".join(language.get("corpus", (language["lang"],)))
        body.append('    {&%s, "%s", "%s", "%s", QChar::Script_%s, %s, %s},'
                    % (ident, language["lang"], language["name"], corpus_langs,
                       language["script"].title(),
                       "true" if language.get("hebrew") else "false",
                       "true" if language.get("western") else "false"))
    body += ["};", "", "} // namespace velencodingprober", ""]
    for name, lines in ((LIST_HEADER, head), (LIST_SOURCE, body)):
        path = os.path.join(output, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
    print("model list: %d models -> %s, %s" % (len(entries), LIST_HEADER, LIST_SOURCE))


def check_list(committed):
    """Compares the model list with what generate_list writes (no corpus)."""
    with tempfile.TemporaryDirectory() as scratch:
        generate_list(scratch)
        differ = generatedcheck.differing_files(scratch, committed, [LIST_HEADER, LIST_SOURCE])
    return 1 if differ else 0


def check_without_corpus(committed):
    """What the committed models must be whatever the corpus said: each
    model file defines the models of its language's pages under their
    names, every page of a language gives each character the same order
    (read back from the committed order maps with the pages' codecs), and
    each order map classes the bytes as char_to_order does (digits, ASCII
    punctuation, line breaks, controls, undefined bytes)."""
    failed = False
    for language in LANGUAGES:
        path = os.path.join(committed, language["file"])
        with open(path, encoding="utf-8") as f:
            source = f.read()
        orders, tables = {}, []
        for page, codec, ident in language["pages"]:
            definition = (r'const SingleByteModel %s = \{\n    %sOrders, %s, [0-9.]+f, "%s",'
                          % (ident, ident, language["matrix"], re.escape(page)))
            table = re.search(r"constexpr quint8 %sOrders\[256\] = \{(.*?)\};" % ident,
                              source, re.S)
            if not re.search(definition, source) or not table:
                print("differs: %s does not define %s as %s" % (path, ident, page))
                failed = True
                continue
            values = [int(v) for v in re.findall(r"\d+", re.sub(r"//.*", "", table.group(1)))]
            tables.append((page, codec, values))
            for b, order in enumerate(values):
                ch = decode_byte(codec, b)
                if order >= LAST_OTHER or ch is None:
                    continue
                if orders.setdefault(ch, order) != order:
                    print("differs: %s, %s byte %02X (U+%04X) has order %d, another page %d"
                          % (path, page, b, ord(ch), order, orders[ch]))
                    failed = True
        for page, codec, values in tables:
            expected = char_to_order(codec, orders)
            for b in range(256):
                # A character that no page gives an order below 249 shares 249.
                if values[b] != expected[b] and not (values[b] == LAST_OTHER and expected[b] == 253):
                    print("differs: %s, %s byte %02X: order %d, the byte classes give %d"
                          % (path, page, b, values[b], expected[b]))
                    failed = True
                    break
    return 1 if failed else 0


def check(languages, committed):
    """Regenerates the models of the languages whose corpus is installed into
    a scratch directory and compares their data with the committed files
    (see generatedcheck.py)."""
    missing = {}
    with tempfile.TemporaryDirectory() as scratch:
        names = []
        for language in languages:
            packages = generatedcheck.corpus_missing(
                list(language.get("corpus", (language["lang"],))))
            if packages:
                missing[language["name"]] = packages
                continue
            generate(language, scratch)
            names.append(language["file"])
        differ = generatedcheck.differing_files(scratch, committed, names)
    if differ:
        return 1
    for name, packages in missing.items():
        print("%s not checked: corpus not installed (%s)" % (name, " ".join(packages)))
    return generatedcheck.SKIPPED if missing else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--output", default="src/encodingprober/generated")
    ap.add_argument("--check", action="store_true",
                    help="compare the data of the files in --output with what would be "
                         "written, write nothing")
    ap.add_argument("--list", action="store_true",
                    help="the model list only (with --check: the list and what the models "
                         "must be without a corpus)")
    ap.add_argument("languages", nargs="*", metavar="LANG",
                    help="ru, el, bg, he, ce, tr, baltic, et, uk, be, ar, fa, th, vi,"
                         " it, western (default all)")
    args = ap.parse_args(argv)
    if args.check and args.list:
        return check_list(args.output) or check_without_corpus(args.output)
    if args.list:
        generate_list(args.output)
        return 0
    if args.check:
        if check_list(args.output) or check_without_corpus(args.output):
            return 1
        return check([language for language in LANGUAGES
                      if not args.languages or language["lang"] in args.languages],
                     args.output)
    for language in LANGUAGES:
        if not args.languages or language["lang"] in args.languages:
            generate(language, args.output)
    generate_list(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
