#!/bin/sh
# The same files on both platforms: every job of the example office, and the
# example with the sample core simulating each variant, runs once through
# the Linux library and once through qorbb.dll under Wine (each by its
# platform's qorbb command); every file written must be the same, byte for
# byte. So must the gbXML files that qorbb export writes of two imported
# buildings (one whose windows grow into bands).
# Arguments: Linux qorbb, Windows qorbb.exe, Linux sample core, Windows sample
# core, source folder, Wine.
set -eu
linux=$1
windows=$2
linux_core=$3
windows_core=$4
source=$5
wine=$6

work=$(mktemp -d "${TMPDIR:-/tmp}/qorbb-same-files-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for platform in linux windows; do
  cp -r "$source/examples/office" "$work/$platform"
  # The sample core is copied in under one name, so that the job files of
  # both platforms are the same too.
  sed 's|<call_qorcore value="false"/>|<call_qorcore value="true"/>|; s|settings="settings.xml"|settings="settings.xml" corepath="core.lib"|' \
    "$work/$platform/job.xml" > "$work/$platform/job-core.xml"
  sed -i 's|ext="_baseline"|ext="_core"|; s|_baseline_|_core_|g; s|log="baseline_log.xml"|log="core_log.xml"|' \
    "$work/$platform/job-core.xml"
done
cp "$linux_core" "$work/linux/core.lib"
cp "$windows_core" "$work/windows/core.lib"
jobs=$(cd "$work/linux" && ls job*.xml)
# shellcheck disable=SC2086
"$linux" run -C "$work/linux" $jobs > "$work/linux.txt" || fail "Linux run: $(cat "$work/linux.txt")"
# shellcheck disable=SC2086
"$wine" "$windows" run -C "$work/windows" $jobs > "$work/windows.txt" || fail "Windows run: $(cat "$work/windows.txt")"
cmp -s "$work/linux.txt" "$work/windows.txt" || fail "the two commands printed different words: $(diff "$work/linux.txt" "$work/windows.txt")"
rm "$work/linux/core.lib" "$work/windows/core.lib"
diff -r "$work/linux" "$work/windows" > "$work/diff.txt" || fail "files differ: $(head -40 "$work/diff.txt")"
count=$(ls "$work/windows" | wc -l)
[ -s "$work/windows/core_log.xml" ] && ls "$work/windows" | grep -q result || fail "the core run wrote no results"
echo "$count files of $(echo $jobs | wc -w) jobs the same on Linux and Windows"

# Import, run and export on each platform; the exported files are compared
# (the model folders hold the gbXML file's own path, which differs).
exported=0
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
linux=$(absolute "$linux")
windows=$(absolute "$windows")
for building in "tests/fixtures/export/gable_box.xml:2019:Office > 50,000 sq ft" "tests/fixtures/gbxml/seb.xml:2007:"; do
  file=${building%%:*}
  rest=${building#*:}
  edition=${rest%%:*}
  type=${rest#*:}
  name=$(basename "$file" .xml)
  for platform in linux windows; do
    if [ "$platform" = linux ]; then run="$linux"; else run="$wine $windows"; fi
    folder="$work/export-$platform-$name"
    mkdir -p "$folder"
    cp "$source/$file" "$folder/$name.xml"
    # The file by its name in the working folder: a path starting with "/"
    # reads as an option to the Windows command.
    if [ -n "$type" ]; then
      (cd "$folder" && $run import "$name.xml" -o model --climate-zone zone5 \
        --settings "$source/data/settings/settings-90.1-$edition-si.xml" --building-type "$type" > /dev/null) ||
        fail "$platform import of $file"
    else
      (cd "$folder" && $run import "$name.xml" -o model --climate-zone zone5 \
        --settings "$source/data/settings/settings-90.1-$edition-si.xml" > /dev/null) || fail "$platform import of $file"
    fi
    $run run -C "$folder/model" job.xml > /dev/null || fail "$platform run of $file"
    $run export -C "$folder/model" job.xml > /dev/null || fail "$platform export of $file"
  done
  for variant in 000 090 180 270; do
    out="${name}_baseline_$variant.xml"
    cmp -s "$work/export-linux-$name/model/$out" "$work/export-windows-$name/model/$out" ||
      fail "exported $out differs: $(diff "$work/export-linux-$name/model/$out" "$work/export-windows-$name/model/$out" | head -20)"
    exported=$((exported + 1))
  done
done
echo "$exported exported gbXML files the same on Linux and Windows"
