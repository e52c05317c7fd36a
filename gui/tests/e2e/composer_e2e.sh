#!/usr/bin/env bash
# A person writes in a chat through the real program against the fake service on loopback, on its
# own X display with a window manager so that the window is active (scripts/with-xvfb --openbox).
# Five chats: A holds 200 messages over three days, B and C are people, then a channel where the
# user may only read and a person whose account the service reports blocked. The service holds
# every sendIM until this script releases it.
#   (a) in chat A, "Hello from Palvex" and Return: the message shows at the bottom while the send is
#       held (pending), then delivered once released; the service recorded that text;
#   (b) the peer's next message, the released event fetch, appears below it;
#   (c) "draft text" typed in A, chat B opened until A's page is gone, A again: the text is back;
#   (d) the channel shows the read-only panel, the blocked person "The user is blocked";
#   (e) after quitting, with the service gone, chat A shows the sent message from the archive.
# Screenshots of each step in light and dark (Ctrl+Alt+Shift+T switches the scheme).
#   composer_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
text="Hello from Palvex"
draft="draft text"

# event fetches answer empty after 50 s, within the client's limit, so the one (b) releases is live
start_chat_scenario composer '{"cmd": "chat", "count": 5, "messages": 200, "days": 3, "channel": 3, "blocked": 4, "draft": -1, "hold": 50, "hold_send": 600}'
# the chats, newest first: the list shows them in this order
mapfile -t chats < <(python3 -c 'import json,sys; [print(c["sn"]) for c in json.load(open(sys.argv[1]))["chats"]]' "$work/chat.json")
(( ${#chats[@]} == 5 )) || fail "the scenario made ${#chats[@]} chats"
newest="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["chats"][0]["ids"][-1])' "$work/chat.json")"

# a page left for two seconds is closed, so that (c) need not wait the default five minutes; requests
# wait up to a minute, so that the held send is not given up and sent again
mkdir -p "$work/data/Palvex"
printf '[dev]\ncache_history_pages_secs=2\ncache_history_pages_check_interval_secs=1\ncurl_timeout=60\n' > "$work/data/Palvex/app.ini"

field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1]).get(sys.argv[2], ""))' "$1" "$2"; }
found() { query widget "$1" > /dev/null; }
has_page() { query history_pages | python3 -c 'import json,sys; sys.exit(0 if sys.argv[1] in json.load(sys.stdin)["chats"] else 1)' "$1"; }
# what the service recorded: "sent" (every sendIM) and the chats' ids, as python expressions read them
state() { ask '{"cmd": "chat_state"}' > "$work/state.json" && python3 -c "import json,sys; s=json.load(open(sys.argv[1])); print($1)" "$work/state.json"; }

# The chat of list row N (0 the top) opens and its composer shows.
open_chat() {
    local list x y
    list="$(query widget "AS RecentsTab recentsView")" || fail "no chat list: $list"
    x=$(( $(field "$list" x) + $(field "$list" width) / 2 ))
    y=$(( $(field "$list" y) + $(scaled 72) * $1 + $(scaled 36) ))
    xdotool mousemove "$x" "$y" click 1
    wait_for "has_page '${chats[$1]}'" 100 || fail "chat ${chats[$1]} did not open"
    wait_for 'found "AS HistoryPage messagesArea" && found "AS ChatInput InputWidget"' 100 ||
        fail "chat ${chats[$1]} shows no page with a composer"
    sleep 1
}

# A click in the composer's text box, then these keys typed.
type_in_composer() {
    local box
    box="$(query widget "AS ChatInput input")" || fail "the composer has no text box: $box"
    xdotool mousemove $(( $(field "$box" x) + $(field "$box" width) / 2 )) $(( $(field "$box" y) + $(field "$box" height) / 2 )) click 1
    sleep 0.3
    xdotool type --delay 40 "$1"
}


below() {
    local upper lower
    upper="$(query widget "AS HistoryPage message $1")" || return 1
    lower="$(query widget "AS HistoryPage message $2")" || return 1
    (( $(field "$lower" y) >= $(field "$upper" y) + $(field "$upper" height) ))
}

# signed in with login and password
start_palvex
activate_palvex
sign_in_typed
# the chat list is in and the event stream waits
[[ "$(ask '{"cmd": "held", "path": "/fetchEvents", "min_count": 1, "timeout": 60}')" == *'"count": 1'* ]] ||
    fail "the event fetch was not held"
sleep 1

# (a) the message goes out: pending while the service holds the send, delivered once it answers
open_chat 0
wait_for "found 'AS HistoryPage message $newest'" || fail "chat A does not show its newest message"
type_in_composer "$text"
xdotool key Return
wait_for '[[ "$(state "len(s[\"sent\"])")" == 1 ]]' 100 || fail "no sendIM reached the service"
[[ "$(state 's["sent"][0]["message"]')" == "$text" ]] || fail "the service got: $(state 's["sent"]')"
[[ "$(state 's["sent"][0]["msgId"]')" == None ]] || fail "the send was answered at once"
send_path="$(ask '{"cmd": "requests"}' | python3 -c 'import json,sys; print([r["path"] for r in json.load(sys.stdin)["requests"] if r["path"].endswith("/im/sendIM")][0])')"
[[ "$(ask "{\"cmd\": \"held\", \"path\": \"$send_path\", \"min_count\": 1}")" == *'"count": 1'* ]] || fail "the send is not held"
sleep 1
shoot a_pending
[[ "$(ask "{\"cmd\": \"release\", \"path\": \"$send_path\"}")" == *'"released": 1'* ]] || fail "the send was not released"
wait_for '[[ "$(state "s[\"sent\"][0][\"msgId\"]")" != None ]]' 50 || fail "the service did not answer the send"
sent="$(state 's["sent"][0]["msgId"]')"
wait_for "found 'AS HistoryPage message $sent'" || fail "the delivered message $sent does not show"
wait_for "at_bottom $sent" 25 || fail "the sent message is not at the bottom"
sleep 1
shoot a_delivered

# (b) the peer's message comes in below it
[[ "$(ask '{"cmd": "held", "path": "/fetchEvents", "min_count": 1, "timeout": 30}')" == *'"count": 1'* ]] ||
    fail "the event fetch was not held again"
[[ "$(ask '{"cmd": "release", "path": "/fetchEvents", "count": 1}')" == *'"released": 1'* ]] || fail "nothing released"
wait_for '[[ "$(state "s[\"chats\"][0][\"ids\"][-1]")" != "$sent" ]]' 50 || fail "the service brought no new message"
incoming="$(state 's["chats"][0]["ids"][-1]')"
wait_for "found 'AS HistoryPage message $incoming'" || fail "the peer's message $incoming did not appear"
wait_for "below $sent $incoming" 25 || fail "the peer's message is not below the sent one"
wait_for "at_bottom $incoming" 25 || fail "the view did not stay at the bottom"
shoot b

# (c) the unsent text outlives the chat's page
type_in_composer "$draft"
sleep 0.5
shoot c_typed
open_chat 1
wait_for "! has_page '${chats[0]}'" 100 || fail "chat A's page stays: $(query history_pages)"
open_chat 0
shoot c_back
[[ "$(state 'len(s["sent"])')" == 1 ]] || fail "the unsent text was sent: $(state 's["sent"]')"

# (d) where the user cannot write
open_chat 3
wait_for 'found "AS ChatInput panelReadonly"' 50 || fail "the channel shows no read-only panel"
found "AS ChatInput panelMain" && fail "the channel shows the text box"
shoot d_channel
open_chat 4
wait_for 'found "AS ChatInput panelDisabled" && found "AS ChatInput disabledInput"' 50 ||
    fail "the blocked person's chat shows no disabled panel"
found "AS ChatInput panelMain" && fail "the blocked person's chat shows the text box"
shoot d_blocked

# (e) the service gone, a restart shows the sent message from the archive
restart_offline
activate_palvex
wait_for 'page_is "AS AppsPage"' || fail "the apps page did not show after the restart"
sleep 1
open_chat 0
wait_for "found 'AS HistoryPage message $sent'" || fail "the sent message $sent is missing after the restart"
shoot e

kill -TERM "$pid"
wait "$pid"
pid=""
! grep -rqF -- "$password" "$work/data/Palvex/logs" || fail "the password reached a log"
echo "composer end-to-end: ok (screenshots in $shots)"
