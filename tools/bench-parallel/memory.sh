#!/usr/bin/env bash
# Peak memory of an unattended run that loads many products into many scales side by
# side: a program folder with SCALES simulated scales (each a process of its own, so
# their memory is not counted), PRODUCTS products, and `morvanta --auto-once` measured
# with /usr/bin/time. Three runs: the import of the whole price list followed by the
# loading (the scales' memory written for the first time), the loading alone (the price
# list cut to one line, the products staying), and `--changed-only` after every price
# changed (the whole list imported again, every product sent to every scale, each
# scale's memory forgotten and written anew). Each must end with exit status 0 and stay
# under LIMIT_MB (default 200) MB, or the script ends with status 1.
#
#   tools/bench-parallel/memory.sh [PRODUCTS=100000] [SCALES=8] [BUILD=build]
set -euo pipefail
cd "$(dirname "$0")/../.."
products="${1:-100000}"
scales="${2:-8}"
bin="${3:-build}/bin"
limit_mb="${LIMIT_MB:-200}"
# shellcheck source=tools/bench-parallel/shop-setup.sh
. tools/bench-parallel/shop-setup.sh
# The price list; `shift` moves every price.
write_list() {
  local shift="$1"
  {
    printf 'PLU;BARKOD;ADI;FIYAT\r\n'
    awk -v n="$products" -v s="$shift" 'BEGIN { for (i = 1; i <= n; i++) printf "%d;%d;URUN %d SIS KOFTE;%d,%02d\r\n", i, 2700000 + i, i, 10 + s + i % 900, i % 100 }'
  } > "$list"
}
write_list 0
"$bin/morvanta-setup" --demo --scales "$(IFS=,; echo "${ips[*]}")" "$work/dukkan" > /dev/null
printf 'Port=5600\r\nConnectTimeoutMs=2000\r\nReplyTimeoutMs=10000\r\n' > "$work/dukkan/system.cfg"
for ip in "${ips[@]}"; do
  "$bin/morvanta-scale-sim" --listen "$ip" --port 5600 > /dev/null &
  sims+=($!)
done
sleep 0.5

over=0
measure() {
  local label="$1"
  shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$bin/morvanta" --dir "$work/dukkan" --auto-once \
    --summary "$work/ozet.json" "$@" > "$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  read -r kb seconds < "$work/time"
  grep -q '"exit_status": 0' "$work/ozet.json" || { cat "$work/ozet.json"; exit 1; }
  local sent
  sent=$(grep -o '"products_sent": [0-9]*' "$work/ozet.json" | awk '{ s += $2 } END { print s }')
  printf '%-44s peak %6.1f MiB  %7.1f s  %7d sent\n' "$label" "$(echo "$kb / 1024" | bc -l)" "$seconds" "$sent"
  if [ "$kb" -gt $((limit_mb * 1000000 / 1024)) ]; then
    echo "  over the target of $limit_mb MB"
    over=1
  fi
}

echo "$products products, $scales scales side by side; load $(cut -d' ' -f1-3 /proc/loadavg)"
measure "import, then loading"
printf 'PLU;BARKOD;ADI;FIYAT\r\n1;2700001;URUN 1 SIS KOFTE;11,01\r\n' > "$list"
measure "loading alone"
write_list 7
measure "--changed-only, every price changed" --changed-only
exit "$over"
