#!/bin/sh
# The score table's reads under load: the server on two cores (2 and 3) with SQLite, a table of
# 5,000 entries, and wrk (on cores 4 and 5) asking for its first page at a steady 500 requests a
# second for 30 seconds, each of 20 connections pacing itself to one request about every 40 ms. The
# goal: a 99th percentile latency of 20 ms or less. Needs Debian's wrk and sqlite3.
#   bench/scores_table_load.sh BUILD_DIRECTORY [SECONDS]
set -eu
build=$1
seconds=${2:-30}
root=$(mktemp -d "${TMPDIR:-/tmp}/tangleroo-scores-load-XXXXXX")
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -z "$server" ] || wait "$server" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
for tool in wrk sqlite3 taskset; do
  command -v $tool >/dev/null || { echo "bench/scores_table_load.sh needs $tool" >&2; exit 1; }
done

taskset -c 2,3 "$build/tangleroo-scores" --listen 127.0.0.1:0 --database "sqlite:$root/table.db" \
  --program "$build/tangleroo" --picture "$build/tangl102.pic" >"$root/out" 2>"$root/err" &
server=$!
tries=0
until grep -q 'listening on' "$root/out"; do
  tries=$((tries + 1))
  [ $tries -lt 500 ] || { echo "the server did not start: $(cat "$root/err")" >&2; exit 1; }
  kill -0 "$server" 2>/dev/null || { echo "the server ended: $(cat "$root/err")" >&2; exit 1; }
  sleep 0.02
done
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$root/out")

# The entries straight into the schema the server made: their recordings are not read here.
sqlite3 "$root/table.db" <<'SQL'
.timeout 5000
INSERT INTO recordings (hash, body, entered_at) VALUES ('load', x'00', 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO entries (recording_id, name, score, level, entered_at)
  SELECT 1, 'L' || (i % 10) || '!', (i * 7919) % 1000000, 1 + i % 30, 1766100000 + i FROM n;
SQL

cat >"$root/pace.lua" <<'LUA'
-- A pause of 39 ms before each request, which with the answer's own millisecond makes one
-- every 40 ms from each connection: 20 connections make 500 a second.
function delay()
  return 39
end
LUA
taskset -c 4,5 wrk -t2 -c20 -d"${seconds}s" --latency -s "$root/pace.lua" "http://127.0.0.1:$port/api/table?offset=0&limit=20" \
  | tee "$root/wrk.txt"
rate=$(sed -n 's/^Requests\/sec: *//p' "$root/wrk.txt")
p99=$(awk '$1 == "99%" { print $2 }' "$root/wrk.txt")
echo "table reads: $rate requests a second, 99th percentile $p99 (goal: 500 a second, 20 ms or less)"
