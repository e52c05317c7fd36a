#!/usr/bin/env bash
# A person signs in through the browser with the real messenger, against the fake service on
# loopback, on its own X display (run through scripts/with-xvfb):
# accepting the terms opens the sign-in address in the browser (an xdg-open stub records it), the
# script plays the browser and hands its redirect to a second `palvex -urlcommand`; a redirect with
# another state, and the right one once more after the sign-in, change nothing.
#   browser_sign_in_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

login="bob@example.org"
token="E2E-Browser-Token-77"

# the system browser: a stub that only records what it is asked to open
mkdir -p "$work/bin"
opened="$work/opened.txt"
cat > "$work/bin/xdg-open" << STUB
#!/bin/sh
printf '%s\n' "\$1" >> "$opened"
STUB
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

start_fake_service
# startSession and the event stream; no password is ever asked
ask "{\"cmd\": \"sign_in\", \"login\": \"$login\", \"password\": \"unused\"}" | grep -q '"ok": true' || fail "sign_in scenario"
count() { # path suffix
    ask '{"cmd": "requests"}' | python3 -c 'import json,sys; print(sum(1 for r in json.load(sys.stdin)["requests"] if r["path"].endswith(sys.argv[1])))' "$1"
}

# every service host, and so the OAuth2 address of the external URL configuration that the core
# reports (switched on, with nothing cached), is the fake service
export PALVEX_SERVICE_HOST="127.0.0.1:$port;otp_login=0;user_agreement_first=0;external_url_config=1;login_by_oauth2_allowed=1;need_gdpr_window=1;login_by_oauth2_no_usersn=1"
export PALVEX_BUILTIN_CERT_FILE="$ca"
export PALVEX_DATA_DIR="$work/data" PALVEX_REGISTRY_DIR="$work/registry" PALVEX_RUNTIME_DIR="$work/run"
log="$PALVEX_DATA_DIR/Palvex/logs/palvex"

redirect() { # url: the browser hands it over through a second instance
    "$palvex" -urlcommand "$1" > "$work/second.out" 2>&1 || fail "the second instance exited with $?"
}

"$palvex" > "$work/first.out" 2>&1 &
pid=$!
wait_for 'xdotool search --onlyvisible --name "^Palvex$" > /dev/null 2>&1' || fail "no main window"
win="$(xdotool search --onlyvisible --name '^Palvex$' | head -1)"
xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win"
wait_for 'page_is "AS LoginPage"' || fail "the sign-in page did not show"
sleep 1
import -window root "$shots/browser_sign_in_terms_${scale}.png" || fail "screenshot"

# the accept button sits below the middle of the page, under the consent text
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" $(( WIDTH / 2 )) $(( (HEIGHT + 28 * scale / 100) / 2 + 75 * scale / 100 )) click 1
wait_for '[[ -s "$opened" ]]' || fail "no address went to the browser"
url="$(head -1 "$opened")"
state="$(python3 -c 'import sys, urllib.parse as u; print(u.parse_qs(u.urlsplit(sys.argv[1]).query)["state"][0])' "$url")" || fail "no state in $url"
redirect_uri="$(python3 -c 'import sys, urllib.parse as u; print(u.parse_qs(u.urlsplit(sys.argv[1]).query)["redirectUri"][0])' "$url")" || fail "no redirectUri in $url"
[[ "$url" == "https://127.0.0.1:$port/auth/oidc/authorize?"* ]] || fail "unexpected address $url"
[[ "$redirect_uri" == "quillo://authbrowser" ]] || fail "unexpected redirect $redirect_uri"
grep -q "Open OIDC auth url: .*state=\*\*\*\*\*" "$log" || fail "no masked OIDC line"
sleep 0.5
import -window root "$shots/browser_sign_in_waiting_${scale}.png" || fail "screenshot"

# a redirect with another state is dropped
redirect "$redirect_uri?code=20000&atoken=Forged-Token-1&state=forged-state"
wait_for 'grep -q "auth redirect dropped" "$log"' || fail "the forged redirect was not dropped"
sleep 1
[[ "$(count /aim/startSession)" -eq 0 ]] || fail "the forged redirect started a session"
page_is "AS LoginPage" || fail "the forged redirect changed the page"

# the browser's own redirect signs in
redirect "$redirect_uri?code=20000&atoken=$token&state=$state"
wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show"
sleep 0.5
import -window root "$shots/browser_sign_in_apps_page_${scale}.png" || fail "screenshot"
sessions="$(count /aim/startSession)"
[[ "$sessions" -ge 1 ]] || fail "no session started"

# the same redirect again: nothing is pending any more
before="$(grep -c "auth redirect dropped" "$log")"
redirect "$redirect_uri?code=20000&atoken=$token&state=$state"
wait_for '[[ $(grep -c "auth redirect dropped" "$log") -gt $before ]]' || fail "the repeated redirect was not dropped"
sleep 1
[[ "$(count /aim/startSession)" -eq "$sessions" ]] || fail "the repeated redirect started another session"
page_is "AS AppsPage" || fail "the repeated redirect changed the page"
kill -0 "$pid" || fail "the first instance ended"

for secret in "$token" "$state" "Forged-Token-1" "forged-state"; do
    ! grep -rqF -- "$secret" "$work/data/Palvex/logs" || fail "a secret reached a log: $secret"
done
echo "browser sign-in end-to-end: ok (screenshots in $shots)"
