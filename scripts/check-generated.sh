#!/usr/bin/env bash
# Checks that the committed generated sources are what their generators
# write: the entity table (tools/gen-entities/) and the detector's language
# statistics (tools/langstats/). Run it whenever a table or a generator
# changes. Installs the corpus packages first (the LibreOffice help and
# translations and the HTML entity sets listed in scripts/packages-dev.txt).
#
# These are the commands of the CTest tests *_generated, which skip when the
# corpus is missing; here a missing corpus is an error.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=$(grep -E '^(libreoffice-(help|l10n)-|w3c-sgml-lib$)' scripts/packages-dev.txt | xargs)
missing=()
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

generated=src/encodingprober/generated
checks=(
    "tools/gen-entities/gen_entities.py --check src/charsets/entitytable.cpp"
    "tools/langstats/mbcs_tables.py --check --output $generated"
    "tools/langstats/gen_sbcs_models.py --check --output $generated"
)
failed=0
for check in "${checks[@]}"; do
    echo "== $check"
    status=0
    # shellcheck disable=SC2086 # the words of one command
    python3 -B $check || status=$?
    case $status in
        0) echo "up to date" ;;
        77) echo "tarsin: check-generated: corpus still missing, nothing compared" >&2; failed=1 ;;
        *) echo "tarsin: check-generated: out of date; regenerate with the command named in the file's header" >&2; failed=1 ;;
    esac
done
exit $failed
