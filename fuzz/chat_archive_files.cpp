// Arbitrary bytes as the files of one chat's archive folder ("_idx6", "_db6", "_ste6",
// "_mentions1", "_gc4", then the reaction and thread record files). Opening the chat, reading
// windows, holes, mentions, records and the dialog state must stay inside the data; a block and
// records stored afterwards must read back.
//
// The input is cut into the files in that order, each a little-endian uint16 length followed by
// that many bytes (a short input leaves the later files empty).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/archive/contact_archive.h"
#include "core/archive/thread_update.h"

namespace
{
    const std::filesystem::path& folder()
    {
        static const auto path = std::filesystem::temp_directory_path() / ("palvex_fuzz_chat_" + std::to_string(::getpid()));
        return path;
    }

    void write_file(const std::string& _name, const uint8_t*& _data, size_t& _size)
    {
        size_t length = 0;
        if (_size >= 2)
        {
            length = size_t(_data[0]) | (size_t(_data[1]) << 8);
            _data += 2;
            _size -= 2;
        }
        else
        {
            _data += _size;
            _size = 0;
        }
        length = std::min(length, _size);
        std::ofstream file(folder() / _name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(_data), std::streamsize(length));
        _data += length;
        _size -= length;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    using namespace core::archive;
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    for (const auto* name :
         {"_idx6", "_db6", "_ste6", "_mentions1", "_gc4", "_reactions_idx1", "_reactions_db1", "_thrd_idx1", "_thrd_db1"})
        write_file(name, _data, _size);

    contact_archive archive(folder(), "fuzz@chat");
    archive.load();
    history_block window;
    archive.get_history_block(-1, 30, 0, window, 1);
    window.clear();
    archive.get_history_block(archive.last_id(), 10, 10, window, 0);
    archive_hole hole;
    archive.get_next_hole(-1, hole, 100);
    archive.has_hole_in_range(archive.last_id(), 10, 10);
    archive.get_mentions();
    gallery_entry_id from;
    gallery_entry_id till;
    archive.get_gallery_holes(from, till);
    bool exhausted = false;
    archive.get_gallery_entries({}, {"image", "video"}, -2, exhausted);
    archive.get_locale();
    const auto state = archive.get_dlg_state();

    // A block above everything stored, and above the stored deletion mark, must come back.
    const int64_t base = std::max<int64_t>({archive.last_id(), state.get_del_up_to(), 0});
    if (base > (int64_t(1) << 60))
        return 0;
    history_block block;
    for (int64_t id = base + 1; id <= base + 3; ++id)
    {
        auto m = std::make_shared<history_message>();
        m->set_msgid(id);
        m->set_prev_msgid(id - 1);
        m->set_text("fuzz " + std::to_string(id));
        block.push_back(m);
    }
    headers_list headers;
    dlg_state stored;
    dlg_state_changes changes;
    storage::result_type result;
    archive.insert_history_block(block, headers, stored, changes, result, -1, false);
    if (!result.success)
        std::abort();
    history_block read;
    archive.get_messages_buddies({base + 1, base + 2, base + 3}, read);
    if (read.size() != 3)
        std::abort();
    for (size_t i = 0; i < read.size(); ++i)
    {
        if (read[i]->get_text() != block[i]->get_text())
            std::abort();
    }

    // Records of stored messages: whatever the files held, the new version reads back.
    std::vector<int64_t> missing;
    reactions_vector reactions;
    archive.get_reactions({1, 2, base + 1}, reactions, missing);
    reactions_data reaction;
    reaction.msg_id = base + 1;
    reaction.my_reaction = "fuzz";
    archive.insert_reactions({reaction});
    reactions.clear();
    missing.clear();
    archive.get_reactions({base + 1}, reactions, missing);
    if (reactions.size() != 1 || reactions[0].my_reaction != "fuzz")
        std::abort();

    std::vector<thread_update> threads;
    missing.clear();
    archive.get_thread_updates({1, 2, base + 2}, threads, missing);
    thread_update thread;
    thread.set_thread_id("fuzz-thread");
    thread.set_parent_topic(thread_parent_topic(thread_parent_topic::type::message, "fuzz@chat", base + 2));
    archive.insert_thread_updates({thread});
    threads.clear();
    missing.clear();
    archive.get_thread_updates({base + 2}, threads, missing);
    if (threads.size() != 1 || threads[0].get_thread_id() != "fuzz-thread")
        std::abort();
    return 0;
}
