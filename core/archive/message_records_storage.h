#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reactions.h"

namespace core::tools
{
    class binary_stream;
}

namespace core::archive
{
    class storage;

    // Data of a chat's messages that changes after the message was stored, one record per message
    // id: a db file of records with room to grow, and an index file of fixed-size (offset, id)
    // records. Both files are opened for one operation at a time; no lock, one thread at a time.
    class message_records_storage
    {
    public:
        message_records_storage(std::filesystem::path _index_path, std::filesystem::path _db_path);
        ~message_records_storage();

        // Stores new records and replaces the stored ones of the same messages.
        void insert(const reactions_vector& _records);
        // The readable records of _ids in their order; the other ids go to _missing.
        void get(const std::vector<int64_t>& _ids, reactions_vector& _found, std::vector<int64_t>& _missing);

    private:
        using entry = std::pair<int64_t, int64_t>; // (db offset, message id)

        void load_index();
        void insert_packs(std::vector<std::pair<int64_t, tools::binary_stream>>& _packs);
        entry write_new(int64_t _id, tools::binary_stream& _pack);
        std::optional<entry> update(int64_t _id, tools::binary_stream& _pack, int64_t _offset);
        void write_index(const std::vector<entry>& _entries);

        std::unordered_map<int64_t, int64_t> index_positions_;
        std::unordered_map<int64_t, int64_t> data_offsets_;
        std::unique_ptr<storage> index_file_;
        std::unique_ptr<storage> data_file_;
        bool loaded_ = false;
    };
} // namespace core::archive
