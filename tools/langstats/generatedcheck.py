#!/usr/bin/env python3
"""Checks that committed generated sources are what their generator writes.

The generators of this folder record the corpus packages' versions and some
corpus figures in the comments at the top of each file.  A check compares
only the data: every line that is not a comment line ("//" after optional
blanks), so a newer package release with the same text passes, while any
changed table entry fails.

A check whose corpus is not installed exits with SKIPPED (77), which CTest
reports as a skipped test (SKIP_RETURN_CODE), never as a passed one.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

SKIPPED = 77


def corpus_missing(langs):
    """The corpus packages of the languages that are not installed."""
    missing = []
    for lang in langs:
        help_dir, l10n_dir = corpus.LANGUAGES[lang]
        if help_dir and not os.path.isdir(os.path.join(corpus.HELP_ROOT, help_dir)):
            missing.append("libreoffice-help-" + lang)
        if not os.path.isdir(os.path.join(corpus.L10N_ROOT, l10n_dir, "LC_MESSAGES")):
            missing.append("libreoffice-l10n-" + lang)
    return missing


def data_lines(path):
    """The lines of a generated source that are not comment lines."""
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if not line.lstrip().startswith("//")]


def differing_files(fresh_dir, committed_dir, names):
    """Compares the data of fresh_dir/name and committed_dir/name for each
    name; prints the first differing line of each file that differs and
    returns the names of those files."""
    differ = []
    for name in names:
        committed = os.path.join(committed_dir, name)
        if not os.path.exists(committed):
            print("missing: %s" % committed)
            differ.append(name)
            continue
        fresh, old = data_lines(os.path.join(fresh_dir, name)), data_lines(committed)
        if fresh == old:
            continue
        differ.append(name)
        for i, (a, b) in enumerate(zip(fresh + [""], old + [""])):
            if a != b:
                print("differs: %s, data line %d:\n  generated: %s\n  committed: %s"
                      % (name, i + 1, a, b))
                break
    return differ
