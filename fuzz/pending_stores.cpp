// Arbitrary bytes as one of the account's pending stores. Loading must never crash or loop;
// a file it cannot read is moved aside, never overwritten; whatever it read is written back
// and reads again the same, and a change made afterwards survives a reload.
//
// The first input byte picks the file: 0 "pending.db", 1 "pending.delete.db", 2 "pending.drafts.db".
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "core/archive/not_sent_messages.h"
#include "core/archive/pending_draft_contacts.h"

namespace
{
    namespace fs = std::filesystem;

    const fs::path& folder()
    {
        static const auto path = fs::temp_directory_path() / ("palvex_fuzz_pending_" + std::to_string(::getpid()));
        return path;
    }

    std::string read_file(const fs::path& _path)
    {
        std::ifstream file(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    size_t count_messages(const core::archive::pending_operations& _store)
    {
        size_t count = 0;
        for (const auto& contact : _store.get_pending_contacts())
        {
            for (const bool scheduled : {false, true})
            {
                core::archive::history_block messages;
                _store.get_messages(contact, scheduled, messages);
                count += messages.size();
            }
        }
        return count;
    }

    size_t count_deletions(core::archive::pending_operations& _store)
    {
        size_t count = 0;
        std::string contact;
        std::vector<core::archive::delete_message> queued;
        // the first chat's records, removed one chat after the other
        while (_store.get_pending_delete_messages(contact, queued))
        {
            for (const auto& d : queued)
                _store.remove_pending_delete_message(contact, d);
            count += queued.size();
            queued.clear();
        }
        return count;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size == 0)
        return 0;
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder());

    const int which = _data[0] % 3;
    const std::string bytes(reinterpret_cast<const char*>(_data + 1), _size - 1);
    const fs::path names[] = {folder() / "pending.db", folder() / "pending.delete.db", folder() / "pending.drafts.db"};
    {
        std::ofstream file(names[which], std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const auto moved_aside = [&] { return fs::exists(fs::path(names[which]) += ".bad"); };

    if (which == 2)
    {
        std::string first;
        {
            core::archive::pending_draft_contacts drafts(names[2]);
            if (moved_aside() && read_file(fs::path(names[2]) += ".bad") != bytes)
                std::abort();
            first = drafts.get_next();
            // the newest entry there can be: it comes next only when nothing was read
            drafts.add("\xff\xff", INT64_MAX);
        }
        core::archive::pending_draft_contacts again(names[2]);
        if (again.get_next() != (first.empty() ? std::string("\xff\xff") : first))
            std::abort();
        return 0;
    }

    size_t messages = 0;
    size_t deletions = 0;
    {
        core::archive::pending_operations store(names[0], names[1]);
        if (moved_aside() && read_file(fs::path(names[which]) += ".bad") != bytes)
            std::abort();
        // a change rewrites the file from what was read
        store.insert_message("fuzz@x", std::make_shared<core::archive::not_sent_message>("fuzz@x", "fuzz-iid"));
        messages = count_messages(store);
        store.insert_pending_delete_message("fuzz@x", core::archive::delete_message("fuzz@x", 1, "", 3));
        deletions = count_deletions(store);
        store.insert_pending_delete_message("fuzz@x", core::archive::delete_message("fuzz@x", 2, "", 4));
    }
    core::archive::pending_operations again(names[0], names[1]);
    if (count_messages(again) != messages || !again.get_message_by_iid("fuzz-iid"))
        std::abort();
    if (count_deletions(again) != 1 || deletions == 0)
        std::abort();
    return 0;
}
