#pragma once

#include <cstdint>
#include <memory>

#include "history_message.h"

namespace core::archive
{
    // The state of one chat as the service reports it and the archive keeps it.
    class dlg_state
    {
    public:
        dlg_state();
        dlg_state(const dlg_state& _other);
        dlg_state& operator=(const dlg_state& _other);
        ~dlg_state();

        int64_t get_last_msgid() const { return last_msg_id_; }
        // 0 and below mean no message and are kept as -1.
        void set_last_msgid(int64_t _id) { last_msg_id_ = _id > 0 ? _id : -1; }
        bool has_last_msgid() const { return last_msg_id_ != -1; }

        const history_message& get_last_message() const { return *last_message_; }
        void set_last_message(const history_message& _message) { *last_message_ = _message; }

        // A pinned message id of 0 or below means none.
        const history_message& get_pinned_message() const { return *pinned_message_; }
        void set_pinned_message(const history_message& _message) { *pinned_message_ = _message; }
        void clear_pinned_message() { *pinned_message_ = history_message(); }
        bool has_pinned_message() const { return pinned_message_->get_msgid() > 0; }

        // The user's own read position and the last mention the user has read; -1 when unknown.
        int64_t get_yours_last_read() const { return yours_last_read_; }
        void set_yours_last_read(int64_t _id) { yours_last_read_ = _id; }
        int64_t get_last_read_mention() const { return last_read_mention_; }
        void set_last_read_mention(int64_t _id) { last_read_mention_ = _id; }

        bool get_attention() const { return attention_; }
        void set_attention(bool _value) { attention_ = _value; }

    private:
        int64_t last_msg_id_ = -1;
        int64_t yours_last_read_ = -1;
        int64_t last_read_mention_ = -1;
        bool attention_ = false;
        // never null
        std::unique_ptr<history_message> last_message_;
        std::unique_ptr<history_message> pinned_message_;
    };

    // What storing a dialog state changed; filled by the comparison of stored and incoming states.
    struct dlg_state_changes
    {
    };
} // namespace core::archive
