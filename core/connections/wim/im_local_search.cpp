// The session's local message search: chats' raw history is read block by block through the
// archive, matched on the "histSearch" pool, and the newest matches reach the GUI every 100 ms.
// Keywords and message texts stay out of the log.

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/archive/coded_term.h"
#include "core/archive/contact_archive.h"
#include "core/archive/history_file_reader.h"
#include "core/archive/local_history.h"
#include "core/archive/search_pattern_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/connections/wim/friendly_map.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/session_scheduler.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/core.h"
#include "core/search/search_data.h"
#include "core/search/search_dialog_results.h"
#include "core/tools/binary_stream.h"

namespace core::wim
{
    namespace local_search_detail
    {
        constexpr int32_t search_no_history_event = 11010; // "CL_Search_NoHistory"
        constexpr auto flush_period = std::chrono::milliseconds(100);
        constexpr auto pass_period = std::chrono::milliseconds(500);
        // The largest record the raw search takes, with its framing: a window shorter than this
        // that holds no whole record was only cut short by the block's budget.
        constexpr int64_t whole_record_window = 1048576 + 16;

        int64_t steady_now_ns()
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        const char* result_name(int32_t _kind)
        {
            return _kind == search::search_kind_threads ? "threads/search/local/result" : "dialogs/search/local/result";
        }

        const char* empty_name(int32_t _kind)
        {
            return _kind == search::search_kind_threads ? "threads/search/local/empty" : "dialogs/search/local/empty";
        }
    } // namespace local_search_detail

    // One of the (at most three) workers of a search; its buffer is reused from block to block.
    struct im::local_search_worker
    {
        int32_t kind = search::search_kind_dialogs;
        int64_t search_id = -1;
        std::shared_ptr<const archive::search_pattern> pattern;
        std::shared_ptr<tools::binary_stream> buffer;
    };

    // One block of chats on its way through the read, the match and the deletion filter.
    struct im::local_search_block
    {
        std::shared_ptr<local_search_worker> worker;
        int64_t bound = -1;
        std::shared_ptr<archive::history_file_chats> items = std::make_shared<archive::history_file_chats>();
        std::shared_ptr<archive::history_file_chats> rest = std::make_shared<archive::history_file_chats>();
        std::shared_ptr<archive::history_file_layout> layout;
        // per item: where its window began in its file (-1 when nothing was read), and how far the
        // match got through whole records
        std::vector<int64_t> starts;
        std::vector<std::shared_ptr<int64_t>> cursors;
        std::unordered_map<std::string, archive::history_block> found;
    };

    namespace local_search_detail
    {
        // Runs its function when the last holder lets go: the pass after all filters of a block.
        class pass_trigger
        {
        public:
            explicit pass_trigger(std::function<void()> _function) : function_(std::move(_function)) {}
            ~pass_trigger()
            {
                if (function_)
                    function_();
            }
            pass_trigger(const pass_trigger&) = delete;
            pass_trigger& operator=(const pass_trigger&) = delete;

        private:
            std::function<void()> function_;
        };
    } // namespace local_search_detail

    const std::shared_ptr<search::search_data>& im::get_local_search(int32_t _kind)
    {
        auto& data = _kind == search::search_kind_threads ? threads_search_ : dialogs_search_;
        if (!data)
            data = std::make_shared<search::search_data>();
        return data;
    }

    void im::setup_search_params(int64_t _seq, int32_t _kind)
    {
        start_local_search(_seq, _kind);
    }

    void im::clear_search_params(int32_t _kind)
    {
        end_local_search(_kind);
    }

    void im::start_local_search(int64_t _search_id, int32_t _kind)
    {
        const auto& data = get_local_search(_kind);
        // the first pass of the new search is not held back
        data->last_processing = local_search_detail::steady_now_ns() - std::chrono::nanoseconds(std::chrono::seconds(1)).count();
        data->search_id = _search_id;
        data->pending.clear();
        data->in_pass = 0;
        data->delivered = 0;
        data->result_index.clear();
        data->queue.clear();
        data->idle_workers = search::search_workers;
        data->results = _search_id == -1 ? nullptr : std::make_shared<search::search_dialog_results>();
        stop_timer(data->flush_timer);
    }

    void im::end_local_search(int32_t _kind)
    {
        start_local_search(-1, _kind);
    }

    void im::search_dialogs_local(const std::string& _keyword, const std::vector<std::string>& _contacts)
    {
        if (_keyword.empty())
            return;
        const auto& data = get_local_search(search::search_kind_dialogs);
        if (data->results)
        {
            data->results->keyword = _keyword;
            data->results->contact = _contacts.empty() ? std::string() : _contacts.front();
        }
        const auto candidates = !_contacts.empty() ? _contacts : contact_list_ ? contact_list_->get_aimids() : std::vector<std::string>();
        for (const auto& contact : candidates)
        {
            if (!contact.empty())
                data->add_item(contact);
        }
        run_local_search(_keyword, data, search::search_kind_dialogs);
    }

    void im::search_thread_feed_local(const std::string& _keyword, const std::string& _contact)
    {
        search_threads_of(_keyword, _contact, search::search_kind_dialogs);
    }

    void im::search_threads_local(const std::string& _keyword, const std::string& _contact)
    {
        search_threads_of(_keyword, _contact, search::search_kind_threads);
    }

    void im::search_threads_of(const std::string& _keyword, const std::string& _contact, int32_t _kind)
    {
        if (_keyword.empty())
            return;
        const auto& data = get_local_search(_kind);
        if (data->results)
        {
            data->results->keyword = _keyword;
            data->results->contact = _contact;
        }
        if (chats_threads_ && !_contact.empty())
        {
            for (const auto& thread : chats_threads_->get_thread_ids(_contact))
                data->add_item(thread);
        }
        run_local_search(_keyword, data, _kind);
    }

    void im::run_local_search(const std::string& _keyword, const std::shared_ptr<search::search_data>& _data, int32_t _kind)
    {
        const auto count = _data->queue.size();
        const auto workers =
            std::min<size_t>(search::search_workers, (count + search::search_block_items - 1) / search::search_block_items);
        if (workers == 0)
        {
            post_local_search_empty(_kind);
            return;
        }

        const auto pattern =
            std::make_shared<const archive::search_pattern>(archive::make_search_pattern(archive::make_coded_term(_keyword)));
        for (size_t i = 0; i < workers && !_data->queue.empty(); ++i)
        {
            auto worker = std::make_shared<local_search_worker>();
            worker->kind = _kind;
            worker->search_id = _data->search_id.load();
            worker->pattern = pattern;
            worker->buffer = std::make_shared<tools::binary_stream>();
            worker->buffer->resize(uint64_t(archive::history_block_max_size));
            --_data->idle_workers;
            search_next_history_block(worker, -1);
        }
    }

    void im::search_next_history_block(const std::shared_ptr<local_search_worker>& _worker, int64_t _bound)
    {
        const auto data = get_local_search(_worker->kind);
        if (!data->is_current(_worker->search_id))
            return;

        auto block = std::make_shared<local_search_block>();
        block->worker = _worker;
        block->bound = _bound;
        *block->items = data->take_block(search::search_block_items);
        // the match of the previous block marked where its data ended
        _worker->buffer->resize(uint64_t(archive::history_block_max_size));

        get_archive_face()
            ->get_history_block(block->items, block->rest, _worker->buffer,
                                [data, id = _worker->search_id]() { return !data->is_current(id); })
            ->on_result = [weak = weak_self(), block](std::shared_ptr<archive::history_file_layout> _layout,
                                                      std::shared_ptr<archive::history_file_chats>, std::shared_ptr<tools::binary_stream>)
        {
            if (const auto self = weak.lock())
            {
                block->layout = std::move(_layout);
                self->on_local_search_block_read(block);
            }
        };
    }

    void im::on_local_search_block_read(const std::shared_ptr<local_search_block>& _block)
    {
        const auto& worker = _block->worker;
        const auto data = get_local_search(worker->kind);
        if (!data->is_current(worker->search_id) || !_block->layout)
            return;

        // the chats the budget did not reach go back at once, so another worker may take them
        for (auto& item : *_block->rest)
            data->queue.push_back(std::move(item));
        _block->rest->clear();

        // Where each partly read window began: the match moves it on to the first record it could
        // not see whole, which the next read then starts with.
        const auto& layout = *_block->layout;
        const auto& items = *_block->items;
        _block->starts.assign(items.size(), -1);
        _block->cursors.assign(items.size(), nullptr);
        for (size_t k = 0; k < items.size() && k + 1 < layout.size(); ++k)
        {
            const auto length = layout[k + 1].second - layout[k].second;
            const auto position = *std::get<1>(items[k]);
            if (length > 0 && position >= 0)
            {
                _block->starts[k] = position - length;
                _block->cursors[k] = std::make_shared<int64_t>(position - length);
            }
        }

        if (!history_search_executer_)
            history_search_executer_ = std::make_shared<async_executer>("histSearch", 3);
        history_search_executer_
            ->run_async_function(
                [_block]()
                {
                    const auto& layout = *_block->layout;
                    if (layout.size() < 2)
                        return 0;
                    auto& buffer = *_block->worker->buffer;
                    buffer.set_written_size(uint64_t(layout.back().second));
                    archive::contact_archive::search_in_archive(layout, _block->cursors, *_block->worker->pattern, buffer, _block->bound,
                                                                _block->found);
                    return 0;
                },
                "local search block", [data, id = worker->search_id]() { return !data->is_current(id); })
            ->on_result = [weak = weak_self(), _block](int32_t)
        {
            if (const auto self = weak.lock())
                self->on_local_search_block_searched(_block);
        };
    }

    void im::on_local_search_block_searched(const std::shared_ptr<local_search_block>& _block)
    {
        const auto worker = _block->worker;
        const auto& data = get_local_search(worker->kind);
        if (!data->is_current(worker->search_id))
            return;

        const auto& layout = *_block->layout;
        for (size_t k = 0; k < _block->items->size(); ++k)
        {
            auto item = (*_block->items)[k];
            auto& position = *std::get<1>(item);
            auto& pass = *std::get<2>(item);
            if (k < _block->cursors.size() && _block->cursors[k])
            {
                const auto start = _block->starts[k];
                const auto length = layout[k + 1].second - layout[k].second;
                const auto scanned = *_block->cursors[k];
                if (scanned > start)
                    position = scanned;
                else if (length < local_search_detail::whole_record_window)
                    position = start;
                // else a whole window without a record: read on past it
            }

            // a large file was read from its tail: its start follows in a second pass
            if (pass == 0)
            {
                if (position != -2)
                    data->queue.emplace_back(std::get<0>(item), std::make_shared<int64_t>(0), std::make_shared<int64_t>(2));
                pass = 1;
            }
            // the chat is read on until its file ends
            if (position >= 0)
                data->queue.push_back(std::move(item));
        }

        const bool worker_ends = data->queue.empty();
        if (!worker_ends)
            search_next_history_block(worker, data->id_bound());

        auto trigger = std::make_shared<local_search_detail::pass_trigger>(
            [weak = weak_self(), kind = worker->kind, id = worker->search_id, worker_ends]()
            {
                if (const auto self = weak.lock())
                    self->on_local_search_block_done(kind, id, worker_ends);
            });
        for (auto& [contact, messages] : _block->found)
        {
            if (messages.empty())
                continue;
            std::vector<int64_t> ids;
            ids.reserve(messages.size());
            for (const auto& message : messages)
                ids.push_back(message->get_msgid());
            auto found = std::make_shared<archive::history_block>(std::move(messages));
            get_archive_face()->filter_deleted_messages(contact, std::move(ids))->on_result =
                [weak = weak_self(), trigger, contact = contact, found, kind = worker->kind,
                 id = worker->search_id](const std::vector<int64_t>& _kept, archive::first_load _first_load)
            {
                if (const auto self = weak.lock())
                    self->on_local_search_filtered(contact, *found, _kept, _first_load, kind, id);
            };
        }
        _block->found.clear();
    }

    void im::on_local_search_filtered(const std::string& _contact, const archive::history_block& _found, const std::vector<int64_t>& _kept,
                                      int32_t _first_load, int32_t _kind, int64_t _search_id)
    {
        release_searched_dialog(_contact, _first_load);
        const auto& data = get_local_search(_kind);
        if (!data->is_current(_search_id))
            return;

        const std::unordered_set<int64_t> kept(_kept.begin(), _kept.end());
        archive::history_block survivors;
        for (const auto& message : _found)
        {
            if (kept.count(message->get_msgid()) != 0)
                survivors.push_back(message);
        }
        data->merge(_contact, survivors);
    }

    void im::release_searched_dialog(const std::string& _contact, int32_t _first_load)
    {
        // a chat the GUI does not show is given back to the archive; a shown one loaded for the
        // first time gets its updated messages
        if (!is_opened_dialog(_contact))
            remove_opened_dialog(_contact);
        else if (_first_load == 1)
            get_messages_for_update(_contact);
    }

    void im::on_local_search_block_done(int32_t _kind, int64_t _search_id, bool _worker_ended)
    {
        const auto& data = get_local_search(_kind);
        // a pass of a replaced search must not touch the results of the new one
        if (!data->is_current(_search_id))
            return;
        if (_worker_ended)
            ++data->idle_workers;

        const bool all_idle = data->idle_workers == search::search_workers;
        const auto now = local_search_detail::steady_now_ns();
        const auto held = std::chrono::nanoseconds(local_search_detail::pass_period).count();
        if (all_idle || now - data->last_processing > held)
        {
            data->in_pass = int32_t(data->pending.size());
            archive::history_block messages;
            messages.reserve(data->pending.size());
            for (const auto& result : data->pending)
                messages.push_back(result.message);
            if (friendly_map_)
                post_friendly_to_gui(friendly_map_->update_persons(collect_message_persons(messages), friendly_map::source_history,
                                                                   friendly_map::mode_fill_empty));

            const auto keyword = data->results ? data->results->keyword : std::string();
            auto pending = std::move(data->pending);
            data->pending.clear();
            for (const auto& result : pending)
            {
                --data->in_pass;
                const auto id = result.message->get_msgid();
                if (result.message->is_deleted() || result.message->is_deleted_event())
                {
                    data->result_index.erase(id);
                }
                else
                {
                    ++data->delivered;
                    add_local_search_result(result.contact, result.message, nullptr, keyword, _kind);
                }
                // passed on either way: the same message is not merged again
                data->result_index[id] = -1;
            }
            data->last_processing = now;
        }

        // everything is read and nothing reached the GUI
        if (all_idle && data->delivered == 0)
            post_local_search_empty(_kind);
    }

    void im::add_local_search_result(const std::string& _contact, const archive::history_message_sptr& _message,
                                     const std::shared_ptr<archive::thread_parent_topic>& _parent_topic, const std::string& _text,
                                     int32_t _kind)
    {
        const auto& data = get_local_search(_kind);
        const auto id = data->search_id.load();
        if (id < 0 || !data->results || _contact.empty())
            return;
        data->results->messages.push_back({_message, _parent_topic, {_text}, _contact, -1, std::string()});
        if (data->flush_timer != -1 || !scheduler_)
            return;
        data->flush_timer = scheduler_->add_timer(
            [weak = weak_self(), scheduler = scheduler_, data, _kind, id]()
            {
                if (const auto self = weak.lock())
                    self->on_local_search_flush_tick(_kind, id);
                else if (data->flush_timer != -1)
                    scheduler->stop_timer(std::exchange(data->flush_timer, -1)); // nobody else stops it now
            },
            local_search_detail::flush_period);
    }

    void im::on_local_search_flush_tick(int32_t _kind, int64_t _search_id)
    {
        const auto& data = get_local_search(_kind);
        if (!g_core || !data->is_current(_search_id) || !data->results || data->results->messages.empty())
        {
            stop_timer(data->flush_timer);
            return;
        }
        coll_helper coll(g_core->create_collection(), true);
        data->results->serialize(coll, auth_params_ ? auth_params_->timeoffset : 0);
        data->results->messages.clear();
        post_to_gui(local_search_detail::result_name(_kind), _search_id, coll);
    }

    void im::post_local_search_empty(int32_t _kind)
    {
        const auto& data = get_local_search(_kind);
        if (g_core)
        {
            post_to_gui(local_search_detail::empty_name(_kind), data->search_id.load());
            g_core->insert_event(local_search_detail::search_no_history_event);
        }
        stop_timer(data->flush_timer);
    }

    std::shared_ptr<search::search_pattern_history> im::get_search_pattern_history()
    {
        if (!search_history_)
            search_history_ = std::make_shared<search::search_pattern_history>(get_im_data_path() / "search");
        return search_history_;
    }

    void im::add_search_pattern(std::string_view _pattern, std::string_view _contact)
    {
        get_search_pattern_history()->add_pattern(std::string(_pattern), std::string(_contact), async_tasks_);
    }

    void im::remove_search_pattern(std::string_view _pattern, std::string_view _contact)
    {
        get_search_pattern_history()->remove_pattern(std::string(_pattern), std::string(_contact), async_tasks_);
    }
} // namespace core::wim
