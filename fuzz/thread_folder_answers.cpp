// Arbitrary bytes as the answer of the reaction, thread, folder, archive and scheduled requests:
// the first byte picks the class, the rest is the body. With first byte "z" the rest is a draft
// file instead, loaded from a temporary folder. Nothing may crash, results are known codes, and
// what a reader keeps must be writable for the GUI.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <unistd.h>

#include "core/archive/draft.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/folder_requests.h"
#include "core/connections/wim/packets/reaction_requests.h"
#include "core/connections/wim/packets/scheduled_requests.h"
#include "core/connections/wim/packets/thread_requests.h"
#include "core/connections/wim/packets/threads_feed.h"
#include "core/tools/binary_stream.h"

namespace
{
    using namespace core::wim;

    std::shared_ptr<wim_packet> make_request(uint8_t _kind)
    {
        wim_packet_params params;
        params.aimsid = "001.1.2:3";
        using strings = std::vector<std::string>;
        switch (_kind % 16)
        {
        case 0:
            return std::make_shared<get_reaction>(params, "c", std::vector<int64_t>{1});
        case 1:
            return std::make_shared<add_reaction>(params, 1, "c", "r", strings{});
        case 2:
            return std::make_shared<list_reaction>(params, 1, "c", "", "", "", 10);
        case 3:
            return std::make_shared<thread_add>(params, core::archive::thread_parent_topic());
        case 4:
            return std::make_shared<get_thread_info>(params, "t");
        case 5:
            return std::make_shared<get_thread_subscribers>(params, "t", "", 20, "");
        case 6:
            return std::make_shared<search_thread_subscribers>(params, "t", "", "k", 20, "");
        case 7:
            return std::make_shared<get_threads_feed>(params, "");
        case 8:
            return std::make_shared<folder_create>(params, "t", strings{});
        case 9:
            return std::make_shared<folder_get_content>(params, 1);
        case 10:
            return std::make_shared<folder_pin_contact>(params, 1, "c", true);
        case 11:
            return std::make_shared<get_archived_chats>(params);
        case 12:
            return std::make_shared<edit_archived_chats>(params, strings{}, strings{});
        case 13:
            return std::make_shared<archive_pin_contact>(params, "c", true);
        case 14:
            return std::make_shared<scheduled_get_history>(params, "c", "v");
        default:
            return std::make_shared<scheduled_message_cancel>(params, "c", false, std::vector<int64_t>{1});
        }
    }

    bool is_known_result(int32_t _result)
    {
        static const std::set<int32_t> known = {0,     -1,    4,     5,     15,    20,    41,    45,    50,    500,   1000,  1002,
                                                9003,  10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011,
                                                10012, 10013, 10014, 10015, 10016, 10017, 10018, 10020, 10021, 10102, 10103};
        return known.count(_result) != 0;
    }

    core::coll_helper new_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }

    void write_for_gui(const std::shared_ptr<wim_packet>& _packet)
    {
        if (const auto list = std::dynamic_pointer_cast<list_reaction>(_packet))
            list->get_result().serialize(new_collection());
        if (const auto info = std::dynamic_pointer_cast<get_thread_info>(_packet))
        {
            auto coll = new_collection();
            info->get_result().serialize(coll);
        }
        if (const auto page = std::dynamic_pointer_cast<thread_subscribers_page_packet>(_packet))
        {
            auto coll = new_collection();
            page->get_result().serialize(coll);
        }
        if (const auto feed = std::dynamic_pointer_cast<get_threads_feed>(_packet))
        {
            if (feed->get_threads().size() != feed->get_thread_updates().size())
                std::abort();
            for (const auto& item : feed->get_threads())
            {
                auto coll = new_collection();
                item.serialize(coll, 0);
            }
        }
    }

    void load_draft(const uint8_t* _data, size_t _size)
    {
        static const auto folder = std::filesystem::temp_directory_path() / ("palvex_fuzz_draft_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "_draft1";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(_data), std::streamsize(_size));
        }
        core::archive::draft_storage storage(file);
        storage.load();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size == 0)
        return 0;
    if (_data[0] == 'z')
    {
        load_draft(_data + 1, _size - 1);
        return 0;
    }
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data + 1), _size - 1);

    // "a" picks the first class, so that seeds start with a readable letter
    const auto packet = make_request(uint8_t(_data[0] - uint8_t('a')));
    if (!is_known_result(packet->read_answer(body)))
        std::abort();
    write_for_gui(packet);
    return 0;
}
