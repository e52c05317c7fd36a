// Arbitrary bytes as the event data of the account events: own info, status, mailbox changes,
// recent calls and call rooms. Readers must never crash, and what they read must survive its
// own writers (GUI form, cache form, archive form).
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "core/archive/call_log_cache.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/events/fetch_event_call_room_info.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_recent_call_log.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/my_info.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError())
        return 0;

    core::wim::my_info_cache cache;
    cache.unserialize(doc);
    {
        rapidjson::Document out(rapidjson::kObjectType);
        cache.serialize(out, out.GetAllocator());
        core::coll_helper coll(new core::collection(), true);
        cache.get_info()->serialize(coll);
        cache.get_status().serialize(coll);
    }

    core::wim::mailbox_changes changes;
    core::wim::parse_mailbox_changes(doc, changes);
    if (doc.IsArray())
    {
        for (const auto& field : doc.GetArray())
            core::wim::parse_mailbox_changes(field, changes);
    }
    core::wim::mailbox_storage mailboxes;
    mailboxes.unserialize(doc);
    mailboxes.process(changes, [](core::coll_helper, core::wim::mailbox_change::type) {});

    core::wim::fetch_event_recent_call_log log;
    log.parse(doc);
    core::wim::fetch_event_recent_call call;
    call.parse(doc);
    core::wim::fetch_event_call_room_info room;
    room.parse(doc);

    for (const auto& entry : log.get_log().get_calls())
    {
        core::tools::binary_stream stream;
        entry.message.serialize(stream, entry.aimid);
        core::archive::call_log_entry back;
        if (back.message.unserialize(stream, back.aimid) != 0 || back.aimid != entry.aimid ||
            back.message.get_msgid() != entry.message.get_msgid())
            std::abort();
    }
    core::coll_helper coll(new core::collection(), true);
    log.get_log().serialize(coll, 0);
    return 0;
}
