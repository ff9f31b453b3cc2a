#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a site's developers would: a consumer
# program built once with find_package and once with pkg-config, the installation given a key of its
# own, the installed program's init-db and serve run from another folder. (tests/install/packages.sh
# checks the Debian packages.)
# usage: tests/install/check.sh BUILD_DIR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install check: $*" >&2; exit 1; }

echo "-- cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tamberlo257 lib/libtamberlo257.so.1 include/tamberlo257/automation/factory.h \
         include/tamberlo257/component/binder.h lib/cmake/tamberlo257/tamberlo257Config.cmake \
         lib/pkgconfig/tamberlo257.pc share/tamberlo257/db/sqlite/schema.sql share/tamberlo257/site/index.page \
         etc/tamberlo257/tamberlo257.ini lib/systemd/system/tamberlo257.service; do
  [[ -e "$prefix/$f" ]] || fail "missing $f"
done
[[ -e "$prefix/include/tamberlo257/shared/db_helpers.h" ]] && fail "an internal header was installed"
[[ "$(readelf -d "$prefix/lib/libtamberlo257.so.1" | grep SONAME)" == *"[libtamberlo257.so.1]"* ]] || fail "no SONAME"

echo "-- consumers built with find_package and with pkg-config"
# shellcheck source=tests/install/consumers.sh
source "$repo/tests/install/consumers.sh"
check_consumers "$prefix" "$prefix/lib" "$work"

echo "-- the installation's own key"
settings="$prefix/etc/tamberlo257/tamberlo257.ini"
grep -q '^CipherKey=' "$settings" && fail "the installed settings carry a key"
grep -rq MaplePondVixen "$prefix" && fail "the development key was installed"
"$prefix/share/tamberlo257/make-settings" "$prefix/share/tamberlo257/tamberlo257.ini" "$settings"
grep -qE '^CipherKey=[0-9a-f]{32}$' "$settings" || fail "make-settings wrote no key"

echo "-- the installed program from another folder"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
connection="Provider=SQLite;Data Source=$work/site.db"
"$prefix/bin/tamberlo257" init-db --connection "$connection" --seed demo
: >"$work/serve.log"  # there before the first look at it
"$prefix/bin/tamberlo257" serve --root "$prefix/share/tamberlo257/site" --listen 127.0.0.1:0 \
  --connection "$connection" --threads 2 2>"$work/serve.log" &
server=$!
for _ in $(seq 100); do
  url=$(grep -o 'http://[^/ ]*/' "$work/serve.log" | head -1 || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || fail "serve did not start: $(cat "$work/serve.log")"
page=$(curl -fsS "${url}signin.page") || fail "the sign-in page failed"
[[ "$page" == *"<h1>Sign in</h1>"* ]] || fail "the sign-in page is not the installed one"
kill "$server"; server=
cd "$repo"

echo "install check: ok"
