#!/usr/bin/env bash
# Page requests per second of the protected-form page (render + FormValidator.Commit): two serve
# processes on one PostgreSQL database behind nginx (round robin) against one serve process on
# SQLite, at 8 and 64 connections, measured in the same run; prints both and their ratio.
# usage: tests/postgresql/run.sh --command bench/two_hosts_bench.sh BUILD_DIR [SECONDS]
# (the throw-away server's connection string comes in TAMBERLO257_TEST_POSTGRESQL). Needs wrk, nginx.
set -euo pipefail
build=$(realpath "${1:?usage: tests/postgresql/run.sh --command bench/two_hosts_bench.sh BUILD_DIR [SECONDS]}")
seconds=${2:-10}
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

sqlite_cs="Provider=SQLite;Data Source=$work/bench.db"
"$program" init-db --connection "$sqlite_cs" --seed demo >/dev/null
psql -X -q -h "$socket" -U postgres -d postgres -c "CREATE DATABASE two_hosts_bench"
pg_cs="$server;dbname=two_hosts_bench"
"$program" init-db --connection "$pg_cs" --seed demo >/dev/null

declare -A one two
for connections in 8 64; do
  serve "$sqlite_cs"
  one[$connections]=$(rate "http://127.0.0.1:$port/forms/protected.page" "$connections")
  stop_all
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
  two[$connections]=$(rate "http://127.0.0.1:$proxy/forms/protected.page" "$connections")
  stop_all
done

echo "protected-form page, $threads worker threads per host, ${seconds}s per run"
for connections in 8 64; do
  ratio=$(awk -v a="${two[$connections]}" -v b="${one[$connections]}" 'BEGIN { printf "%.2f", a / b }')
  echo "  $connections connections: two hosts on PostgreSQL ${two[$connections]} req/s, one host on SQLite ${one[$connections]} req/s, ratio $ratio"
done
