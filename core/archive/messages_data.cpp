#include "messages_data.h"

#include "common.shared/log_categories.h"
#include "core/features.h"
#include "core/tools/binary_stream.h"

namespace core::archive
{
    namespace messages_data_details
    {
        constexpr uint32_t kept_bits = 0x20 | 0x200;

        bool open_data(storage& _file, bool _must_exist, bool _truncate)
        {
            storage_options options;
            options.must_exist = _must_exist;
            options.truncate = _truncate;
            return _file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        }

        struct data_closer
        {
            storage& file;
            ~data_closer() { file.close(); }
        };
    } // namespace messages_data_details

    using namespace messages_data_details;

    messages_data::messages_data(std::filesystem::path _file_name)
        : file_name_(std::move(_file_name)), storage_(std::make_unique<storage>(file_name_))
    {
    }

    messages_data::~messages_data() = default;

    history_message_sptr messages_data::make_placeholder(const message_header& _header)
    {
        auto message = std::make_shared<history_message>();
        message->set_msgid(_header.get_id());
        message->set_prev_msgid(_header.get_prev_id());
        message->set_time(_header.get_time());
        message->set_deleted(_header.is_deleted());
        message->set_restored_patch(_header.is_restored_patch());
        message->set_text(invalid_text);
        return message;
    }

    storage::result_type messages_data::update(const history_block& _messages)
    {
        if (!open_data(*storage_, false, false))
            return {false, 0};
        data_closer close_file{*storage_};

        for (const auto& message : _messages)
        {
            tools::binary_stream pack;
            message->serialize(pack);
            const auto size = uint32_t(pack.available());
            int64_t offset = -1;
            const auto result = storage_->write_data_block(pack, offset);
            if (!result.success)
                return result;
            message->set_data_position(offset, size);
        }
        return {true, 0};
    }

    message_data_problems messages_data::get_messages(const std::list<message_header>& _headers, history_block& _out)
    {
        message_data_problems problems;
        if (!open_data(*storage_, true, false))
        {
            problems.emplace_back(-1, int32_t(message_data_problem::no_file));
            return problems;
        }
        data_closer close_file{*storage_};

        const auto first = _out.size();
        _out.reserve(_out.size() + _headers.size());
        tools::binary_stream record;
        for (const auto& header : _headers)
        {
            record.reset();
            const auto id = header.get_id();
            if (!header.has_data() || !storage_->read_data_block(header.get_data_offset(), record))
            {
                qCCritical(lcHistory, "invalid message data");
                problems.emplace_back(id, int32_t(message_data_problem::unreadable));
                _out.push_back(make_placeholder(header));
                continue;
            }

            auto message = std::make_shared<history_message>();
            if (message->unserialize(record) != 0)
            {
                qCCritical(lcHistory, "unserialize message error");
                problems.emplace_back(id, int32_t(message_data_problem::undecodable));
                _out.push_back(make_placeholder(header));
                continue;
            }
            if (message->get_msgid() != id)
            {
                qCCritical(lcHistory, "message data invalid: dataID %lld indexID %lld", (long long)message->get_msgid(), (long long)id);
                problems.emplace_back(id, int32_t(message_data_problem::wrong_id));
                _out.push_back(make_placeholder(header));
                continue;
            }

            message->set_deleted(header.is_deleted());
            message->set_restored_patch(header.is_restored_patch());
            message->apply_modifications(get_message_modifications(header));
            _out.push_back(std::move(message));
        }

        if (_out.size() - first != _headers.size())
            problems.emplace_back(-1, int32_t(message_data_problem::wrong_count));
        return problems;
    }

    history_block messages_data::get_message_modifications(const message_header& _header)
    {
        history_block modifications;
        if (!_header.is_modified() && !_header.is_updated())
            return modifications;

        modifications.reserve(_header.get_modifications().size());
        tools::binary_stream record;
        for (const auto& entry : _header.get_modifications())
        {
            record.reset();
            if (!entry.has_data() || !storage_->read_data_block(entry.get_data_offset(), record))
            {
                qCCritical(lcHistory, "invalid modification data");
                continue;
            }
            auto message = std::make_shared<history_message>();
            if (message->unserialize(record) != 0)
            {
                qCCritical(lcHistory, "unserialize modification error");
                continue;
            }
            if (message->get_msgid() != entry.get_id())
            {
                qCCritical(lcHistory, "modification data invalid");
                continue;
            }
            modifications.push_back(std::move(message));
        }
        return modifications;
    }

    void messages_data::clear()
    {
        open_data(*storage_, false, true);
        storage_->close();
    }

    bool messages_data::is_data_file_too_big() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_name_, ec);
        if (ec)
            return false;
        return int64_t(size) > features::maximum_history_file_size();
    }
} // namespace core::archive
