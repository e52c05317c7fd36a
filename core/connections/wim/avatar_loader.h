#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "core/connections/wim/wim_packet_params.h"
#include "core/tools/binary_stream.h"

namespace core
{
    class async_executer;
    struct async_task_handlers;
} // namespace core

namespace core::wim
{
    // One request for an avatar, shared by the session, the loader and its background steps.
    struct avatar_context
    {
        int32_t size = 0;
        std::string_view size_str;
        std::string contact;
        // of the cached file, seconds since 1970; 0 when unknown
        int64_t write_time = 0;
        std::wstring avatars_data_path;
        std::wstring avatar_file_path;
        // Only appended to; a consumer takes the unread bytes and resets both cursors.
        tools::binary_stream avatar_data;
        bool avatar_exist = false;
        bool force = false;
    };

    struct avatar_load_handlers
    {
        // The image for the first time for this request (cached, or downloaded without a cache).
        std::function<void(std::shared_ptr<avatar_context>)> completed;
        // A downloaded image replaced the cached one already reported.
        std::function<void(std::shared_ptr<avatar_context>)> updated;
        std::function<void(std::shared_ptr<avatar_context>, int32_t)> failed;
    };

    class avatar_task
    {
    public:
        avatar_task(int64_t _id, std::shared_ptr<avatar_context> _context, std::shared_ptr<avatar_load_handlers> _handlers)
            : context_(std::move(_context)), handlers_(std::move(_handlers)), id_(_id)
        {
        }

        const std::shared_ptr<avatar_context>& get_context() const { return context_; }
        const std::shared_ptr<avatar_load_handlers>& get_handlers() const { return handlers_; }
        int64_t get_id() const { return id_; }

    private:
        std::shared_ptr<avatar_context> context_;
        std::shared_ptr<avatar_load_handlers> handlers_;
        int64_t id_ = 0;
    };

    // Avatars of one account: answered from the file cache at once, then refreshed from the service,
    // newest request first and one request at a time. Queue and flags live on the core thread; file
    // work runs on "avl_local", requests on "avl_server".
    class avatar_loader : public std::enable_shared_from_this<avatar_loader>
    {
    public:
        avatar_loader();
        virtual ~avatar_loader();

        // The caller has filled size, contact, force and avatars_data_path, and sets the callbacks
        // before it returns to its event loop. Sequence -1 answers from the cache only.
        std::shared_ptr<avatar_load_handlers> get_contact_avatar(int64_t _seq, const wim_packet_params& _params,
                                                                 std::shared_ptr<avatar_context> _context);
        // Moves the first waiting task of that contact and size behind all others.
        void show_contact_avatar(const std::string& _contact, int32_t _size);
        // Empties the contact's folder inside _avatars_path.
        std::shared_ptr<async_task_handlers> remove_contact_avatars(const std::string& _contact, const std::wstring& _avatars_path);
        // Ends a suspension after a network failure; nothing otherwise.
        void resume(const wim_packet_params& _params);

        // "128" up to 128 pixels, "256" up to 256, "1024" for anything else.
        static std::string_view size_name(int32_t _size);
        // The cache file of a contact and size, or with an empty size name the contact's folder.
        static std::wstring get_avatar_path(const std::wstring& _avatars_path, const std::string& _contact, std::string_view _size_name);

        bool is_working() const { return working_; }
        bool is_suspended() const { return network_error_; }
        size_t queue_size() const { return requests_queue_.size(); }

    private:
        void store_params(const wim_packet_params& _params);
        void add_task(const std::shared_ptr<avatar_context>& _context, const std::shared_ptr<avatar_load_handlers>& _handlers);
        void run_next_task();
        void load_avatar_from_server(const std::shared_ptr<avatar_task>& _task, std::function<void(int32_t)> _on_done);
        void on_done(const std::shared_ptr<avatar_task>& _task, int32_t _result);

        int64_t task_id_ = 0;
        bool working_ = false;
        bool network_error_ = false;
        std::wstring avatars_data_path_;
        std::shared_ptr<wim_packet_params> wim_params_;
        std::shared_ptr<async_executer> local_thread_;
        std::shared_ptr<async_executer> server_thread_;
        std::list<std::shared_ptr<avatar_task>> requests_queue_;
    };
} // namespace core::wim
