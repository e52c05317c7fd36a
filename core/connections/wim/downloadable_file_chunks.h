#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/connections/wim/async_loader/loader_types.h"

namespace core::wim
{
    // One file being downloaded in chunks: where it goes, how far it is and who asked for it.
    struct downloadable_file_chunks
    {
        struct chunk
        {
            int64_t offset = 0;
            int64_t size = 0;
        };

        static constexpr int32_t default_priority = 150;

        downloadable_file_chunks();
        // _key identifies the request; only its hash is kept.
        downloadable_file_chunks(int32_t _priority, std::string_view _key, std::string _source, std::filesystem::path _file,
                                 int64_t _total_size);

        // read by the range set-up without the loader's lock, written under it
        std::atomic<int32_t> priority;
        std::atomic<int32_t> initial_priority;
        std::string source;
        std::filesystem::path file;
        // the file followed by ".tmp" while it is incomplete
        std::filesystem::path tmp_file;
        // the transport's progress callbacks read it while the range completions on the core thread write it
        std::atomic<int64_t> downloaded{0};
        int64_t total_size = 0;
        std::mutex lock;
        std::vector<chunk> chunks;
        std::vector<uint32_t> key_hashes;
        // the requesters still waiting, under lock
        std::vector<int64_t> ids;
        std::vector<async_handler<downloaded_file_info>> handlers;
        // the URL the requesters asked for (the table's key), its file id and the service's checksum
        std::string request_url;
        std::string file_id;
        std::string md5;
    };

    // 32-bit FNV-1a.
    uint32_t fnv1a_32(std::string_view _text);
} // namespace core::wim
