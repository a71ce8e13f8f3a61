#!/usr/bin/env python3
"""Running text per language from the installed LibreOffice help and translations.

The language statistics of the encoding probers (character frequency tables,
hiragana pair categories, single-byte language models) and their accuracy
benchmarks are derived from real text.  This module extracts that text from two
kinds of Debian packages:

* ``libreoffice-help-<lang>``: the help pages, HTML files under
  ``/usr/share/libreoffice/help/<dir>/``.  Only the page body (the
  ``DisplayArea`` part, without navigation, scripts, styles and the debug
  footer) is kept; markup is stripped and entities are decoded.  Help pages
  that are still untranslated contain English, which callers that count
  characters of one script simply do not count.
* ``libreoffice-l10n-<lang>``: the user-interface message catalogues, GNU
  ``.mo`` files under ``/usr/lib/libreoffice/program/resource/<dir>/LC_MESSAGES/``.
  The translated strings are kept, without menu accelerators (``~`` and the
  GTK mnemonic ``_``) and markup.  Each catalogue is cut into documents of ``MO_BLOCK`` messages, so
  that the held-out part samples every catalogue.

Every document has a stable key that does not depend on the language (for help
pages the path below the language directory, e.g. ``help/text/swriter/01/
04090000.html``; for catalogues ``l10n/sw.mo#3``).  The split into training and
held-out documents is a stable hash (SHA-1) of that key, so it is the same on
every machine, in every run and for every language: the same help page is
held out for Japanese and for Korean.  Statistics are built from the training
part only; the held-out part is for measuring detection accuracy.

Languages (``LANGUAGES``): ja, zh-cn, zh-tw, ko, ru, el, pl, cs, sk, hu, sl,
tr, et, vi (help and catalogues); bg, he, hr, ro, lt, lv, uk, be, ar, fa, th
and the Western European fr, de, es, it, pt, nl, sv, da, nb, fi (catalogues
only).  Missing packages give no documents.

Usage as a module (``sys.path`` must hold ``tools/langstats``)::

    import corpus
    for doc in corpus.documents("ja", part="train"):   # Document(key, path, text)
        count(doc.text)
    heldout = corpus.text("ko", part="heldout")          # one str, documents
                                                         # separated by "\\n\\n"
    corpus.available("he")                               # True if installed

Usage from the shell (UTF-8 on stdout; convert with iconv for fixtures)::

    tools/langstats/corpus.py --stats
    tools/langstats/corpus.py --part heldout --max-bytes 4000 ja \\
        | iconv -f UTF-8 -t SHIFT_JIS//TRANSLIT > sample.txt

``--part`` is train, heldout or all (default all); ``--source`` help, l10n or
all (default all); ``--max-bytes`` stops after that many UTF-8 bytes, at a
document or line boundary; ``--dense F`` keeps only the lines in which at
least the fraction F of the characters are non-ASCII (to skip untranslated
English).
"""

import argparse
import hashlib
import html
import html.parser
import os
import re
import struct
import sys
from collections import namedtuple

HELP_ROOT = "/usr/share/libreoffice/help"
L10N_ROOT = "/usr/lib/libreoffice/program/resource"

# language -> (help directory or None, catalogue directory)
LANGUAGES = {
    "ja": ("ja", "ja"),
    "zh-cn": ("zh-CN", "zh_CN"),
    "zh-tw": ("zh-TW", "zh_TW"),
    "ko": ("ko", "ko"),
    "ru": ("ru", "ru"),
    "el": ("el", "el"),
    "bg": (None, "bg"),
    "he": (None, "he"),
    # Central European
    "pl": ("pl", "pl"),
    "cs": ("cs", "cs"),
    "sk": ("sk", "sk"),
    "hu": ("hu", "hu"),
    "sl": ("sl", "sl"),
    "hr": (None, "hr"),
    "ro": (None, "ro"),
    # Turkish, Baltic
    "tr": ("tr", "tr"),
    "lt": (None, "lt"),
    "lv": (None, "lv"),
    "et": ("et", "et"),
    # Cyrillic besides Russian and Bulgarian
    "uk": (None, "uk"),
    "be": (None, "be"),
    # Arabic script, Thai, Vietnamese
    "ar": (None, "ar"),
    "fa": (None, "fa"),
    "th": (None, "th"),
    "vi": ("vi", "vi"),
    # Western European
    "fr": (None, "fr"),
    "de": (None, "de"),
    "es": (None, "es"),
    "it": (None, "it"),
    "pt": (None, "pt"),
    "nl": (None, "nl"),
    "sv": (None, "sv"),
    "da": (None, "da"),
    "nb": (None, "nb"),
    "fi": (None, "fi"),
}

# Fraction of documents held out for accuracy measurements.
HELDOUT_FRACTION = 0.1

# Messages per catalogue document.
MO_BLOCK = 200

Document = namedtuple("Document", "key path text")


# How text is written in the legacy code pages that lack some of its
# letters, as mail software converts it: Romanian comma-below letters as the
# cedilla forms (ISO-8859-2, windows-1250), Farsi yeh as Arabic yeh
# (windows-1256).
LEGACY_FORMS = {
    "cedilla": str.maketrans("\u0218\u0219\u021a\u021b", "\u015e\u015f\u0162\u0163"),
    "persian": str.maketrans("\u06cc", "\u064a"),
}


def legacy_forms(text, rule):
    """text with the replacements of LEGACY_FORMS[rule]."""
    return text.translate(LEGACY_FORMS[rule])


def is_heldout(key, fraction=HELDOUT_FRACTION):
    """True if the document with this key belongs to the held-out part."""
    digest = hashlib.sha1(key.encode("utf-8")).digest()
    bucket = struct.unpack(">I", digest[:4])[0] / 2.0**32
    return bucket < fraction


class _BodyText(html.parser.HTMLParser):
    """Collects the text of the DisplayArea element of a help page."""

    SKIP = {"script", "style", "noscript", "footer", "header", "aside"}
    BLOCK = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "td", "th",
             "tr", "div", "br", "pre", "table", "ul", "ol", "dt", "dd"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.in_body = False
        self.body_depth = 0  # depth of open <div> inside DisplayArea
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if not self.in_body:
            if tag == "div" and dict(attrs).get("id") == "DisplayArea":
                self.in_body = True
                self.body_depth = 1
            return
        if tag == "div":
            self.body_depth += 1
        if tag in self.SKIP:
            self.skip += 1
        if tag in self.BLOCK:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if not self.in_body:
            return
        if tag in self.SKIP and self.skip:
            self.skip -= 1
        if tag in self.BLOCK:
            self.parts.append("\n")
        if tag == "div":
            self.body_depth -= 1
            if self.body_depth == 0:
                self.in_body = False

    def handle_data(self, data):
        if self.in_body and not self.skip:
            self.parts.append(data)


def _tidy(text):
    """Collapses blanks within lines and drops empty lines."""
    lines = (re.sub(r"[ \t\r\f\v\u00a0]+", " ", line).strip()
             for line in text.split("\n"))
    return "\n".join(line for line in lines if line)


def help_page_text(path):
    """The running text of one help page."""
    with open(path, encoding="utf-8", errors="replace") as f:
        source = f.read()
    parser = _BodyText()
    parser.feed(source)
    parser.close()
    return _tidy("".join(parser.parts))


def mo_messages(path):
    """The translated strings of a GNU .mo catalogue, in catalogue order."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 28:
        return []
    magic = struct.unpack("<I", data[:4])[0]
    endian = "<" if magic == 0x950412DE else ">"
    _, count, _, trans_offset = struct.unpack(endian + "4I", data[4:20])
    messages = []
    for i in range(count):
        length, offset = struct.unpack(
            endian + "2I", data[trans_offset + 8 * i:trans_offset + 8 * i + 8])
        raw = data[offset:offset + length]
        if not raw:
            continue
        for form in raw.split(b"\0"):  # plural forms
            text = form.decode("utf-8", errors="replace")
            if text.startswith("Project-Id-Version:"):
                continue  # the header entry
            text = text.replace("~", "")
            text = re.sub(r"_(?=\w)", "", text)  # GTK mnemonics
            text = re.sub(r"<[^>]*>", " ", text)
            text = html.unescape(text)
            text = _tidy(text)
            if text:
                messages.append(text)
    return messages


def _help_documents(directory):
    root = os.path.join(HELP_ROOT, directory)
    if not os.path.isdir(root):
        return
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".html", ".xhp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel == "noscript.html":
                continue
            text = help_page_text(path)
            if text:
                yield Document("help/" + rel, path, text)


def _l10n_documents(directory):
    root = os.path.join(L10N_ROOT, directory, "LC_MESSAGES")
    if not os.path.isdir(root):
        return
    for name in sorted(os.listdir(root)):
        if not name.endswith(".mo"):
            continue
        path = os.path.join(root, name)
        messages = mo_messages(path)
        for block in range(0, len(messages), MO_BLOCK):
            text = "\n".join(messages[block:block + MO_BLOCK])
            yield Document("l10n/%s#%d" % (name, block // MO_BLOCK), path, text)


def documents(lang, part="all", sources=("help", "l10n")):
    """Yields the documents of a language in a fixed order.

    part: "train", "heldout" or "all"; sources: any of "help", "l10n".
    """
    if lang not in LANGUAGES:
        raise ValueError("unknown language %r (known: %s)"
                         % (lang, ", ".join(sorted(LANGUAGES))))
    if part not in ("train", "heldout", "all"):
        raise ValueError("part must be train, heldout or all")
    help_dir, l10n_dir = LANGUAGES[lang]
    streams = []
    if "help" in sources and help_dir:
        streams.append(_help_documents(help_dir))
    if "l10n" in sources:
        streams.append(_l10n_documents(l10n_dir))
    for stream in streams:
        for doc in stream:
            if part == "all" or (part == "heldout") == is_heldout(doc.key):
                yield doc


def text(lang, part="all", sources=("help", "l10n")):
    """All documents of a language joined by blank lines."""
    return "\n\n".join(doc.text for doc in documents(lang, part, sources))


def available(lang):
    """True if at least one package of the language is installed."""
    help_dir, l10n_dir = LANGUAGES[lang]
    return bool((help_dir and os.path.isdir(os.path.join(HELP_ROOT, help_dir)))
                or os.path.isdir(os.path.join(L10N_ROOT, l10n_dir, "LC_MESSAGES")))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("languages", nargs="*", metavar="LANG")
    ap.add_argument("--part", choices=("train", "heldout", "all"), default="all")
    ap.add_argument("--source", choices=("help", "l10n", "all"), default="all")
    ap.add_argument("--max-bytes", type=int, default=0)
    ap.add_argument("--dense", type=float, default=0.0, metavar="F")
    ap.add_argument("--stats", action="store_true",
                    help="print documents and characters per language and part")
    args = ap.parse_args(argv)
    sources = ("help", "l10n") if args.source == "all" else (args.source,)
    langs = args.languages or (sorted(LANGUAGES) if args.stats else [])
    if not langs:
        ap.error("name at least one language")
    out = sys.stdout.buffer
    for lang in langs:
        if lang not in LANGUAGES:
            ap.error("unknown language %r" % lang)
        if args.stats:
            counts = {"train": [0, 0], "heldout": [0, 0]}
            for doc in documents(lang, "all", sources):
                c = counts["heldout" if is_heldout(doc.key) else "train"]
                c[0] += 1
                c[1] += len(doc.text)
            print("%-6s train %5d docs %9d chars   heldout %4d docs %8d chars"
                  % (lang, counts["train"][0], counts["train"][1],
                     counts["heldout"][0], counts["heldout"][1]))
            continue
        written = 0
        for doc in documents(lang, args.part, sources):
            body = doc.text
            if args.dense > 0:
                body = "\n".join(
                    line for line in body.split("\n")
                    if sum(1 for c in line if ord(c) >= 0x80) >= args.dense * len(line))
                if not body:
                    continue
            data = (body + "\n\n").encode("utf-8")
            if args.max_bytes and written + len(data) > args.max_bytes:
                # finish on a line boundary
                rest = data[:args.max_bytes - written]
                cut = rest.rfind(b"\n")
                if cut > 0:
                    out.write(rest[:cut + 1])
                break
            out.write(data)
            written += len(data)
    out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
