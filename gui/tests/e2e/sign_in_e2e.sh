#!/usr/bin/env bash
# A person signs in with login and password through the real messenger, against the fake service on
# loopback, on its own X display (run through scripts/with-xvfb):
# a wrong password shows the error, the right one reaches the apps page, a restart stays signed in
# without a second sign-in, and with "Keep me signed in" unticked the restart asks again.
#   sign_in_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

login="alice@example.org"
good="Correct-Horse-7"
bad="Wrong-Pony-3"

start_fake_service
ask "{\"cmd\": \"sign_in\", \"login\": \"$login\", \"password\": \"$good\"}" | grep -q '"ok": true' || fail "sign_in scenario"
count_logins() {
    ask '{"cmd": "requests"}' | python3 -c 'import json,sys; print(sum(1 for r in json.load(sys.stdin)["requests"] if r["path"].endswith("/auth/clientLogin")))'
}

export PALVEX_SERVICE_HOST="127.0.0.1:$port;otp_login=0;user_agreement_first=0;external_url_config=0;login_by_mail_default=1"
export PALVEX_BUILTIN_CERT_FILE="$ca"

start() { # data folder
    export PALVEX_DATA_DIR="$1/data" PALVEX_REGISTRY_DIR="$1/registry" PALVEX_RUNTIME_DIR="$1/run"
    log="$PALVEX_DATA_DIR/Palvex/logs/palvex"
    "$palvex" > "$1.out" 2>&1 &
    pid=$!
    wait_for 'xdotool search --onlyvisible --name "^Palvex$" > /dev/null 2>&1' || fail "no main window"
    win="$(xdotool search --onlyvisible --name '^Palvex$' | head -1)"
    xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win"
}
stop() {
    kill -TERM "$pid"
    wait "$pid"
    pid=""
}
type_in() { # login password [untick]
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "$1"
    xdotool key Tab
    xdotool type --delay 20 "$2"
    if [[ "${3:-}" == untick ]]; then
        xdotool key Tab space
    fi
    xdotool key Return
}

# (b) a wrong password, then (a) the right one
start "$work/one"
wait_for 'page_is "AS LoginPage"' || fail "the sign-in page did not show"
sleep 1
import -window root "$shots/sign_in_page_${scale}.png" || fail "screenshot"
type_in "$login" "$bad"
wait_for 'grep -q "AS LoginPage errorLabel: Invalid login or password" "$log"' || fail "no error for a wrong password"
sleep 0.5
import -window root "$shots/sign_in_wrong_password_${scale}.png" || fail "screenshot"
[[ "$(count_logins)" -eq 1 ]] || fail "the wrong password did not reach the service once"
xdotool key shift+Tab
type_in "$login" "$good"
wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show"
sleep 0.5
import -window root "$shots/sign_in_apps_page_${scale}.png" || fail "screenshot"
stop

# (c) a restart on the same data folder: straight to the apps page, no second sign-in
before="$(count_logins)"
start "$work/one"
wait_for 'page_is "AS AppsPage"' || fail "the restart did not open the apps page"
sleep 1
[[ "$(grep -c 'main window page:' "$log")" -ge 1 ]] || fail "no page line"
[[ "$(count_logins)" -eq "$before" ]] || fail "the restart signed in again"
stop

# with "Keep me signed in" unticked, the restart shows the sign-in page
start "$work/two"
wait_for 'page_is "AS LoginPage"' || fail "the sign-in page did not show (second folder)"
type_in "$login" "$good" untick
wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show (second folder)"
stop
start "$work/two"
wait_for 'page_is "AS LoginPage"' || fail "unticked: the restart did not ask again"
stop

for secret in "$good" "$bad" "FAKE-A-TOKEN"; do
    ! grep -rqF -- "$secret" "$work/one/data/Palvex/logs" "$work/two/data/Palvex/logs" || fail "a secret reached a log"
done
echo "sign-in end-to-end: ok (screenshots in $shots)"
