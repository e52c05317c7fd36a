#!/usr/bin/env bash
# The test build's automation query in the real program (run through scripts/with-xvfb): palvex
# answers on the socket the environment names, finds its main window by its automation name with
# the rectangle the X server shows, lists no history pages before sign-in and has no history view.
#   automation_query_e2e.sh PALVEX_BINARY
set -uo pipefail
palvex="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
export PALVEX_DATA_DIR="$work/data" PALVEX_REGISTRY_DIR="$work/registry" PALVEX_RUNTIME_DIR="$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" TZ=UTC
export PALVEX_AUTOMATION_SOCKET="$work/automation.sock"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
log="$PALVEX_DATA_DIR/Palvex/logs/palvex"
fail() { echo "FAIL: $*" >&2; [[ -f "$log" ]] && tail -20 "$log" >&2; exit 1; }
wait_for() { for _ in $(seq 1 300); do eval "$1" && return 0; sleep 0.2; done; return 1; }
query() { python3 "$here/automation_query.py" "$@"; }
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }

"$palvex" > "$work/out" 2>&1 &
pid=$!
wait_for '[[ -S "$PALVEX_AUTOMATION_SOCKET" ]]' || fail "no automation socket"
grep -qF "automation query at $PALVEX_AUTOMATION_SOCKET" "$log" || fail "no log line for the query"
wait_for 'xwininfo -name Palvex 2> /dev/null | grep -q "Map State: IsViewable"' || fail "main window not shown"
wait_for 'query widget "AS MainWindow" > "$work/window.json"' || fail "the main window was not found: $(cat "$work/window.json")"
answer="$(cat "$work/window.json")"
info="$(xwininfo -name Palvex)"
width="$(awk '/Width:/ {print $2}' <<< "$info")"
height="$(awk '/Height:/ {print $2}' <<< "$info")"
[[ "$(field "$answer" width)" == "$width" && "$(field "$answer" height)" == "$height" ]] ||
    fail "the query gives $answer, the X server ${width}x${height}"

! query widget "AS Nothing here" > /dev/null || fail "a name nobody carries was found"
pages="$(query history_pages)" || fail "history_pages: $pages"
[[ "$(field "$pages" chats)" == "[]" ]] || fail "history pages before sign-in: $pages"
top="$(query history_top)"
[[ $? -eq 1 && "$top" == *"no history view"* ]] || fail "history_top without a view: $top"
echo "automation query end-to-end: ok"
