#!/usr/bin/env bash
# Logins that must not starve the server: 50 clients send logins as fast as they are answered
# while 8 clients send an ordinary logged-in request (the server's date); prints the ordinary
# request's median and 99th percentile latency, and what the flood got, RUNS times.
#
#   bench/login_flood.sh [SERVER] [server options...]
#
# MODE=wrong (default): wrong passwords for one user, as a misbehaving client sends them.
# MODE=right: right passwords, as at the start of a shift, every one a full password check.
# Needs wrk (apt-get install wrk) and python3. Traffic goes to 127.0.0.1 only; each run lasts
# DURATION seconds (default 10).
set -euo pipefail
here=$(dirname "$0")
server=${1:-build/backend/brx-server}
shift || true
source "$here/bench_server_common.sh"
start_server "$server" "$@"
ordinary=$(login_path ADM ADM)
script=$(write_path_script)
case ${MODE:-wrong} in
wrong) password=WRONG ;;
right) password=UTV ;;
*) echo "MODE is wrong or right" >&2; exit 2 ;;
esac
flood="/brx001.php?p=<a><c>1</c><k>1000</k><l>UTV</l><m>$password</m><o>C</o><p>1.07A</p><q></q><r>0</r></a>"
duration=${DURATION:-10}
for run in $(seq "${RUNS:-3}"); do
    wrk -t1 -c50 -d$((duration + 2))s --latency -s "$script" "http://127.0.0.1:$PORT" -- "$flood" \
        >"$BENCH_DIR/flood" &
    flood_pid=$!
    sleep 1
    printf 'run %d, ordinary request: ' "$run"
    wrk -t1 -c8 -d"$duration"s --latency -s "$script" "http://127.0.0.1:$PORT" -- "$ordinary" \
        | summarize
    wait "$flood_pid"
    printf '       flood of logins:  '
    summarize <"$BENCH_DIR/flood"
done
