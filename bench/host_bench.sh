#!/usr/bin/env bash
# Requests per second of the page host under wrk, with ratios measured in the same run:
#   1. the protected-form page (render + FormValidator.Commit against SQLite) and a static file of
#      the same size, at 2, 8 and 64 connections (8 worker threads): page / static;
#   2. the same page against bare_form_server (the same HTML and the same inserts through bare
#      prepared statements) at 1, 2, 4 and 8 threads, as many connections as threads: page / bare.
# usage: bench/host_bench.sh BUILD_DIR [SECONDS]   (BUILD_DIR holds tamberlo257 and bench/bare_form_server)
# Builds nothing. Needs wrk and curl.
set -euo pipefail
build=$(realpath "${1:?usage: bench/host_bench.sh BUILD_DIR [SECONDS]}")
seconds=${2:-5}
program="$build/tamberlo257"
bare="$build/bench/bare_form_server"
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
stop_server() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

cp -r "$repo/site" "$work/site"

# Starts a server (command line in "$@") logging to $work/server.log; sets base to its URL.
start_server() {
  : >"$work/server.log"
  "$@" 2>"$work/server.log" &
  server=$!
  base=
  for _ in $(seq 100); do
    base=$(grep -o "http://[^/ ]*/" "$work/server.log" | head -1 || true)
    [[ -n "$base" ]] && return 0
    sleep 0.1
  done
  cat "$work/server.log" >&2
  exit 1
}

fresh_db() {
  rm -f "$work/bench.db"*
  "$program" init-db --connection "Provider=SQLite;Data Source=$work/bench.db" --seed demo >/dev/null
}

serve() {
  fresh_db
  start_server "$program" serve --root "$work/site" --listen 127.0.0.1:0 \
    --connection "Provider=SQLite;Data Source=$work/bench.db" --threads "$1"
}

# rate URL CONNECTIONS: requests/s; socket errors, if any, on standard error.
rate() {
  local threads=$(( $2 < 4 ? $2 : 4 ))
  wrk -t"$threads" -c"$2" -d"${seconds}s" "$1" >"$work/wrk.out"
  grep -E "Socket errors|Non-2xx" "$work/wrk.out" >&2 || true
  awk '/Requests\/sec/ {print $2}' "$work/wrk.out"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "== protected form page and a static file of the same size (8 worker threads) =="
serve 8
page="${base}forms/protected.page"
curl -sf "$page" >"$work/site/same_size.html"
cp "$work/site/same_size.html" "$work/template.html"
static="${base}same_size.html"
printf "%-12s %12s %12s %14s\n" connections "static/s" "page/s" "page/static"
for c in 2 8 64; do
  s=$(rate "$static" "$c")
  p=$(rate "$page" "$c")
  printf "%-12s %12s %12s %14s\n" "$c" "$s" "$p" "$(ratio "$p" "$s")"
done
stop_server

echo "== protected form page against the bare server (connections = threads) =="
printf "%-12s %12s %12s %14s\n" threads "page/s" "bare/s" "page/bare"
for t in 1 2 4 8; do
  serve "$t"
  p=$(rate "${base}forms/protected.page" "$t")
  stop_server
  fresh_db
  start_server "$bare" --db "$work/bench.db" --template "$work/template.html" --threads "$t"
  b=$(rate "$base" "$t")
  stop_server
  printf "%-12s %12s %12s %14s\n" "$t" "$p" "$b" "$(ratio "$p" "$b")"
done
