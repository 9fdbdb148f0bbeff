#!/bin/sh
# Runs every fuzz target of a TANGLEROO_FUZZ build for SECONDS each, JOBS of them at a time,
# each with WORKERS processes sharing its corpus, from its seed corpus in the tree, with the
# options in its <target>.options beside it, and prints each one's executions (all workers')
# and findings. The targets that read scripts and recordings first run once on a few long
# inputs made here, which mutation seldom grows its own as long as. A finding
# (a crash, leak, timeout or memory blow-up) is copied into fuzz/regressions/<target>/, where
# the ordinary tests replay it; the run then fails.
#
#   fuzz/run_fuzz.sh BUILD SECONDS [JOBS [WORKERS]]
set -eu
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-1}
workers=${4:-1}
source_dir=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-runs"
rm -rf "$work"
mkdir -p "$work"

targets=$(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//' | tr '\n' ' ')

# libFuzzer's flags from the target's options file (its [libfuzzer] section's "key = value"
# lines), if it has one.
target_flags() {
  options="$source_dir/$1.options"
  [ -f "$options" ] || return 0
  sed -n 's/^[[:space:]]*\([a-z_]*\)[[:space:]]*=[[:space:]]*\([^[:space:]]*\)[[:space:]]*$/-\1=\2/p' "$options"
}

# Inputs longer than mutation grows in a run, for the targets that read scripts and
# recordings, so that a fault of length (each line scanning the lines before it, each entry
# held at forty times its size) is found at once. Run on their own: in the corpus they would
# make every run of the fuzzer as slow as they are.
long_inputs() {
  mkdir -p "$2"
  case $1 in
    script | script_run)
      awk 'BEGIN { for (i = 0; i < 100000; i++) print (i % 2 == 0 ? "key a" : "nudge 1 -1") }' > "$2/long-script" ;;
    recording | replay)
      # A header (version 1, program "seed", 1 January 2000 12:00, a mouse, no high-score
      # file), then two and a half million marks, an entry of one byte each.
      { printf 'TNGLDEMO\001\000\004seed\100\354\155\070\000\000\000\000\001\000\000\000\000'
        head -c 2500000 /dev/zero | tr '\000' '\005'; } > "$2/long-recording" ;;
  esac
}

run_one() {
  name=$1
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  flags=$(target_flags "$name")
  long_inputs "$name" "$work/$name/long"
  for input in "$work/$name/long"/*; do
    [ -f "$input" ] || continue
    "$build/fuzz/fuzz_$name" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$name/findings/" $flags \
      "$input" >> "$work/$name/long.log" 2>&1 || true
  done
  # New inputs go into the work corpus, so the seeds in the tree stay as they are. Each
  # worker logs to fuzz-<n>.log in the target's work directory.
  (cd "$work/$name" &&
    "$build/fuzz/fuzz_$name" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" \
      -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$name/findings/" $flags \
      "$work/$name/corpus" "$source_dir/corpus/$name" > "$work/$name/log" 2>&1) || true
}

# Every target runs for the same time, so batches of JOBS finish together.
running=0
for name in $targets; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

status=0
printf '%-18s %14s %10s %9s\n' target executions "exec/s" findings
for name in $targets; do
  logs=$(ls "$work/$name"/fuzz-*.log 2>/dev/null || true)
  executions=$(cat $logs /dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{ n += $1 } END { if (NR) print n }')
  rate=$(cat $logs /dev/null | sed -n 's/^stat::average_exec_per_sec: *//p' | awk '{ n += $1 } END { if (NR) print n }')
  log="$work/$name/fuzz-0.log"
  findings=$(find "$work/$name/findings" -type f | wc -l)
  if [ -z "$executions" ]; then
    # No final statistics: the target never ran to its end.
    findings=$((findings > 0 ? findings : 1))
    executions=0
    rate=0
    echo "fuzz_$name did not finish; its log:" >&2
    tail -n 30 "$log" >&2
  fi
  printf '%-18s %14s %10s %9s\n' "$name" "$executions" "$rate" "$findings"
  if [ "$findings" -gt 0 ]; then
    status=1
    mkdir -p "$source_dir/regressions/$name"
    find "$work/$name/findings" -type f -exec cp {} "$source_dir/regressions/$name/" \;
    echo "  kept in fuzz/regressions/$name/; the log: $log" >&2
  fi
done
exit $status
