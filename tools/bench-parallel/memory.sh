#!/usr/bin/env bash
# Peak memory of an unattended run that loads many products into many scales side by
# side: a program folder with SCALES simulated scales (each a process of its own, so
# their memory is not counted), PRODUCTS products, and `morvanta --auto-once` measured
# with /usr/bin/time. Two runs: the import of the whole price list followed by the
# loading, then the loading alone (the price list cut to one line, the products stay).
#
#   tools/bench-parallel/memory.sh [PRODUCTS=100000] [SCALES=8] [BUILD=build]
set -euo pipefail
cd "$(dirname "$0")/../.."
products="${1:-100000}"
scales="${2:-8}"
bin="${3:-build}/bin"
# shellcheck source=tools/bench-parallel/shop-setup.sh
. tools/bench-parallel/shop-setup.sh
{
  printf 'PLU;BARKOD;ADI;FIYAT\r\n'
  awk -v n="$products" 'BEGIN { for (i = 1; i <= n; i++) printf "%d;%d;URUN %d SIS KOFTE;%d,%02d\r\n", i, 2700000 + i, i, 10 + i % 900, i % 100 }'
} > "$list"
"$bin/morvanta-setup" --demo --scales "$(IFS=,; echo "${ips[*]}")" "$work/dukkan" > /dev/null
printf 'Port=5600\r\nConnectTimeoutMs=2000\r\nReplyTimeoutMs=10000\r\n' > "$work/dukkan/system.cfg"
for ip in "${ips[@]}"; do
  "$bin/morvanta-scale-sim" --listen "$ip" --port 5600 > /dev/null &
  sims+=($!)
done
sleep 0.5

measure() {
  local label="$1"
  /usr/bin/time -f "%M %e" -o "$work/time" "$bin/morvanta" --dir "$work/dukkan" --auto-once \
    --summary "$work/ozet.json" > "$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  read -r kb seconds < "$work/time"
  grep -q '"exit_status": 0' "$work/ozet.json" || { cat "$work/ozet.json"; exit 1; }
  printf '%-40s peak %6.1f MiB  %6.1f s\n' "$label" "$(echo "$kb / 1024" | bc -l)" "$seconds"
}

echo "$products products, $scales scales side by side"
measure "import, then loading"
printf 'PLU;BARKOD;ADI;FIYAT\r\n1;2700001;URUN 1 SIS KOFTE;11,01\r\n' > "$list"
measure "loading alone"
