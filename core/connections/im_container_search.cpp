// Search and suggestion messages of the IM container.

#include "im_container.h"

#include <optional>
#include <string>
#include <utility>

#include "base_im.h"
#include "core/core.h"
#include "core/search/search_patterns.h"
#include "gui_args.h"

namespace core
{
    namespace
    {
        // The session's search states: histories (also a thread feed) and threads.
        constexpr int32_t search_kind_dialogs = 0;
        constexpr int32_t search_kind_threads = 1;

        // A local search inside one chat needs both a keyword and the chat.
        std::optional<std::pair<std::string, std::string>> keyword_in_chat(const coll_helper& _params)
        {
            auto keyword = gui_args::text(_params, "keyword");
            if (keyword.empty())
                return std::nullopt;
            auto contact = gui_args::text_if_present(_params, "contact");
            if (contact.empty())
                return std::nullopt;
            return std::make_pair(std::move(keyword), std::move(contact));
        }
    } // namespace

    void im_container::register_search_messages()
    {
        register_message("dialogs/search/local", &im_container::on_dialogs_search_local);
        register_message("dialogs/search/local/end", &im_container::on_dialogs_search_local_end);
        register_message("dialogs/search/server", &im_container::on_dialogs_search_server);
        register_message("dialogs/search/add_pattern", &im_container::on_dialogs_search_add_pattern);
        register_message("dialogs/search/remove_pattern", &im_container::on_dialogs_search_remove_pattern);
        register_message("thread/feed/search/local", &im_container::on_thread_feed_search_local);
        register_message("threads/search/local", &im_container::on_threads_search_local);
        register_message("threads/search/local/end", &im_container::on_threads_search_local_end);
        register_message("threads/search/server", &im_container::on_threads_search_server);
        register_message("stickers/store/search", &im_container::on_stickers_store_search);
        register_message("chats/members/search", &im_container::on_chats_members_search);
        register_message("contacts/search/server", &im_container::on_contacts_search_server);
        register_message("contacts/search/local", &im_container::on_contacts_search_local);
        register_message("mentions/suggests/get", &im_container::on_mentions_suggests_get);
        register_message("mentions/suggests/get/local", &im_container::on_mentions_suggests_get_local);
        register_message("tags/search", &im_container::on_tags_search);
    }

    void im_container::on_dialogs_search_local(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto keyword = gui_args::text(_params, "keyword");
        if (keyword.empty())
            return;
        std::vector<std::string> contacts;
        if (_params.is_value_exist("contact"))
            contacts.push_back(gui_args::text(_params, "contact"));
        im->setup_search_params(_seq, search_kind_dialogs);
        im->search_dialogs_local(keyword, contacts);
    }

    void im_container::on_dialogs_search_local_end(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->clear_search_params(search_kind_dialogs);
    }

    void im_container::on_thread_feed_search_local(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
        {
            if (const auto args = keyword_in_chat(_params))
            {
                im->setup_search_params(_seq, search_kind_dialogs);
                im->search_thread_feed_local(args->first, args->second);
            }
        }
    }

    void im_container::on_threads_search_local(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
        {
            if (const auto args = keyword_in_chat(_params))
            {
                im->setup_search_params(_seq, search_kind_threads);
                im->search_threads_local(args->first, args->second);
            }
        }
    }

    void im_container::on_threads_search_local_end(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->clear_search_params(search_kind_threads);
    }

    void im_container::on_dialogs_search_server(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::view_if_present(_params, "contact");
        // the cursor's presence alone selects the next page
        if (_params.is_value_exist("cursor"))
        {
            im->search_dialogs_server_next_page(_seq, gui_args::view(_params, "cursor"), contact);
            return;
        }
        const auto keyword = gui_args::view(_params, "keyword");
        if (keyword.empty())
            return;
        if (!contact.empty())
            im->search_in_dialog_server(_seq, keyword, contact);
        else
            im->search_dialogs_server(_seq, keyword);
    }

    void im_container::on_threads_search_server(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::view_if_present(_params, "contact");
        if (_params.is_value_exist("cursor"))
        {
            im->search_threads_server_next_page(_seq, gui_args::view(_params, "cursor"), contact);
            return;
        }
        const auto keyword = gui_args::view(_params, "keyword");
        if (!keyword.empty())
            im->search_threads_server(_seq, keyword, contact);
    }

    void im_container::on_contacts_search_server(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto keyword = gui_args::view(_params, "keyword");
        const auto phone = gui_args::view_if_present(_params, "phoneNumber");
        if (!keyword.empty() || !phone.empty())
            im->search_contacts_server(_seq, keyword, phone);
    }

    void im_container::on_chats_members_search(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto aimid = gui_args::view(_params, "aimid");
        const auto page_size = gui_args::uint32(_params, "page_size");
        if (_params.is_value_exist("cursor"))
        {
            im->search_chat_members_next_page(_seq, aimid, gui_args::view(_params, "cursor"), page_size);
            return;
        }
        const auto keyword = gui_args::view(_params, "keyword");
        const auto role = gui_args::view_if_present(_params, "role");
        if (!keyword.empty())
            im->search_chat_members(_seq, aimid, role, keyword, page_size);
    }

    void im_container::on_stickers_store_search(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->search_stickers_store(_seq, gui_args::text(_params, "term"));
    }

    void im_container::on_tags_search(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->search_user_tags(_seq, gui_args::text(_params, "keyword"));
    }

    void im_container::on_dialogs_search_add_pattern(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::view(_params, "contact");
        const auto pattern = gui_args::view(_params, "pattern");
        if (!contact.empty() && !pattern.empty())
            im->add_search_pattern(pattern, contact);
    }

    void im_container::on_dialogs_search_remove_pattern(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::view(_params, "contact");
        const auto pattern = gui_args::view(_params, "pattern");
        if (!contact.empty() && !pattern.empty())
            im->remove_search_pattern(pattern, contact);
    }

    void im_container::on_contacts_search_local(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        // the contact list keeps its last search text only once every search in flight is done
        if (g_core)
            g_core->local_search_started();
        im->search_contacts_local(_seq, search::get_search_patterns(_params));
    }

    void im_container::on_mentions_suggests_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto pattern = gui_args::text(_params, "pattern");
        const auto aimid = gui_args::text(_params, "aimid");
        im->get_mentions_suggests(_seq, aimid, pattern);
    }

    void im_container::on_mentions_suggests_get_local(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto role = gui_args::text_if_present(_params, "role", "members");
        const auto aimid = gui_args::text(_params, "aimid");
        im->get_mentions_suggests_local(_seq, aimid, role, search::get_search_patterns(_params));
    }
} // namespace core
