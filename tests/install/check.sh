#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a site's developers would: a consumer
# program built once with find_package and once with pkg-config, the installed program's init-db and
# serve run from another folder; then builds the Debian package and checks its contents.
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
abc=900150983cd24fb0d6963f7d28e17f72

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

echo "-- a consumer built with find_package"
cmake -S "$repo/tests/install/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
[[ "$("$work/consumer/consumer" abc)" == "$abc" ]] || fail "find_package consumer gave a wrong digest"

echo "-- a consumer built with pkg-config"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tamberlo257)
# shellcheck disable=SC2086
g++ -o "$work/consumer-pc" "$repo/tests/install/consumer/main.cpp" $flags -Wl,-rpath,"$prefix/lib"
[[ "$("$work/consumer-pc" abc)" == "$abc" ]] || fail "pkg-config consumer gave a wrong digest"

echo "-- the installed program from another folder"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
connection="Provider=SQLite;Data Source=$work/site.db"
"$prefix/bin/tamberlo257" init-db --connection "$connection" --seed demo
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

echo "-- the Debian package"
deb_build="$work/deb-build"
cmake -S "$repo" -B "$deb_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_SYSCONFDIR=/etc -DTAMBERLO257_STATE_DIR=/var/lib/tamberlo257 -DTAMBERLO257_TESTS=OFF \
  -DTAMBERLO257_BENCH=OFF >/dev/null
cmake --build "$deb_build" -j "$(nproc)" >/dev/null
(cd "$deb_build" && cpack -G DEB >/dev/null)
deb=$(ls "$deb_build"/tamberlo257_*.deb)
contents=$(dpkg-deb -c "$deb")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for f in ./usr/bin/tamberlo257 "./usr/lib/$multiarch/libtamberlo257.so.1.0.0" \
         ./usr/share/tamberlo257/site/index.page ./usr/share/tamberlo257/db/sqlserver/procedures.sql \
         ./etc/tamberlo257/tamberlo257.ini ./etc/tamberlo257/environment ./usr/lib/systemd/system/tamberlo257.service; do
  grep -q " $f\$" <<<"$contents" || grep -q " $f -> " <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsqlite3 libicu libodbc libssl libelf libpq5 libsodium23 libstdc++6 adduser; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
dpkg-deb -e "$deb" "$work/control"
[[ "$(cat "$work/control/conffiles")" == *"/etc/tamberlo257/tamberlo257.ini"* ]] || fail "settings are not a conffile"
dpkg-deb -x "$deb" "$work/root"
grep -q '^SettingsFolder=/var/lib/tamberlo257$' "$work/root/etc/tamberlo257/tamberlo257.ini" || fail "packaged settings"
if command -v systemd-analyze >/dev/null 2>&1; then
  unit="$work/root/usr/lib/systemd/system/tamberlo257.service"
  sed -i "s|/usr/bin/tamberlo257|$work/root/usr/bin/tamberlo257|" "$unit"
  systemd-analyze verify "$unit" 2>&1 | grep -v -E "Failed to open|not found|EnvironmentFile" | grep -q . \
    && fail "systemd-analyze: $(systemd-analyze verify "$unit" 2>&1)"
fi
echo "install check: ok ($(basename "$deb"), Depends: $depends)"
