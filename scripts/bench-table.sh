#!/usr/bin/env bash
# Prints the README's benchmark table (speedup of each kernel over its baseline,
# i686 and x86-64) from fresh benchmark runs of both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for preset in i686 x86-64; do
    # Rows end with baseline ns, kernel ns and the speedup; names may hold spaces.
    ./scripts/bench-summary.sh "$preset" |
        awk 'NF >= 4 && $NF ~ /^[0-9.]+x$/ {name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i; print name "\t" $NF}' \
        >"$tmp/$preset"
done
echo "| kernel | i686 speedup | x86-64 speedup |"
echo "|---|---|---|"
awk -F '\t' 'NR == FNR {a[$1] = $2; next} {printf "| %s | %s | %s |\n", $1, ($1 in a ? a[$1] : "-"), $2}' "$tmp/i686" "$tmp/x86-64"
