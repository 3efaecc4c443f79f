#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# Peak memory (maximum resident set size) of `quillet-cli list --tsv` on the generated
# 40 000-track library, beside a program that parses the same iTunesDB with libgpod.
# Target: quillet-cli below libgpod. Exit status 1 when the target is missed.
#
#   bench/peak_memory.sh [BUILD]   BUILD: a release build with -DQUILLET_BENCH=ON (default build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
log=$(mktemp)
if ! cmake --build "$build" -j"$(nproc)" --target quillet-cli gpod_parse library_load_bench >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 2
fi
rm -f "$log"

mapfile -t roots < <("$build/bench/library_load_bench" --fixture-paths)
itunesdb=${roots[0]:?no generated iTunesDB library}
sqlite=${roots[1]:?no generated SQLite library}

measure() {  # prints the peak resident set size, in KiB, of the command given
  local out
  out=$(mktemp)
  /usr/bin/time -f %M -o "$out" "$@" >/dev/null 2>&1 || { rm -f "$out"; echo "failed: $*" >&2; return 1; }
  tail -n 1 "$out"
  rm -f "$out"
}

cli_itunesdb=$(measure "$build/app/quillet-cli/quillet-cli" list --tsv "$itunesdb")
cli_sqlite=$(measure "$build/app/quillet-cli/quillet-cli" list --tsv "$sqlite")
gpod=$(measure "$build/bench/gpod_parse" "$itunesdb")

printf 'peak RSS, KiB\n'
printf '  quillet-cli list --tsv, iTunesDB: %8d\n' "$cli_itunesdb"
printf '  quillet-cli list --tsv, SQLite:   %8d\n' "$cli_sqlite"
printf '  gpod_parse (itdb_parse):          %8d\n' "$gpod"
if ((cli_itunesdb < gpod)); then
  echo "target met: quillet-cli below libgpod"
else
  echo "target MISSED: quillet-cli not below libgpod"
  exit 1
fi
