# Sourced by the end-to-end scripts after they have set "palvex" and "fake" from their arguments:
# a scratch folder removed at exit with the processes in "pid" and "fs_pid", a home of its own,
# the screenshot folder, the display's scale in percent, and fail / wait_for / scaled.
work="$(mktemp -d)"
pid=""
fs_pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2> /dev/null
    [[ -n "$fs_pid" ]] && kill "$fs_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" TZ=UTC
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
shots="${PALVEX_SCREENSHOT_DIR:-$PWD/screenshots}"
mkdir -p "$shots"
scale="$(( ${PALVEX_XVFB_DPI:-96} * 100 / 96 ))"
fail() {
    echo "FAIL: $*" >&2
    [[ -n "${PALVEX_E2E_KEEP_LOG:-}" && -n "${log:-}" ]] && cp "$log" "$PALVEX_E2E_KEEP_LOG"
    [[ -n "${log:-}" && -f "$log" ]] && tail -30 "$log" >&2
    exit 1
}
# condition [tries of 200 ms, default 300]
wait_for() { for _ in $(seq 1 "${2:-300}"); do eval "$1" && return 0; sleep 0.2; done; return 1; }
scaled() { echo $(( $1 * scale / 100 )); }

# Starts the fake service, driven through a pair of pipes, and sets "port" and "ca"; "ask" sends it
# one command and prints its answer. It needs an interpreter with python3-h2.
start_fake_service() {
    local python=python3
    python3 -c 'import h2' 2> /dev/null || python=/usr/bin/python3
    mkfifo "$work/fs_in" "$work/fs_out"
    "$python" "$fake" < "$work/fs_in" > "$work/fs_out" &
    fs_pid=$!
    exec 7> "$work/fs_in" 8< "$work/fs_out"
    local hello
    read -r -t 60 hello <&8 || fail "the fake service did not start"
    port="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["https_port"])' "$hello")"
    ca="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["ca"])' "$hello")"
}
ask() { echo "$1" >&7; local line; read -r -t 60 line <&8 || fail "the fake service did not answer $1"; echo "$line"; }

# The test build's automation query of the palvex started here: "query widget NAME",
# "query history_pages" and "query history_top" print its JSON answer (automation_query.py).
export PALVEX_AUTOMATION_SOCKET="$work/automation.sock"
query() { python3 "$(dirname "${BASH_SOURCE[0]}")/automation_query.py" "$@"; }

# Starts the palvex of this run against the fake service (after start_fake_service), its folders
# in the scratch folder, with these service-host options (default: sign-in by mail, no remote
# configuration), and waits for its window: sets "log", "pid" and "win".
start_palvex() {
    export PALVEX_SERVICE_HOST="127.0.0.1:$port;otp_login=0;user_agreement_first=0;${1:-external_url_config=0;login_by_mail_default=1}"
    export PALVEX_BUILTIN_CERT_FILE="$ca"
    export PALVEX_DATA_DIR="$work/data" PALVEX_REGISTRY_DIR="$work/registry" PALVEX_RUNTIME_DIR="$work/run"
    log="$PALVEX_DATA_DIR/Palvex/logs/palvex"
    "$palvex" > "$work/palvex.out" 2>&1 &
    pid=$!
    wait_for 'xdotool search --onlyvisible --name "^Palvex$" > /dev/null 2>&1' || fail "no main window"
    win="$(xdotool search --onlyvisible --name '^Palvex$' | head -1)"
}
activate_palvex() { xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win"; }
# Whether the main window shows the page of this automation name, from the log (read as text even
# when it holds a NUL byte, which makes grep print nothing for a "binary" file).
page_is() { grep -aq "main window page: $1\$" "$log" 2> /dev/null && [[ "$(grep -a 'main window page:' "$log" | tail -1)" == *"page: $1" ]]; }

# The start of the chat checks: no system bus, a failure leaves a picture of the screen
# (NAME_failed_SCALE.png), the fake service signs Alice in ("login", "password") and serves the
# chat scenario given as a JSON command, whose answer lands in $work/chat.json.
start_chat_scenario() {
    local name="$1" scenario="$2"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus"
    failed_shot="$name"
    eval "common_$(declare -f fail)"
    fail() { import -window root "$shots/${failed_shot}_failed_${scale}.png" 2> /dev/null; common_fail "$@"; }
    login="alice@example.org"
    password="Correct-Horse-7"
    start_fake_service
    ask "{\"cmd\": \"sign_in\", \"login\": \"$login\", \"password\": \"$password\", \"friendly\": \"Alice Example\"}" | grep -q '"ok": true' || fail "sign_in scenario"
    ask "$scenario" > "$work/chat.json"
    grep -q '"ok": true' "$work/chat.json" || fail "chat scenario: $(cat "$work/chat.json")"
}

# Screenshots of one step of the check named by start_chat_scenario, in both schemes
# (NAME_STEP_light/dark_SCALE.png; only the light one with "light" as second argument).
# Ctrl+Alt+Shift+T switches the scheme and back, so the window is left in the light one.
shoot() {
    import -window root "$shots/${failed_shot}_$1_light_${scale}.png" || fail "screenshot"
    [[ "${2:-}" == light ]] && return 0
    xdotool key --clearmodifiers ctrl+alt+shift+t
    sleep 1
    import -window root "$shots/${failed_shot}_$1_dark_${scale}.png" || fail "screenshot"
    xdotool key --clearmodifiers ctrl+alt+shift+t
    sleep 1
}

# Whether the message row of this id ends at the bottom of the chat's messages, give or take the
# rows' margins.
at_bottom() {
    local view row
    view="$(query widget "AS HistoryPage messagesArea")" || return 1
    row="$(query widget "AS HistoryPage message $1")" || return 1
    python3 - "$view" "$row" "$(scaled 40)" << 'PY'
import json, sys
v, r, slack = json.loads(sys.argv[1]), json.loads(sys.argv[2]), int(sys.argv[3])
if not (v.get("found") and r.get("found")):
    sys.exit(1)
gap = (v["y"] + v["height"]) - (r["y"] + r["height"])
print("gap", gap, file=sys.stderr)
sys.exit(0 if abs(gap) <= slack else 1)
PY
}

# On the sign-in page of the palvex started here: types the login and the password and waits until
# the apps page has shown (the program may already have moved on to the messenger page).
sign_in_typed() {
    wait_for 'page_is "AS LoginPage"' || fail "the sign-in page did not show"
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "$login"
    xdotool key Tab
    xdotool type --delay 20 "$password"
    xdotool key Return
    wait_for 'grep -aq "main window page: AS AppsPage$" "$log" 2> /dev/null' || fail "the apps page did not show"
}

# Quits palvex, stops the fake service and starts palvex again on the same data folder (through
# the script's own start_palvex when it has one); the first run's log is kept as "$log.first".
restart_offline() {
    kill -TERM "$pid"
    wait "$pid"
    pid=""
    kill "$fs_pid" 2> /dev/null
    wait "$fs_pid" 2> /dev/null
    fs_pid=""
    mv "$log" "$log.first"
    start_palvex
}
