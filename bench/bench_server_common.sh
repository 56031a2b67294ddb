# Shared by the load benchmarks: starts brx-server with the demo company on a free port of
# 127.0.0.1 and logs in. Sourced, not run. Needs python3; the benchmarks need wrk or ab.
#
#   start_server SERVER [options...]   sets PORT and SERVER_PID; the server ends with the script
#   login_path USER PASSWORD           prints the path of a logged-in GETDBDATSTR request

BENCH_DIR=$(mktemp -d)
trap 'kill "${SERVER_PID:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$BENCH_DIR"' EXIT

start_server() {
    local server=$1
    shift
    mkfifo "$BENCH_DIR/out"
    "$server" --demo --demo-history-days 0 --fixed-time 20240517123456 --quiet \
        --data "$BENCH_DIR/data" --listen 127.0.0.1:0 "$@" >"$BENCH_DIR/out" 2>"$BENCH_DIR/log" &
    SERVER_PID=$!
    # Blocks until the server prints its port.
    exec 3<"$BENCH_DIR/out"
    local line
    read -r line <&3
    PORT=${line##*:}
    PORT=${PORT%% *}
    # Keep reading its output so that it never blocks on a full pipe.
    cat <&3 >/dev/null &
}

login_path() {
    python3 - "$PORT" "$1" "$2" <<'PY'
import socket, sys
port, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3]
head = f"<k>1000</k><l>{user}</l><m>{password}</m><o>C</o><p>1.07A</p>"
def ask(p):
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(f"GET /brx001.php?p={p} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode("latin-1"))
    data = b""
    while chunk := s.recv(65536):
        data += chunk
    return data.decode("latin-1")
answer = ask(f"<a><c>1</c>{head}<q></q><r>0</r></a>")
fields = answer[answer.index("<2>") + 3:answer.index("</2>")].split("\xb9")
if fields[0] != "T":
    sys.exit("login refused: " + answer)
print(f"/brx001.php?p=<a><c>5</c><d>GETDBDATSTR</d>{head}<q>{fields[4]}</q><r>{fields[2]}</r></a>")
PY
}

# A wrk script that sends GETs of the path given as its first argument.
write_path_script() {
    cat >"$BENCH_DIR/path.lua" <<'LUA'
function init(args)
    wrk.path = args[1]
end
request = function()
    return wrk.format("GET", wrk.path, {["Host"] = "127.0.0.1"})
end
LUA
    echo "$BENCH_DIR/path.lua"
}

# Prints the 50 % and 99 % latency and the rate from wrk --latency output on standard input.
summarize() {
    awk '/^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /Requests\/sec/ {rps=$2}
         /Socket errors/ {err=$0} /Non-2xx/ {non2xx=$0}
         END {printf "median %s  p99 %s  %s req/s %s %s\n", p50, p99, rps, err, non2xx}'
}
