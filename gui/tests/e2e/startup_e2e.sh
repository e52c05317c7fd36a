#!/usr/bin/env bash
# A person's first start of the real messenger with the real core, on its own X display (run
# through scripts/with-xvfb): the version request, the log's first line, the main window after
# "core/logins" (a screenshot for the developer), a second start that hands over its URL, and quitting.
#   startup_e2e.sh PALVEX_BINARY
set -uo pipefail
palvex="$1"
work="$(mktemp -d)"
trap 'kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
export PALVEX_DATA_DIR="$work/data" PALVEX_REGISTRY_DIR="$work/registry" PALVEX_RUNTIME_DIR="$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" TZ=UTC
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
log="$PALVEX_DATA_DIR/Palvex/logs/palvex"
shots="${PALVEX_SCREENSHOT_DIR:-$PWD/screenshots}"
mkdir -p "$shots"
fail() { echo "FAIL: $*" >&2; [[ -f "$log" ]] && tail -20 "$log" >&2; exit 1; }
# waits up to about 60 s for a condition
wait_for() { for _ in $(seq 1 300); do eval "$1" && return 0; sleep 0.2; done; return 1; }

version="$("$palvex" --version 2>&1)" || fail "--version exited with $?"
[[ "$version" == "Palvex 24.11.4.55440" ]] || fail "--version printed '$version'"
[[ ! -e "$PALVEX_DATA_DIR/Palvex/logs" ]] || fail "--version started logging"

"$palvex" > "$work/first.out" 2>&1 &
pid=$!
wait_for 'grep -q "message=core/logins" "$log" 2> /dev/null' || fail "no core/logins"
head -1 "$log" | grep -Eq '^\[[0-9:.]+\] I .* == palvex 24\.11\.4\.55440 started UTC\+00:00 OS .+ ==$' || fail "first line: $(head -1 "$log")"
grep -q "OpenGL mode = software$" "$log" || fail "no OpenGL mode line (Xvfb draws in software)"
wait_for 'xwininfo -root -tree | grep -q "\"Palvex\""' || fail "no main window"
wait_for 'xwininfo -name Palvex | grep -q "Map State: IsViewable"' || fail "main window not shown"
sleep 1
import -window root "$shots/startup_main_window.png" || fail "screenshot"

url="palvex://im/chat?id=e2e-secret"
masked="palvex://im/chat?id=*****"
"$palvex" -urlcommand "$url" > "$work/second.out" 2>&1 || fail "second start exited with $?"
wait_for '[[ $(grep -cF "url command: $masked" "$log") -ge 1 ]]' || fail "the URL did not arrive"
sleep 1
[[ $(grep -cF "url command: $masked" "$log") -eq 1 ]] || fail "the URL ran more than once"
! grep -qF "e2e-secret" "$log" || fail "the URL's query reached the log"
kill -0 "$pid" || fail "the first instance ended"

kill -TERM "$pid"
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "quitting exited with $rc"
tail -1 "$log" | grep -q "== palvex 24.11.4.55440 stopped ==$" || fail "last line: $(tail -1 "$log")"
echo "startup end-to-end: ok (screenshot $shots/startup_main_window.png)"
