#!/usr/bin/env bash
# The PostgreSQL runs of the suite: starts a throw-away PostgreSQL server of its own (a temporary
# cluster reached through a socket folder only, no TCP port), runs the ctest suite of the given
# build folder with every test database made on that server, and removes the cluster again.
#   tests/postgresql/run.sh [BUILD_DIR] [ctest arguments...]
#   tests/postgresql/run.sh --command PROGRAM [ARGS...]   (a benchmark, with the server's string in
#                                                          TAMBERLO257_TEST_POSTGRESQL)
set -euo pipefail
command=()
if [[ ${1:-} == --command ]]; then
  shift
  command=("$@")
  set --
fi
build=${1:-build}
shift || true
bin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[[ -x "$bin/initdb" ]] || { echo "PostgreSQL's server programs are not installed (postgresql)"; exit 1; }

folder=$(mktemp -d /tmp/tamberlo257-pg.XXXXXX)
chmod 755 "$folder"
# initdb refuses to run as root: the cluster then belongs to the postgres user.
as_owner() { "$@"; }
if [[ $(id -u) -eq 0 ]]; then
  chown postgres "$folder"
  as_owner() { runuser -u postgres -- "$@"; }
fi
stop() {
  as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT

as_owner "$bin/initdb" -A trust -U postgres -E UTF8 --locale=C.UTF-8 -D "$folder/data" >"$folder/initdb.log" 2>&1 \
  || { cat "$folder/initdb.log"; exit 1; }
# A server for tests only: no TCP, no durability waits, room for the suite's parallel connections.
# PG_DURABLE=1 (for benchmarks) keeps fsync on, with commits synced in the background as SQLite's
# synchronous=NORMAL does.
settings="-c listen_addresses='' -c unix_socket_directories=$folder -c synchronous_commit=off -c max_connections=400"
[[ ${PG_DURABLE:-0} == 1 ]] || settings+=" -c fsync=off -c full_page_writes=off"
as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -o "$settings" start >/dev/null \
  || { cat "$folder/server.log"; exit 1; }

export TAMBERLO257_TEST_POSTGRESQL="Provider=PostgreSQL;host=$folder;user=postgres"
if [[ ${#command[@]} -gt 0 ]]; then
  "${command[@]}"
  exit
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
