#!/bin/sh
# The score server killed with SIGKILL in the middle of a stream of submissions, ROUNDS times
# (100 by default) on one SQLite table, then restarted: every entry answered 201 must be there
# and the integrity check must pass. The test suite runs three rounds of the same test.
#   bench/scores_kill_rounds.sh BUILD_DIRECTORY [ROUNDS]
set -eu
build=$1
rounds=${2:-100}
start=$(date +%s)
TANGLEROO_SCORES_KILL_ROUNDS=$rounds "$build/tangleroo_tests" --gtest_filter='ScoresServerDurability.*'
echo "$rounds rounds of kill -9 and restart in $(($(date +%s) - start)) s: every 201 entry kept, integrity ok"
