#include "contact_archive.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include <QString>

#include "common.shared/log_categories.h"
#include "core/features.h"
#include "core/tools/path_escape.h"
#include "draft.h"
#include "mentions_storage.h"
#include "message_records_storage.h"
#include "messages_data.h"

namespace core::archive
{
    namespace contact_archive_details
    {
        std::string file_name(const char* _suffix, int _number)
        {
            return std::string(_suffix) + std::to_string(_number);
        }

        int64_t elapsed_ms(std::chrono::steady_clock::time_point _since)
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _since).count();
        }

        bool is_cyrillic_letter(char32_t _c)
        {
            return (_c >= 0x0410 && _c <= 0x044F) || _c == 0x0401 || _c == 0x0451;
        }

        bool holds_cyrillic(const std::string& _text)
        {
            const auto text = QString::fromStdString(_text).toUcs4();
            return std::any_of(text.begin(), text.end(), [](uint _c) { return is_cyrillic_letter(char32_t(_c)); });
        }

        // The stored entry already records everything the incoming copy would change.
        bool already_stored(const history_message& _message, const message_header& _stored)
        {
            const message_header incoming(_message);
            const auto& quotes = _message.get_quotes();
            return incoming.is_patch() == _stored.is_patch() && (quotes.empty() || quotes.front().chat_name.empty()) &&
                   _message.get_prev_msgid() == _stored.get_prev_id() &&
                   !patch_version_less(_stored.get_update_patch_version(), _message.get_update_patch_version()) && _stored.has_data() &&
                   (!incoming.has_shared_contact() || _stored.has_shared_contact()) && (!incoming.has_poll() || _stored.has_poll()) &&
                   (!incoming.has_task() || _stored.has_task()) && incoming.has_reactions() == _stored.has_reactions() &&
                   incoming.has_thread() == _stored.has_thread();
        }
    } // namespace contact_archive_details

    using namespace contact_archive_details;

    const std::string& contact_archive::get_index_filename()
    {
        static const auto name = file_name("_idx", 6);
        return name;
    }
    const std::string& contact_archive::get_db_filename()
    {
        static const auto name = file_name("_db", 6);
        return name;
    }
    const std::string& contact_archive::get_state_filename()
    {
        static const auto name = file_name("_ste", 6);
        return name;
    }
    const std::string& contact_archive::get_mentions_filename()
    {
        static const auto name = file_name("_mentions", 1);
        return name;
    }
    const std::string& contact_archive::get_gallery_cache_filename()
    {
        static const auto name = file_name("_gc", 4);
        return name;
    }
    const std::string& contact_archive::get_gallery_state_filename()
    {
        static const auto name = file_name("_gs", 4);
        return name;
    }
    const std::string& contact_archive::get_reactions_index_filename()
    {
        static const auto name = file_name("_reactions_idx", 1);
        return name;
    }
    const std::string& contact_archive::get_reactions_db_filename()
    {
        static const auto name = file_name("_reactions_db", 1);
        return name;
    }
    const std::string& contact_archive::get_threads_index_filename()
    {
        static const auto name = file_name("_thrd_idx", 1);
        return name;
    }
    const std::string& contact_archive::get_threads_db_filename()
    {
        static const auto name = file_name("_thrd_db", 1);
        return name;
    }
    const std::string& contact_archive::get_draft_filename()
    {
        static const auto name = file_name("_draft", 1);
        return name;
    }
    const std::string& contact_archive::get_scheduled_filename()
    {
        static const auto name = file_name("_scheduled", 1);
        return name;
    }
    const std::string& contact_archive::get_cache_filename()
    {
        static const std::string name = "cache2";
        return name;
    }

    std::filesystem::path contact_archive::chat_folder(const std::filesystem::path& _archive_root, const std::string& _contact)
    {
        auto folder = _contact;
        std::replace(folder.begin(), folder.end(), '|', '_');
        const auto component = tools::escape_path_component(folder);
        // The id comes from the service: the folder must be one level below the root, nothing else.
        const std::filesystem::path name(component);
        if (component.empty() || name.has_parent_path() || component == "." || component == "..")
            return {};
        return _archive_root / name;
    }

    contact_archive::contact_archive(std::filesystem::path _path, std::string _contact)
        : path_(std::move(_path)), contact_(std::move(_contact)),
          index_(std::make_unique<archive_index>(path_ / get_index_filename(), contact_)),
          data_(std::make_unique<messages_data>(path_ / get_db_filename())),
          state_(std::make_unique<archive_state>(path_ / get_state_filename(), contact_)),
          mentions_(std::make_unique<mentions_storage>(path_ / get_mentions_filename())),
          gallery_(std::make_unique<gallery_storage>(path_ / get_gallery_cache_filename(), path_ / get_gallery_state_filename())),
          reactions_(std::make_unique<reactions_storage>(path_ / get_reactions_index_filename(), path_ / get_reactions_db_filename())),
          threads_(std::make_unique<thread_updates_storage>(path_ / get_threads_index_filename(), path_ / get_threads_db_filename())),
          drafts_(std::make_unique<draft_storage>(path_ / get_draft_filename())), scheduled_path_(path_ / get_scheduled_filename())
    {
    }

    contact_archive::~contact_archive() = default;

    bool contact_archive::load()
    {
        if (loaded_)
            return false;
        loaded_ = true;

        // A rewrite cut by a crash leaves its fresh file beside the old one; nothing reads it again.
        for (const auto* name : {&get_index_filename(), &get_state_filename(), &get_mentions_filename(), &get_gallery_cache_filename(),
                                 &get_gallery_state_filename()})
            storage::remove_stale_temporaries(path_ / *name);

        auto started = std::chrono::steady_clock::now();
        if (!index_->load_from_local() && index_->last_error() != 2)
            index_->save_all();
        index_load_ms_ = elapsed_ms(started);

        started = std::chrono::steady_clock::now();
        if (!mentions_->load())
            mentions_->save();
        mentions_load_ms_ = elapsed_ms(started);

        started = std::chrono::steady_clock::now();
        gallery_->load();
        gallery_load_ms_ = elapsed_ms(started);

        const auto& state = state_->get_state();
        const auto del_up_to = state.get_del_up_to();
        const auto first = index_->first_id();
        if (first > 0 && del_up_to > 0 && del_up_to > first)
            delete_messages_up_to(del_up_to);

        if (mentions_->first_id())
        {
            const auto& s = state_->get_state();
            const auto limit =
                std::max(s.get_del_up_to() > 0 ? s.get_del_up_to() : -1, s.get_last_read_mention() > 0 ? s.get_last_read_mention() : -1);
            if (limit > 0)
                mentions_->erase_up_to(limit);
        }
        return true;
    }

    dlg_state contact_archive::get_dlg_state()
    {
        dlg_state state = state_->get_state();
        if (features::draft_enabled())
        {
            const auto d = get_draft();
            if (lcDraft().isDebugEnabled())
                qCDebug(lcDraft, "contact %s, state %d, time %d", contact_.c_str(), int(d.state), int(d.server_timestamp));
            if (d.message && d.state != 0)
                state.set_draft(d);
        }
        return state;
    }

    void contact_archive::set_dlg_state(const dlg_state& _state, dlg_state_changes& _changes)
    {
        state_->merge(_state, _changes);
    }

    // The state is read lazily: a change made before anything read it must still reach the file,
    // or the saved state would not change at all.
    bool contact_archive::clear_dlg_state()
    {
        state_->mutable_state() = dlg_state();
        return state_->save();
    }

    void contact_archive::update_attention_attribute(bool _value)
    {
        state_->mutable_state().set_attention(_value);
        state_->save();
    }

    archive_unreads contact_archive::get_unreads()
    {
        const dlg_state state = state_->get_state();
        return {state.get_attention(), state.get_unreads(), state.get_unread_mention_count()};
    }

    void contact_archive::insert_history_block(const history_block& _messages, headers_list& _headers_out, dlg_state& _state_out,
                                               dlg_state_changes&, storage::result_type& _result_out, int64_t _older_msg_id,
                                               bool _has_older_msg_id)
    {
        _state_out = state_->get_state();
        const auto del_up_to = _state_out.get_del_up_to();

        history_block to_write;
        to_write.reserve(_messages.size());
        for (const auto& message : _messages)
        {
            const auto id = message->get_msgid();
            message_header stored;
            if (index_->get_header(id, stored) && already_stored(*message, stored))
                continue;

            if (id > 0 && id <= del_up_to)
            {
                qCDebug(lcHistory, "%s",
                        qUtf8Printable(QStringLiteral("skipped obsolete message id=<%1> is_patch=<%2> del_up_to=<%3>")
                                           .arg(id)
                                           .arg(message->is_patch() ? QStringLiteral("yes") : QStringLiteral("no"))
                                           .arg(del_up_to)));
                continue;
            }
            const auto prev = message->get_prev_msgid();
            if (prev > 0 && prev <= del_up_to)
            {
                qCDebug(
                    lcHistory, "%s",
                    qUtf8Printable(
                        QStringLiteral("fixed message prev_msgid id=<%1> prev_id=<%2> del_up_to=<%3>").arg(id).arg(prev).arg(del_up_to)));
                message->set_prev_msgid(-1);
            }
            to_write.push_back(message);
        }

        if (to_write.empty())
        {
            if (_older_msg_id == -1 || _has_older_msg_id)
                return;
            // The block ends the history: the older message becomes its oldest end.
            history_block older;
            if (!get_messages_buddies({_older_msg_id}, older) || older.empty())
                return;
            older.front()->set_prev_msgid(-1);
            to_write.push_back(older.front());
        }

        _result_out = data_->update(to_write);
        if (!_result_out.success)
        {
            qCCritical(lcHistory, "update data error");
            return;
        }
        _result_out = index_->update(to_write, _headers_out);
        if (!_result_out.success)
            qCCritical(lcHistory, "update index error");
    }

    void contact_archive::update_message_data(const history_message& _message)
    {
        message_header header;
        if (!index_->get_header(_message.get_msgid(), header))
            return;
        history_block stored;
        data_->get_messages({header}, stored);
        if (stored.empty())
            return;
        stored.front()->copy_body_from(_message);
        if (!data_->update(stored).success)
        {
            qCCritical(lcHistory, "update data error");
            return;
        }
        headers_list scratch;
        if (!index_->update(stored, scratch).success)
            qCCritical(lcHistory, "update index error");
    }

    void contact_archive::get_history_block(int64_t _from, int64_t _count_early, int64_t _count_later, history_block& _out, int32_t _mode)
    {
        load();
        _out.clear();
        headers_list window;
        index_->serialize_from(_from, _count_early, _count_later, window, archive_index::exclude);
        if (window.empty())
            return;

        if (_mode == 1)
        {
            for (;;)
            {
                const auto oldest = window.front().get_id();
                window.remove_if([](const message_header& _h) { return _h.is_patch() || _h.is_deleted(); });
                if (!window.empty())
                    break;
                // Walking on from the oldest entry always reaches older ones, so this ends.
                index_->serialize_from(oldest, _count_early, _count_later, window, archive_index::exclude);
                if (window.empty())
                    return;
            }
        }
        data_->get_messages(window, _out);
    }

    bool contact_archive::read_and_mark(const headers_list& _headers, history_block& _out, message_data_problems& _problems)
    {
        if (_headers.empty())
            return false;
        _problems = data_->get_messages(_headers, _out);
        for (const auto& [id, code] : _problems)
        {
            if (id > 0)
                index_->invalidate_message_data(id, true);
        }
        return !_out.empty();
    }

    bool contact_archive::get_messages(const headers_list& _headers, history_block& _out)
    {
        message_data_problems problems;
        return get_messages(_headers, _out, problems);
    }

    bool contact_archive::get_messages(const headers_list& _headers, history_block& _out, message_data_problems& _unreadable)
    {
        load();
        return read_and_mark(_headers, _out, _unreadable);
    }

    bool contact_archive::get_messages_buddies(const std::vector<int64_t>& _ids, history_block& _out)
    {
        message_data_problems problems;
        return get_messages_buddies(_ids, _out, problems);
    }

    bool contact_archive::get_messages_buddies(const std::vector<int64_t>& _ids, history_block& _out, message_data_problems& _unreadable)
    {
        load();
        headers_list headers;
        for (const auto id : _ids)
        {
            message_header header;
            if (index_->get_header(id, header) && !header.is_patch())
                headers.push_back(std::move(header));
        }
        return read_and_mark(headers, _out, _unreadable);
    }

    bool contact_archive::serialize_from(int64_t _from, int64_t _count_early, int64_t _count_later, headers_list& _out) const
    {
        return index_->serialize_from(_from, _count_early, _count_later, _out, archive_index::include);
    }

    std::vector<int64_t> contact_archive::get_messages_for_update() const
    {
        return index_->get_messages_for_update();
    }

    void contact_archive::filter_deleted_messages(std::vector<int64_t>& _ids)
    {
        load();
        index_->filter_deleted_messages(_ids);
    }

    bool contact_archive::has_hole_in_range(int64_t _id, int32_t _count_older, int32_t _count_newer) const
    {
        return index_->has_hole_in_range(_id, _count_older, _count_newer);
    }

    archive_hole_error contact_archive::get_next_hole(int64_t _from, archive_hole& _hole, int64_t _depth) const
    {
        return index_->get_next_hole(_from, _hole, _depth);
    }

    int64_t contact_archive::validate_hole_request(const hole_request& _request, int32_t _count) const
    {
        return index_->validate_hole_request(_request, _count);
    }

    bool contact_archive::needs_optimize() const
    {
        return index_->needs_optimize();
    }

    void contact_archive::optimize()
    {
        if (index_->needs_optimize())
            index_->optimize();
    }

    void contact_archive::delete_messages_up_to(int64_t _id)
    {
        dlg_state state = state_->get_state();
        const auto& last = state.get_last_message();
        if ((last.get_msgid() > 0 && last.get_msgid() <= _id) || (state.get_last_msgid() > 0 && state.get_last_msgid() <= _id))
        {
            state.set_last_message(history_message());
            state.set_last_msgid(-1);
            dlg_state_changes changes;
            state_->merge(state, changes);
        }
        index_->delete_up_to(_id);
    }

    void contact_archive::invalidate_history()
    {
        load();
        index_->make_end_hole();
        index_->save_all();
    }

    void contact_archive::invalidate_message_data(const std::vector<int64_t>& _ids)
    {
        load();
        for (const auto id : _ids)
            index_->invalidate_message_data(id, false);
        index_->save_all();
    }

    void contact_archive::invalidate_message_data(int64_t _id, int64_t _before, int64_t _after)
    {
        load();
        index_->invalidate_message_data(_id, _before, _after);
        index_->save_all();
    }

    void contact_archive::make_holes()
    {
        load();
        index_->make_holes();
        index_->save_all();
    }

    void contact_archive::drop_history()
    {
        index_->clear();
        index_->save_all();
        data_->clear();
    }

    void contact_archive::free_dialog()
    {
        index_->clear();
        gallery_->clear();
        loaded_ = false;
    }

    bool contact_archive::is_data_file_too_big() const
    {
        return data_->is_data_file_too_big();
    }

    int64_t contact_archive::get_memory_usage() const
    {
        return index_->memory_usage() + int64_t(gallery_->get_memory_usage());
    }

    int64_t contact_archive::get_index_memory_usage() const
    {
        return index_->memory_usage();
    }

    int64_t contact_archive::get_gallery_memory_usage() const
    {
        return int64_t(gallery_->get_memory_usage());
    }

    std::optional<std::string> contact_archive::get_locale()
    {
        headers_list newest;
        index_->serialize_from(-1, 10, 0, newest, archive_index::include);
        history_block messages;
        message_data_problems problems;
        read_and_mark(newest, messages, problems);
        for (const auto& message : messages)
        {
            if (holds_cyrillic(message->get_text()))
                return std::string("ru_RU");
        }
        return std::nullopt;
    }

    std::string contact_archive::get_load_metrics() const
    {
        return "index: " + std::to_string(index_load_ms_) + " ms\r\n" + "mentions: " + std::to_string(mentions_load_ms_) + " ms\r\n" +
               "gallery: " + std::to_string(gallery_load_ms_) + " ms\r\n";
    }

    int64_t contact_archive::last_id() const
    {
        return index_->last_id();
    }

    void contact_archive::add_mention(const history_message_sptr& _message)
    {
        mentions_->add(_message);
    }

    history_block contact_archive::get_mentions()
    {
        load();
        return mentions_->get_all();
    }

    namespace contact_archive_details
    {
        // Records are found by their message: one without could only overwrite another such record.
        template <typename Records, typename Id> Records with_message(const Records& _records, Id _id_of)
        {
            Records out;
            out.reserve(_records.size());
            std::copy_if(_records.begin(), _records.end(), std::back_inserter(out), [&](const auto& _r) { return _id_of(_r) > 0; });
            return out;
        }
    } // namespace contact_archive_details

    void contact_archive::insert_reactions(const reactions_vector& _reactions)
    {
        const auto records = contact_archive_details::with_message(_reactions, [](const reactions_data& _r) { return _r.msg_id; });
        if (!records.empty())
            reactions_->insert(records);
    }

    void contact_archive::get_reactions(const std::vector<int64_t>& _ids, reactions_vector& _found, std::vector<int64_t>& _missing)
    {
        reactions_->get(_ids, _found, _missing);
    }

    void contact_archive::insert_thread_updates(const std::vector<thread_update>& _updates)
    {
        const auto records =
            contact_archive_details::with_message(_updates, [](const thread_update& _t) { return _t.get_parent_topic().get_message_id(); });
        if (!records.empty())
            threads_->insert(records);
    }

    void contact_archive::get_thread_updates(const std::vector<int64_t>& _ids, std::vector<thread_update>& _found,
                                             std::vector<int64_t>& _missing)
    {
        threads_->get(_ids, _found, _missing);
    }

    void contact_archive::search_in_archive(const std::vector<search_window>& _windows,
                                            const std::vector<std::shared_ptr<int64_t>>& _cursors, const search_pattern& _pattern,
                                            const tools::binary_stream& _data, int64_t _id_bound,
                                            std::unordered_map<std::string, history_block>& _results)
    {
        search_in_data(_windows, _cursors, _pattern, _data, _id_bound, _results);
    }

    gallery_state contact_archive::get_gallery_state()
    {
        gallery_->load();
        return gallery_->get_gallery_state();
    }

    bool contact_archive::set_gallery_state(const gallery_state& _state, bool _force)
    {
        gallery_->load();
        return gallery_->set_gallery_state(_state, _force);
    }

    bool contact_archive::get_gallery_holes(gallery_entry_id& _from, gallery_entry_id& _till)
    {
        load();
        return gallery_->get_gallery_holes(_from, _till);
    }

    bool contact_archive::is_gallery_hole_requested() const
    {
        return gallery_->is_gallery_hole_requested();
    }

    void contact_archive::clear_hole_request()
    {
        gallery_->clear_hole_request();
    }

    bool contact_archive::merge_gallery_from_server(const gallery_storage& _answer, const gallery_entry_id& _from,
                                                    const gallery_entry_id& _till, std::vector<gallery_item>& _changes)
    {
        load();
        return gallery_->merge_gallery_from_server(_answer, _from, _till, _changes);
    }

    std::vector<gallery_item> contact_archive::get_gallery_entries(const gallery_entry_id& _from, const std::vector<std::string>& _types,
                                                                   int _count, bool& _exhausted)
    {
        load();
        return gallery_->get_gallery_entries(_from, _types, _count, _exhausted);
    }

    std::vector<gallery_item> contact_archive::get_gallery_entries_by_msg(int64_t _msg_id, const std::vector<std::string>& _types,
                                                                          int& _index, int& _total)
    {
        load();
        return gallery_->get_gallery_entries_by_msg(_msg_id, _types, _index, _total);
    }

    bool contact_archive::make_gallery_hole(int64_t _from, int64_t _till)
    {
        load();
        return gallery_->make_gallery_hole(_from, _till);
    }

    draft_storage& contact_archive::drafts()
    {
        if (!drafts_loaded_)
        {
            drafts_loaded_ = true;
            drafts_->load();
        }
        return *drafts_;
    }

    draft contact_archive::get_draft()
    {
        return drafts().get_draft();
    }

    void contact_archive::set_draft(const draft& _draft)
    {
        drafts().update(_draft);
    }
} // namespace core::archive
