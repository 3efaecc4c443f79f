# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# tests/package/checks.sh: sourced by the package tests. check runs one check and prints one
# line for it (and the command's output when it fails); report prints the count and fails when
# any check did.

passed=0 failed=0
check()  # check NAME COMMAND...: one line, and the command's output when it fails
{
  local name=$1 out
  shift
  if out=$("$@" 2>&1); then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name"
    printf '%s\n' "$out" | sed 's/^/    /'
    failed=$((failed + 1))
  fi
}

report()  # report WHAT: the count of passed and failed checks; false when any failed
{
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
