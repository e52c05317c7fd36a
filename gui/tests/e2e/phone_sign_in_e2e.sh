#!/usr/bin/env bash
# A person signs in with a phone number and the code the service sent, through the real messenger,
# against the fake service on loopback, on its own X display (run through scripts/with-xvfb
# --openbox): the change-page button leads from the password page to the phone page, the number
# and Sign in ask for a code, the code page shows, and the code typed in reaches the apps page.
#   phone_sign_in_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
export DBUS_SESSION_BUS_ADDRESS=disabled:

code="4321"
number="9001234567"

start_fake_service
ask "{\"cmd\": \"phone_sign_in\", \"code\": \"$code\"}" | grep -q '"ok": true' || fail "phone_sign_in scenario"
requests_to() { # path suffix: the queries of the requests to it, one a line
    ask '{"cmd": "requests"}' | python3 -c 'import json,sys; [print(r["query"]) for r in json.load(sys.stdin)["requests"] if r["path"].endswith(sys.argv[1])]' "$1"
}

# the built-in configuration has phone sign-in off: the run switches it on, and starts on the password page
start_palvex "external_url_config=0;login_by_mail_default=1;login_by_phone_allowed=1"
activate_palvex
sign_in_page_is() { [[ "$(grep 'AS LoginPage signInPage:' "$log" 2> /dev/null | tail -1)" == *"signInPage: $1" ]]; }
wait_for 'grep -q "main window page: AS LoginPage$" "$log" 2> /dev/null' || fail "the sign-in page did not show"
wait_for 'sign_in_page_is 2' || fail "the password page did not show"
sleep 1

# the change-page button, top left under the title bar: "Sign in via phone"
xdotool mousemove --window "$win" "$(scaled 32)" "$(scaled 52)" click 1
wait_for 'sign_in_page_is 0' || fail "the change-page button did not open the phone page"
sleep 0.5
# the country code sits left of the number: Left reaches it, and a known code hands the focus back
xdotool key --clearmodifiers Left ctrl+a
xdotool type --delay 40 "+7"
sleep 0.3
xdotool type --delay 40 "$number"
sleep 1
import -window root "$shots/phone_sign_in_number_${scale}.png" || fail "screenshot"
xdotool key Return
wait_for 'sign_in_page_is 1' || fail "the code page did not show"
query="$(requests_to /smsreg/normalizePhoneNumber.php | tail -1)"
[[ "$query" == *"countryCode=%2B7"* && "$query" == *"phoneNumber=$number"* ]] || fail "the code request did not carry the number: $query"
[[ -n "$(requests_to /smsreg/requestPhoneValidation.php)" ]] || fail "no code was requested"
sleep 1
import -window root "$shots/phone_sign_in_code_page_${scale}.png" || fail "screenshot"

# the code the service sent signs in
xdotool type --delay 60 "$code"
wait_for 'grep -q "main window page: AS AppsPage$" "$log"' || fail "the apps page did not show"
[[ "$(requests_to /smsreg/loginWithPhoneNumber.php | wc -l)" -eq 1 ]] || fail "the code did not reach the service once"
sleep 0.5
import -window root "$shots/phone_sign_in_apps_page_${scale}.png" || fail "screenshot"
kill -TERM "$pid"
wait "$pid"
pid=""

for secret in "sms_code=$code" "FAKE-A-TOKEN" "$number"; do
    ! grep -rqF -- "$secret" "$work/data/Palvex/logs" || fail "a secret reached a log: $secret"
done
echo "phone sign-in end-to-end: ok (screenshots in $shots)"
