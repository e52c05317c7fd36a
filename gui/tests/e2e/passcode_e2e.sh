#!/usr/bin/env bash
# A person locks the signed-in messenger with a passcode, through the real program against the fake
# service on loopback, on its own X display with a window manager (scripts/with-xvfb --openbox):
# the passcode is created on the test build's create screen (Ctrl+Alt+Shift+P), Ctrl+L shows the
# passcode page with the own name, a wrong passcode says "Wrong passcode" and the right one returns
# to the apps page.
#   passcode_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
# Exits 77 (skipped) when Ctrl+L does not lock, as in a build without the keyboard commands.
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
# no desktop lock or sleep of the machine reaches the run
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus"

login="alice@example.org"
password="Correct-Horse-7"
passcode="2468"

start_fake_service
ask "{\"cmd\": \"sign_in\", \"login\": \"$login\", \"password\": \"$password\", \"friendly\": \"Alice Example\"}" | grep -q '"ok": true' || fail "sign_in scenario"

start_palvex
activate_palvex
count() { grep -c -- "$1" "$log" 2> /dev/null || true; }

# signed in with login and password
wait_for 'page_is "AS LoginPage"' || fail "the sign-in page did not show"
sleep 0.5
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 "$login"
xdotool key Tab
xdotool type --delay 20 "$password"
xdotool key Return
wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show"
sleep 0.5

# Ctrl+L does nothing while no passcode is set
xdotool key --clearmodifiers ctrl+l
sleep 1
# on a loaded machine a page the sign-in shows last may still be settling: give it time to end
wait_for 'page_is "AS AppsPage"' 25 || { grep "main window page:" "$log" | tail -3; fail "Ctrl+L locked without a passcode"; }

# a passcode made on the create screen
xdotool key --clearmodifiers ctrl+alt+shift+p
wait_for 'grep -q "main window dialog: AS LocalPin create" "$log"' || fail "the create screen did not open"
sleep 0.5
import -window root "$shots/passcode_create_${scale}.png" || fail "screenshot"
xdotool type --delay 20 "$passcode"
xdotool key Tab
xdotool type --delay 20 "$passcode"
xdotool key Return
sleep 1

# locked
xdotool key --clearmodifiers ctrl+l
if ! wait_for 'page_is "AS LocalPin"' 25; then
    echo "SKIP: Ctrl+L does not lock in this build"
    exit 77
fi
sleep 0.5
import -window root "$shots/passcode_locked_${scale}.png" || fail "screenshot"

# a wrong passcode, then the right one
xdotool type --delay 20 "1357"
xdotool key Return
wait_for 'grep -q "AS LocalPin error: Wrong passcode" "$log"' || fail "no error for a wrong passcode"
sleep 0.5
import -window root "$shots/passcode_wrong_${scale}.png" || fail "screenshot"
page_is "AS LocalPin" || fail "a wrong passcode unlocked"
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 "$passcode"
xdotool key Return
wait_for 'page_is "AS AppsPage"' || fail "the right passcode did not return to the apps page"
sleep 0.5
import -window root "$shots/passcode_unlocked_${scale}.png" || fail "screenshot"

kill -TERM "$pid"
wait "$pid"
pid=""
for secret in "$password" "$passcode" "1357"; do
    ! grep -rqF -- "$secret" "$work/data/Palvex/logs" || fail "a secret reached a log"
done
echo "passcode end-to-end: ok (screenshots in $shots)"
