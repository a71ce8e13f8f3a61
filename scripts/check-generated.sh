#!/usr/bin/env bash
# Checks that the committed generated sources are what their generators
# write: the entity table (tools/gen-entities/) and the detector's language
# statistics (tools/langstats/). Run it whenever a table or a generator
# changes. Installs the corpus packages first (the LibreOffice help and
# translations and the HTML entity sets of scripts/packages-dev.txt, with
# scripts/setup.sh --dev).
#
# These are the commands of the CTest tests *_generated, which skip when the
# corpus is missing; here a missing corpus is an error.
set -euo pipefail
cd "$(dirname "$0")/.."

# The corpus packages are among the development packages that set-up installs.
TARSIN_SETUP_ONLY=1 bash scripts/setup.sh --dev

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
