#!/usr/bin/env bash
# Morvanta against a real Firebird server, end to end:
#  - Debian's server package, unpacked into a temporary folder (installing it would
#    register and start a system service) and started there as a plain process on a
#    private port, with its own configuration, lock folder and security database;
#  - a user MORVANTA that is not SYSDBA and owns only the shop's database, made from a
#    database that morvanta-setup created;
#  - one --auto-once with ISC_USER / ISC_PASSWORD against two simulated scales;
#  - a row held by another connection: the run ends after --lock-timeout with a clear
#    error, and SIGTERM during such a wait ends the run at once with its log record;
#  - the server frozen (SIGSTOP) while the run waits on it: SIGTERM still ends the run
#    within seconds, with status 1, a message and a failed summary; without a stop the
#    run gives the statement up past the lock limit, with the same status and summary;
#  - a user who may not create tables: a changed-only run on a database without the
#    scales' memory table ends with a clear error;
#  - --auto while the server goes away: stopped between two runs, the run during the
#    outage fails and a later one goes through once it is back; crashed and restarted
#    between two runs, the next run fails with its record on the server and the one after
#    goes through; SIGTERM then ends the program with the status its last summary gives.
# Nothing is left running and the temporary folder is removed, however the script ends.
# Expects a build in build/ (scripts/test.sh runs this script after its tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/bin"
system_root=/usr/lib/$(gcc -print-multiarch)/firebird/3.0

work="$(mktemp -d /tmp/morvanta-server.XXXXXX)"
pids=()
# Ends a process this script started: SIGTERM, then SIGKILL if it is still there after 10 s.
stop_pid() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do
    grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status" || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local p
  exec 3>&- 2>/dev/null || true
  # A process left frozen by a failed step takes no SIGTERM.
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do stop_pid "$p"; done
  rm -rf "$work"
}
trap cleanup EXIT
# Waits at most $2 seconds for process $1 (a child of this script) to end; sets status to
# its exit status and elapsed to the seconds it took, or fails when it is still there.
wait_bounded() {
  local started=$(date +%s)
  for _ in $(seq $(( $2 * 10 ))); do
    grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status" || break
    sleep 0.1
  done
  elapsed=$(( $(date +%s) - started ))
  grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status" && return 1
  status=0
  wait "$1" || status=$?
}
# True when something accepts connections on 127.0.0.1:$1.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
fail() { echo "server-test: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

# 1. The server package, unpacked.
step "Firebird server package"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! (cd "$work" && apt-get download firebird3.0-server >/dev/null 2>&1); then
  $sudo apt-get update -qq
  (cd "$work" && apt-get download firebird3.0-server >/dev/null 2>&1)
fi
dpkg-deb -x "$work"/firebird3.0-server_*.deb "$work/pkg"
server="$work/pkg/usr/sbin/firebird"
[ -x "$server" ] || fail "no server program in the package"
missing_libs="$(ldd "$server" | grep 'not found' || true)"
[ -z "$missing_libs" ] || fail "server libraries missing: $missing_libs"

# 2. Its own root: the system's engine files, our firebird.conf, a private port.
port=""
for _ in $(seq 20); do
  candidate=$((20000 + RANDOM % 20000))
  if ! port_in_use "$candidate"; then port=$candidate; break; fi
done
[ -n "$port" ] || fail "no free port"
root="$work/root"
mkdir -p "$root" "$work/lock" "$work/clientlock" "$work/tmp" "$work/db" "$work/scales"
for f in "$system_root"/*; do
  name="$(basename "$f")"
  case "$name" in
    firebird.conf) ;;
    intl) mkdir -p "$root/intl"; cp -L "$f"/* "$root/intl/" ;;  # the engine wants these files under its root
    *) ln -s "$f" "$root/$name" ;;
  esac
done
cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $work/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
CONF

# 3. Its security database: SYSDBA with a password nobody else knows, and MORVANTA.
step "security database and users"
sysdba_password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
morvanta_password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
clerk_password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
FIREBIRD="$root" FIREBIRD_LOCK="$work/lock" isql-fb -q >/dev/null <<SQL
create database '$work/security3.fdb' user SYSDBA;
create user SYSDBA password '$sysdba_password' using plugin Srp;
create user MORVANTA password '$morvanta_password' using plugin Srp;
create user CLERK password '$clerk_password' using plugin Srp;
grant create database to user MORVANTA;
commit;
SQL

# Starts the server (server_pid) and waits at most 5 s for it to take connections.
start_server() {
  FIREBIRD="$root" FIREBIRD_LOCK="$work/lock" FIREBIRD_TMP="$work/tmp" "$server" >>"$work/server.log" 2>&1 &
  server_pid=$!
  pids+=($server_pid)
  for _ in $(seq 50); do
    port_in_use "$port" && break
    sleep 0.1
  done
  port_in_use "$port" || { cat "$work/server.log"; fail "server did not start"; }
}
step "server on 127.0.0.1:$port"
start_server

# The programs below are clients: their engine lock folder is their own.
export FIREBIRD_LOCK="$work/clientlock"
unset FIREBIRD ISC_USER ISC_PASSWORD

# 4. The shop: morvanta-setup's database, restored onto the server by MORVANTA, who
#    therefore owns it; the program folder keeps its settings and price list only.
step "shop database owned by MORVANTA"
shop="$work/shop"
"$bin/morvanta-setup" --demo --scales 127.0.0.2,127.0.0.3 "$shop" >/dev/null
gbak -b -user SYSDBA "$shop/Data.FDB" "$work/shop.fbk"
rm "$shop/Data.FDB"
database="127.0.0.1/$port:$work/db/Data.FDB"
gbak -c -user MORVANTA -password "$morvanta_password" "$work/shop.fbk" "$database"

sim_port=""
for _ in $(seq 20); do
  candidate=$((20000 + RANDOM % 20000))
  if [ "$candidate" != "$port" ] && ! port_in_use "$candidate"; then sim_port=$candidate; break; fi
done
printf 'Port=%s\r\n' "$sim_port" > "$shop/system.cfg"
for ip in 127.0.0.2 127.0.0.3; do
  "$bin/morvanta-scale-sim" --listen "$ip" --port "$sim_port" --state "$work/scales/$ip.json" >/dev/null &
  pids+=($!)
done
sleep 0.5

as_morvanta() { ISC_USER=MORVANTA ISC_PASSWORD="$morvanta_password" "$@"; }
isql_morvanta() { isql-fb -q -ch UTF8 -user MORVANTA -password "$morvanta_password" "$database"; }

# 5. End to end as MORVANTA.
step "--auto-once as MORVANTA"
as_morvanta "$bin/morvanta" --dir "$shop" --database "$database" --auto-once >"$work/run.out" 2>&1 \
  || { cat "$work/run.out"; fail "the run as MORVANTA failed"; }
cat "$work/run.out"
grep -q "127.0.0.3 IP Numaralı Teraziye Otomatik Modda .* Adet Ürün Bilgisi Yüklendi." "$work/run.out" || fail "scale 127.0.0.3 not loaded"
logged="$(echo "select count(*) from LOGTBL;" | isql_morvanta | tr -dc '0-9')"
[ "${logged:-0}" -ge 3 ] || fail "log records not on the server ($logged)"
# Without the user's login the program has only the fixed pair, which this server refuses.
if "$bin/morvanta" --dir "$shop" --database "$database" --auto-once >/dev/null 2>&1; then
  fail "the fixed SYSDBA pair was let in"
fi

# 6. A row held by another connection.
# Holds every product row in an open transaction of another connection; release_rows
# ends that connection.
hold_rows() {
  mkfifo "$work/hold.fifo"
  isql_morvanta <"$work/hold.fifo" >/dev/null 2>&1 &
  holder=$!
  pids+=($holder)
  exec 3>"$work/hold.fifo"
  echo "update PLUTBL set PLUADI = PLUADI;" >&3
  sleep 1.5
}
release_rows() {
  exec 3>&-
  wait "$holder" 2>/dev/null || true
  rm -f "$work/hold.fifo"
}
step "lock timeout"
hold_rows
start=$(date +%s)
status=0
as_morvanta "$bin/morvanta" --dir "$shop" --database "$database" --auto-once --lock-timeout 3 >"$work/lock.out" 2>&1 || status=$?
elapsed=$(( $(date +%s) - start ))
cat "$work/lock.out"
[ $status -eq 1 ] || fail "a run that met a held row ended with $status"
grep -q "3 saniyede bitmedi" "$work/lock.out" || fail "no lock timeout message"
[ $elapsed -lt 60 ] || fail "the run waited $elapsed s"

step "SIGTERM during a lock wait"
ISC_USER=MORVANTA ISC_PASSWORD="$morvanta_password" \
  "$bin/morvanta" --dir "$shop" --database "$database" --auto-once --lock-timeout 300 >"$work/term.out" 2>&1 &
run=$!
pids+=($run)
sleep 6
kill -TERM $run
start=$(date +%s)
status=0
wait $run || status=$?
elapsed=$(( $(date +%s) - start ))
cat "$work/term.out"
[ $status -eq 1 ] || fail "a stopped run ended with $status"
[ $elapsed -lt 15 ] || fail "SIGTERM took $elapsed s"
release_rows
last="$(echo "select first 1 ISLEM from LOGTBL order by LOGNO desc;" | isql_morvanta 2>/dev/null || true)"
echo "$last" | grep -q "Program durduruluyor" || fail "no record of the stopped run: $last"

# A run that waits for the held rows, inside a statement, when the server stops answering:
# no cancel reaches a frozen server, so the run has to abandon the statement and fail.
# $1 names the case, $2 is the lock limit, $3 "stop" sends SIGTERM right after the freeze,
# $4 the seconds the run may take after it, $5 the message it must give.
frozen_server_run() {
  hold_rows
  ISC_USER=MORVANTA ISC_PASSWORD="$morvanta_password" \
    "$bin/morvanta" --dir "$shop" --database "$database" --auto-once --lock-timeout "$2" \
    --summary "$work/$1.json" >"$work/$1.out" 2>&1 &
  run=$!
  pids+=($run)
  sleep 4
  kill -STOP "$server_pid"
  [ "$3" = stop ] && kill -TERM $run
  ended=yes
  wait_bounded $run "$4" || ended=no
  kill -CONT "$server_pid"
  cat "$work/$1.out"
  [ $ended = yes ] || fail "$1: the run did not end while the server was frozen"
  [ $status -eq 1 ] || fail "$1: a run abandoned on a frozen server ended with $status"
  echo "$1: ended $elapsed s after the freeze"
  grep -q "$5" "$work/$1.out" || fail "$1: no message about the abandoned statement"
  grep -q '"state": *"failed"' "$work/$1.json" || fail "$1: the summary does not say failed: $(cat "$work/$1.json")"
  release_rows
  # The server goes on serving after it was frozen.
  logged="$(echo "select count(*) from LOGTBL;" | isql_morvanta | tr -dc '0-9')"
  [ "${logged:-0}" -ge 3 ] || fail "$1: the server does not answer after the freeze"
}

step "SIGTERM while the server is frozen"
frozen_server_run frozen-stop 300 stop 20 "işlem bırakıldı"

step "server frozen, no stop"
# Nobody stops the run and the lock limit never comes from a frozen server: the run
# cancels the statement past the limit and, as the cancel does not reach the server
# either, abandons it. Lock limit 8 s (well after the freeze 4 s in: the engine may end a
# lock wait up to a second early), margin 10 s, the cancel's 5 s, the watchdog's 5 s.
frozen_server_run frozen-wait 8 wait 45 "18 saniyede bitmedi ve iptal edildi, ancak"

step "a user without the right to create tables"
# CLERK may read and write the shop's tables, run its procedures and use its sequences,
# but not create a table. On a database without the scales' memory table an ordinary
# run goes through; a changed-only run, which needs that table, ends with an error that
# says what to do.
isql_morvanta >/dev/null <<'SQL'
drop table MV_TERAZI_PLU;
commit;
set term ^;
execute block as
  declare n varchar(63);
begin
  for select trim(rdb$relation_name) from rdb$relations
      where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null into :n do
    execute statement 'grant all on ' || n || ' to user CLERK';
  for select trim(rdb$procedure_name) from rdb$procedures
      where coalesce(rdb$system_flag, 0) = 0 into :n do
    execute statement 'grant execute on procedure ' || n || ' to user CLERK';
  for select trim(rdb$generator_name) from rdb$generators
      where coalesce(rdb$system_flag, 0) = 0 into :n do
    execute statement 'grant usage on sequence ' || n || ' to user CLERK';
end^
set term ;^
commit;
SQL
as_clerk() { ISC_USER=CLERK ISC_PASSWORD="$clerk_password" "$@"; }
as_clerk "$bin/morvanta" --dir "$shop" --database "$database" --auto-once >"$work/clerk.out" 2>&1 \
  || { cat "$work/clerk.out"; fail "an ordinary run as CLERK failed"; }
status=0
as_clerk "$bin/morvanta" --dir "$shop" --database "$database" --auto-once --changed-only \
  >"$work/clerk-changed.out" 2>&1 || status=$?
cat "$work/clerk-changed.out"
[ $status -eq 1 ] || fail "a changed-only run without the memory table and the right to create it ended with $status"
grep -q "ürün hafızası tablosu MV_TERAZI_PLU oluşturulamadı" "$work/clerk-changed.out" \
  || fail "no clear message about the table that could not be created"

step "--auto while the server goes away and comes back"
# Waits at most $2 seconds for the summary $1 to say "$3".
wait_for_state() {
  for _ in $(seq $(( $2 * 10 ))); do
    grep -qs "\"state\": *\"$3\"" "$1" && return 0
    sleep 0.1
  done
  return 1
}
log_texts() { echo "select ISLEM from LOGTBL order by LOGNO;" | isql_morvanta | sed 's/[[:space:]]*$//'; }
# The first run 1 s after the start, then one every 3 s.
sed -i -e 's/^Periyodik=.*\r$/Periyodik=E\r/' -e 's/^BaslatSure=.*\r$/BaslatSure=00:00:01\r/' \
  -e 's/^PeriyodikSure=.*\r$/PeriyodikSure=00:00:03\r/' "$shop/Ini/GenelAyar.Ini"
started_before="$(log_texts | grep -c '^Program Başlatıldı\.$' || true)"
# Started as a simple command, not through a function, so that $! is the program itself.
ISC_USER=MORVANTA ISC_PASSWORD="$morvanta_password" \
  "$bin/morvanta" --dir "$shop" --database "$database" --auto --summary "$work/auto.json" \
  >"$work/auto.out" 2>"$work/auto.err" &
auto=$!
pids+=($auto)
show_auto() { cat "$work/auto.out" "$work/auto.err" "$work/auto.json" 2>/dev/null || true; }
wait_for_state "$work/auto.json" 30 completed || { show_auto; fail "the first run did not go through"; }
# An outage: the server stopped while the program waits for its next run.
stop_pid "$server_pid"
wait_for_state "$work/auto.json" 30 failed || { show_auto; fail "the run during the outage did not fail"; }
grep -q "Hata kaydı yazılamadı: Veritabanı sunucusuyla bağlantı koptu" "$work/auto.err" \
  || { show_auto; fail "no word of the error record that could not be written"; }
start_server
wait_for_state "$work/auto.json" 30 completed || { show_auto; fail "no run went through after the outage"; }
# A crash and a restart between two runs: the next run meets the connection the crash ended.
kill -KILL "$server_pid"
wait "$server_pid" 2>/dev/null || true
start_server
wait_for_state "$work/auto.json" 30 failed || { show_auto; fail "the run after the crash did not fail"; }
wait_for_state "$work/auto.json" 30 completed || { show_auto; fail "no run went through after the crash"; }
kill -TERM $auto
wait_bounded $auto 20 || fail "--auto did not end after SIGTERM"
show_auto
summary_status="$(sed -n 's/.*"exit_status": *\([0-9]*\).*/\1/p' "$work/auto.json")"
[ "$status" = "$summary_status" ] || fail "--auto ended with $status, its last summary says $summary_status"
[ $status -eq 0 ] || fail "--auto ended with $status after a run that went through"
# On the server: one start-up record of the program, and the run that met the ended
# connection recorded, followed by a run that loaded the scales.
texts="$(log_texts)"
[ "$(echo "$texts" | grep -c '^Program Başlatıldı\.$')" -eq $(( started_before + 1 )) ] \
  || fail "the start-up record was written again"
echo "$texts" | awk '/^Otomatik yükleme hatası: Veritabanı sunucusuyla bağlantı koptu/ { lost = 1 }
                     lost && /IP Numaralı Teraziye Otomatik Modda .* Adet Ürün Bilgisi Yüklendi\./ { ok = 1 }
                     END { exit !ok }' \
  || { echo "$texts" | tail -20; fail "the log on the server lacks the lost connection or the run after it"; }

step "server test passed"
