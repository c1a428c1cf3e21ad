#!/usr/bin/env bash
# The Debian package, checked and installed on this machine, then removed again:
#  - build it (scripts/package.sh) and check it: lintian (no errors), desktop-file-validate,
#    appstreamcli validate, systemd-analyze verify on its units;
#  - install it with apt-get, check every program's --version and --help and the manual
#    pages (man -w), lay out a shop with the installed morvanta-setup --demo and run the
#    installed morvanta --auto-once against the installed morvanta-scale-sim on 127.0.0.1,
#    the folder named by a per-user settings file; the same on a copy of the sample shop;
#  - remove it (the shop's folder stays, and so does the conffile), then purge it (the
#    conffile goes), and purge whatever the installation pulled in.
# PACKAGE_DEB=path checks a package built before instead of building one.
# The machine is left as it was found: a dpkg setting that keeps manual pages out
# (/etc/dpkg/dpkg.cfg.d/excludes in minimal images) is lifted for our pages only while
# the test runs. Needs root (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

known() { dpkg-query -W -f='${Status}' morvanta 2>/dev/null | grep -q "ok installed\|config-files"; }
if known; then
  fail "morvanta is installed on this machine already; this test installs and removes it"
fi

work="$(mktemp -d /tmp/morvanta-package.XXXXXX)"
pids=()
man_include=/etc/dpkg/dpkg.cfg.d/zz-morvanta-package-test
installed_before="$work/installed-before"
stop_pid() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }
cleanup() {
  local status=$? p
  set +e
  for p in "${pids[@]}"; do stop_pid "$p"; done
  if known; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq morvanta >/dev/null
  fi
  if [ -f "$installed_before" ]; then
    local added
    added="$(installed_packages | comm -13 "$installed_before" -)"
    [ -z "$added" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null
  fi
  $sudo rm -f "$man_include"
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
  local candidate
  for _ in $(seq 50); do
    candidate=$((20000 + RANDOM % 20000))
    if ! port_in_use "$candidate"; then echo "$candidate"; return 0; fi
  done
  fail "no free port"
}

# 1. Build and check the package file (PACKAGE_DEB: check one built before instead).
step "package"
deb="${PACKAGE_DEB:-}"
[ -n "$deb" ] || deb="$(./scripts/package.sh | tail -n 1)"
deb="$(realpath "$deb")"
[ -f "$deb" ] || fail "no package: $deb"
echo "$deb"
step "lintian"
lintian --fail-on error --display-info "$deb" | tee "$work/lintian.txt" || fail "lintian found errors"
dpkg-deb -x "$deb" "$work/tree"
step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work"/tree/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml
for size in 16x16 48x48 256x256 scalable; do
  ls "$work"/tree/usr/share/icons/hicolor/$size/apps/morvanta.* >/dev/null || fail "no $size icon"
done

# 2. Install it. Minimal images keep manual pages out; our own are let in for the test.
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  printf 'path-include=/usr/share/man/man1/morvanta*\npath-include=/usr/share/man/tr/man1/morvanta*\n' |
    $sudo tee "$man_include" >/dev/null
fi
installed_packages > "$installed_before"
step "apt-get install"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
for program in morvanta morvanta-setup morvanta-scale-sim; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not on the PATH"
  "$program" --version | grep -qx "$program 5\.[0-9.]*" || fail "$program --version: $("$program" --version)"
  help="$("$program" --help)"
  echo "$help" | head -n 1 | grep -qi "^usage: \(/usr/bin/\)\?$program " || fail "$program --help does not name it"
  man -w "$program" >/dev/null || fail "no manual page for $program"
  man -L tr -w "$program" | grep -q "/man/tr/man1/$program\.1" || fail "no Turkish manual page for $program"
done
echo "manual page: $(man -w morvanta)"
[ -f /etc/morvanta/morvanta.conf ] || fail "no /etc/morvanta/morvanta.conf"
dpkg-query -W -f='${Conffiles}\n' morvanta | grep -q /etc/morvanta/morvanta.conf || fail "morvanta.conf is no conffile"
[ -f /usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/morvanta/libPBusDrv.so ] || fail "no scale driver"
[ ! -e /usr/bin/libPBusDrv.so ] || fail "a driver beside the programs would hide the package's folder"

step "systemd-analyze verify"
units=(/lib/systemd/system/morvanta-nightly@.service /lib/systemd/system/morvanta-nightly@.timer
       /lib/systemd/system/morvanta-auto@.service)
# Works without systemd running (a container): it reads the files and checks the programs.
systemd-analyze verify --man=no "${units[@]}" > "$work/verify.txt" 2>&1 || { cat "$work/verify.txt"; fail "systemd-analyze verify"; }
cat "$work/verify.txt"
if grep -q "morvanta" "$work/verify.txt"; then fail "systemd-analyze found faults in the units"; fi
# Installed disabled: nothing links to them.
if ls /etc/systemd/system/*/morvanta* >/dev/null 2>&1; then fail "a unit was enabled"; fi

# 3. A shop laid out by the installed tools, loaded from the installed program.
# The user's folders of the runs below are the test's own: nothing is left in the home folder.
export FIREBIRD_LOCK="$work/lock" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$FIREBIRD_LOCK" "$XDG_CONFIG_HOME/morvanta" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
port="$(free_port)"
step "morvanta-setup --demo; morvanta-scale-sim on 127.0.0.1:$port"
shop="$work/home/dukkan"
morvanta-setup --demo --scales 127.0.0.1 "$shop" >/dev/null
printf 'Port=%s\r\nConnectTimeoutMs=2000\r\nReplyTimeoutMs=5000\r\n' "$port" > "$shop/system.cfg"
morvanta-scale-sim --listen 127.0.0.1 --port "$port" --state "$work/scale.json" > "$work/sim.out" &
pids+=($!)
for _ in $(seq 50); do
  port_in_use "$port" && break
  sleep 0.1
done
port_in_use "$port" || fail "the simulated scale did not start"

step "morvanta --auto-once, the folder from the user's settings file"
echo "MORVANTA_DIR=$shop" > "$XDG_CONFIG_HOME/morvanta/morvanta.conf"
morvanta --auto-once > "$work/run.out" 2>&1 || { cat "$work/run.out"; fail "the run failed"; }
cat "$work/run.out"
grep -q "127.0.0.1 IP Numaralı Teraziye Otomatik Modda [0-9]* Adet Ürün Bilgisi Yüklendi." "$work/run.out" \
  || fail "the scale was not loaded"

step "the sample shop, copied"
sample="$work/sample"
cp -r /usr/share/morvanta/sample "$sample"
sim_port="$(free_port)"
printf 'Port=%s\r\nConnectTimeoutMs=2000\r\nReplyTimeoutMs=5000\r\n' "$sim_port" > "$sample/system.cfg"
for ip in 127.0.0.2 127.0.0.3 127.0.0.4; do
  morvanta-scale-sim --listen "$ip" --port "$sim_port" > /dev/null &
  pids+=($!)
done
sleep 0.5
morvanta --dir "$sample" --auto-once > "$work/sample.out" 2>&1 || { cat "$work/sample.out"; fail "the sample shop's run failed"; }
grep -q "fiyatlar.txt Dosyasından Veriler Alındı." "$work/sample.out" || { cat "$work/sample.out"; fail "the sample shop's price list was not read"; }
[ "$(grep -c "Teraziye Otomatik Modda [0-9]* Adet Ürün Bilgisi Yüklendi." "$work/sample.out")" -eq 3 ] \
  || { cat "$work/sample.out"; fail "the sample shop's scales were not loaded"; }
for p in "${pids[@]}"; do stop_pid "$p"; done
pids=()

# 4. Remove, then purge: the shop stays; purging takes the package's own settings.
step "apt-get remove, apt-get purge"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq morvanta >/dev/null
[ ! -e /usr/bin/morvanta ] || fail "the program is still there after remove"
[ -f /etc/morvanta/morvanta.conf ] || fail "remove took the conffile"
[ -f "$shop/Data.FDB" ] && [ -f "$shop/Ini/GenelAyar.Ini" ] || fail "remove touched the shop's folder"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq morvanta >/dev/null
[ ! -e /etc/morvanta ] || fail "purge left /etc/morvanta"
[ -f "$shop/Data.FDB" ] || fail "purge touched the shop's folder"
if known; then fail "morvanta is still known to dpkg"; fi
step "package test passed"
