# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# Sourced by the scripts: `step MESSAGE LOG COMMAND...` prints one line for the step, keeps the
# command's whole output in build/logs/LOG.log and shows the log's tail only when it fails.
quillet_logs=${QUILLET_LOG_DIR:-build/logs}

step()
{
    local message=$1 log=$quillet_logs/$2.log
    shift 2
    mkdir -p "$quillet_logs"
    echo "$message (log: $log)" >&2
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "Failed: $message. The whole log is in $log" >&2
        exit 1
    fi
}
