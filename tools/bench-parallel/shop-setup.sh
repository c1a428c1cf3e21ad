# Sourced by the benchmark scripts beside it, with `scales` set: a private work folder
# (removed at the end, with the simulators in `sims` stopped), the engine's lock folder,
# the scales' addresses in `ips` and the shop folder with the path of its price list.
work="$(mktemp -d)"
export FIREBIRD_LOCK="$work/lock"
mkdir -p "$FIREBIRD_LOCK"

sims=()
cleanup() {
  [ ${#sims[@]} -eq 0 ] || kill "${sims[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ips=()
for i in $(seq 1 "$scales"); do ips+=("127.0.0.$((i + 1))"); done
list="$work/dukkan/fiyatlar.txt"
mkdir -p "$work/dukkan"
