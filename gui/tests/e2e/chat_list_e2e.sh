#!/usr/bin/env bash
# A person signs in to the real messenger, with a fresh data folder, against the fake service on
# loopback (run through scripts/with-xvfb): the first event fetch brings twelve chats with unread
# counts, a draft, a read outgoing message and three pictures; a new message for the 8th chat moves
# it to the top; a window narrowed below two frames shows one. Screenshots: chat_list_before,
# chat_list_after and chat_list_one_frame, each with the display's scale in percent.
#   chat_list_e2e.sh PALVEX_BINARY FAKE_SERVICE_SCRIPT
set -uo pipefail
palvex="$1"
fake="$2"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

login="alice@example.org"
password="Correct-Horse-7"

start_fake_service
ask "{\"cmd\": \"sign_in\", \"login\": \"$login\", \"password\": \"$password\", \"friendly\": \"Alice Example\"}" | grep -q '"ok": true' || fail "sign_in scenario"
ask '{"cmd": "chat_list"}' > "$work/chats.json"
grep -q '"ok": true' "$work/chats.json" || fail "chat_list scenario: $(cat "$work/chats.json")"
# "sn unread" of each chat, newest first
python3 -c 'import json,sys; [print(c["sn"], c["unread"]) for c in json.load(open(sys.argv[1]))["chats"]]' "$work/chats.json" > "$work/chats.txt"
[[ "$(wc -l < "$work/chats.txt")" -eq 12 ]] || fail "the scenario made $(wc -l < "$work/chats.txt") chats"
read -r eighth eighth_unread < <(sed -n 8p "$work/chats.txt")

start_palvex
activate_palvex
has() { grep -qF -- "$1" "$log" 2> /dev/null; }

sign_in_typed

# every chat of the first fetch reaches the list with its unread count and its text
while read -r sn unread; do
    wait_for "has 'GUI added dlgState for chat $sn: unread count = $unread, text is empty = 0'" ||
        fail "no added line for $sn with $unread unread"
done < "$work/chats.txt"
# the avatars come after the list; the next fetch is held by then
[[ "$(ask '{"cmd": "held", "path": "/fetchEvents", "min_count": 1, "timeout": 30}')" == *'"count": 1'* ]] ||
    fail "the next event fetch was not held"
sleep 2
import -window root "$shots/chat_list_before_${scale}.png" || fail "screenshot"

# the held fetch brings a new message for the 8th chat
[[ "$(ask '{"cmd": "release", "path": "/fetchEvents", "count": 1}')" == *'"released": 1'* ]] || fail "nothing released"
moved="GUI new dlgState for chat $eighth: current unread count = $eighth_unread, new unread count = $((eighth_unread + 1)), keepUnreadCounter = 0"
wait_for "has '$moved'" || fail "no new-state line: $moved"
sleep 1
import -window root "$shots/chat_list_after_${scale}.png" || fail "screenshot"

# narrower, in steps as a hand drags, until the messenger page beside the apps bar is below 660
eval "$(xdotool getwindowgeometry --shell "$win")"
target=$(( $(scaled 68) + $(scaled 660) - $(scaled 40) ))
(( WIDTH > target )) || fail "the window starts $WIDTH wide, already below $target"
for w in $(seq "$WIDTH" -40 "$target") "$target"; do
    xdotool windowsize "$win" "$w" "$HEIGHT"
    sleep 0.1
done
wait_for 'eval "$(xdotool getwindowgeometry --shell "$win")"; (( WIDTH <= target ))' 50 || fail "the window stays $WIDTH wide"
sleep 1
import -window root "$shots/chat_list_one_frame_${scale}.png" || fail "screenshot"
kill -0 "$pid" || fail "the program ended"

kill -TERM "$pid"
wait "$pid"
pid=""
! grep -rqF -- "$password" "$work/data/Palvex/logs" || fail "the password reached a log"
echo "chat list end-to-end: ok (screenshots in $shots)"
