#!/bin/sh
# Writes the multi-byte detection fixtures of tests/encodingprober/data/:
# about 6 KB of held-out running text per language (lines that are at least
# half non-ASCII, so that untranslated English is left out), converted with
# iconv. Characters the target encoding lacks are dropped (iconv -c).
#
# Usage, from the source tree's root, with the corpus packages installed
# (see tools/langstats/corpus.py):
#     sh tools/langstats/make_mbcs_fixtures.sh
set -eu
out=tests/encodingprober/data
corpus="python3 tools/langstats/corpus.py --part heldout --dense 0.5 --max-bytes 6000"

fixture() { # language, iconv encoding, file suffix
    $corpus "$1" | iconv -c -f UTF-8 -t "$2" > "$out/mbcs-$1.$3.txt"
}

fixture ja SHIFT_JIS shift_jis
fixture ja EUC-JP euc-jp
fixture ja UTF-8 utf-8
fixture zh-cn GB18030 gb18030
fixture zh-tw BIG5 big5
fixture ko EUC-KR euc-kr
