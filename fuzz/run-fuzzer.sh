#!/usr/bin/env bash
# Smoke run of one fuzz target: a fresh working corpus seeded from the committed seeds. Further
# arguments are libFuzzer flags that override the common ones.
set -eu
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
rm -rf "$work" && mkdir -p "$work"
args=("$work")
[ -d "$seeds" ] && args+=("$seeds")
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" "${args[@]}"
