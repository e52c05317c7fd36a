#include "pending_store_file.h"

#include <QtGlobal>

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "storage.h"

namespace core::archive::pending_store_file
{
    namespace pending_store_file_detail
    {
        constexpr uint64_t record_header_size = 8;
        constexpr uint32_t outer_record_type = 0;

        std::string printable_path(const std::filesystem::path& _path)
        {
            return _path.u8string();
        }
    } // namespace pending_store_file_detail

    using namespace pending_store_file_detail;

    void move_aside(const std::filesystem::path& _path)
    {
        std::error_code ec;
        auto target = _path;
        target += ".bad";
        for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
        {
            target = _path;
            target += ".bad." + std::to_string(n);
        }
        std::filesystem::rename(_path, target, ec);
        if (ec)
            qWarning("pending store %s cannot be read and cannot be moved aside: %s", printable_path(_path).c_str(), ec.message().c_str());
        else
            qWarning("pending store %s cannot be read, moved aside as %s", printable_path(_path).c_str(), printable_path(target).c_str());
    }

    void read(const std::filesystem::path& _path, const std::function<bool(tools::binary_stream&)>& _on_block)
    {
        storage::remove_stale_temporaries(_path);
        bool damaged = false;
        {
            storage file(_path);
            storage_options options;
            options.must_exist = true;
            if (!file.open(options, encryption_mode::master_key_if_enabled, std::string(), true))
            {
                // a missing file is an empty store; anything else is a file we must not lose
                if (file.get_last_error() == 2)
                    return;
                damaged = true;
            }
            else
            {
                tools::binary_stream block;
                while (file.read_data_block(-1, block))
                {
                    if (!_on_block(block))
                    {
                        damaged = true;
                        break;
                    }
                    block.reset();
                }
                if (!damaged && file.get_last_error() != 1)
                    damaged = true;
                file.close();
            }
        }
        if (damaged)
            move_aside(_path);
    }

    uint64_t record_size(const tools::tlvpack& _record)
    {
        tools::binary_stream bytes;
        _record.serialize(bytes);
        return record_header_size + bytes.available();
    }

    bool fits_in_block(const tools::tlvpack& _record)
    {
        return record_size(_record) <= max_data_block_size;
    }

    bool write_pack(const std::filesystem::path& _path, const std::vector<tools::tlvpack>& _records)
    {
        std::vector<tools::binary_stream> blocks;
        for (const auto& inner : _records)
        {
            tools::tlv record(outer_record_type);
            record.set_value_pack(inner);
            tools::tlvpack single;
            single.push_child(record);
            tools::binary_stream bytes;
            single.serialize(bytes);
            if (bytes.available() > max_data_block_size)
            {
                // refused when inserted; never written, so that the file stays readable
                qWarning("pending record of %llu bytes is not stored", static_cast<unsigned long long>(bytes.available()));
                continue;
            }
            if (blocks.empty() || blocks.back().available() + bytes.available() > max_data_block_size)
                blocks.emplace_back();
            blocks.back().write(bytes.read_available());
        }
        return storage::save_records_to_file(_path, blocks, encryption_mode::master_key_if_enabled, std::string());
    }

    bool write_blocks(const std::filesystem::path& _path, const std::vector<tools::tlvpack>& _blocks)
    {
        std::vector<tools::binary_stream> blocks;
        blocks.reserve(_blocks.size());
        for (const auto& pack : _blocks)
            pack.serialize(blocks.emplace_back());
        return storage::save_records_to_file(_path, blocks, encryption_mode::master_key_if_enabled, std::string());
    }
} // namespace core::archive::pending_store_file
