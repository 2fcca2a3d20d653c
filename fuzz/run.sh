#!/bin/sh
# Builds the history decoder's fuzz target with clang in build-fuzz and runs it for a fixed time
# (seconds, default 60) on a copy of the seed corpus. Prints one line; exits non-zero when the
# target crashed, leaked or broke the round trip, or could not be built.
set -u
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;; esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
log=$build/fuzz-history.log
mkdir -p "$build"

if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DKELVARO_BUILD_FUZZ=ON -DKELVARO_BUILD_TESTS=OFF -DKELVARO_BUILD_BENCH=OFF \
        >"$build/configure.log" 2>&1; then
    echo "history fuzz: configure failed, see $build/configure.log"
    exit 1
fi
if ! ninja -C "$build" kelvaro_history_fuzz >"$build/build.log" 2>&1; then
    echo "history fuzz: build failed, see $build/build.log"
    exit 1
fi

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/fuzz/corpus/* "$corpus"/
seeds=$(ls "$corpus" | wc -l)
artifacts=$build/fuzz-artifacts/
mkdir -p "$artifacts"

"$build/fuzz/kelvaro_history_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/history.dict" -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1
status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
files=$(ls "$corpus" | wc -l)
if [ "$status" -eq 0 ]; then
    echo "history fuzz: ok, ${runs:-?} inputs in ${seconds} s, corpus $seeds -> $files files"
else
    crash=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "history fuzz: FAILED (status $status) after ${runs:-?} inputs; input ${crash:-not saved}; log $log"
    tail -n 40 "$log"
fi
exit "$status"
