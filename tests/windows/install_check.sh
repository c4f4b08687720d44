#!/bin/sh
# Installs the Windows build into a scratch prefix and checks it as a host
# on Windows sees it: the files of the package, qorbb.dll's one export and
# its imports (Windows' own DLLs only), a C host built against the installed
# import library with find_package(qorbb), the installed qorbb.exe, and the
# ZIP that CPack makes of the same files. Programs run under Wine.
# Arguments: build folder, source folder, toolchain file, Wine.
set -eu
build=$1
source=$2
toolchain=$3
wine=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/qorbb-windows-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
objdump=x86_64-w64-mingw32-objdump

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

check_example() {
  dir=$1
  [ -s "$dir/baseline_log.xml" ] || fail "$dir: no log file"
  for angle in 000 090 180 270; do
    for name in zones office_ground office_upper storage; do
      [ -s "$dir/${name}_baseline_$angle.xml" ] || fail "$dir: ${name}_baseline_$angle.xml missing"
    done
  done
}

exports() { "$objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ { print $3 }'; }
imports() { "$objdump" -p "$1" | awk '/DLL Name:/ { print $3 }' | sort; }
# Windows' own DLLs: a DLL beyond these would have to be shipped beside qorbb.
system_dlls="ADVAPI32.dll KERNEL32.dll msvcrt.dll SHELL32.dll USER32.dll WS2_32.dll"
only_system_dlls() {
  for dll in $(imports "$1"); do
    case " $system_dlls $2 " in
      *" $dll "*) ;;
      *) fail "$(basename "$1") needs $dll" ;;
    esac
  done
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for file in bin/qorbb.exe bin/qorbb.dll bin/qorbb_sample_core.dll include/qorbb/qorbb.h lib/libqorbb.dll.a \
            lib/cmake/qorbb/qorbbConfig.cmake share/qorbb/settings-90.1-2007-si.xml; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done

[ ! -e "$prefix/lib/libqorbb_sample_core.dll.a" ] || fail "the sample core's import library is installed: hosts load it at run time"
[ "$(exports "$prefix/bin/qorbb.dll")" = QORBB_run ] || fail "qorbb.dll exports: $(exports "$prefix/bin/qorbb.dll")"
[ "$(exports "$prefix/bin/qorbb_sample_core.dll" | tr '\n' ' ')" = "QOR_create QOR_destroy QOR_run " ] ||
  fail "qorbb_sample_core.dll exports: $(exports "$prefix/bin/qorbb_sample_core.dll")"
only_system_dlls "$prefix/bin/qorbb.dll" ""
only_system_dlls "$prefix/bin/qorbb_sample_core.dll" ""
only_system_dlls "$prefix/bin/qorbb.exe" "qorbb.dll"

# A C host found through the installed CMake package, next to the DLL.
cmake -S "$source/tests/cli/host" -B "$work/host" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
  -DQORBB_WINDOWS_PREFIX="$prefix" >"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "configuring the host"; }
cmake --build "$work/host" >>"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "building the host"; }
cp "$work/host/qorbb_host.exe" "$prefix/bin/"
only_system_dlls "$prefix/bin/qorbb_host.exe" "qorbb.dll"
cp -r "$source/examples/office" "$work/office-host"
(cd "$work/office-host" && "$wine" "$prefix/bin/qorbb_host.exe" job.xml) >"$work/out.txt" ||
  fail "host run: $(cat "$work/out.txt")"
[ "$(tr -d '\r' < "$work/out.txt")" = "result 0" ] || fail "host printed: $(cat "$work/out.txt")"
check_example "$work/office-host"

# The installed command, with the sample core beside it.
cp -r "$source/examples/office" "$work/office-cli"
sed -i 's|<call_qorcore value="false"/>|<call_qorcore value="true"/>|; s|settings="settings.xml"|settings="settings.xml" corepath="sample_core.dll"|' \
  "$work/office-cli/job.xml"
cp "$prefix/bin/qorbb_sample_core.dll" "$work/office-cli/sample_core.dll"
"$wine" "$prefix/bin/qorbb.exe" run -C "$work/office-cli" job.xml >"$work/out.txt" ||
  fail "installed qorbb.exe run: $(cat "$work/out.txt")"
grep -q "^job.xml: done (result 0)" "$work/out.txt" || fail "installed qorbb.exe printed: $(cat "$work/out.txt")"
check_example "$work/office-cli"
ls "$work/office-cli" | grep -q result || fail "the sample core wrote no result file"

# The ZIP holds the installed files.
(cd "$build" && cpack -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
zip=$(ls "$work"/package/*.zip)
cmake -E tar tf "$zip" > "$work/zip.txt"
for file in bin/qorbb.exe bin/qorbb.dll bin/qorbb_sample_core.dll include/qorbb/qorbb.h lib/libqorbb.dll.a; do
  grep -q "/$file\$" "$work/zip.txt" || fail "$(basename "$zip") lacks $file"
done
# Its programs and DLLs are stripped: no debug sections, a fraction of the
# installed size.
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
for file in bin/qorbb.exe bin/qorbb.dll bin/qorbb_sample_core.dll; do
  packed=$(ls "$work"/unzipped/*/"$file")
  ! "$objdump" -h "$packed" | grep -q '\.debug_' || fail "$(basename "$zip"): $file is not stripped"
  [ "$(wc -c < "$packed")" -lt "$(wc -c < "$prefix/$file")" ] || fail "$(basename "$zip"): $file is no smaller stripped"
done
echo "installed package, exports, imports, hosts and $(basename "$zip"): ok"
