#!/bin/sh
# Runs every fuzz target (or the ones named) for the given number of seconds
# each, from a build made with -DQORBB_FUZZ=ON (fuzz/smoke.sh makes one).
#   fuzz/run.sh SECONDS [BUILD_DIR] [FORMAT...]   (all targets at once)
# Corpora grow in BUILD_DIR/corpus/FORMAT, seeded from tests/fixtures and
# examples; crash inputs land in BUILD_DIR/artifacts/FORMAT. Exits 1 when a
# target found a crash, a leak, a timeout or an out-of-memory input.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR] [FORMAT...]}
build=$(cd "${2:-$root/build/fuzz}" && pwd)
[ $# -ge 2 ] && shift 2 || shift $#
formats=${*:-job settings zone geometry material result gbxml}

# The format of a seed is its root element.
root_of() {
  grep -v '^[[:space:]]*<[?!]' "$1" 2>/dev/null | grep -o -m1 '<[A-Za-z_][A-Za-z0-9_]*' | head -n1 | cut -c2-
}
root_name() {
  case "$1" in
    job) echo butdata ;; settings) echo qorbbsettings ;; zone) echo zutdata ;;
    geometry) echo vutdata ;; material) echo mutdata ;; result) echo qordata ;;
    gbxml) echo gbXML ;;
  esac
}

# Every target runs at once, each in a process of its own; each says in one
# line how far it got, and a target that failed shows the end of its log.
for format in $formats; do
  [ -x "$build/fuzz/fuzz_$format" ] || { echo "missing $build/fuzz/fuzz_$format: build with -DQORBB_FUZZ=ON" >&2; exit 2; }
done
for format in $formats; do
  target="$build/fuzz/fuzz_$format"
  corpus="$build/corpus/$format"
  artifacts="$build/artifacts/$format"
  mkdir -p "$corpus" "$artifacts"
  wanted=$(root_name "$format")
  find "$root/tests/fixtures" "$root/examples" "$root/fuzz/seeds" -type f -name '*.xml' | while read -r seed; do
    if [ "$(root_of "$seed")" = "$wanted" ]; then
      cp "$seed" "$corpus/seed-$(echo "$seed" | cksum | cut -d' ' -f1).xml"
    fi
  done
  echo "fuzz_$format: ${seconds}s from $(ls "$corpus" | wc -l) corpus files"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/qorbb.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" \
    >"$build/fuzz_$format.log" 2>&1 &
  eval "pid_$format=$!"
done

failed=""
passed=0
for format in $formats; do
  log="$build/fuzz_$format.log"
  if eval "wait \$pid_$format"; then
    passed=$((passed + 1))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n1)
    echo "fuzz_$format: passed, ${runs:-?} inputs run, peak ${peak:-?} MB"
  else
    failed="$failed $format"
    tail -n 60 "$log"
    echo "fuzz_$format: FAILED (log $log)"
  fi
done

echo "fuzz: $passed passed, $(echo $failed | wc -w) failed"
if [ -n "$failed" ]; then
  echo "fuzz targets that failed:$failed (inputs in $build/artifacts)" >&2
  exit 1
fi
