#include "not_sent_messages.h"

#include <algorithm>

#include <QString>
#include <QtGlobal>

#include "common.shared/utils/chat_id.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "core/utils.h"
#include "pending_store_file.h"

namespace core::archive
{
    namespace not_sent_details
    {
        // inner records of "pending.db"
        constexpr uint32_t aimid_tag = 1;
        constexpr uint32_t message_tag = 2;
        constexpr uint32_t duplicated_tag = 3;
        constexpr uint32_t updated_tag = 4;
        constexpr uint32_t internal_id_override_tag = 5;
        constexpr uint32_t deleted_tag = 6;
        constexpr uint32_t delete_operation_tag = 7;
        constexpr uint32_t draft_delete_time_tag = 8;
        constexpr uint32_t failed_tag = 9;

        // inner records of "pending.delete.db"
        constexpr uint32_t delete_contact_tag = 1;
        constexpr uint32_t delete_message_id_tag = 2;
        constexpr uint32_t delete_internal_id_tag = 3;
        constexpr uint32_t delete_operation_record_tag = 4;

        constexpr int32_t sticker_kind = 5;

        bool is_group_chat(const std::string& _contact)
        {
            return common::utils::isChat(QString::fromStdString(_contact));
        }

        bool matches_iid(const not_sent_message& _entry, const std::string& _iid)
        {
            return _entry.get_message()->get_internal_id() == _iid || _entry.get_internal_id() == _iid;
        }

        tools::tlvpack delete_record(const delete_message& _message)
        {
            tools::tlvpack record;
            record.push_child(tools::tlv(delete_contact_tag, _message.contact));
            record.push_child(tools::tlv(delete_message_id_tag, _message.message_id));
            record.push_child(tools::tlv(delete_internal_id_tag, _message.internal_id));
            record.push_child(tools::tlv(delete_operation_record_tag, _message.operation));
            return record;
        }

        // Each record of an outer pack, read as an inner pack; unreadable records are skipped.
        bool for_each_inner_pack(tools::binary_stream& _block, const std::function<void(const tools::tlvpack&)>& _on_record)
        {
            tools::tlvpack outer;
            if (!outer.unserialize(_block))
                return false;
            for (auto record = outer.get_first(); record; record = outer.get_next())
            {
                auto value = record->get_value_stream();
                tools::tlvpack inner;
                if (inner.unserialize(value))
                    _on_record(inner);
            }
            return true;
        }
    } // namespace not_sent_details

    using namespace not_sent_details;

    not_sent_message::not_sent_message() : message_(std::make_shared<history_message>()), create_time_(std::chrono::steady_clock::now()) {}

    not_sent_message::not_sent_message(const std::optional<scheduled_meta>& _scheduled, const std::string& _contact,
                                       const std::string& _text, const core::data::format& _format, int32_t _kind, int64_t _time,
                                       const std::string& _internal_id)
        : not_sent_message()
    {
        aimid_ = _contact;
        if (_scheduled)
        {
            message_->set_scheduled_time(_scheduled->time);
            message_->set_scheduled_id(_scheduled->id);
            message_->set_scheduled_edited(_scheduled->is_edited);
            message_->set_scheduled_failed(_scheduled->is_failed);
        }
        message_->set_internal_id(_internal_id.empty() ? utils::generate_internal_id() : _internal_id);
        message_->set_outgoing(true);
        message_->set_time(_time);
        if (_kind == sticker_kind)
        {
            message_->set_sticker(_text);
        }
        else
        {
            message_->set_text(_text);
            message_->set_format(_format);
        }
        if (is_group_chat(_contact))
            message_->set_chat_data(chat_data());
    }

    not_sent_message::not_sent_message(std::string _contact, std::string _internal_id, const std::filesystem::path& _file_local_path)
        : not_sent_message()
    {
        aimid_ = std::move(_contact);
        message_->set_internal_id(_internal_id.empty() ? utils::generate_internal_id() : std::move(_internal_id));
        message_->set_outgoing(true);
        if (!_file_local_path.empty())
            message_->set_file_sharing_data(file_sharing_data(_file_local_path.u8string(), std::string(), std::nullopt, std::nullopt));
    }

    not_sent_message::not_sent_message(const not_sent_message& _other)
        : aimid_(_other.aimid_), message_(std::make_shared<history_message>(*_other.message_)), duplicated_(_other.duplicated_),
          post_time_(_other.post_time_), track_stat_time_(_other.track_stat_time_), create_time_(_other.create_time_),
          updated_(_other.updated_), internal_id_override_(_other.internal_id_override_), deleted_(_other.deleted_),
          delete_operation_(_other.delete_operation_), smartreply_(_other.smartreply_), draft_delete_time_(_other.draft_delete_time_),
          failed_(_other.failed_)
    {
    }

    not_sent_message::~not_sent_message() = default;

    std::shared_ptr<not_sent_message>
    not_sent_message::make_outgoing_file_sharing(const std::optional<scheduled_meta>& _scheduled, const std::string& _contact,
                                                 int64_t _time, const std::string& _local_path, std::optional<int64_t> _duration,
                                                 const std::string& _description, const core::data::format& _description_format,
                                                 const std::vector<quote>& _quotes, const std::map<std::string, std::string>& _mentions)
    {
        constexpr int32_t file_kind = 3;
        constexpr int32_t base_content_type_with_duration = 5;
        auto message =
            std::make_shared<not_sent_message>(_scheduled, _contact, std::string(), core::data::format(), file_kind, _time, std::string());
        const auto content_type = _duration ? std::optional<int32_t>(base_content_type_with_duration) : std::nullopt;
        if (!message->message_->init_file_sharing_from_local_path(_local_path, _duration, content_type))
            return nullptr;
        message->message_->set_description(_description);
        message->message_->set_description_format(_description_format);
        message->message_->set_quotes(_quotes);
        message->message_->set_mentions(_mentions);
        return message;
    }

    std::shared_ptr<not_sent_message> not_sent_message::make_from_record(const tools::tlvpack& _record)
    {
        const auto aimid = _record.get_item(aimid_tag);
        const auto data = _record.get_item(message_tag);
        if (!aimid || !data)
            return nullptr;
        auto message = std::make_shared<not_sent_message>();
        message->aimid_ = aimid->get_value_string();
        if (const auto item = _record.get_item(duplicated_tag))
            message->duplicated_ = item->get_value<bool>(false);
        if (const auto item = _record.get_item(updated_tag))
            message->updated_ = item->get_value<bool>(false);
        if (const auto item = _record.get_item(internal_id_override_tag))
            message->internal_id_override_ = item->get_value_string();
        if (const auto item = _record.get_item(deleted_tag))
            message->deleted_ = item->get_value<bool>(false);
        if (const auto item = _record.get_item(delete_operation_tag))
            message->delete_operation_ = item->get_value<int32_t>(0);
        if (const auto item = _record.get_item(draft_delete_time_tag))
            message->draft_delete_time_ = item->get_value<int64_t>(0);
        if (const auto item = _record.get_item(failed_tag))
            message->failed_ = item->get_value<bool>(false);
        auto bytes = data->get_value_stream();
        if (message->message_->unserialize(bytes) != 0)
            return nullptr;
        return message;
    }

    void not_sent_message::serialize(tools::tlvpack& _record) const
    {
        _record.push_child(tools::tlv(aimid_tag, aimid_));
        _record.push_child(tools::tlv(duplicated_tag, duplicated_));
        _record.push_child(tools::tlv(updated_tag, updated_));
        _record.push_child(tools::tlv(internal_id_override_tag, internal_id_override_));
        _record.push_child(tools::tlv(deleted_tag, deleted_));
        _record.push_child(tools::tlv(delete_operation_tag, delete_operation_));
        if (draft_delete_time_)
            _record.push_child(tools::tlv(draft_delete_time_tag, *draft_delete_time_));
        if (failed_)
            _record.push_child(tools::tlv(failed_tag, failed_));
        tools::binary_stream bytes;
        message_->serialize(bytes);
        tools::tlv data(message_tag);
        data.set_value_stream(bytes);
        _record.push_child(data);
    }

    void not_sent_message::serialize(icollection* _coll, int64_t _time_offset) const
    {
        message_->serialize(_coll, _time_offset, true);
    }

    const std::string& not_sent_message::get_internal_id() const
    {
        return internal_id_override_.empty() ? message_->get_internal_id() : internal_id_override_;
    }

    void not_sent_message::set_delete_operation(int32_t _operation)
    {
        delete_operation_ = _operation;
        if (_operation == delete_message::operation_for_me)
            history_message::to_deleted_patch(message_);
        else if (_operation == delete_message::operation_for_all)
            history_message::to_deleted_event(message_);
    }

    std::string not_sent_message::get_file_local_path() const
    {
        const auto& file = message_->get_file_sharing_data();
        return file ? file->get_local_path() : std::string();
    }

    std::optional<int64_t> not_sent_message::get_file_duration() const
    {
        const auto& file = message_->get_file_sharing_data();
        return file ? file->get_duration() : std::nullopt;
    }

    std::optional<int32_t> not_sent_message::get_file_base_content_type() const
    {
        const auto& file = message_->get_file_sharing_data();
        return file ? file->get_base_content_type() : std::nullopt;
    }

    bool not_sent_message::is_ready_to_send() const
    {
        return !duplicated_ && !failed_ && get_file_local_path().empty();
    }

    pending_operations::pending_operations(std::filesystem::path _messages_path, std::filesystem::path _deletes_path)
        : messages_path_(std::move(_messages_path)), deletes_path_(std::move(_deletes_path))
    {
        load_messages();
        load_deletes();
        loaded_ = true;
    }

    pending_operations::~pending_operations() = default;

    void pending_operations::load_messages()
    {
        pending_store_file::read(messages_path_,
                                 [this](tools::binary_stream& _block)
                                 {
                                     return for_each_inner_pack(_block,
                                                                [this](const tools::tlvpack& _record)
                                                                {
                                                                    if (auto message = not_sent_message::make_from_record(_record))
                                                                        not_sent_[message->get_aimid()].push_back(std::move(message));
                                                                });
                                 });
    }

    void pending_operations::load_deletes()
    {
        pending_store_file::read(deletes_path_,
                                 [this](tools::binary_stream& _block)
                                 {
                                     return for_each_inner_pack(_block,
                                                                [this](const tools::tlvpack& _record)
                                                                {
                                                                    const auto contact = _record.get_item(delete_contact_tag);
                                                                    const auto id = _record.get_item(delete_message_id_tag);
                                                                    const auto operation = _record.get_item(delete_operation_record_tag);
                                                                    if (!contact || !id || !operation)
                                                                        return;
                                                                    delete_message message;
                                                                    message.contact = contact->get_value_string();
                                                                    message.message_id = id->get_value<int64_t>(-1);
                                                                    // a deletion of a whole history has no internal id
                                                                    if (const auto iid = _record.get_item(delete_internal_id_tag))
                                                                        message.internal_id = iid->get_value_string();
                                                                    message.operation = operation->get_value<int32_t>(0);
                                                                    if (message.operation < 1 || message.operation > 4)
                                                                        return;
                                                                    deletes_[message.contact].push_back(std::move(message));
                                                                });
                                 });
    }

    void pending_operations::save_messages()
    {
        std::vector<tools::tlvpack> records;
        for (const auto& [contact, list] : not_sent_)
        {
            for (const auto& entry : list)
                entry->serialize(records.emplace_back());
        }
        if (!pending_store_file::write_pack(messages_path_, records))
            qWarning("pending messages not saved, kept in memory until the next save");
    }

    void pending_operations::save_deletes()
    {
        std::vector<tools::tlvpack> records;
        for (const auto& [contact, list] : deletes_)
        {
            for (const auto& message : list)
                records.push_back(delete_record(message));
        }
        if (!pending_store_file::write_pack(deletes_path_, records))
            qWarning("pending deletions not saved, kept in memory until the next save");
    }

    bool pending_operations::insert_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        if (!_message)
            return false;
        tools::tlvpack record;
        _message->serialize(record);
        if (!pending_store_file::fits_in_block(record))
        {
            qWarning("CORE: pending message too large to store, reqId: %s", _message->get_internal_id().c_str());
            return false;
        }
        auto& list = not_sent_[_contact];
        const auto& iid = _message->get_message()->get_internal_id();
        const auto it =
            std::find_if(list.begin(), list.end(), [&iid](const auto& _entry) { return _entry->get_message()->get_internal_id() == iid; });
        if (it != list.end())
        {
            *it = _message;
        }
        else
        {
            list.push_back(_message);
            qInfo("CORE: push pending for: %s; reqId: %s", _contact.c_str(), _message->get_internal_id().c_str());
        }
        save_messages();
        return true;
    }

    bool pending_operations::update_if_exist(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        if (!_message)
            return false;
        const auto list = not_sent_.find(_contact);
        if (list == not_sent_.end())
            return false;
        const auto& iid = _message->get_message()->get_internal_id();
        const auto it = std::find_if(list->second.begin(), list->second.end(),
                                     [&iid](const auto& _entry) { return _entry->get_message()->get_internal_id() == iid; });
        if (it == list->second.end())
            return false;
        tools::tlvpack record;
        _message->serialize(record);
        if (!pending_store_file::fits_in_block(record))
        {
            qWarning("CORE: pending message too large to store, reqId: %s", _message->get_internal_id().c_str());
            return false;
        }
        const auto old_file = (*it)->get_message()->get_file_sharing_data().value_or(file_sharing_data());
        *it = _message;
        if (!old_file.get_uri().empty() || !old_file.get_local_path().empty())
            _message->get_message()->set_file_sharing_data(old_file);
        save_messages();
        return true;
    }

    void pending_operations::remove(const std::string& _iid)
    {
        for (auto& [contact, list] : not_sent_)
        {
            const auto it = std::find_if(list.begin(), list.end(), [&_iid](const auto& _entry) { return matches_iid(*_entry, _iid); });
            if (it == list.end())
                continue;
            list.erase(it);
            save_messages();
            qInfo("CORE: remove pending reqId: %s", _iid.c_str());
        }
    }

    std::vector<message_stat_time> pending_operations::remove(const std::string& _contact, bool _force, const history_block& _confirmed)
    {
        std::vector<message_stat_time> stats;
        const auto found = not_sent_.find(_contact);
        if (found == not_sent_.end() || found->second.empty())
            return stats;
        auto& list = found->second;
        bool matched = false;
        for (const auto& confirmed : _confirmed)
        {
            if (!confirmed)
                continue;
            const auto& iid = confirmed->get_internal_id();
            qInfo("CORE: remove pending reqId: %s; nid: %lld", iid.c_str(), static_cast<long long>(confirmed->get_msgid()));
            for (auto it = list.begin(); it != list.end();)
            {
                const auto& entry = *it;
                if (!matches_iid(*entry, iid))
                {
                    ++it;
                    continue;
                }
                matched = true;
                stats.push_back({entry->get_create_time(), entry->is_track_stat_time(), entry->get_aimid(), confirmed->get_msgid()});
                if (entry->is_deleted())
                {
                    // now that the message has a service id its deletion can be sent
                    insert_pending_delete_message(_contact,
                                                  delete_message(_contact, confirmed->get_msgid(), entry->get_message()->get_internal_id(),
                                                                 entry->get_delete_operation()));
                    it = list.erase(it);
                }
                else if (!entry->is_updated() || _force)
                {
                    it = list.erase(it);
                }
                else
                {
                    // an edit waiting to be sent goes next under a fresh request id
                    entry->set_id(confirmed->get_msgid());
                    entry->set_updated(false);
                    entry->set_internal_id_override(utils::generate_internal_id());
                    ++it;
                }
            }
        }
        if (list.empty())
            not_sent_.erase(found);
        if (matched)
            save_messages();
        return stats;
    }

    void pending_operations::drop(const std::string& _contact)
    {
        if (not_sent_.erase(_contact) != 0)
        {
            save_messages();
            qInfo("CORE: drop pendings for: %s", _contact.c_str());
        }
        if (deletes_.erase(_contact) != 0)
            save_deletes();
    }

    not_sent_message_sptr pending_operations::get_first_ready_to_send_by_aimid(const std::string& _contact) const
    {
        const auto found = not_sent_.find(_contact);
        if (found == not_sent_.end())
            return nullptr;
        for (const auto& entry : found->second)
        {
            if (entry->is_ready_to_send())
            {
                qInfo("CORE: get pending for send\r\nreqId: %s", entry->get_message()->get_internal_id().c_str());
                return entry;
            }
        }
        return nullptr;
    }

    not_sent_message_sptr pending_operations::find_by_iid(const std::string& _iid) const
    {
        for (const auto& [contact, list] : not_sent_)
        {
            for (const auto& entry : list)
            {
                if (entry->get_message()->get_internal_id() == _iid)
                    return entry;
            }
        }
        return nullptr;
    }

    not_sent_message_sptr pending_operations::get_message_by_iid(const std::string& _iid) const
    {
        return find_by_iid(_iid);
    }

    void pending_operations::get_messages(const std::string& _contact, bool _is_scheduled, history_block& _out) const
    {
        const auto found = not_sent_.find(_contact);
        if (found == not_sent_.end())
            return;
        for (const auto& entry : found->second)
        {
            const auto& message = entry->get_message();
            if (message->is_scheduled() != _is_scheduled)
                continue;
            if (const auto& file = message->get_file_sharing_data(); file && file->get_uri().empty())
            {
                std::error_code ec;
                const auto& path = file->get_local_path();
                if (path.empty() || !std::filesystem::exists(std::filesystem::u8path(path), ec))
                    continue;
            }
            _out.push_back(std::make_shared<history_message>(*message));
        }
    }

    bool pending_operations::has_not_sent_messages(const std::string& _contact, bool _is_scheduled) const
    {
        const auto found = not_sent_.find(_contact);
        if (found == not_sent_.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(),
                           [_is_scheduled](const auto& _entry) { return _entry->get_message()->is_scheduled() == _is_scheduled; });
    }

    void pending_operations::get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const
    {
        for (const auto& [contact, list] : not_sent_)
        {
            for (const auto& entry : list)
            {
                if (entry->is_file_sharing() && (entry->is_duplicated() || !entry->get_file_local_path().empty()))
                    _out.push_back(entry);
            }
        }
    }

    std::vector<std::string> pending_operations::get_pending_contacts() const
    {
        std::vector<std::string> contacts;
        contacts.reserve(not_sent_.size());
        for (const auto& [contact, list] : not_sent_)
            contacts.push_back(contact);
        return contacts;
    }

    not_sent_message_sptr pending_operations::update_message_by_imstate(const std::string& _iid, int64_t _message_id)
    {
        auto message = find_by_iid(_iid);
        if (!message || message->get_message()->is_scheduled())
            return nullptr;
        if (_message_id <= 0)
            return nullptr;
        if (message->is_deleted())
        {
            insert_pending_delete_message(message->get_aimid(),
                                          delete_message(message->get_aimid(), _message_id, _iid, message->get_delete_operation()));
            remove(_iid);
        }
        else if (!message->is_updated())
        {
            remove(_iid);
        }
        save_messages();
        return message;
    }

    void pending_operations::update_message_post_time(const std::string& _iid, int64_t _time)
    {
        if (const auto message = find_by_iid(_iid))
            message->set_post_time(_time);
    }

    void pending_operations::clear_duplicated(const std::string& _iid)
    {
        if (const auto message = find_by_iid(_iid))
        {
            message->clear_duplicated();
            save_messages();
        }
    }

    void pending_operations::mark_failed(const std::string& _iid)
    {
        if (const auto message = find_by_iid(_iid))
        {
            message->set_failed(true);
            save_messages();
        }
    }

    int32_t pending_operations::insert_pending_delete_message(const std::string& _contact, const delete_message& _message)
    {
        if (const auto found = not_sent_.find(_contact); found != not_sent_.end())
        {
            bool matched = false;
            for (const auto& entry : found->second)
            {
                const bool by_id = _message.message_id > 0 && _message.message_id == entry->get_id();
                const bool by_iid = !_message.internal_id.empty() && _message.internal_id == entry->get_message()->get_internal_id();
                if (!by_id && !by_iid)
                    continue;
                entry->set_deleted(true);
                entry->set_delete_operation(_message.operation);
                matched = true;
            }
            if (matched)
                save_messages();
        }
        // a message without a service id is deleted once the confirmation brings the id
        if (_message.message_id > 0)
        {
            if (!pending_store_file::fits_in_block(delete_record(_message)))
            {
                qWarning("CORE: pending deletion too large to store");
                return 0;
            }
            deletes_[_contact].push_back(_message);
            save_deletes();
        }
        return 0;
    }

    int32_t pending_operations::remove_pending_delete_message(const std::string& _contact, const delete_message& _message)
    {
        bool removed = false;
        if (const auto found = deletes_.find(_contact); found != deletes_.end())
        {
            const auto before = found->second.size();
            found->second.remove(_message);
            removed = found->second.size() != before;
            if (found->second.empty())
                deletes_.erase(found);
        }
        save_deletes();
        return removed ? 0 : -1;
    }

    bool pending_operations::get_pending_delete_messages(std::string& _contact, std::vector<delete_message>& _out) const
    {
        if (deletes_.empty() || deletes_.begin()->second.empty())
            return false;
        _contact = deletes_.begin()->first;
        _out.assign(deletes_.begin()->second.begin(), deletes_.begin()->second.end());
        return true;
    }
} // namespace core::archive
