#include "history_file_reader.h"

#include "common.shared/log_categories.h"
#include "core/tools/binary_stream.h"
#include "messages_data.h"
#include "storage.h"

namespace core::archive
{
    bool read_history_file_block(const std::filesystem::path& _path, tools::binary_stream& _buffer, int64_t& _offset, int64_t& _budget,
                                 int64_t& _written, int64_t& _tail_chosen)
    {
        storage file(_path);
        storage_options options;
        options.must_exist = true;
        // Block mode: an encrypted file is read block by block and its offsets count plain bytes.
        const bool opened = file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        const int64_t size = opened ? file.get_size() : -1;

        int64_t length = size - _offset;
        if (length > _budget)
            length = _budget;
        if (length <= 0 || size == -1 || _offset < 0)
        {
            _offset = -1;
            return false;
        }

        if (_tail_chosen == 0)
        {
            if (size <= history_block_max_size || _offset + history_block_max_size >= size)
                _tail_chosen = 1;
            else
                _offset = size - history_block_max_size;
        }
        // A budget over 4 MiB would otherwise ask for bytes past the end of the file.
        if (length > size - _offset)
            length = size - _offset;

        // Never past the caller's buffer, whatever the budget says.
        if (_written < 0 || length > int64_t(_buffer.all_size()) - _written)
        {
            qCCritical(lcHistory, "history block does not fit its buffer: %lld bytes at %lld of %llu", (long long)length,
                       (long long)_written, (unsigned long long)_buffer.all_size());
            return false;
        }
        if (!file.read_at(_offset, _buffer.get_data() + _written, size_t(length)))
            return false;

        _budget -= length;
        _written += length;
        if (length == size - _offset)
            _offset = -1;
        return true;
    }

    history_message_sptr make_placeholder_message(const message_header& _header)
    {
        return messages_data::make_placeholder(_header);
    }
} // namespace core::archive
