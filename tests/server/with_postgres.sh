#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL: initdb and pg_ctl in a fresh temporary folder, as an
# ordinary user (they refuse root: as root the server runs as nobody), listening on 127.0.0.1 on
# a free port; FANGORAMA_TEST_PG names it for the command. The server is stopped and the folder
# removed on every way out. Without PostgreSQL the command runs alone and its PostgreSQL tests
# skip, unless FANGORAMA_REQUIRE_POSTGRES is set (CI), which makes that a failure.
set -euo pipefail
bin=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    if [ -n "${FANGORAMA_REQUIRE_POSTGRES:-}" ]; then
        echo "with_postgres: PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
    echo "with_postgres: PostgreSQL is not installed: its tests are skipped" >&2
    exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/fangorama-pg.XXXXXX")
as_owner=(env)
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$dir"
    as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
fi
here=$PWD
cd "$dir" # PostgreSQL's programs want a working folder their user can read
started=0
cleanup() {
    if [ "$started" = 1 ]; then
        "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U fangorama --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
    {
        cat "$dir/initdb.log" >&2
        exit 1
    }
# A free port: the kernel's pick for a socket bound and closed again (another process could take it
# meanwhile; pg_ctl then fails and the next try picks again).
for attempt in 1 2 3; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    if "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null; then
        started=1
        break
    fi
    [ "$attempt" = 3 ] && {
        cat "$dir/server.log" >&2
        exit 1
    }
done
export FANGORAMA_TEST_PG="postgresql://fangorama@127.0.0.1:$port/postgres"
cd "$here"
"$@"
