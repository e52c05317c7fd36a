// Thread, task, reaction and poll messages of the IM container.

#include "im_container.h"

#include <QtGlobal>

#include "base_im.h"
#include "core/archive/thread_parent_topic.h"
#include "core/tasks/task.h"
#include "gui_args.h"

namespace core
{
    void im_container::register_threads_messages()
    {
        register_message("poll/get", &im_container::on_poll_get);
        register_message("poll/vote", &im_container::on_poll_vote);
        register_message("poll/revoke", &im_container::on_poll_revoke);
        register_message("poll/stop", &im_container::on_poll_stop);
        register_message("task/create", &im_container::on_task_create);
        register_message("task/edit", &im_container::on_task_edit);
        register_message("task/request_initial", &im_container::on_task_request_initial);
        register_message("task/update_last_used", &im_container::on_task_update_last_used);
        register_message("reaction/get", &im_container::on_reaction_get);
        register_message("reaction/add", &im_container::on_reaction_add);
        register_message("reaction/remove", &im_container::on_reaction_remove);
        register_message("reaction/list", &im_container::on_reaction_list);
        register_message("threads/add", &im_container::on_threads_add);
        register_message("threads/get", &im_container::on_threads_get);
        register_message("threads/feed/get", &im_container::on_threads_feed_get);
        register_message("threads/subscribe", &im_container::on_threads_subscribe);
        register_message("threads/unsubscribe", &im_container::on_threads_unsubscribe);
        register_message("threads/subscribers/get", &im_container::on_threads_subscribers_get);
        register_message("threads/subscribers/search", &im_container::on_threads_subscribers_search);
        register_message("thread/autosubscribe", &im_container::on_thread_autosubscribe);
        register_message("chats/thread/add", &im_container::on_chats_thread_add);
        register_message("chats/thread/remove", &im_container::on_chats_thread_remove);
        register_message("tasks/get/aimsid", &im_container::on_tasks_get_aimsid);
    }

    void im_container::on_poll_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_poll(_seq, gui_args::text(_params, "id"));
    }

    void im_container::on_poll_vote(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto answer_id = gui_args::text(_params, "answer_id");
        const auto id = gui_args::text(_params, "id");
        im->vote_in_poll(_seq, id, answer_id);
    }

    void im_container::on_poll_revoke(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->revoke_vote(_seq, gui_args::text(_params, "id"));
    }

    void im_container::on_poll_stop(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->stop_poll(_seq, gui_args::text(_params, "id"));
    }

    void im_container::on_task_request_initial(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->request_initial_tasks(_seq);
    }

    void im_container::on_task_update_last_used(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->update_task_last_used(_seq, gui_args::text(_params, "task_id"));
    }

    void im_container::on_tasks_get_aimsid(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
        {
            qCritical("on_tasks_get_aimsid: Failed to get im");
            return;
        }
        const bool force = _params.get_value_as_bool("force");
        im->get_tasks_miniapp_aimsid(gui_args::view(_params, "id"), force);
    }

    void im_container::on_reaction_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto ids = std::make_shared<std::vector<int64_t>>(gui_args::ints64(_params, "ids"));
        const auto chat_id = gui_args::text(_params, "chat_id");
        const bool first_load = _params.get_value_as_bool("first_load");
        im->get_reactions(_seq, chat_id, std::move(ids), first_load);
    }

    void im_container::on_reaction_add(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto reactions = gui_args::texts(_params, "reactions");
        const auto reaction = gui_args::text(_params, "reaction");
        const auto chat_id = gui_args::text(_params, "chat_id");
        const auto msg_id = _params.get_value_as_int64("msg_id");
        im->add_reaction(_seq, msg_id, chat_id, reaction, reactions);
    }

    void im_container::on_reaction_remove(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat_id = gui_args::text(_params, "chat_id");
        im->remove_reaction(_seq, _params.get_value_as_int64("msg_id"), chat_id);
    }

    void im_container::on_reaction_list(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto older_than = gui_args::text(_params, "older_than");
        const auto newer_than = gui_args::text(_params, "newer_than");
        const auto reaction = gui_args::text(_params, "reaction");
        const auto chat_id = gui_args::text(_params, "chat_id");
        const auto limit = _params.get_value_as_int64("limit");
        const auto msg_id = _params.get_value_as_int64("msg_id");
        im->list_reactions(_seq, msg_id, chat_id, reaction, newer_than, older_than, limit);
    }

    void im_container::on_threads_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_thread_info(_seq, gui_args::view(_params, "thread_id"));
    }

    void im_container::on_threads_feed_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_threads_feed(_seq, gui_args::text(_params, "cursor"));
    }

    void im_container::on_threads_subscribe(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->thread_subscribe(_seq, gui_args::view(_params, "thread_id"));
    }

    void im_container::on_threads_unsubscribe(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->thread_unsubscribe(_seq, gui_args::view(_params, "thread_id"));
    }

    void im_container::on_threads_subscribers_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto thread_id = gui_args::view(_params, "thread_id");
        const auto page_size = gui_args::uint32(_params, "page_size");
        if (_params.is_value_exist("cursor"))
            im->get_thread_subscribers_next_page(_seq, thread_id, gui_args::view(_params, "cursor"), page_size);
        else
            im->get_thread_subscribers(_seq, thread_id, gui_args::view(_params, "role"), page_size);
    }

    void im_container::on_threads_subscribers_search(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto thread_id = gui_args::view(_params, "thread_id");
        const auto page_size = gui_args::uint32(_params, "page_size");
        if (_params.is_value_exist("cursor"))
        {
            im->search_thread_subscribers_next_page(_seq, thread_id, gui_args::view(_params, "cursor"), page_size);
            return;
        }
        const auto keyword = gui_args::view(_params, "keyword");
        if (keyword.empty())
            return;
        im->search_thread_subscribers(_seq, thread_id, gui_args::view(_params, "role"), keyword, page_size);
    }

    void im_container::on_thread_autosubscribe(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat_id = gui_args::text_if_present(_params, "chat_id");
        const bool enable = gui_args::flag_if_present(_params, "enable", false);
        im->set_thread_autosubscribe(_seq, chat_id, enable);
    }

    void im_container::on_chats_thread_add(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto msg_id = _params.get_value_as_int64("msg_id");
        const auto thread_id = gui_args::view(_params, "thread_id");
        im->add_chat_thread(gui_args::view(_params, "chat_id"), msg_id, thread_id);
    }

    void im_container::on_chats_thread_remove(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat_id = gui_args::view(_params, "chat_id");
        if (chat_id.empty())
            return;
        if (_params.is_value_exist("msg_id"))
            im->remove_chat_thread(chat_id, _params.get_value_as_int64("msg_id"));
        else
            im->remove_chat_thread(chat_id, gui_args::view(_params, "thread_id"));
    }

    void im_container::on_task_create(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        // the GUI always sends the task as a collection; anything else is no task
        const auto collection = _params.get_value_as_collection("task");
        if (!collection)
            return;
        tasks::task task;
        task.unserialize(coll_helper(collection, false));
        im->create_task(_seq, task);
    }

    void im_container::on_task_edit(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto collection = _params.get_value_as_collection("task");
        if (!collection)
            return;
        tasks::task_change change;
        change.unserialize(coll_helper(collection, false));
        im->edit_task(_seq, change);
    }

    void im_container::on_threads_add(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        // an invalid or missing parent goes on as it is: the service answers for it
        archive::thread_parent_topic topic;
        topic.unserialize(_params);
        im->add_thread(_seq, std::move(topic));
    }
} // namespace core
