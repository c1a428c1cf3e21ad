#!/usr/bin/env bash
# Loading only what changed: a program folder with SCALES simulated scales (each a process
# of its own, at a real scale's pace of LATENCY microseconds per answered request) and
# PRODUCTS products, loaded by `morvanta --auto-once` four times, each measured with
# /usr/bin/time (wall time and peak memory), after one run that is not measured and lays
# out the shop as it stands after its first day (the catalogue imported, every scale loaded
# and its memory written):
#   1. a full load of the whole list imported again, as a shop's nightly run does (every
#      stored row is marked changed once, "E", which its first import leaves empty; every
#      product goes to every scale),
#   2. --changed-only after 50 products changed their price, the price list holding only
#      those 50 lines (a shop's program exporting the day's changes),
#   3. --changed-only with nothing changed (the price list holds one unchanged line),
#   4. --changed-only after 50 more changes, the price list holding every product, as
#      most shops' programs export it every night: the rows stored as their lines say are
#      not written again, so the run costs one read of the catalogue and 50 commits.
# A program that reads scales back (it knows --compare) is measured further:
#   5. --changed-only after the first scale lost its memory (SIGUSR1 to its simulator):
#      its digest differs, its directory is read and it is sent everything again;
#   6. --compare of every scale, nothing differing (a digest each);
#   7. --compare after the first scale lost its memory again (its directory read).
# Besides the run's wall time it prints the loading's (the slowest scale's, from the run
# summary); for run 5 also the first scale's own loading beside its loading in run 1.
#
#   tools/bench-parallel/changed.sh [PRODUCTS=10000] [SCALES=8] [LATENCY=2000] [BUILD=build]
set -euo pipefail
cd "$(dirname "$0")/../.."
products="${1:-10000}"
scales="${2:-8}"
latency="${3:-2000}"
bin="${4:-build}/bin"
# shellcheck source=tools/bench-parallel/shop-setup.sh
. tools/bench-parallel/shop-setup.sh
# The price list; `shift` moves the price of every 200th product (50 of 10 000); `only`
# 1 writes only those lines, 2 only the first line.
write_list() {
  local shift="$1" only="${2:-0}"
  {
    printf 'PLU;BARKOD;ADI;FIYAT\r\n'
    awk -v n="$products" -v s="$shift" -v only="$only" 'BEGIN { for (i = 1; i <= n; i++) {
        if (only == 1 && i % 200 != 0) continue
        if (only == 2 && i > 1) break
        p = 10 + i % 900; if (i % 200 == 0) p += s
        printf "%d;%d;URUN %d SIS KOFTE;%d,%02d\r\n", i, 2700000 + i, i, p, i % 100 } }'
  } > "$list"
}
write_list 0
"$bin/morvanta-setup" --demo --scales "$(IFS=,; echo "${ips[*]}")" "$work/dukkan" > /dev/null
printf 'Port=5600\r\nConnectTimeoutMs=2000\r\nReplyTimeoutMs=10000\r\n' > "$work/dukkan/system.cfg"
for ip in "${ips[@]}"; do
  "$bin/morvanta-scale-sim" --listen "$ip" --port 5600 --latency "$latency" > /dev/null &
  sims+=($!)
done
first_sim=${sims[0]}
sleep 0.5

measure() {
  local label="$1"
  shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$bin/morvanta" --dir "$work/dukkan" --auto-once \
    --summary "$work/ozet.json" "$@" > "$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  read -r kb seconds < "$work/time"
  grep -q '"exit_status": 0' "$work/ozet.json" || { cat "$work/ozet.json"; exit 1; }
  local sent loading
  sent=$(grep -o '"products_sent": [0-9]*' "$work/ozet.json" | awk '{ s += $2 } END { print s }')
  loading=$(grep -o '"seconds": [0-9.]*' "$work/ozet.json" | awk '$2 > m { m = $2 } END { print m + 0 }')
  printf '%-48s run %7.2f s  loading %7.2f s  peak %6.1f MiB  %6d sent\n' "$label" "$seconds" "$loading" \
    "$(echo "$kb / 1024" | bc -l)" "$sent"
}

# The first scale's own loading time in the summary.
first_scale_seconds() {
  grep -o '"seconds": [0-9.]*' "$work/ozet.json" | head -n 1 | awk '{ print $2 }'
}

echo "$products products, $scales scales side by side, latency $latency us per request; load $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/morvanta" --dir "$work/dukkan" --auto-once > "$work/out" 2>&1 || { cat "$work/out"; exit 1; }
measure "full load"
full_first=$(first_scale_seconds)
write_list 7 1
measure "--changed-only, 50 changed (list of changes)" --changed-only
write_list 7 2
measure "--changed-only, nothing changed" --changed-only
tail -n 1 "$work/out"
write_list 13
measure "--changed-only, 50 changed (whole list)" --changed-only

"$bin/morvanta" --help 2>/dev/null | grep -q -- --compare || exit 0
write_list 13 2
kill -USR1 "$first_sim"
sleep 0.2
measure "--changed-only, the first scale reset" --changed-only
echo "  the first scale's loading: $(first_scale_seconds) s (in the full load: $full_first s)"

compare() {
  local label="$1" expected="$2"
  local status=0
  /usr/bin/time -f "%M %e" -o "$work/time" "$bin/morvanta" --dir "$work/dukkan" --compare \
    --summary "$work/karsilastirma.json" > "$work/out" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || { cat "$work/out"; exit 1; }
  # time(1) puts a line about a non-zero exit status before its figures.
  read -r kb seconds < <(tail -n 1 "$work/time")
  printf '%-48s run %7.2f s  peak %6.1f MiB  exit %d\n' "$label" "$seconds" "$(echo "$kb / 1024" | bc -l)" "$status"
}
compare "--compare, nothing differs" 0
kill -USR1 "$first_sim"
sleep 0.2
compare "--compare, the first scale reset" 2
