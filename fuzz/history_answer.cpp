// Arbitrary bytes as a history answer: messages in both orders, the scheduled list, the patch
// list and the persons must never crash, and the results must keep their promises: messages
// chained to the one before, no message repeating its predecessor's id, patches in their order.
#include <cstdint>
#include <cstdlib>

#include <rapidjson/document.h>

#include "core/archive/dlg_state.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_history.h"

namespace
{
    void check_chain(const core::archive::history_block& _messages, int64_t _older)
    {
        int64_t prev = _older;
        for (const auto& m : _messages)
        {
            if (!m || m->get_prev_msgid() != prev || m->get_msgid() == prev)
                std::abort();
            prev = m->get_msgid();
        }
    }

    void check_patches(const std::vector<core::wim::history_patch>& _patches)
    {
        using t = core::wim::history_patch_type;
        auto is_pin = [](t _type) { return _type == t::pinned || _type == t::unpinned; };
        for (size_t i = 0; i < _patches.size(); ++i)
        {
            if (_patches[i].type == t::unknown)
                std::abort();
            if (i == 0)
                continue;
            const auto& a = _patches[i - 1];
            const auto& b = _patches[i];
            // changes by ascending id, then pins by ascending id
            if (is_pin(a.type) && !is_pin(b.type))
                std::abort();
            if (is_pin(a.type) == is_pin(b.type) && a.message_id >= b.message_id)
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(_data), _size);
    if (doc.HasParseError())
        return 0;

    const auto persons = core::wim::parse_persons(doc);
    const int64_t older = _size % 3 == 0 ? -1 : 1;
    for (const int32_t order : {0, core::wim::history_order_newest_first})
    {
        core::archive::history_block messages;
        const bool ok = core::wim::parse_history_messages(doc, "messages", older, "chat@example.org", messages, persons, order);
        if (!ok && !messages.empty())
            std::abort();
        check_chain(messages, older);
        const auto parsed = messages.size();

        std::vector<core::wim::history_patch> patches;
        if (doc.IsObject() && doc.HasMember("patch"))
            patches = core::wim::parse_history_patches(doc["patch"]);
        check_patches(patches);

        core::archive::dlg_state state;
        bool pinned_changed = false;
        core::wim::apply_history_patches(patches, messages, pinned_changed, state);
        if (messages.size() < parsed || messages.size() > parsed + patches.size())
            std::abort();
        core::wim::set_last_message_from(messages, state);
    }

    core::archive::history_block scheduled;
    core::wim::parse_scheduled_messages(doc, "chat@example.org", scheduled, "messages");
    for (const auto& m : scheduled)
    {
        if (!m->is_scheduled())
            std::abort();
    }
    if (doc.IsObject() && doc.HasMember("persons"))
        core::wim::resolve_person_names(doc["persons"], persons);
    return 0;
}
