#!/usr/bin/env bash
# A person types in a chat's composer through the real program against the fake service on
# loopback, on its own X display with a window manager and a compositor (scripts/with-xvfb --openbox
# --xcompmgr; PALVEX_XVFB_DPI 96 or 144). Three chats, A holding 200 messages over three days:
#   (a) chat A opened, "Hello" typed into its text box: the placeholder is gone;
#   (b) Shift+Return adds lines until the box stops growing and shows its scroll bar;
#   (c) Ctrl+Z twice takes the last two changes back;
#   (d) the pointer rests on the emoji button until its tooltip "Smileys and stickers" shows.
# Screenshots of each step in light and dark (Ctrl+Alt+Shift+T switches the scheme).
#   typing_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
start_chat_scenario typing '{"cmd": "chat", "count": 3, "messages": 200, "days": 3, "hold": 50}'
chat="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["chats"][0]["sn"])' "$work/chat.json")"

field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1]).get(sys.argv[2], ""))' "$1" "$2"; }
found() { query widget "$1" > /dev/null; }
has_page() { query history_pages | python3 -c 'import json,sys; sys.exit(0 if sys.argv[1] in json.load(sys.stdin)["chats"] else 1)' "$1"; }
height_of() { field "$(query widget "$1")" height; }
# palvex's visible windows: a tooltip is one of its own
windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null | wc -l; }


# The pointer on the emoji button until its tooltip shows (a new window of palvex).
hover_emoji() {
    local button before
    button="$(query widget "AS ChatInput emojiAndStickerPicker")" || fail "no emoji button: $button"
    xdotool mousemove 5 5
    sleep 0.5
    before="$(windows)"
    xdotool mousemove $(( $(field "$button" x) + $(field "$button" width) / 2 )) $(( $(field "$button" y) + $(field "$button" height) / 2 ))
    wait_for "(( \$(windows) > $before ))" 50 || fail "no tooltip on the emoji button"
    sleep 0.5
}

# signed in with login and password
start_palvex
activate_palvex
sign_in_typed
[[ "$(ask '{"cmd": "held", "path": "/fetchEvents", "min_count": 1, "timeout": 60}')" == *'"count": 1'* ]] ||
    fail "the event fetch was not held"
sleep 1

# (a) chat A, the top row of the list, opens; "Hello" goes into its text box
list="$(query widget "AS RecentsTab recentsView")" || fail "no chat list: $list"
xdotool mousemove $(( $(field "$list" x) + $(field "$list" width) / 2 )) $(( $(field "$list" y) + $(scaled 36) )) click 1
wait_for "has_page '$chat'" 100 || fail "chat $chat did not open"
wait_for 'found "AS HistoryPage messagesArea" && found "AS ChatInput input"' 100 || fail "the chat shows no page with a text box"
sleep 1
box="$(query widget "AS ChatInput input")"
xdotool mousemove $(( $(field "$box" x) + $(field "$box" width) / 2 )) $(( $(field "$box" y) + $(field "$box" height) / 2 )) click 1
sleep 0.5
shoot empty
xdotool type --delay 60 "Hello"
sleep 0.5
shoot hello

# (b) new lines until the box keeps its height: it scrolls from then on
first="$(height_of "AS ChatInput input")"
last="$first"
same=0
lines=0
while (( same < 3 && lines < 40 )); do
    xdotool key --clearmodifiers shift+Return
    lines=$(( lines + 1 ))
    sleep 0.4
    now="$(height_of "AS ChatInput input")"
    if [[ "$now" == "$last" ]]; then same=$(( same + 1 )); else same=0; fi
    last="$now"
done
echo "the box grew from $first to $last px in $lines lines"
(( same >= 3 )) || fail "the box still grows after $lines lines"
(( last > first )) || fail "the box did not grow ($first px)"
shoot lines

# (c) the last two changes taken back
xdotool key --clearmodifiers ctrl+z
sleep 0.3
xdotool key --clearmodifiers ctrl+z
sleep 0.5
shoot undo

# (d) the tooltip of the emoji button, in both schemes
hover_emoji
import -window root "$shots/typing_tooltip_light_${scale}.png" || fail "screenshot"
xdotool mousemove 5 5
xdotool key --clearmodifiers ctrl+alt+shift+t
sleep 1
hover_emoji
import -window root "$shots/typing_tooltip_dark_${scale}.png" || fail "screenshot"
xdotool key --clearmodifiers ctrl+alt+shift+t
sleep 1

kill -0 "$pid" || fail "the program ended"
kill -TERM "$pid"
wait "$pid"
pid=""
! grep -rqF -- "$password" "$work/data/Palvex/logs" || fail "the password reached a log"
echo "typing end-to-end: ok (screenshots in $shots)"
