#!/usr/bin/env bash
# Builds the fuzz targets with clang (the game's library instrumented for them) and runs each on a copy of
# its seed corpus, so the tree is never written to. Exits non-zero on any finding; the input that broke a
# target is kept in the temporary folder the message names.
#   fuzz/run.sh [SECONDS_EACH [TARGET...]]      default: 30 s for every target
# Extra libFuzzer flags for every target may be given in ZINTRA_FUZZ_FLAGS (for example "-fork=4").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_linelist fuzz_keylines fuzz_integers fuzz_settings_roundtrip fuzz_extras
                                      fuzz_results fuzz_picture fuzz_wave fuzz_wavedecode fuzz_packet fuzz_replay fuzz_router)
build=${ZINTRA_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZINTRA_FUZZ=ON -DZINTRA_WERROR=ON -DZINTRA_BENCH=OFF -DZINTRA_TOOLS=OFF >/dev/null
cmake --build "$build" --target zintra_fuzz
bin=$(cd "$build/fuzz" && pwd)

# The settings files the game reads are 24 short lines: long inputs only slow the search down.
flags_for() {
  case "$1" in
    fuzz_linelist | fuzz_keylines | fuzz_settings_roundtrip | fuzz_integers | fuzz_extras) echo "-max_len=512" ;;
    # A results file is a handful of short lines, or a hundred with a partner's name each.
    fuzz_results) echo "-max_len=4096" ;;
    # A packet is at most a Welcome with two long names; the short messages are where the search pays.
    fuzz_packet) echo "-max_len=2048" ;;
    # A short match's replay is a few kilobytes.
    fuzz_replay) echo "-max_len=16384" ;;
    # A router's fields are short: an address, a port, a control address of at most 128 bytes.
    fuzz_router) echo "-max_len=256" ;;
    *) echo "" ;;
  esac
}

# An allocation too large to make fails as it does in the game's own build, where malloc answers null; a
# loader that does not check for that still crashes and is found.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1"

failed=()
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$target" "$work/corpus"
  echo "== $target: ${seconds} s on $(ls "$work/corpus" | wc -l) seeds"
  # shellcheck disable=SC2046,SC2086
  if (cd "$work" && "$bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/" $(flags_for "$target") ${ZINTRA_FUZZ_FLAGS:-} corpus >"$work/log" 2>&1); then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
    rm -rf "$work"
  else
    tail -n 60 "$work/log"
    echo "== $target FOUND A FAULT: the input and the whole log are in $work"
    failed+=("$target")
  fi
done

[ ${#failed[@]} -eq 0 ] || echo "Fuzzing found faults in: ${failed[*]}"
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
