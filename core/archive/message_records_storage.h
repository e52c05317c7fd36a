#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/tools/binary_stream.h"
#include "reactions.h"
#include "thread_update.h"

namespace core::archive
{
    class storage;

    // How a record type is keyed and read back. The key is the message the record belongs to.
    template <typename Record> struct message_record_traits;

    template <> struct message_record_traits<reactions_data>
    {
        static int64_t message_id(const reactions_data& _record) { return _record.msg_id; }
    };

    // A thread is kept under the message it hangs off.
    template <> struct message_record_traits<thread_update>
    {
        static int64_t message_id(const thread_update& _record) { return _record.get_parent_topic().get_message_id(); }
    };

    // The files of a message-keyed store, working on serialised records: a db file of records with room
    // to grow, and an index file of fixed-size (offset, id) records. Both files are opened for one
    // operation at a time; no lock, one thread at a time.
    class message_records_files
    {
    public:
        // Reads a record's pack; the message it names, or nothing when it is not a valid record.
        using id_reader = std::function<std::optional<int64_t>(tools::binary_stream _pack)>;

        message_records_files(std::filesystem::path _index_path, std::filesystem::path _db_path, id_reader _read_id);
        ~message_records_files();

        // (message id, record pack), in order; a later pack of the same id replaces an earlier one.
        void insert_packs(std::vector<std::pair<int64_t, tools::binary_stream>>& _packs);
        // Hands the stored pack of each id to _accept, which reports whether it was a usable record of
        // that id; the other ids go to _missing.
        void get_packs(const std::vector<int64_t>& _ids, const std::function<bool(int64_t, tools::binary_stream&)>& _accept,
                       std::vector<int64_t>& _missing);

    private:
        using entry = std::pair<int64_t, int64_t>; // (db offset, message id)

        void load_index();
        entry write_new(int64_t _id, tools::binary_stream& _pack);
        std::optional<entry> update(int64_t _id, tools::binary_stream& _pack, int64_t _offset);
        void write_index(const std::vector<entry>& _entries);

        std::unordered_map<int64_t, int64_t> index_positions_;
        std::unordered_map<int64_t, int64_t> data_offsets_;
        std::unique_ptr<storage> index_file_;
        std::unique_ptr<storage> data_file_;
        bool loaded_ = false;
        id_reader read_id_;
    };

    // Data of a chat's messages that changes after the message was stored, one record per message id.
    template <typename Record> class message_records_storage
    {
    public:
        using traits = message_record_traits<Record>;
        using records = std::vector<Record>;

        message_records_storage(std::filesystem::path _index_path, std::filesystem::path _db_path)
            : files_(std::move(_index_path), std::move(_db_path), &message_records_storage::read_id)
        {
        }

        // Stores new records and replaces the stored ones of the same messages.
        void insert(const records& _records)
        {
            std::vector<std::pair<int64_t, tools::binary_stream>> packs;
            packs.reserve(_records.size());
            for (const auto& record : _records)
            {
                tools::binary_stream pack;
                record.serialize(pack);
                packs.emplace_back(traits::message_id(record), std::move(pack));
            }
            files_.insert_packs(packs);
        }

        // The readable records of _ids in their order; the other ids go to _missing.
        void get(const std::vector<int64_t>& _ids, records& _found, std::vector<int64_t>& _missing)
        {
            files_.get_packs(
                _ids,
                [&_found](int64_t _id, tools::binary_stream& _pack)
                {
                    Record record;
                    if (!record.unserialize(_pack) || traits::message_id(record) != _id)
                        return false;
                    _found.push_back(std::move(record));
                    return true;
                },
                _missing);
        }

    private:
        static std::optional<int64_t> read_id(tools::binary_stream _pack)
        {
            Record record;
            if (!record.unserialize(_pack))
                return std::nullopt;
            return traits::message_id(record);
        }

        message_records_files files_;
    };

    using reactions_storage = message_records_storage<reactions_data>;
    using thread_updates_storage = message_records_storage<thread_update>;
    using thread_updates_vector = std::vector<thread_update>;
} // namespace core::archive
