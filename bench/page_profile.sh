#!/usr/bin/env bash
# Where one request of the protected-form page spends its instructions: the page host under
# callgrind with one worker thread, warmed up with 50 requests, then REQUESTS requests on one
# keep-alive connection, counted alone (the counters are zeroed in between). Prints instructions a
# request, inclusive, for the parts of a request: the engine, the bridge, the components, the
# writer's turn (FormValidator.Commit) and what it is made of, and the answer.
#
# usage: bench/page_profile.sh BUILD_DIR [REQUESTS (400)]   (needs valgrind and curl; builds nothing)
set -euo pipefail
build=$(realpath "${1:?usage: bench/page_profile.sh BUILD_DIR [REQUESTS]}")
requests=${2:-400}
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
trap '[[ -n "$server" ]] && kill -TERM -- "-$server" 2>/dev/null; rm -rf "$work"' EXIT

cp -r "$repo/site" "$work/site"
"$build/tamberlo257" init-db --connection "Provider=SQLite;Data Source=$work/profile.db" --seed demo >/dev/null
setsid valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$build/tamberlo257" serve \
  --root "$work/site" --listen 127.0.0.1:0 --connection "Provider=SQLite;Data Source=$work/profile.db" \
  --threads 1 >"$work/server.log" 2>&1 &
server=$!
base=
for _ in $(seq 300); do
  base=$(grep -o "listening on http://[^/ ]*/" "$work/server.log" | head -1 | sed 's/listening on //' || true)
  [[ -n "$base" ]] && break
  sleep 0.2
done
[[ -n "$base" ]] || { cat "$work/server.log" >&2; exit 1; }
page="${base}forms/protected.page"
# One curl for many URLs keeps its connection.
get() { for _ in $(seq "$1"); do echo "url = \"$page\""; echo "output = /dev/null"; done >"$work/urls"; curl -sf -K "$work/urls"; }
get 50
callgrind_control -z "$server" >/dev/null 2>&1
get "$requests"
callgrind_control -d "$server" >/dev/null 2>&1
kill -TERM -- "-$server"
wait "$server" 2>/dev/null || true
server=
dump=$(ls "$work"/callgrind.out.* | sort | tail -1)
callgrind_annotate --inclusive=yes --threshold=100 "$dump" >"$work/annotated" 2>/dev/null

# inclusive PATTERN: instructions a request of the first function whose line matches.
inclusive() {
  awk -v pattern="$1" -v n="$requests" \
    'index($0, pattern) { gsub(",", "", $1); printf "%.0f", $1 / n / 1000; found = 1; exit } END { if (!found) printf "-" }' \
    "$work/annotated"
}
total=$(awk -v n="$requests" '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "%.0f", $1 / n / 1000 }' "$work/annotated")
printf "%-62s %8s\n" "part of one request (callgrind, $requests requests)" "K instr"
printf "%-62s %8s\n" "whole request (every thread)" "$total"
row() { printf "%-62s %8s\n" "$1" "$(inclusive "$2")"; }
row "the page's script (JsEngine::run)" "host::JsEngine::run("
row "  calls into components through the bridge (call_method)" "(anonymous namespace)::call_method("
row "  property reads through the bridge (trap_get)" "(anonymous namespace)::trap_get("
row "  FormValidator.Control" "formvalidator::FormValidator::Control("
row "  the writer's turn: FormValidator.Commit" "formvalidator::FormValidator::Commit()"
row "    the six inserts (ExecuteSql)" "shared::ExecuteSql("
row "      literal shapes (raw_shape)" "::raw_shape("
row "      binding the literals" "bind_shaped("
row "    COMMIT" "db::Connection::CommitTrans("
row "    SQLite stepping the inserts and the COMMIT (sqlite3_step)" "sqlite3_step"
row "the answer's body taken from the response (Response::take_body_bytes)" "host::Response::take_body_bytes"
row "the HTTP front's I/O thread" "host::HttpSite::listen()"
