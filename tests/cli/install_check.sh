#!/bin/sh
# Installs a qorbb build into a scratch prefix, then runs the bundled example
# three ways from there: a host found with find_package(qorbb), a host built
# with pkg-config's flags, and the installed qorbb command.
# Arguments: build folder, source folder, C compiler, sanitizer switch (ON/OFF).
set -eu
build=$1
source=$2
cc=$3
sanitize=${4:-OFF}

work=$(mktemp -d "${TMPDIR:-/tmp}/qorbb-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The example must leave its log and the baseline files of all four variants.
check_example() {
  dir=$1
  [ -s "$dir/baseline_log.xml" ] || fail "$dir: no log file"
  for angle in 000 090 180 270; do
    for name in zones office_ground office_upper storage; do
      [ -s "$dir/${name}_baseline_$angle.xml" ] || fail "$dir: ${name}_baseline_$angle.xml missing"
    done
  done
  for name in materials_office materials_storage; do
    [ -s "$dir/${name}_baseline.xml" ] || fail "$dir: ${name}_baseline.xml missing"
  done
}

flags=""
if [ "$sanitize" = ON ]; then
  # The installed library is instrumented; its hosts must be too.
  flags="-fsanitize=address,undefined"
fi

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
[ -f "$prefix/include/qorbb/qorbb.h" ] || fail "header not installed"

# A CMake host project.
cmake -S "$source/tests/cli/host" -B "$work/host" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  >"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "configuring the host with find_package(qorbb)"; }
cmake --build "$work/host" >>"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "building the host"; }
cp -r "$source/examples/office" "$work/office-cmake"
(cd "$work/office-cmake" && "$work/host/qorbb_host" job.xml) >"$work/out.txt" || fail "host run: $(cat "$work/out.txt")"
[ "$(cat "$work/out.txt")" = "result 0" ] || fail "host printed: $(cat "$work/out.txt")"
check_example "$work/office-cmake"

# pkg-config.
command -v pkg-config >/dev/null || fail "pkg-config is not installed"
pc=$(find "$prefix" -name qorbb.pc)
[ -n "$pc" ] || fail "qorbb.pc not installed"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --modversion qorbb)" = 4.6.17 ] || fail "pkg-config version: $(pkg-config --modversion qorbb)"
cflags=$(pkg-config --cflags qorbb)
libs=$(pkg-config --libs qorbb)
libdir=$(pkg-config --variable=libdir qorbb)
[ -e "$libdir/libqorbb.so" ] || fail "pkg-config libdir $libdir holds no libqorbb.so"
# shellcheck disable=SC2086
"$cc" $flags $cflags "$source/tests/cli/host/host.c" $libs -Wl,-rpath,"$libdir" -o "$work/host_pc" \
  || fail "building with pkg-config's flags: $cflags $libs"
cp -r "$source/examples/office" "$work/office-pc"
(cd "$work/office-pc" && "$work/host_pc" job.xml) >"$work/out.txt" || fail "pkg-config host run: $(cat "$work/out.txt")"
check_example "$work/office-pc"

# The installed command line finds the installed library by itself.
cp -r "$source/examples/office" "$work/office-cli"
"$prefix/bin/qorbb" run -C "$work/office-cli" job.xml >"$work/out.txt" || fail "installed qorbb run: $(cat "$work/out.txt")"
grep -q "^job.xml: done (result 0)" "$work/out.txt" || fail "installed qorbb printed: $(cat "$work/out.txt")"
check_example "$work/office-cli"

# The installed command imports a gbXML building with the settings installed
# beside it, and the imported model runs.
"$prefix/bin/qorbb" import "$source/tests/fixtures/gbxml/seb.xml" -o "$work/seb" --climate-zone zone4 \
  >"$work/out.txt" 2>&1 || fail "installed qorbb import: $(cat "$work/out.txt")"
cmp -s "$work/seb/settings.xml" "$prefix/share/qorbb/settings-90.1-2007-si.xml" \
  || fail "the import did not copy the installed settings"
"$prefix/bin/qorbb" run -C "$work/seb" job.xml >"$work/out.txt" || fail "imported model run: $(cat "$work/out.txt")"
echo "installed package: find_package, pkg-config and the qorbb command all ran the example; qorbb imported gbXML"
