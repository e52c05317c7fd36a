#include "message_records_storage.h"

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "storage.h"

namespace core::archive
{
    namespace message_records_details
    {
        constexpr uint32_t offset_tag = 1;
        constexpr uint32_t id_tag = 2;

        bool open_records_file(storage& _file, bool _must_exist)
        {
            storage_options options;
            options.must_exist = _must_exist;
            return _file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        }

        // Closes the file however the operation ends.
        struct close_on_exit
        {
            storage& file;
            ~close_on_exit() { file.close(); }
        };

        void pad_to(tools::binary_stream& _pack, uint64_t _size)
        {
            const auto length = _pack.available();
            if (_size > length)
                _pack.write(std::string(size_t(_size - length), '\0'));
        }
    } // namespace message_records_details

    message_records_files::message_records_files(std::filesystem::path _index_path, std::filesystem::path _db_path, id_reader _read_id)
        : index_file_(std::make_unique<storage>(std::move(_index_path))), data_file_(std::make_unique<storage>(std::move(_db_path))),
          read_id_(std::move(_read_id))
    {
    }

    message_records_files::~message_records_files() = default;

    void message_records_files::load_index()
    {
        if (!message_records_details::open_records_file(*index_file_, true))
            return;
        message_records_details::close_on_exit closer{*index_file_};

        int64_t position = 0;
        tools::binary_stream record;
        while (index_file_->read_data_block(-1, record))
        {
            tools::tlvpack pack;
            pack.unserialize(record);
            record.reset();
            const auto id_record = pack.get_item(message_records_details::id_tag);
            const int64_t id = id_record ? id_record->get_value<int64_t>(0) : 0;
            if (const auto offset = pack.get_item(message_records_details::offset_tag))
                data_offsets_[id] = offset->get_value<int64_t>(0);
            index_positions_[id] = position;
            position = index_file_->get_offset();
        }
        loaded_ = true;
    }

    message_records_files::entry message_records_files::write_new(int64_t _id, tools::binary_stream& _pack)
    {
        // room for the record to grow in place
        const auto length = _pack.available();
        message_records_details::pad_to(_pack, length + length / 5);
        int64_t offset = 0;
        data_file_->write_data_block(_pack, offset);
        data_offsets_[_id] = offset;
        return {offset, _id};
    }

    std::optional<message_records_files::entry> message_records_files::update(int64_t _id, tools::binary_stream& _pack, int64_t _offset)
    {
        tools::binary_stream old;
        const bool read = data_file_->read_data_block(_offset, old);
        const auto slot = old.available();
        // After the db file was lost and written anew, an old offset can point at another message's
        // record, which must not be overwritten.
        const auto holder = read ? read_id_(old) : std::nullopt;
        if (!read || slot < _pack.available() || (holder && *holder != _id))
        {
            // the old slot stays unused
            data_file_->seek_to_end();
            return write_new(_id, _pack);
        }
        message_records_details::pad_to(_pack, slot);
        data_file_->rewrite_data_block(_pack, _offset);
        return std::nullopt;
    }

    void message_records_files::write_index(const std::vector<entry>& _entries)
    {
        if (_entries.empty() || !message_records_details::open_records_file(*index_file_, false))
            return;
        message_records_details::close_on_exit closer{*index_file_};

        tools::binary_stream record;
        for (const auto& [offset, id] : _entries)
        {
            tools::tlvpack pack;
            pack.push_child(tools::tlv(message_records_details::offset_tag, offset));
            pack.push_child(tools::tlv(message_records_details::id_tag, id));
            record.reset();
            pack.serialize(record);
            if (const auto it = index_positions_.find(id); it != index_positions_.end())
            {
                index_file_->rewrite_data_block(record, it->second);
            }
            else
            {
                int64_t position = 0;
                if (index_file_->write_data_block(record, position).success)
                    index_positions_[id] = position;
            }
        }
    }

    void message_records_files::insert_packs(std::vector<std::pair<int64_t, tools::binary_stream>>& _packs)
    {
        if (!loaded_)
            load_index();
        if (!message_records_details::open_records_file(*data_file_, false))
            return;
        message_records_details::close_on_exit closer{*data_file_};

        std::vector<entry> moved;
        for (auto& [id, pack] : _packs)
        {
            if (const auto it = data_offsets_.find(id); it == data_offsets_.end())
                moved.push_back(write_new(id, pack));
            else if (auto entry = update(id, pack, it->second))
                moved.push_back(*entry);
        }
        write_index(moved);
    }

    void message_records_files::get_packs(const std::vector<int64_t>& _ids,
                                          const std::function<bool(int64_t, tools::binary_stream&)>& _accept,
                                          std::vector<int64_t>& _missing)
    {
        if (!loaded_)
            load_index();
        if (!message_records_details::open_records_file(*data_file_, true))
        {
            _missing.insert(_missing.end(), _ids.begin(), _ids.end());
            return;
        }
        message_records_details::close_on_exit closer{*data_file_};

        for (const auto id : _ids)
        {
            const auto it = data_offsets_.find(id);
            tools::binary_stream data;
            if (it == data_offsets_.end() || !data_file_->read_data_block(it->second, data) || !_accept(id, data))
                _missing.push_back(id);
        }
    }
} // namespace core::archive
