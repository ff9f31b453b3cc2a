#!/usr/bin/env bash
# Requests per second of the page host under wrk, 2 server worker threads:
#   the protected-form page (render + FormValidator.Commit against SQLite), and
#   a static file of the same size, then the ratio page/static.
# usage: bench/host_bench.sh PATH_TO_TAMBERLO257 [SECONDS]
# Builds nothing. Needs wrk and curl.
set -euo pipefail
program=$(realpath "${1:?usage: bench/host_bench.sh PATH_TO_TAMBERLO257 [SECONDS]}")
seconds=${2:-10}
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$repo/site" "$work/site"
connection="Provider=SQLite;Data Source=$work/bench.db"
"$program" init-db --connection "$connection" --seed demo >/dev/null

"$program" serve --root "$work/site" --listen 127.0.0.1:0 --connection "$connection" --threads 2 \
  2>"$work/serve.log" &
server=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/serve.log" && break
  sleep 0.1
done
base=$(grep -o "http://[^/ ]*/" "$work/serve.log" | head -1)
[[ -n "$base" ]] || { cat "$work/serve.log" >&2; exit 1; }

page="${base}forms/protected.page"
curl -sf "$page" >"$work/site/same_size.html"
static="${base}same_size.html"

rate() { wrk -t2 -c2 -d"${seconds}s" "$1" | awk '/Requests\/sec/ {print $2}'; }
page_rate=$(rate "$page")
static_rate=$(rate "$static")
echo "protected form page (render + Commit): $page_rate requests/s"
echo "static file of $(stat -c %s "$work/site/same_size.html") bytes:     $static_rate requests/s"
awk -v p="$page_rate" -v s="$static_rate" 'BEGIN { printf "page / static: %.3f\n", p / s }'
