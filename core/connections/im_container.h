#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/coll_helper.h"

namespace voip_manager
{
    class VoipManager;
}

namespace core
{
    class base_im;

    namespace memory_stats
    {
        class memory_stats_collector;
    }

    // The router of GUI message names to the protocol sessions and the keeper of the saved logins.
    // For now it has no sessions and no handlers: it only records what reaches it.
    class im_container : public std::enable_shared_from_this<im_container>
    {
    public:
        struct received_message
        {
            std::string name;
            int64_t seq = 0;
            coll_helper params{nullptr, false};
            std::thread::id thread;
        };
        using receiver = std::function<void(const received_message&)>;

        using download_completion = std::function<void(bool _success)>;
        struct download_request
        {
            int32_t priority = 0;
            std::string url;
            std::string file_path;
            std::string request_name;
            bool flag = false;
            download_completion completion;
        };
        using downloader = std::function<void(download_request)>;

        im_container(std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                     std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats_collector);

        // Loads the saved logins and connects their sessions: there are none yet.
        void create();

        // Core thread.
        void on_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params);
        // "set_user_proxy_settings": the user's proxy from the GUI's fields; no answer.
        void on_set_user_proxy_settings(int64_t _seq, const coll_helper& _params);

        // Empty while there are no sessions.
        std::shared_ptr<base_im> get_im_by_id(int32_t _id) const;
        std::string get_first_login() const;
        bool has_valid_login() const;
        // Ends the sessions, turns the passcode lock off and tells the GUI that a sign-in is needed.
        void logout(bool _is_auth_error);

        // Writes the saved login list.
        void save_login_list();
        // How many times any container saved its login list.
        static int32_t login_list_save_count();

        // Until sessions are made from saved logins, create() makes one session with this factory
        // when it is set.
        static void set_session_factory(std::function<std::shared_ptr<base_im>()> _factory);

        // A plain download of _url into _file_path (UTF-8) by the first session; the completion runs on
        // that session's thread when it ends. Without a session nothing starts and the completion is
        // never called. _flag is read only by the session's loader.
        void download_file(int32_t _priority, std::string_view _url, std::string_view _file_path, std::string_view _request_name,
                           bool _flag, download_completion _completion);

        // What reached any container, oldest first; taking clears the record.
        static std::vector<received_message> take_received();
        // While set, messages go to the receiver (on the core thread) instead of the record.
        static void set_receiver(receiver _receiver);
        // Stands in for the first session's download while set (empty: no session, as now).
        static void set_downloader(downloader _downloader);

    private:
        std::shared_ptr<voip_manager::VoipManager> voip_manager_;
        std::shared_ptr<memory_stats::memory_stats_collector> memory_stats_collector_;
        std::vector<std::shared_ptr<base_im>> ims_;
    };
} // namespace core
