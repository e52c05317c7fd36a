// A process the pending store tests kill while it queues, confirms and deletes pending
// messages. Each change is reported on the standard output once the store returned:
//
//   pending_writer FOLDER START MODE
//       MODE "plain" or "encrypted" (the archive-encryption switch on, the master key given in
//       the environment variable PALVEX_PENDING_KEY). Numbers the messages from START.
//       "i N"  message N queued
//       "x N"  confirming message N begins;  "c N" it is confirmed
//       "d N"  deletion N queued
//       "y N"  removing deletion N begins;   "r N" it is removed
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include <unistd.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/not_sent_messages.h"
#include "core/core.h"
#include "libquorix/src/quorix.h"

namespace
{
    void report(const std::string& _line)
    {
        const std::string line = _line + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
            std::_Exit(3);
    }

    const std::string chats[] = {"amy@x", "bob@x", "team@chat.hollis"};
    const std::string deletions_chat = "amy@x";

    std::string chat_of(int64_t _seq)
    {
        return chats[_seq % 3];
    }

    std::string iid_of(int64_t _seq)
    {
        return "m" + std::to_string(_seq);
    }
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 4)
        return 2;
    const std::string folder = _argv[1];
    int64_t seq = std::atoll(_argv[2]);
    if (std::string(_argv[3]) == "encrypted")
    {
        const char* key = std::getenv("PALVEX_PENDING_KEY");
        if (!key)
            return 2;
        common::encryption::set_master_key(key);
        quorixlib::testing::set_values(R"({"encryption_enabled":true})");
        core::g_core = std::make_unique<core::core_dispatcher>();
    }

    core::archive::pending_operations store(folder + "/pending.db", folder + "/pending.delete.db");
    // what an earlier writer left, oldest first
    std::deque<std::pair<std::string, std::string>> pending;
    for (const auto& chat : chats)
    {
        core::archive::history_block messages;
        store.get_messages(chat, false, messages);
        for (const auto& m : messages)
            pending.emplace_back(chat, m->get_internal_id());
    }
    std::deque<core::archive::delete_message> deletions;
    {
        std::string contact;
        std::vector<core::archive::delete_message> queued;
        if (store.get_pending_delete_messages(contact, queued))
            deletions.assign(queued.begin(), queued.end());
    }

    for (;; ++seq)
    {
        const auto chat = chat_of(seq);
        auto message = std::make_shared<core::archive::not_sent_message>(std::nullopt, chat, "text " + std::to_string(seq),
                                                                         core::data::format(), 2, seq, iid_of(seq));
        if (!store.insert_message(chat, message))
            return 1;
        pending.emplace_back(chat, iid_of(seq));
        report("i " + std::to_string(seq));

        if (pending.size() > 12)
        {
            const auto [old_chat, old_iid] = pending.front();
            pending.pop_front();
            const auto number = old_iid.substr(1);
            report("x " + number);
            auto confirmed = core::archive::history_message::make_updated(std::atoll(number.c_str()) + 1000000, old_iid);
            confirmed->set_updated(false);
            store.remove(old_chat, false, {confirmed});
            report("c " + number);
        }
        if (seq % 4 == 0)
        {
            core::archive::delete_message deletion(deletions_chat, seq, "", 3);
            store.insert_pending_delete_message(deletions_chat, deletion);
            deletions.push_back(deletion);
            report("d " + std::to_string(seq));
        }
        if (deletions.size() > 6)
        {
            const auto oldest = deletions.front();
            deletions.pop_front();
            report("y " + std::to_string(oldest.message_id));
            store.remove_pending_delete_message(deletions_chat, oldest);
            report("r " + std::to_string(oldest.message_id));
        }
    }
}
