#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/coll_helper.h"
#include "core/core.h"

namespace core
{
    // A call-signalling record handed to the session.
    struct voip_webrtc_record
    {
        int32_t type = 0;
        std::string first;
        std::string second;
    };

    // One protocol session as the core dispatcher sees it. The session itself comes later; until then
    // every operation does nothing.
    class base_im
    {
    public:
        virtual ~base_im() = default;

        virtual std::string get_login() const { return {}; }
        // Whether the session holds a valid authorisation.
        virtual bool has_valid_login() const { return false; }
        // The time of the user's last activity in the interface.
        virtual void set_last_user_activity(int64_t) {}
        // Searches the contact list and answers under _seq. The dispatcher counted the search as
        // started; without a contact list it ends at once, unanswered.
        virtual void search_contacts_local(int64_t /*_seq*/, const coll_helper& /*_params*/)
        {
            if (g_core)
                g_core->local_search_finished();
        }

        virtual void send_voip_allocate(const std::string&) {}
        virtual void send_voip_webrtc(const voip_webrtc_record&) {}
        virtual void send_call_events(const std::string&, int64_t) {}
        virtual void update_contact_counter(const std::string&, int32_t) {}
        virtual void set_parallel_packets_count(int32_t) {}
        // Code 1000: end the current session and start a new one.
        virtual void handle_net_error(const std::string&, int32_t) {}
        virtual void send_feedback_to_server(int64_t /*_seq*/, const std::string& /*_archive_path*/, const std::string& /*_message*/,
                                             const std::string& /*_opengl_mode*/, const std::string& /*_aimid*/,
                                             const std::vector<std::string>& /*_attachments*/)
        {
        }
        // Rewrites the session's stored files under the current encryption switch.
        virtual void on_encryption_changed() {}
    };
} // namespace core
