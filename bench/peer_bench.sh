#!/usr/bin/env bash
# The protected-form page on tamberlo257 against the servers a site could use instead, side by side
# in one run: PHP-FPM behind nginx (bench/peers/protected_form.php), Node's http cluster with
# better-sqlite3 (bench/peers/protected_form.js) and bench/bare_form_server (the page's HTML and
# inserts with nothing around them). Every server gives the same 1,819-byte page with a fresh form
# identifier and stores the same six rows in one transaction, WAL and synchronous=NORMAL.
#
# At N = 1, 2, 4, 8 (wrk -tN -cN, N workers) and at 64 connections (wrk -t8 -c64, 8 workers), each
# run on a fresh copy of the demo database after a one-second warm-up; the servers take turns
# within a round and the order turns round from one round to the next. It prints the median rate
# of the rounds, the ratios tamberlo257 / peer, and the CPU each server spent per page. After each
# run the stored rows are counted: one FormValidator row per answered request (up to one more per
# connection at either end of the run, for the requests under way when wrk started or stopped) and
# five FormValidatorData rows per FormValidator row.
#
# usage: bench/peer_bench.sh BUILD_DIR [SECONDS (10)] [ROUNDS (3)]
#   BUILD_DIR holds tamberlo257 and bench/bare_form_server (a RelWithDebInfo build; builds nothing).
#   PEER_BENCH_INSTALL=1 installs what is missing: apt-get install -y --no-install-recommends nginx
#   php-fpm php-sqlite3 nodejs npm, and better-sqlite3 (bench/peers/package.json) built from source
#   against the local Node headers into BUILD_DIR/bench/node-peer. Without it a missing peer is
#   skipped with the command that would bring it.
#   PEER_BENCH_SERVERS picks servers (default "tamberlo257 php node bare"); PEER_BENCH_N the
#   concurrencies (default "1 2 4 8 64"). PEER_BENCH_BEFORE=OTHER_BUILD_DIR adds the tamberlo257 of
#   another build as server "before" (an earlier commit, measured in the same rounds), serving the
#   site beside that build (PEER_BENCH_BEFORE_SITE, default OTHER_BUILD_DIR/../site).
set -euo pipefail
build=$(realpath "${1:?usage: bench/peer_bench.sh BUILD_DIR [SECONDS] [ROUNDS]}")
seconds=${2:-10}
rounds=${3:-3}
servers=(${PEER_BENCH_SERVERS:-tamberlo257 php node bare})
before_build=${PEER_BENCH_BEFORE:+$(realpath "$PEER_BENCH_BEFORE")}
[[ -n "$before_build" ]] && servers+=(before)
before_site=${PEER_BENCH_BEFORE_SITE:-${before_build:+$before_build/../site}}
levels=(${PEER_BENCH_N:-1 2 4 8 64})
repo=$(cd "$(dirname "$0")/.." && pwd)
peers="$repo/bench/peers"
program="$build/tamberlo257"
bare="$build/bench/bare_form_server"
node_peer="$build/bench/node-peer"
work=$(mktemp -d)
# The sessions of the running server's processes (php-fpm makes one of its own).
sessions=()
stop_server() {
  local s
  for s in "${sessions[@]}"; do
    kill -TERM -- "-$s" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 -- "-$s" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$s" 2>/dev/null || true
  done
  sessions=()
}
trap 'stop_server; rm -rf "$work"' EXIT

for tool in wrk curl sqlite3; do
  command -v "$tool" >/dev/null || { echo "peer_bench: needs $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

# --- the peers' software: checked, installed on request ---
install=${PEER_BENCH_INSTALL:-0}
php_fpm() { compgen -c php-fpm | grep -E '^php-fpm[0-9.]*$' | sort -V | tail -1; }
php_ready() { [[ -n "$(php_fpm)" ]] && command -v nginx >/dev/null && php -m 2>/dev/null | grep -qx pdo_sqlite; }
node_ready() { [[ -f "$node_peer/node_modules/better-sqlite3/build/Release/better_sqlite3.node" ]]; }
want() { [[ " ${servers[*]} " == *" $1 "* ]]; }
if want php && ! php_ready; then
  if [[ "$install" == 1 ]]; then
    apt-get install -y --no-install-recommends nginx php-fpm php-sqlite3 >/dev/null
  else
    echo "peer_bench: PHP-FPM skipped; PEER_BENCH_INSTALL=1 runs" \
      "apt-get install -y --no-install-recommends nginx php-fpm php-sqlite3" >&2
  fi
fi
if want node && ! node_ready; then
  if [[ "$install" == 1 ]]; then
    command -v npm >/dev/null || apt-get install -y --no-install-recommends nodejs npm >/dev/null
    # From source: prebuilt binaries are not downloaded, node-gyp uses the installed Node's headers.
    mkdir -p "$node_peer"
    cp "$peers/package.json" "$peers/package-lock.json" "$node_peer/"
    node_dir=$(dirname "$(dirname "$(realpath "$(command -v node)")")")
    (cd "$node_peer" && npm_config_build_from_source=true npm_config_nodedir="$node_dir" npm ci --no-audit --no-fund \
      >"$work/npm.log" 2>&1) || { cat "$work/npm.log" >&2; echo "peer_bench: better-sqlite3 did not build" >&2; }
  else
    echo "peer_bench: Node skipped; PEER_BENCH_INSTALL=1 builds better-sqlite3 from source into $node_peer" >&2
  fi
fi
available=()
for s in "${servers[@]}"; do
  case $s in
    php) php_ready && available+=(php) ;;
    node) node_ready && available+=(node) ;;
    *) available+=("$s") ;;
  esac
done
servers=("${available[@]}")

# --- databases and servers ---
cp -r "$repo/site" "$work/site"
[[ -n "$before_build" ]] && cp -r "$before_site" "$work/before-site"
"$program" init-db --connection "Provider=SQLite;Data Source=$work/pristine.db" --seed demo >/dev/null
db="$work/run.db"
fresh_db() {
  rm -f "$db" "$db-wal" "$db-shm"
  cp "$work/pristine.db" "$db"
}

# Runs "$@" in a session of its own (stopped as a whole), logging to $work/server.log; waits for a
# line naming its URL, or for the URL given in $wait_url, and sets base.
start() {
  [[ -n "${keep_log:-}" ]] || : >"$work/server.log"
  setsid "$@" >>"$work/server.log" 2>&1 &
  sessions+=($!)
  base=
  for _ in $(seq 200); do
    if [[ -n "${wait_url:-}" ]]; then
      curl -sf -o /dev/null "$wait_url" && base=$wait_url
    else
      base=$(grep -o "http://[^/ ]*/" "$work/server.log" | head -1 || true)
    fi
    [[ -n "$base" ]] && return 0
    sleep 0.05
  done
  cat "$work/server.log" >&2
  echo "peer_bench: a server did not start: $*" >&2
  exit 1
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_SERVER WORKERS: the server on a fresh database; base is its page's URL.
start_tamberlo257() {
  wait_url='' start "${serve_program:-$program}" serve --root "${serve_site:-$work/site}" --listen 127.0.0.1:0 \
    --connection "Provider=SQLite;Data Source=$db" --threads "$1"
  base="${base}forms/protected.page"
}
start_before() { serve_program="$before_build/tamberlo257" serve_site="$work/before-site" start_tamberlo257 "$1"; }
start_bare() { wait_url='' start "$bare" --db "$db" --template "$work/template.html" --threads "$1"; }
start_node() {
  FORM_DB=$db FORM_TEMPLATE="$work/slots.html" NODE_PATH="$node_peer/node_modules" wait_url='' \
    start node "$peers/protected_form.js" "$1"
}
start_php() {
  local port fpm
  port=$(free_port)
  fpm=$(php_fpm)
  mkdir -p "$work/php"
  sed -e "s|@WORK@|$work/php|g" -e "s|@WORKERS@|$1|g" -e "s|@DB@|$db|g" "$peers/php-fpm.conf.in" >"$work/php/fpm.conf"
  sed -e "s|@WORK@|$work/php|g" -e "s|@WORKERS@|$1|g" -e "s|@PORT@|$port|g" -e "s|@PAGE@|$work/php/page.php|g" \
    "$peers/nginx.conf.in" >"$work/php/nginx.conf"
  rm -f "$work/php/php-fpm.pid"
  # php-fpm starts a session of its own, found through its pid file.
  setsid "$fpm" -F -R -y "$work/php/fpm.conf" -d opcache.enable=1 >>"$work/server.log" 2>&1 &
  sessions+=($!)
  for _ in $(seq 100); do [[ -s "$work/php/php-fpm.pid" ]] && break; sleep 0.05; done
  sessions+=("$(cat "$work/php/php-fpm.pid")")
  keep_log=1 wait_url="http://127.0.0.1:$port/" start nginx -p "$work/php" -c "$work/php/nginx.conf"
}

# CPU seconds (user + system, in clock ticks) of every process in the server's session.
cpu_ticks() {
  local total=0 p stat
  for p in $(ps -o pid= -s "$(IFS=,; echo "${sessions[*]}")" 2>/dev/null); do
    stat=$(cat "/proc/$p/stat" 2>/dev/null) || continue
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    total=$((total + f[11] + f[12]))
  done
  echo "$total"
}
count_rows() { sqlite3 "$db" "PRAGMA busy_timeout=10000; SELECT (SELECT count(*) FROM FormValidator) || ' ' || (SELECT count(*) FROM FormValidatorData)" | tail -1; }
# The counts once the requests still queued in the server when wrk stopped have been stored.
rows() {
  local before now
  now=$(count_rows)
  while [[ "$now" != "${before:-}" ]]; do
    before=$now
    sleep 0.2
    now=$(count_rows)
  done
  echo "$now"
}

# The template of the bare server and the answer sizes, from one request to each.
fresh_db
start_tamberlo257 1
curl -sf "$base" >"$work/template.html"
page_bytes=$(wc -c <"$work/template.html")
stop_server
# The peers' page: that answer with slots for the form identifier and the five values (as the page
# writes them, HTML-encoded); the PHP page is its code followed by that HTML with PHP echoes in the
# slots, so that opcache holds it compiled.
python3 - "$work/template.html" "$work/slots.html" <<'EOF'
import re, sys
page = open(sys.argv[1], encoding="utf-8", newline="").read()
page, n = re.subn(r'(name="FormGuid" value=")[^"]*"', r'\1{{guid}}"', page)
assert n == 1, "the page has no FormGuid field"
for i, v in enumerate(["M-10442", "Ann O'Neill & Co", "Full", "Y", "10442"]):
    encoded = v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    assert 'value="%s"' % encoded in page, "the page lacks the value " + v
    page = page.replace('value="%s"' % encoded, 'value="{{%d}}"' % i)
open(sys.argv[2], "w", encoding="utf-8", newline="").write(page)
EOF
mkdir -p "$work/php"
{
  cat "$peers/protected_form.php"
  sed -e 's/{{guid}}/<?= $guid ?>/g' -e 's/{{\([0-9]\)}}/<?= e($readonly[\1][1]) ?>/g' "$work/slots.html"
} >"$work/php/page.php"
echo "== answers (bytes of one page; whether it is tamberlo257's but for the form identifier) =="
masked() { sed 's/name="FormGuid" value="[^"]*"/name="FormGuid" value=""/' "$1"; }
for s in "${servers[@]}"; do
  fresh_db
  "start_$s" 1
  curl -sf "$base" >"$work/answer.html"
  stop_server
  same=$(cmp -s <(masked "$work/answer.html") <(masked "$work/template.html") && echo same || echo differs)
  printf "%-12s %6s %s\n" "$s" "$(wc -c <"$work/answer.html")" "$same"
done

results="$work/results"
: >"$results"
hz=$(getconf CLK_TCK)
# run SERVER LEVEL ROUND: one measured run; appends "server level round rate cpu_us_per_page".
run() {
  local workers=$2 connections=$2 threads=$2
  if [[ $2 == 64 ]]; then workers=8 threads=8; fi
  fresh_db
  "start_$1" "$workers"
  wrk -t"$threads" -c"$connections" -d1s "$base" >/dev/null
  local before_rows before_cpu after_rows after_cpu requests rate
  before_rows=$(rows)
  before_cpu=$(cpu_ticks)
  wrk -t"$threads" -c"$connections" -d"${seconds}s" "$base" >"$work/wrk.out"
  after_cpu=$(cpu_ticks)
  after_rows=$(rows)
  stop_server
  if grep -qE "Socket errors|Non-2xx" "$work/wrk.out"; then
    echo "peer_bench: $1 at $2: $(grep -E "Socket errors|Non-2xx" "$work/wrk.out" | tr -s ' ')" >&2
  fi
  requests=$(awk '/requests in/ {print $1}' "$work/wrk.out")
  rate=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.out")
  read -r f0 d0 <<<"$before_rows"
  read -r f1 d1 <<<"$after_rows"
  local forms=$((f1 - f0)) data=$((d1 - d0))
  if ((forms < requests || forms > requests + 2 * connections || data != 5 * forms)); then
    echo "peer_bench: $1 at $2: $requests answers but $forms FormValidator rows and $data FormValidatorData rows" >&2
    exit 1
  fi
  echo "$1 $2 $3 $rate $(awk -v t=$((after_cpu - before_cpu)) -v hz="$hz" -v n="$requests" \
    'BEGIN { printf "%.0f", t / hz * 1e6 / n }')" >>"$results"
}

echo "== runs ($seconds s each, $rounds rounds; rows checked after each) =="
order=("${servers[@]}")
for ((r = 1; r <= rounds; ++r)); do
  for level in "${levels[@]}"; do
    for s in "${order[@]}"; do
      run "$s" "$level" "$r"
      tail -1 "$results"
    done
  done
  # The next round runs the servers in the other order.
  reversed=()
  for ((i = ${#order[@]} - 1; i >= 0; --i)); do reversed+=("${order[i]}"); done
  order=("${reversed[@]}")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
value() { awk -v s="$1" -v l="$2" -v c="$3" '$1 == s && $2 == l { print $c }' "$results" | median; }

echo "== medians of $rounds rounds: tamberlo257 / peer (page $page_bytes bytes; N = 64: 64 connections, 8 workers) =="
header=$(printf "%-4s %12s" N "tamberlo257/s")
for s in "${servers[@]}"; do [[ $s == tamberlo257 ]] || header+=$(printf " %10s" "/ $s"); done
header+="   CPU us per page ($(echo "${servers[@]}" | tr ' ' ','))"
echo "$header"
for level in "${levels[@]}"; do
  ours=$(value tamberlo257 "$level" 4)
  line=$(printf "%-4s %12.0f" "$level" "$ours")
  for s in "${servers[@]}"; do
    [[ $s == tamberlo257 ]] || line+=$(printf " %10.2f" "$(awk -v a="$ours" -v b="$(value "$s" "$level" 4)" 'BEGIN { print a / b }')")
  done
  cpu=()
  for s in "${servers[@]}"; do cpu+=("$(value "$s" "$level" 5)"); done
  line+="   $(echo "${cpu[@]}" | tr ' ' ',')"
  echo "$line"
done
