#!/usr/bin/env bash
# Many terminals at once: a logged-in request (the server's date) from 32 and from 500
# concurrent clients, each request on a connection of its own as the client sends it. Prints
# the median, 99th percentile and longest time and the rate for each, RUNS times (default 3).
#
#   bench/load_connections.sh [SERVER] [server options...]
#   e.g. bench/load_connections.sh build/backend/brx-server --backlog 50
#
# The times are ab's (apt-get install apache2-utils): from connecting to the whole answer, so
# a connection the system made wait (a full listen queue, and the second before it is tried
# again) counts. wrk starts its clock only once connected and so hides that wait. Needs python3.
# Traffic goes to 127.0.0.1 only; REQUESTS (default 20000) per run.
set -euo pipefail
here=$(dirname "$0")
server=${1:-build/backend/brx-server}
shift || true
source "$here/bench_server_common.sh"
start_server "$server" "$@"
path=$(login_path ADM ADM)
for clients in ${CLIENTS:-32 500}; do
    for run in $(seq "${RUNS:-3}"); do
        printf '%4d clients, run %d: ' "$clients" "$run"
        ab -q -r -c "$clients" -n "${REQUESTS:-20000}" "http://127.0.0.1:$PORT$path" 2>&1 \
            | awk '/^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /^ +100%/ {max=$2}
                   /Requests per second/ {rps=$4} /Failed requests/ {failed=$3}
                   END {printf "median %s ms  p99 %s ms  longest %s ms  %s req/s  failed %s\n",
                               p50, p99, max, rps, failed}'
    done
done
