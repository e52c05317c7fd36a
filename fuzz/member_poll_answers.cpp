// Arbitrary bytes as the answer of each request class of the member, poll, subscription, user,
// privacy, conference, mini-app, task, gallery and last-seen requests: the first byte picks the
// class, the rest is the body. Reading must never crash and must end with 0, a code of the answer
// envelope or one the class maps itself; what a reader keeps must be writable for the GUI.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/create_conference.h"
#include "core/connections/wim/packets/create_task.h"
#include "core/connections/wim/packets/edit_task.h"
#include "core/connections/wim/packets/event_subscribe.h"
#include "core/connections/wim/packets/get_chat_contacts.h"
#include "core/connections/wim/packets/get_chat_member_info.h"
#include "core/connections/wim/packets/get_chat_members.h"
#include "core/connections/wim/packets/get_common_chats.h"
#include "core/connections/wim/packets/get_conference.h"
#include "core/connections/wim/packets/get_dialog_gallery.h"
#include "core/connections/wim/packets/get_id_info.h"
#include "core/connections/wim/packets/get_miniapp.h"
#include "core/connections/wim/packets/get_poll.h"
#include "core/connections/wim/packets/get_privacy_settings.h"
#include "core/connections/wim/packets/get_user_info.h"
#include "core/connections/wim/packets/get_user_last_seen.h"
#include "core/connections/wim/packets/get_user_pbx_info.h"
#include "core/connections/wim/packets/pin_message.h"
#include "core/connections/wim/packets/revoke_vote.h"
#include "core/connections/wim/packets/search_chat_members.h"
#include "core/connections/wim/packets/set_attention_attribute.h"
#include "core/connections/wim/packets/set_privacy_settings.h"
#include "core/connections/wim/packets/start_webapp_session.h"
#include "core/connections/wim/packets/stop_poll.h"
#include "core/connections/wim/packets/update_conference.h"
#include "core/connections/wim/packets/vote_in_poll.h"
#include "core/tools/binary_stream.h"

namespace
{
    using namespace core::wim;

    constexpr uint8_t class_count = 27;

    std::shared_ptr<wim_packet> make_request(uint8_t _kind)
    {
        wim_packet_params params;
        params.aimsid = "001.1.2:3";
        const std::vector<std::string> ids = {"a", "b"};
        switch (_kind % class_count)
        {
        case 0:
            return std::make_shared<pin_message>(params, "c@x", 1, false);
        case 1:
            return std::make_shared<set_attention_attribute>(params, "c@x", true);
        case 2:
            return std::make_shared<get_chat_members>(params, "c@x", "admins", 20, "");
        case 3:
            return std::make_shared<search_chat_members>(params, "c@x", "", "k", 20, "");
        case 4:
            return std::make_shared<get_chat_member_info>(params, "c@x", ids);
        case 5:
            return std::make_shared<get_chat_contacts>(params, "c@x", "", 20);
        case 6:
            return std::make_shared<get_poll>(params, "p");
        case 7:
            return std::make_shared<vote_in_poll>(params, "p", "a");
        case 8:
            return std::make_shared<revoke_vote>(params, "p");
        case 9:
            return std::make_shared<stop_poll>(params, "p");
        case 10:
            return std::make_shared<event_subscribe>(params, event_subscribe::subscription_list{});
        case 11:
            return std::make_shared<get_user_info>(params, "u");
        case 12:
            return std::make_shared<get_user_pbx_info>(params, "u");
        case 13:
            return std::make_shared<get_id_info>(params, "u");
        case 14:
            return std::make_shared<get_privacy_settings>(params);
        case 15:
            return std::make_shared<set_privacy_settings>(params, core::privacy_settings());
        case 16:
            return std::make_shared<v1::create_conference>(params, "n", conference_type::equitable, ids, false);
        case 17:
            return std::make_shared<v2::create_conference>(params, conference_params(), true);
        case 18:
            return std::make_shared<v2::update_conference>(params, "id", conference_params());
        case 19:
            return std::make_shared<v2::get_conference>(params, "id");
        case 20:
            return std::make_shared<start_webapp_session>(params, "app");
        case 21:
            return std::make_shared<get_miniapp>(params, "app");
        case 22:
            return std::make_shared<create_task>(params, core::tasks::task());
        case 23:
            return std::make_shared<edit_task>(params, core::tasks::task_change());
        case 24:
            return std::make_shared<get_dialog_gallery>(params, "c@x", "", core::archive::gallery_entry_id(),
                                                        core::archive::gallery_entry_id(), 50, true);
        case 25:
            return std::make_shared<get_user_last_seen>(params, ids);
        default:
            return std::make_shared<get_common_chats>(params, "u");
        }
    }

    bool is_known_result(int32_t _result)
    {
        static const std::set<int32_t> known = {0, 1, 4, 5, 15, 20, 33, 37, 41, 45, 50, 500, 1000, 1002, 9003, 10000};
        return known.count(_result) != 0;
    }

    core::coll_helper new_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }

    void write_for_gui(const wim_packet& _packet)
    {
        auto coll = new_collection();
        if (const auto members = dynamic_cast<const get_chat_members*>(&_packet))
            members->get_result().serialize(coll);
        else if (const auto search = dynamic_cast<const search_chat_members*>(&_packet))
            search->get_result().serialize(coll);
        else if (const auto info = dynamic_cast<const get_chat_member_info*>(&_packet))
            info->get_result().serialize(coll);
        else if (const auto contacts = dynamic_cast<const get_chat_contacts*>(&_packet))
            contacts->get_result().serialize(coll);
        else if (const auto poll = dynamic_cast<const get_poll*>(&_packet))
            poll->get_result().serialize(coll);
        else if (const auto vote = dynamic_cast<const vote_in_poll*>(&_packet))
            vote->get_result().serialize(coll);
        else if (const auto user = dynamic_cast<const get_user_info*>(&_packet))
            user->get_info().serialize(coll);
        else if (const auto id = dynamic_cast<const get_id_info*>(&_packet))
            id->get_info().serialize(coll);
        else if (const auto privacy = dynamic_cast<const get_privacy_settings*>(&_packet))
            privacy->get_settings().serialize(coll);
        else if (const auto chats = dynamic_cast<const get_common_chats*>(&_packet))
        {
            for (const auto& chat : chats->get_result())
                chat.serialize(coll);
        }
        else if (const auto seen = dynamic_cast<const get_user_last_seen*>(&_packet))
        {
            for (const auto& [user_id, presence] : seen->get_result())
                presence.serialize(coll);
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size == 0)
        return 0;
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data + 1), _size - 1);

    // "a" picks the first class, so that seeds start with a readable letter
    const auto packet = make_request(uint8_t(_data[0] - uint8_t('a')));
    if (!is_known_result(packet->read_answer(body)))
        std::abort();
    write_for_gui(*packet);
    return 0;
}
