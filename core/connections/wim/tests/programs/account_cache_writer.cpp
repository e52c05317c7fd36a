// Rewrites the own-info, mailbox and call-log caches in FOLDER until it is killed, the way the
// session saves them, each round with the next version number from START on. After all three
// files of a round are saved it prints the round's number on a line of its own.
//
//   account_cache_writer FOLDER START
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/storage.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/my_info.h"
#include "core/connections/wim/tests/programs/account_cache_contents.h"
#include "core/tools/binary_stream.h"

namespace
{
    bool save_json(const std::filesystem::path& _file, const rapidjson::Value& _value)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _value.Accept(writer);
        core::tools::binary_stream data;
        data.write(std::string_view(buffer.GetString(), buffer.GetSize()));
        return core::archive::storage::save_to_file(_file, data, core::archive::encryption_mode::master_key_if_enabled, std::string());
    }
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 3)
        return 2;
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);

    namespace contents = account_cache_contents;
    common::encryption::set_master_key(contents::master_key);
    const std::filesystem::path folder = _argv[1];
    core::archive::call_log_cache calls(folder / contents::call_log_file);
    for (int64_t version = std::strtoll(_argv[2], nullptr, 10);; ++version)
    {
        core::wim::my_info_cache info;
        info.unserialize(contents::my_info_document(version));
        rapidjson::Document info_doc(rapidjson::kObjectType);
        info.serialize(info_doc, info_doc.GetAllocator());

        core::wim::mailbox_storage mailboxes;
        mailboxes.unserialize(contents::mailbox_document(version));
        rapidjson::Document mailbox_doc(rapidjson::kObjectType);
        mailboxes.serialize(mailbox_doc, mailbox_doc.GetAllocator());

        core::archive::call_log_cache list;
        list.unserialize(contents::call_log_document(version), nullptr);

        if (!save_json(folder / contents::my_info_file, info_doc) || !save_json(folder / contents::mailbox_file, mailbox_doc))
            return 1;
        calls.replace_all(list);

        const std::string line = std::to_string(version) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
            return 3;
    }
}
