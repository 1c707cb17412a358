#!/usr/bin/env bash
# Sending a run from the game-over screen, with the runner's --board (the desktop game's board
# around each pass): a game played to its game over, S, a name typed, Enter.
#   1. to a leaderboard server started here (SQLite in a scratch folder): the rank is shown, and
#      the board holds the run under that name with the score the game showed;
#   2. with the server down: the panel says so and the run waits in the outbox;
#      a later start, the server up again, sends it and empties the outbox;
#   3. to a server that refuses the run: its one-line reason is shown, the outbox left empty.
#   scripts/board-send-test.sh path/to/fangorama-sim path/to/fangorama-server
set -u
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"

[ $# -eq 2 ] || {
    echo "usage: $0 SIM SERVER" >&2
    exit 2
}
SIM=$1
SERVER=$2
NAME=RORORU

WORK=$(mktemp -d /tmp/fangorama-board.XXXXXX)
SERVER_PID=""
cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# Starts the server on a free port of 127.0.0.1 (sets SERVER_PID and PORT). $1: the server's
# program (the real one, or python3 with the refusing stub's arguments after it).
start_server() {
    local log=$WORK/server.$RANDOM.log i
    "$@" 2>"$log" &
    SERVER_PID=$!
    PORT=""
    for i in $(seq 100); do
        PORT=$(sed -n 's/.*"event":"listening".*"port":\([0-9]*\).*/\1/p' "$log")
        [ -n "$PORT" ] && return 0
        kill -0 "$SERVER_PID" 2>/dev/null || die "the server did not start: $(cat "$log")"
        sleep 0.1
    done
    die "the server did not say it was listening: $(cat "$log")"
}

stop_server() {
    kill "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=""
}

# A folder of the game's files whose options name the server at PORT.
app_folder() {
    local dir=$WORK/$1
    mkdir -p "$dir"
    printf 'server=http://127.0.0.1:%s\n' "$PORT" >"$dir/options"
    echo "$dir"
}

# Plays seed $1 to its game over in app folder $2 (Space after each life lost), then sends the
# run under NAME; prints the runner's JSON line.
play_and_send() {
    local seed=$1 dir=$2 keys=$WORK/keys.$1 over f i
    for f in $(seq 100 150 20000); do echo "$f:press:space"; done >"$keys"
    over=$("$SIM" --seed "$seed" --skip-title --frames 20000 --no-draw --keys "$keys" --progress 2>&1 >/dev/null |
        sed -n 's/^frame \([0-9]*\): game over.*/\1/p')
    [ -n "$over" ] || die "seed $seed reached no game over in 20000 frames"
    f=$((over + 20))
    echo "$f:press:83" >>"$keys" # S
    for ((i = 0; i < ${#NAME}; i++)); do
        f=$((f + 2))
        echo "$f:press:$(printf '%d' "'${NAME:i:1}")" >>"$keys"
    done
    echo "$((f + 4)):press:enter" >>"$keys"
    "$SIM" --seed "$seed" --skip-title --frames $((f + 20)) --no-draw --keys "$keys" --appdir "$dir" --board \
        2>"$WORK/sim.$seed.log" || die "the runner failed: $(cat "$WORK/sim.$seed.log")"
}

field() { sed -n "s/.*\"$1\":\"\{0,1\}\([^,\"}]*\).*/\1/p" <<<"$2"; }

outbox_count() { find "$1/outbox" -name '*.replay' 2>/dev/null | wc -l; }

top_rows() {
    python3 - "$PORT" <<'EOF'
import json, sys, urllib.request
rows = json.load(urllib.request.urlopen("http://127.0.0.1:%s/api/top?board=all&limit=100" % sys.argv[1], timeout=10))
rows = rows.get("runs", rows) if isinstance(rows, dict) else rows
for row in rows:
    print("%s %s" % (row["name"], row["score"]))
EOF
}

# ---- 1. sent ---------------------------------------------------------------------------------
start_server "$SERVER" --listen 127.0.0.1 --port 0 --db "$WORK/board.sqlite" --workers 1 --quiet
app=$(app_folder sent)
out=$(play_and_send 3 "$app")
score=$(field score "$out")
board=$(field board "$out")
[ "$(field gameOver "$out")" = 1 ] || die "the game did not end: $out"
[ "$board" = "PARTITA INVIATA / POSTO 1 IN CLASSIFICA" ] || die "sent: the panel says '$board'"
tr -d '\r' <"$app/options" | grep -qx "name=$NAME" || die "the name was not kept in the options: $(cat "$app/options")"
[ "$(outbox_count "$app")" = 0 ] || die "a sent run stayed in the outbox"
rows=$(top_rows)
[ "$rows" = "$NAME $score" ] || die "the board holds '$rows', not '$NAME $score'"
note "sent: '$board', the board holds $NAME $score"

# ---- 2. the server down, then a later start ----------------------------------------------------
stop_server
app=$(app_folder kept)
out=$(play_and_send 4 "$app")
board=$(field board "$out")
[ "$board" = "SERVER NON RAGGIUNTO / LA PARTITA SARA INVIATA AL PROSSIMO AVVIO" ] ||
    die "server down: the panel says '$board'"
[ "$(outbox_count "$app")" = 1 ] || die "server down: the outbox holds $(outbox_count "$app") runs, not 1"
kept_score=$(field score "$out")
start_server "$SERVER" --listen 127.0.0.1 --port 0 --db "$WORK/board.sqlite" --workers 1 --quiet
printf 'server=http://127.0.0.1:%s\nname=%s\n' "$PORT" "$NAME" >"$app/options"
"$SIM" --frames 30 --no-draw --appdir "$app" --board >/dev/null 2>"$WORK/later.log" ||
    die "the later start failed: $(cat "$WORK/later.log")"
[ "$(outbox_count "$app")" = 0 ] || die "a later start left the run in the outbox: $(cat "$WORK/later.log")"
top_rows | grep -qx "$NAME $kept_score" || die "the run kept in the outbox is not on the board: $(top_rows)"
note "server down: kept in the outbox, sent at a later start ($NAME $kept_score)"
stop_server

# ---- 3. refused ------------------------------------------------------------------------------
cat >"$WORK/refuse.py" <<'EOF'
# A server that refuses every run as the leaderboard does: 422 and its reason as JSON.
import http.server, json, sys
class Refuse(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        body = json.dumps({"error": "the replay is of another version of the game (2, not 1)"}).encode()
        self.send_response(422)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Refuse)
sys.stderr.write('{"event":"listening","port":%d}\n' % server.server_address[1])
sys.stderr.flush()
server.serve_forever()
EOF
start_server python3 "$WORK/refuse.py"
app=$(app_folder refused)
out=$(play_and_send 3 "$app")
board=$(field board "$out")
[ "$board" = "PARTITA RIFIUTATA / THE REPLAY IS OF ANOTHER VERSION OF THE GAME 2 NOT 1" ] ||
    die "refused: the panel says '$board'"
[ "$(outbox_count "$app")" = 0 ] || die "a refused run stayed in the outbox"
note "refused: '$board'"
note "OK"
