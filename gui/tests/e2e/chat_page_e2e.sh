#!/usr/bin/env bash
# A person reads a long chat on its chat page, through the real program against the fake service on
# loopback, on its own X display with a window manager so that the window is active
# (scripts/with-xvfb --openbox). Signed in, three chats in the chat list, the newest of them 200
# messages over three days:
#   (a) a click on the chat in the chat list opens it at its end, with date plates between the days;
#   (b) the wheel turns up until the older page loads, and the row at the top does not jump;
#   (c) the peer's next message, the released event fetch, appears at the bottom and the view stays;
#   (d) with the service stopped, a restart on the same data folder opens the chat from the archive.
# Screenshots of (a), (c) and (d) in light and dark (Ctrl+Alt+Shift+T switches the scheme), of (b)
# in light.
#   chat_page_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
# the long chat is read to its end, so it opens there; the other two are short
# every released event fetch brings the long chat a message: a slow run may leave a fetch the
# program gave up on in front of the one it waits on
start_chat_scenario chat_page '{"cmd": "chat", "messages": 200, "days": 3, "count": 3, "unread": [0, 0, 3], "draft": -1, "incoming": [0, 0, 0, 0, 0, 0]}'
# the long chat and its ids, oldest first
python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))["chats"][0]; print(c["sn"]); [print(i) for i in c["ids"]]' "$work/chat.json" > "$work/ids.txt"
chat="$(head -1 "$work/ids.txt")"
sed -i 1d "$work/ids.txt"
[[ "$(wc -l < "$work/ids.txt")" -eq 200 ]] || fail "the chat has $(wc -l < "$work/ids.txt") messages"
newest="$(tail -1 "$work/ids.txt")"
[[ "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["chats"]))' "$work/chat.json")" -eq 3 ]] || fail "not three chats"
# the newest message of the page before the first one the page holds
older="$(tail -31 "$work/ids.txt" | head -1)"

export PALVEX_SERVICE_HOST="127.0.0.1:$port;otp_login=0;user_agreement_first=0;external_url_config=0;login_by_mail_default=1"
export PALVEX_BUILTIN_CERT_FILE="$ca"
export PALVEX_DATA_DIR="$work/data" PALVEX_REGISTRY_DIR="$work/registry" PALVEX_RUNTIME_DIR="$work/run"
log="$PALVEX_DATA_DIR/Palvex/logs/palvex"
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1]).get(sys.argv[2], ""))' "$1" "$2"; }
found() { query widget "$1" > /dev/null; }

start_palvex() {
    "$palvex" > "$work/palvex.out" 2>&1 &
    pid=$!
    wait_for 'xdotool search --onlyvisible --name "^Palvex$" > /dev/null 2>&1' || fail "no main window"
    win="$(xdotool search --onlyvisible --name '^Palvex$' | head -1)"
    xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win"
}

# The chat's history page, once it shows message $1. The chat is the newest, the first row of the list.
open_chat() {
    wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show"
    wait_for 'found "AS RecentsTab recentsView"' || fail "no chat list"
    sleep 1
    local list
    list="$(query widget "AS RecentsTab recentsView")" || fail "chat list: $list"
    xdotool mousemove "$(( $(field "$list" x) + $(field "$list" width) / 2 ))" "$(( $(field "$list" y) + $(scaled 30) ))" click 1
    wait_for "query history_pages | grep -qF '$chat'" 100 || fail "the click opened no page for $chat"
    wait_for 'found "AS HistoryPage messagesArea"' 100 || fail "the chat page did not show"
    wait_for "found 'AS HistoryPage message $1'" || fail "the page does not hold message $1"
    sleep 1
}



# signed in with login and password
start_palvex
sign_in_typed
# the chat list is in and the event stream waits
[[ "$(ask '{"cmd": "held", "path": "/fetchEvents", "min_count": 1, "timeout": 60}')" == *'"count": 1'* ]] ||
    fail "the event fetch was not held"

# (a) a click on the chat: at the end, the newest message at the bottom, plates where the days change
open_chat "$newest"
wait_for "at_bottom $newest" 25 || fail "the newest message is not at the bottom"
found "AS HistoryPage messageDate Today" || found "AS HistoryPage messageDate Yesterday" || fail "no date plate"
shoot a

# (b) the wheel up until the older page is in; the top row stays where it was
eval "$(xdotool getwindowgeometry --shell "$win")"
view="$(query widget "AS HistoryPage messagesArea")"
mx=$(( $(field "$view" x) + $(field "$view" width) / 2 ))
my=$(( $(field "$view" y) + $(field "$view" height) / 2 ))
xdotool mousemove "$mx" "$my"
# requests of the service for pages older than a message of the long chat
older_pages() {
    ask '{"cmd": "requests"}' | python3 -c '
import json, sys
chat = sys.argv[1]
n = 0
for r in json.load(sys.stdin)["requests"]:
    p = r.get("json", {}).get("params", {}) if r["path"].endswith("/getHistory") else {}
    n += p.get("sn") == chat and p.get("fromMsgId", -1) > 0 and p.get("count", 0) < 0
print(n)' "$chat"
}
pages_before="$(older_pages)"
loaded=0
for _ in $(seq 1 120); do
    before="$(query history_top)" || fail "history_top: $before"
    xdotool click 4
    sleep 0.3
    if found "AS HistoryPage message $older"; then
        loaded=1
        break
    fi
done
(( loaded )) || fail "the older page never loaded"
pages_after="$(older_pages)"
# the core reads a chat's history from the service in pages as the chat opens, so the older pages
# may all be asked for before the first wheel step
echo "older pages asked of the service: $pages_before before the wheel, $pages_after after"
(( pages_after > 0 )) || fail "the service was asked for no older page"
sleep 1
after="$(query history_top)" || fail "history_top: $after"
echo "top row before: $before, after: $after"
# one wheel notch lies between the two; a jump would move the row by a whole page
row_after="$(query widget "AS HistoryPage message $(field "$before" id)")" || fail "the top row $(field "$before" id) left the view"
dy=$(( $(field "$row_after" y) - $(field "$view" y) - $(field "$before" y) ))
echo "the top row moved by $dy px"
(( dy >= 0 && dy <= $(scaled 90) )) || fail "the top row jumped by $dy px"
shoot b light

# (c) back to the bottom; the peer's next message comes and the view stays there
for _ in $(seq 1 120); do xdotool click 5; done
wait_for "at_bottom $newest" 50 || fail "the view did not come back to the bottom"
echo "held event fetches: $(ask '{"cmd": "held", "path": "/fetchEvents"}')"
[[ "$(ask '{"cmd": "release", "path": "/fetchEvents"}')" != *'"released": 0'* ]] || fail "nothing released"
sleep 1
wait_for 'ask "{\"cmd\": \"chat_state\"}" > "$work/state.json"; python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[\"chats\"][0][\"ids\"][-1])" "$work/state.json" > "$work/last.txt"; [[ "$(cat "$work/last.txt")" != "$newest" ]]' 50 ||
    fail "the service brought no new message"
incoming="$(cat "$work/last.txt")"
wait_for "found 'AS HistoryPage message $incoming'" || fail "the peer's message $incoming did not appear"
wait_for "at_bottom $incoming" 25 || fail "the view did not stay at the bottom"
shoot c

# (d) the service gone, a restart opens the chat with its history from the archive
restart_offline
open_chat "$incoming"
found "AS HistoryPage message $newest" || fail "message $newest is missing after the restart"
wait_for "at_bottom $incoming" 25 || fail "the newest message is not at the bottom after the restart"
shoot d

kill -TERM "$pid"
wait "$pid"
pid=""
! grep -rqF -- "$password" "$work/data/Palvex/logs" || fail "the password reached a log"
echo "chat page end-to-end: ok (screenshots in $shots)"
