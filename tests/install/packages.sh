#!/usr/bin/env bash
# Builds the Debian packages (debian/) and checks them as an administrator would: lintian --pedantic
# with no error and no warning, each package's contents, stripped and hardened binaries, a consumer
# built against the -dev package alone, the unit's systemd-analyze security score, and the packaged
# program run from another folder with the key its installation makes.
# The package build keeps its tree in BUILD_DIR (default build-deb), so a second run only rebuilds
# what changed.
# usage: tests/install/packages.sh [BUILD_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:-$repo/build-deb}"
deb_build=$(cd "${1:-$repo/build-deb}" && pwd)
work=$(mktemp -d)
server=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

echo "-- dpkg-buildpackage"
# The packages are built from a copy of the checkout (dpkg-buildpackage writes them beside the source
# folder); the copy keeps the files' times and the build skips the clean step, so the kept build
# tree sees only real changes.
source="$deb_build/source/tamberlo257"
rm -rf "$deb_build/source" "$deb_build"/*.deb "$deb_build"/*.changes "$deb_build"/*.buildinfo
mkdir -p "$source"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # (a file deleted but not yet committed is listed and skipped)
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp -p --parents -t "$source" 2>/dev/null) || true
else  # an unpacked source tree: everything but the build folders
  tar -C "$repo" --exclude='./build*' --exclude='./var' --exclude='node_modules' -cf - . | tar -C "$source" -xpf -
fi
[[ -f "$source/debian/rules" ]] || fail "the checkout could not be copied"
(cd "$source" && TAMBERLO257_DEB_BUILD_DIR="$deb_build/tree" DEB_BUILD_OPTIONS="parallel=$(nproc)" \
  dpkg-buildpackage -b -uc -us --no-pre-clean >"$deb_build/build.log" 2>&1) || { tail -40 "$deb_build/build.log"; fail "dpkg-buildpackage failed"; }
debs="$deb_build/source"
lib="$debs/libtamberlo257-1_${version}_$arch.deb"
dev="$debs/libtamberlo257-dev_${version}_$arch.deb"
program="$debs/tamberlo257_${version}_$arch.deb"
for deb in "$lib" "$dev" "$program"; do [[ -f "$deb" ]] || fail "no $(basename "$deb")"; done
ls "$debs"/*-dbgsym_*.deb >/dev/null 2>&1 || fail "no -dbgsym packages with the detached debug symbols"

echo "-- lintian --pedantic"
lintian_out=$(lintian --pedantic --tag-display-limit 0 "$debs/tamberlo257_${version}_$arch.changes" 2>&1 \
  | grep -v 'running with root privileges' || true)
[[ -n "$lintian_out" ]] && echo "$lintian_out"
grep -qE '^[EW]: ' <<<"$lintian_out" && fail "lintian reports errors or warnings"

echo "-- contents of each package"
listing() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
expect() {  # expect DEB PATH...: each path is in the package
  local deb=$1 contents
  contents=$(listing "$deb")
  shift
  for f in "$@"; do grep -qx "$f" <<<"$contents" || fail "$(basename "$deb") lacks $f"; done
}
refuse() {  # refuse DEB PATTERN...: no path of the package matches
  local deb=$1 contents
  contents=$(listing "$deb")
  shift
  for p in "$@"; do grep -qE "$p" <<<"$contents" && fail "$(basename "$deb") holds $(grep -E "$p" <<<"$contents" | head -1)"; done
  return 0
}
libdir=/usr/lib/$multiarch
expect "$lib" "$libdir/libtamberlo257.so.1" "$libdir/libtamberlo257.so.1.0.0" /usr/share/doc/libtamberlo257-1/copyright
refuse "$lib" '\.so$' '^/usr/include' '^/usr/bin' 'cmake|pkgconfig'
expect "$dev" "$libdir/libtamberlo257.so" "$libdir/pkgconfig/tamberlo257.pc" "$libdir/cmake/tamberlo257/tamberlo257Config.cmake" \
  /usr/include/tamberlo257/automation/factory.h /usr/include/tamberlo257/component/binder.h
refuse "$dev" '\.so\.1' '^/usr/bin' '/include/tamberlo257/shared/'
expect "$program" /usr/bin/tamberlo257 /usr/share/man/man1/tamberlo257.1.gz /lib/systemd/system/tamberlo257.service \
  /etc/tamberlo257/environment /usr/share/tamberlo257/tamberlo257.ini /usr/share/tamberlo257/make-settings \
  /usr/share/tamberlo257/site/index.page /usr/share/tamberlo257/db/sqlite/schema.sql /usr/share/tamberlo257/db/sqlserver/procedures.sql \
  /usr/share/tamberlo257/db/postgresql/schema.sql
refuse "$program" '/etc/tamberlo257/tamberlo257\.ini' '\.so' '^/usr/include'
[[ "$(dpkg-deb -f "$dev" Depends)" == *"libtamberlo257-1 (= $version)"* ]] || fail "-dev does not depend on its exact library"
# The libraries the back ends and the host load, as dpkg-shlibdeps finds them.
for wanted in "$lib:libsqlite3-0 libodbc2 libpq5 libicu libssl3 libelf1 libzip4 libpugixml1v5" \
              "$program:adduser libtamberlo257-1 libsodium23 libmimalloc"; do
  depends=$(dpkg-deb -f "${wanted%%:*}" Depends)
  for name in ${wanted#*:}; do
    [[ "$depends" == *"$name"* ]] || fail "$(basename "${wanted%%:*}") does not depend on $name: $depends"
  done
done

echo "-- the files of the packages"
root="$work/root"
for deb in "$lib" "$dev" "$program"; do
  dpkg-deb -x "$deb" "$work/alone"
  # Installed-Size: the KiB of its files and folders, within 5 %.
  size=$(dpkg-deb -f "$deb" Installed-Size)
  tree=$(find "$work/alone" -mindepth 1 \( -type d -printf '1024\n' -o -printf '%s\n' \) | awk '{k += int(($1 + 1023) / 1024)} END {print k}')
  awk -v a="$size" -v b="$tree" 'BEGIN { exit !(a >= b * 0.95 && a <= b * 1.05) }' \
    || fail "$(basename "$deb"): Installed-Size $size KiB for $tree KiB of files"
  rm -rf "$work/alone"
  dpkg-deb -x "$deb" "$root"
done
grep -rq MaplePondVixen "$root" && fail "a package carries the development key"
grep -q '^CipherKey=' "$root/usr/share/tamberlo257/tamberlo257.ini" && fail "the settings template carries a key"
[[ "$(readelf -d "$root$libdir/libtamberlo257.so.1.0.0" | grep SONAME)" == *"[libtamberlo257.so.1]"* ]] || fail "SONAME"
for binary in "$root/usr/bin/tamberlo257" "$root$libdir/libtamberlo257.so.1.0.0"; do
  sections=$(readelf -S -W "$binary")
  grep -qE ' \.(symtab|debug_info) ' <<<"$sections" && fail "$binary is not stripped"
  grep -q ' .gnu_debuglink \| .note.gnu.build-id ' <<<"$sections" || fail "$binary has no build id"
  dynamic=$(readelf -d -W "$binary")
  grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$binary is not linked with -z now"
  grep -q 'RPATH\|RUNPATH' <<<"$dynamic" && fail "$binary carries an RPATH"
  # (Read whole before grep -q, which would end the reader early and fail the pipe.)
  segments=$(readelf -l -W "$binary")
  grep -q GNU_RELRO <<<"$segments" || fail "$binary has no RELRO"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "$binary is not built with _FORTIFY_SOURCE"
done
[[ "$(readelf -h "$root/usr/bin/tamberlo257")" == *"DYN ("* ]] || fail "the program is not position-independent"

echo "-- consumers built against the -dev package"
# shellcheck source=tests/install/consumers.sh
source "$repo/tests/install/consumers.sh"
check_consumers "$root/usr" "$root$libdir" "$work"

echo "-- the service unit"
unit="$root/lib/systemd/system/tamberlo257.service"
score=$(systemd-analyze security --offline=yes --no-pager "$unit" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
[[ -n "$score" ]] || fail "systemd-analyze security gave no score: $(systemd-analyze security --offline=yes "$unit" 2>&1 | tail -3)"
echo "systemd-analyze security: $score"
awk -v s="$score" 'BEGIN { exit !(s <= 2.0) }' || fail "the unit's exposure $score is above 2.0"
grep -q '^RestartPreventExitStatus=2$' "$unit" || fail "a missing database would restart the unit in a loop"
# systemd-analyze verify on a copy that names the extracted program; its manual page is not installed
# here, which is all verify may say.
sed "s|/usr/bin/tamberlo257|$root/usr/bin/tamberlo257|" "$unit" >"$work/tamberlo257.service"
verify=$(systemd-analyze verify "$work/tamberlo257.service" 2>&1 | grep -v "Command 'man tamberlo257(1)' failed" || true)
[[ -z "$verify" ]] || fail "systemd-analyze verify: $verify"

echo "-- the packaged program from another folder, with its installation's key"
settings="$work/etc/tamberlo257.ini"
mkdir -p "$work/etc" "$work/state" "$work/elsewhere"
"$root/usr/share/tamberlo257/make-settings" "$root/usr/share/tamberlo257/tamberlo257.ini" "$settings"
key=$(sed -n 's/^CipherKey=//p' "$settings")
[[ "$key" =~ ^[0-9a-f]{32}$ ]] || fail "the made settings have no key: $(cat "$settings")"
[[ "$(stat -c %a "$settings")" == 640 ]] || fail "the settings file is $(stat -c %a "$settings"), not 640"
"$root/usr/share/tamberlo257/make-settings" "$root/usr/share/tamberlo257/tamberlo257.ini" "$settings"
[[ "$(sed -n 's/^CipherKey=//p' "$settings")" == "$key" ]] || fail "a second run (an upgrade) changed the key"
sed -i "s|^SettingsFolder=.*|SettingsFolder=$work/state|; s|^RegistryFile=.*|RegistryFile=$work/state/registry.ini|" "$settings"
export TAMBERLO257_CONFIG="$settings" LD_LIBRARY_PATH="$root$libdir"
cd "$work/elsewhere"
tamberlo257="$root/usr/bin/tamberlo257"
# The result of a call as a JSON value, to give to the next call.
result() { python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)["result"]))'; }
scrambled=$("$tamberlo257" call decrypt fEncryptString '"members"' | result) || fail "the packaged program could not use its key"
[[ "$("$tamberlo257" call decrypt fDecryptString "$scrambled" | result)" == '"members"' ]] || fail "the key does not read back"
[[ "$(TAMBERLO257_CIPHER_KEY=MaplePondVixen "$tamberlo257" call decrypt fEncryptString '"members"' | result)" != "$scrambled" ]] \
  || fail "the installation's key scrambles as the development key does"
connection="Provider=SQLite;Data Source=$work/state/site.db"
status=0
"$tamberlo257" serve --root "$root/usr/share/tamberlo257/site" --listen 127.0.0.1:0 --connection "$connection" \
  2>"$work/missing.log" || status=$?
[[ $status -eq 2 ]] || fail "serve without its database ended with $status, not 2 (which the unit does not restart)"
grep -q 'init-db' "$work/missing.log" || fail "a missing database is not explained: $(cat "$work/missing.log")"
"$tamberlo257" init-db --connection "$connection" --seed demo >/dev/null
: >"$work/serve.log"  # there before the first look at it
"$tamberlo257" serve --root "$root/usr/share/tamberlo257/site" --listen 127.0.0.1:0 --connection "$connection" \
  --threads 2 2>"$work/serve.log" &
server=$!
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://[^/ ]*/' "$work/serve.log" | head -1 || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || fail "serve did not start: $(cat "$work/serve.log")"
page=$(curl -fsS "${url}signin.page") || fail "the sign-in page failed"
[[ "$page" == *"<h1>Sign in</h1>"* ]] || fail "the sign-in page is not the packaged one"
kill "$server"; server=
echo "package check: ok ($(cd "$debs" && ls ./*.deb | xargs -n1 basename | tr '\n' ' '))"
