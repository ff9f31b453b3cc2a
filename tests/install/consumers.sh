# Sourced by check.sh and packages.sh: builds the consumer program against an installed library, once
# with find_package and once with pkg-config, and runs both; each must print the MD5 of "abc".
# usage: check_consumers PREFIX LIBDIR WORK_DIR   (LIBDIR: the folder of libtamberlo257.so in PREFIX)
check_consumers() {
  local prefix=$1 libdir=$2 work=$3 abc=900150983cd24fb0d6963f7d28e17f72 flags
  local consumer
  consumer="$(dirname "${BASH_SOURCE[0]}")/consumer"
  cmake -S "$consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/consumer" >/dev/null
  [[ "$(LD_LIBRARY_PATH="$libdir" "$work/consumer/consumer" abc)" == "$abc" ]] || fail "the find_package consumer gave a wrong digest"
  flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs tamberlo257)
  # shellcheck disable=SC2086
  g++ -o "$work/consumer-pc" "$consumer/main.cpp" $flags
  [[ "$(LD_LIBRARY_PATH="$libdir" "$work/consumer-pc" abc)" == "$abc" ]] || fail "the pkg-config consumer gave a wrong digest"
}
