#!/bin/sh
# Writes the single-byte detection fixtures of tests/encodingprober/data/:
# about 5 KB (UTF-8) of held-out running text per language, lines that are at
# least half non-ASCII so that untranslated English is left out, converted
# with iconv into each code page of the language's models. Characters a code
# page lacks are dropped (iconv -c). Visual Hebrew is the same text with each
# line reversed (characters in display order), in ISO-8859-8.
#
# Usage, from the source tree's root, with the corpus packages installed
# (see tools/langstats/corpus.py):
#     sh tools/langstats/make_sbcs_fixtures.sh
set -eu
out=tests/encodingprober/data
corpus="python3 tools/langstats/corpus.py --part heldout --dense 0.5 --max-bytes 5000"

fixture() { # language, iconv encoding, file suffix
    $corpus "$1" | iconv -c -f UTF-8 -t "$2" > "$out/sbcs-$1.$3.txt"
}

fixture ru WINDOWS-1251 windows-1251
fixture ru KOI8-R koi8-r
fixture ru ISO-8859-5 iso-8859-5
fixture ru MAC-CYRILLIC x-mac-cyrillic
fixture ru IBM866 ibm866
fixture ru IBM855 ibm855
fixture bg ISO-8859-5 iso-8859-5
fixture bg WINDOWS-1251 windows-1251
fixture el ISO-8859-7 iso-8859-7
fixture el WINDOWS-1253 windows-1253
fixture he WINDOWS-1255 windows-1255
$corpus he | python3 -c '
import sys
for line in sys.stdin.read().split("\n")[:-1]:
    sys.stdout.write(line[::-1] + "\n")' | iconv -c -f UTF-8 -t ISO-8859-8 > "$out/sbcs-he.visual.iso-8859-8.txt"
# Italian writes few letters beyond ASCII: every held-out line that has one.
python3 tools/langstats/corpus.py --part heldout --dense 0.01 --max-bytes 5000 it \
    | iconv -c -f UTF-8 -t WINDOWS-1252 > "$out/sbcs-it.windows-1252.txt"
