#!/usr/bin/env bash
# scripts/setup.sh asks dpkg for the armhf architecture only in the cross and
# developer set-ups, and installs the armhf packages only there. Runs the
# script with stand-ins for dpkg, dpkg-query and apt-get that log what they
# are asked and report every package missing.
#   setup-architecture-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in dpkg apt-get sudo; do
    printf '#!/bin/sh\n[ "$(basename "$0")" = sudo ] && exec "$@"\necho "$(basename "$0") $*" >> "%s/log"\n' "$work" > "$work/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
chmod +x "$work/bin/"*

run() {
    : > "$work/log"
    PATH="$work/bin:$PATH" TARSIN_SETUP_ONLY=1 bash "$source_dir/scripts/setup.sh" "$@" > /dev/null
}
fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }

run
grep -q -- '--add-architecture' "$work/log" && fail "plain set-up added an architecture"
grep -q ':armhf' "$work/log" && fail "plain set-up installed armhf packages"
grep -q 'apt-get install' "$work/log" || fail "plain set-up installed nothing"

for flag in --cross --dev; do
    run $flag
    grep -q 'dpkg --add-architecture armhf' "$work/log" || fail "$flag did not add armhf"
    grep -q 'qt6-base-dev:armhf' "$work/log" || fail "$flag did not install the armhf packages"
done
run --dev
grep -q 'libbenchmark-dev' "$work/log" || fail "--dev did not install the development packages"
run --cross
grep -q 'libbenchmark-dev' "$work/log" && fail "--cross installed the development packages"

if PATH="$work/bin:$PATH" TARSIN_SETUP_ONLY=1 bash "$source_dir/scripts/setup.sh" --bogus 2> /dev/null; then
    fail "an unknown option was accepted"
fi
# CI runs the cross stage: its set-up must ask for the cross packages.
grep -q 'setup.sh --cross' "$source_dir/.ci/run" || fail ".ci/run does not ask for the cross set-up"
echo "setup.sh: architecture and package lists as asked"
