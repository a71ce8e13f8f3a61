#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, all at once (one
# process per target, however many cores there are, so the whole run takes
# SECONDS), each on a scratch copy of its committed seed corpus
# (fuzz/corpus/<target>/).
# Fails when any target reports a finding; its output and the crashing input
# are kept under <build>/fuzz-findings/.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$build/fuzz-runs
findings=$build/fuzz-findings
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"

mapfile -t targets < <(find "$build/fuzz" -maxdepth 2 -type f -perm -u+x -name 'fuzz_*' | sort)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets built in $build" >&2
    exit 1
fi

run_one() {
    local target=$1 name corpus
    name=$(basename "$target")
    corpus=$work/$name
    mkdir -p "$corpus"
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$name-" -print_final_stats=1 "$corpus" \
        >"$work/$name.log" 2>&1; then
        printf '%-32s ok   %s\n' "$name" "$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs"
    else
        printf '%-32s FAIL (log: %s)\n' "$name" "$work/$name.log"
        tail -n 40 "$work/$name.log"
        return 1
    fi
}
export -f run_one
export work findings seconds root

printf '%s\n' "${targets[@]}" | xargs -P "${#targets[@]}" -I{} bash -c 'run_one "$@"' _ {}
