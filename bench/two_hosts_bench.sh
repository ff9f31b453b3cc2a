#!/usr/bin/env bash
# Page requests per second of the protected-form page (render + FormValidator.Commit): two serve
# processes on one PostgreSQL database behind nginx (round robin) against one serve process on
# SQLite, at 8 and 64 connections, measured in the same run in alternating rounds; prints the
# median rates and the median of the rounds' ratios.
# Durability: SQLite runs WAL with synchronous=NORMAL (a crash can lose the last commits, never
# consistency); PostgreSQL's equal is synchronous_commit=off (commits flushed by the WAL writer
# within moments, fsync on), measured first; then fully synchronous (synchronous_commit=on, every
# commit waits for its WAL flush) against the same SQLite figure.
# usage: PG_DURABLE=1 tests/postgresql/run.sh --command bench/two_hosts_bench.sh BUILD_DIR [SECONDS]
# (the throw-away server's connection string comes in TAMBERLO257_TEST_POSTGRESQL; PG_DURABLE=1
# keeps its fsync on, which the figures need). Needs wrk, nginx.
set -euo pipefail
build=$(realpath "${1:?usage: tests/postgresql/run.sh --command bench/two_hosts_bench.sh BUILD_DIR [SECONDS]}")
seconds=${2:-5}
rounds=${ROUNDS:-3}  # each round runs the three in turn; the figures are medians over the rounds
threads=${THREADS:-8}
program="$build/tamberlo257"
repo=$(cd "$(dirname "$0")/.." && pwd)
server=${TAMBERLO257_TEST_POSTGRESQL:?run it through tests/postgresql/run.sh --command}
socket=$(sed -n 's/.*host=\([^;]*\).*/\1/p' <<<"$server")
work=$(mktemp -d)
chmod 755 "$work"
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# Starts a serve process; sets port to its port.
serve() {
  local log="$work/serve-$RANDOM.log"
  "$program" serve --root "$repo/site" --listen 127.0.0.1:0 --connection "$1" --threads "$threads" 2>"$log" &
  pids+=($!)
  for _ in $(seq 100); do
    port=$(grep -o "http://127.0.0.1:[0-9]*/" "$log" | head -1 | sed 's/.*:\([0-9]*\)\//\1/' || true)
    [[ -n "$port" ]] && return
    sleep 0.1
  done
  cat "$log" >&2
  exit 1
}

rate() {
  local t=$(( $2 < 8 ? $2 : 8 ))
  wrk -t"$t" -c"$2" -d"${seconds}s" "$1" >"$work/wrk.out"
  grep -E "Socket errors|Non-2xx" "$work/wrk.out" >&2 || true
  awk '/Requests\/sec/ {print $2}' "$work/wrk.out"
}

psql_do() { psql -X -q -At -h "$socket" -U postgres -d postgres -c "$1"; }
if [[ $(psql_do "SHOW fsync") != on ]]; then
  echo "the server runs with fsync off: run the benchmark as PG_DURABLE=1 tests/postgresql/run.sh --command ..." >&2
  exit 1
fi

sqlite_cs="Provider=SQLite;Data Source=$work/bench.db"
"$program" init-db --connection "$sqlite_cs" --seed demo >/dev/null
psql_do "CREATE DATABASE two_hosts_bench"
pg_cs="$server;dbname=two_hosts_bench"
"$program" init-db --connection "$pg_cs" --seed demo >/dev/null

# Two hosts behind nginx at the given connections, with the database's synchronous_commit; sets
# result to their req/s and hosts_connections to the server connections the hosts held.
two_hosts() {
  psql_do "ALTER DATABASE two_hosts_bench SET synchronous_commit = $2"
  serve "$pg_cs"; a=$port
  serve "$pg_cs"; b=$port
  proxy=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  mkdir -p "$work/nginx/logs"
  cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi; uwsgi_temp_path $work/nginx/uwsgi; scgi_temp_path $work/nginx/scgi;
  upstream hosts { server 127.0.0.1:$a; server 127.0.0.1:$b; keepalive 64; }
  server { listen 127.0.0.1:$proxy;
    location / { proxy_pass http://hosts; proxy_http_version 1.1; proxy_set_header Connection ""; } }
}
CONF
  /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" &
  pids+=($!)
  sleep 0.5
  result=$(rate "http://127.0.0.1:$proxy/forms/protected.page" "$1")
  hosts_connections=$(psql_do "SELECT count(*) FROM pg_stat_activity WHERE datname = 'two_hosts_bench'")
  stop_all
}

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A one relaxed synced relaxed_ratio synced_ratio held
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for connections in 8 64; do
  for _ in $(seq "$rounds"); do
    serve "$sqlite_cs"
    sqlite_rate=$(rate "http://127.0.0.1:$port/forms/protected.page" "$connections")
    stop_all
    one[$connections]+=" $sqlite_rate"
    two_hosts "$connections" off
    relaxed[$connections]+=" $result"
    relaxed_ratio[$connections]+=" $(awk -v a="$result" -v b="$sqlite_rate" 'BEGIN { print a / b }')"
    held[$connections]=$hosts_connections
    two_hosts "$connections" on
    synced[$connections]+=" $result"
    synced_ratio[$connections]+=" $(awk -v a="$result" -v b="$sqlite_rate" 'BEGIN { print a / b }')"
  done
done

m() { median <<<"$1"; }
ratio() { printf "%.2f" "$(m "$1")"; }
echo "protected-form page, $threads worker threads per host, $rounds rounds of ${seconds}s per run, load $load_before -> $(cut -d' ' -f1-3 /proc/loadavg)"
echo "SQLite: WAL, synchronous=NORMAL. PostgreSQL: fsync on; equal durability = synchronous_commit=off, fully synchronous = on"
for connections in 8 64; do
  echo "  $connections connections: one host on SQLite $(m "${one[$connections]}") req/s;" \
    "two hosts on PostgreSQL, equal durability $(m "${relaxed[$connections]}") req/s, ratio $(ratio "${relaxed_ratio[$connections]}");" \
    "fully synchronous $(m "${synced[$connections]}") req/s, ratio $(ratio "${synced_ratio[$connections]}");" \
    "${held[$connections]} server connections held by the two hosts"
done
