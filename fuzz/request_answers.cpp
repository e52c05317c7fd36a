// Arbitrary bytes as the answer of each request class of the chat and message requests: the first
// byte picks the class, the rest is the body. Reading must never crash and must end with 0, a
// code of the answer envelopes or one the class maps itself; what a reader keeps must be writable
// for the GUI.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/add_members.h"
#include "core/connections/wim/packets/block_chat_member.h"
#include "core/connections/wim/packets/create_chat.h"
#include "core/connections/wim/packets/del_history.h"
#include "core/connections/wim/packets/del_message_batch.h"
#include "core/connections/wim/packets/get_chat_home.h"
#include "core/connections/wim/packets/get_chat_info.h"
#include "core/connections/wim/packets/get_history.h"
#include "core/connections/wim/packets/get_history_batch.h"
#include "core/connections/wim/packets/hide_chat.h"
#include "core/connections/wim/packets/join_chat.h"
#include "core/connections/wim/packets/mod_chat.h"
#include "core/connections/wim/packets/remove_members.h"
#include "core/connections/wim/packets/send_message.h"
#include "core/tools/binary_stream.h"

namespace
{
    using namespace core::wim;

    std::shared_ptr<wim_packet> make_request(uint8_t _kind)
    {
        wim_packet_params params;
        params.aimsid = "001.1.2:3";
        switch (_kind % 15)
        {
        case 0:
            return std::make_shared<send_message>(params, std::nullopt, -1, 0, "r", "c", "t", core::data::format(),
                                                  std::vector<core::archive::quote>(), std::map<std::string, std::string>(), "",
                                                  core::data::format(), "", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt);
        case 1:
            return std::make_shared<get_history>(params, get_history_params("c@x", 10, 0, -30, ""), "en");
        case 2:
            return std::make_shared<get_history>(params, get_history_params("c@x", 10, 0, 30, ""), "");
        case 3:
            return std::make_shared<get_history_batch>(params, get_history_batch_params("c@x", "", 100, 5, 5, 0), "");
        case 4:
            return std::make_shared<hide_chat>(params, "c@x", 1);
        case 5:
            return std::make_shared<del_message_batch>(params, std::vector<int64_t>{1}, "c@x", true, true);
        case 6:
            return std::make_shared<del_history>(params, 1, "c@x");
        case 7:
            return std::make_shared<get_chat_info>(params, get_chat_info_params{"c@x", "", 0});
        case 8:
            return std::make_shared<get_chat_home>(params, "");
        case 9:
            return std::make_shared<add_members>(params, "c@x", std::vector<std::string>{"a"}, false);
        case 10:
            return std::make_shared<remove_members>(params, "c@x", std::vector<std::string>{"a"});
        case 11:
            return std::make_shared<block_chat_member>(params, "c@x", "a", true, false);
        case 12:
            return std::make_shared<create_chat>(params, "id", chat_params(), std::vector<std::string>());
        case 13:
            return std::make_shared<join_chat>(params, "stamp");
        default:
            return std::make_shared<mod_chat>(params, "c@x");
        }
    }

    // Every result a reader may give: the envelopes' codes and the classes' own.
    bool is_known_result(int32_t _result)
    {
        static const std::set<int32_t> known = {0,  4,  5,  15, 17, 19, 20,  30,   31,   33,   37,    41,   43,
                                                45, 46, 47, 48, 49, 50, 500, 1000, 1002, 9003, 10100, 10101};
        return known.count(_result) != 0;
    }

    void write_for_gui(const chat_info& _info)
    {
        core::coll_helper coll(new core::collection(), true);
        _info.serialize(coll);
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

    if (const auto info = std::dynamic_pointer_cast<get_chat_info>(packet))
        write_for_gui(info->get_info());
    if (const auto home = std::dynamic_pointer_cast<get_chat_home>(packet))
    {
        for (const auto& chat : home->get_chats())
            write_for_gui(chat);
    }
    if (const auto history = std::dynamic_pointer_cast<get_history>(packet))
    {
        for (const auto& message : *history->get_messages())
        {
            if (!message)
                std::abort();
        }
    }
    return 0;
}
