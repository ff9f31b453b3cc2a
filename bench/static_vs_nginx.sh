#!/usr/bin/env bash
# Requests per second for one small static file from tamberlo257 serve and from Debian's nginx, side
# by side in one run: at N = 1, 2, 4 and 8 (tamberlo257 --io-threads N, nginx worker_processes N),
# 64 connections, alternating the two servers ROUNDS times and taking the median of each; prints
# both rates and tamberlo257 / nginx. Each server logs every request to a file, as both do by default.
# usage: bench/static_vs_nginx.sh BUILD_DIR [SECONDS] [ROUNDS] [SIZE_BYTES]   (defaults 5, 3, 5120)
# STATIC_NS="8" limits the run to those N. Builds nothing. Needs wrk, curl and nginx (/usr/sbin/nginx).
set -euo pipefail
build=$(realpath "${1:?usage: bench/static_vs_nginx.sh BUILD_DIR [SECONDS] [ROUNDS] [SIZE_BYTES]}")
seconds=${2:-5}
rounds=${3:-3}
size=${4:-5120}
connections=64
program="$build/tamberlo257"
nginx=${NGINX:-/usr/sbin/nginx}
nginx_log=${NGINX_ACCESS_LOG:-}  # NGINX_ACCESS_LOG=off: nginx logs nothing (tamberlo257 still does)
work=$(mktemp -d)
chmod 755 "$work"  # nginx's workers run as nobody
server=
stop_server() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

mkdir -p "$work/root" "$work/nginx/logs"
nginx_log=${nginx_log:-$work/nginx/logs/access.log}
head -c "$size" /dev/urandom | base64 -w 76 | head -c "$size" >"$work/root/file.txt"
chmod -R a+rX "$work/root"

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

wait_for() {
  for _ in $(seq 100); do
    curl -sf "$1" >/dev/null && return 0
    sleep 0.05
  done
  echo "no answer from $1" >&2
  exit 1
}

start_tamberlo257() {
  local port
  port=$(free_port)
  "$program" serve --root "$work/root" --listen "127.0.0.1:$port" --io-threads "$1" --threads 1 2>"$work/serve.log" &
  server=$!
  url="http://127.0.0.1:$port/file.txt"
  wait_for "$url"
}

start_nginx() {
  local port
  port=$(free_port)
  cat >"$work/nginx/nginx.conf" <<EOF
worker_processes $1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  access_log $nginx_log;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  default_type text/plain;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$port;
    root $work/root;
  }
}
EOF
  "$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" 2>>"$work/nginx/logs/error.log" &
  server=$!
  url="http://127.0.0.1:$port/file.txt"
  wait_for "$url"
}

# rate URL: requests/s at $connections connections; errors, if any, on standard error.
rate() {
  wrk -t4 -c"$connections" -d"${seconds}s" "$1" >"$work/wrk.out"
  grep -E "Socket errors|Non-2xx" "$work/wrk.out" >&2 || true
  awk '/Requests\/sec/ {print $2}' "$work/wrk.out"
}

median() { tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== a ${size}-byte static file, $connections connections, median of $rounds rounds of ${seconds}s =="
printf "%-4s %16s %12s %18s\n" N "tamberlo257/s" "nginx/s" "tamberlo257/nginx"
for n in ${STATIC_NS:-1 2 4 8}; do
  ours=()
  theirs=()
  for _ in $(seq "$rounds"); do
    start_tamberlo257 "$n"
    ours+=("$(rate "$url")")
    stop_server
    start_nginx "$n"
    theirs+=("$(rate "$url")")
    stop_server
  done
  a=$(echo "${ours[*]}" | median)
  b=$(echo "${theirs[*]}" | median)
  printf "%-4s %16s %12s %18s\n" "$n" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
done
