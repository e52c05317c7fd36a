#include "mentions_storage.h"

#include "core/tools/binary_stream.h"
#include "record_file_rewrite.h"

namespace core::archive
{
    namespace mentions_storage_details
    {
        bool open_mentions(storage& _file, bool _must_exist, bool _truncate)
        {
            storage_options options;
            options.must_exist = _must_exist;
            options.truncate = _truncate;
            return _file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        }
    } // namespace mentions_storage_details

    mentions_storage::mentions_storage(std::filesystem::path _file_name)
        : file_name_(std::move(_file_name)), file_(std::make_unique<storage>(file_name_))
    {
    }

    mentions_storage::~mentions_storage() = default;

    bool mentions_storage::load()
    {
        if (loaded_)
            return true;
        if (!mentions_storage_details::open_mentions(*file_, true, false))
            return false;

        std::map<int64_t, history_message_sptr> previous;
        previous.swap(messages_);
        bool decoded_all = true;
        tools::binary_stream record;
        for (;;)
        {
            record.reset();
            if (!file_->read_data_block(-1, record))
                break;
            auto message = std::make_shared<history_message>();
            if (message->unserialize(record) != 0)
            {
                decoded_all = false;
                break;
            }
            const auto id = message->get_msgid();
            messages_[id] = std::move(message);
        }
        const bool at_end = decoded_all && file_->get_last_error() == 1;
        file_->close();

        for (auto& [id, message] : previous)
            messages_[id] = std::move(message);
        loaded_ = at_end;
        return at_end;
    }

    bool mentions_storage::save()
    {
        file_->close();
        return rewrite_record_file(file_name_,
                                   [this](storage& _file)
                                   {
                                       for (const auto& [id, message] : messages_)
                                       {
                                           tools::binary_stream pack;
                                           message->serialize(pack);
                                           int64_t offset = 0;
                                           if (!_file.write_data_block(pack, offset).success)
                                               return false;
                                       }
                                       return true;
                                   });
    }

    storage::result_type mentions_storage::add(const history_message_sptr& _message)
    {
        if (!_message || _message->get_msgid() <= 0)
            return {};
        if (!messages_.emplace(_message->get_msgid(), _message).second)
            return {};
        if (!mentions_storage_details::open_mentions(*file_, false, false))
            return {};
        tools::binary_stream pack;
        _message->serialize(pack);
        int64_t offset = 0;
        const auto result = file_->write_data_block(pack, offset);
        file_->close();
        return result;
    }

    void mentions_storage::erase_up_to(int64_t _id)
    {
        auto it = messages_.lower_bound(_id);
        if (it == messages_.end())
        {
            if (messages_.empty())
                return;
            messages_.clear();
        }
        else
        {
            if (it->first == _id)
                ++it;
            messages_.erase(messages_.begin(), it);
        }
        save();
    }

    std::optional<int64_t> mentions_storage::first_id() const
    {
        if (messages_.empty())
            return std::nullopt;
        return messages_.begin()->first;
    }

    history_block mentions_storage::get_all() const
    {
        history_block all;
        all.reserve(messages_.size());
        for (const auto& [id, message] : messages_)
            all.push_back(message);
        return all;
    }
} // namespace core::archive
