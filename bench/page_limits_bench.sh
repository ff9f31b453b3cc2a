#!/usr/bin/env bash
# A normal page's latency beside pages that would hold workers without the page limits, with the
# normal page alone as the baseline of the same run:
#   1. alone (4 connections);
#   2. beside 32 clients posting the catastrophic pattern (a+)+$ against 5,000 a's and a "!" to a
#      page that tests it with tamberlo257.RegEx (PCRE2 with its match limits);
#   3. beside 4 clients requesting a page that loops for ever (stopped by --script-timeout 2).
# Prints p50 and p99 of the normal page in each case and the ratio of each p99 to the baseline's.
# usage: bench/page_limits_bench.sh BUILD_DIR [SECONDS]   (BUILD_DIR holds tamberlo257). Needs wrk.
set -euo pipefail
build=$(realpath "${1:?usage: bench/page_limits_bench.sh BUILD_DIR [SECONDS]}")
seconds=${2:-10}
program="$build/tamberlo257"
work=$(mktemp -d)
server=
background=
cleanup() {
  [[ -n "$background" ]] && kill "$background" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/site"
cat >"$work/site/normal.page" <<'PAGE'
<!DOCTYPE html><html><body><% for (var i = 0; i < 20; i++) { %><p><%= Server.HTMLEncode('row ' + i) %></p><% } %></body></html>
PAGE
cat >"$work/site/regex.page" <<'PAGE'
<% try { Response.Write(Server.CreateObject('tamberlo257.RegEx').TestRegExp(Request.Form('p'), Request.Form('t'))) }
   catch (e) { Response.Write('error ' + e.number) } %>
PAGE
cat >"$work/site/runaway.page" <<'PAGE'
<% while (true) {} %>
PAGE
cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "p=(a%2B)%2B%24&t=" .. string.rep("a", 5000) .. "!"
LUA

"$program" init-db --connection "Provider=SQLite;Data Source=$work/bench.db" >/dev/null
"$program" serve --root "$work/site" --listen 127.0.0.1:0 --connection "Provider=SQLite;Data Source=$work/bench.db" \
  --threads 8 --script-timeout 2 2>"$work/server.log" &
server=$!
base=
for _ in $(seq 100); do
  base=$(grep -o "http://[^/ ]*/" "$work/server.log" | head -1 || true)
  [[ -n "$base" ]] && break
  sleep 0.1
done
[[ -n "$base" ]] || { cat "$work/server.log" >&2; exit 1; }
if ! curl -s -d 'p=(a%2B)%2B%24&t=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!' "${base}regex.page" |
  grep -q "error 5"; then
  echo "the regex page does not report the match limit" >&2
fi

# wrk's latency line for a percentile, in milliseconds.
percentile() {
  awk -v p="$1" '$1 == p"%" {
    v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v)
    if (unit == "us") v /= 1000; else if (unit == "s") v *= 1000; else if (unit == "m") v *= 60000
    printf "%.2f", v }' "$work/normal.out"
}

measure() {
  wrk -t2 -c4 -d"${seconds}s" --latency "${base}normal.page" >"$work/normal.out"
  grep -E "Socket errors|Non-2xx" "$work/normal.out" >&2 || true
  printf "%-44s p50 %8s ms   p99 %8s ms" "$1" "$(percentile 50)" "$(percentile 99)"
}

measure "normal page alone"
baseline=$(percentile 99)
echo
wrk -t4 -c32 -d$((seconds + 4))s -s "$work/post.lua" "${base}regex.page" >"$work/regex.out" &
background=$!
sleep 2
measure "beside 32 clients posting (a+)+\$"
echo "   x$(awk -v a="$(percentile 99)" -v b="$baseline" 'BEGIN { printf "%.1f", a / b }')"
wait "$background" || true
background=
grep -E "Requests/sec" "$work/regex.out" | sed 's/^/    catastrophic posts: /'

wrk -t2 -c4 -d$((seconds + 4))s "${base}runaway.page" >"$work/runaway.out" &
background=$!
sleep 2
measure "beside 4 clients of a runaway page"
echo "   x$(awk -v a="$(percentile 99)" -v b="$baseline" 'BEGIN { printf "%.1f", a / b }')"
wait "$background" || true
background=
echo "    runaway pages stopped: $(grep -c 'stopped' "$work/server.log")"
