#include "dlg_state.h"

namespace core::archive
{
    dlg_state::dlg_state() : last_message_(std::make_unique<history_message>()), pinned_message_(std::make_unique<history_message>()) {}

    dlg_state::dlg_state(const dlg_state& _other) : dlg_state()
    {
        *this = _other;
    }

    dlg_state& dlg_state::operator=(const dlg_state& _other)
    {
        if (this == &_other)
            return *this;
        set_last_msgid(_other.last_msg_id_);
        yours_last_read_ = _other.yours_last_read_;
        last_read_mention_ = _other.last_read_mention_;
        attention_ = _other.attention_;
        *last_message_ = *_other.last_message_;
        *pinned_message_ = *_other.pinned_message_;
        return *this;
    }

    dlg_state::~dlg_state() = default;
} // namespace core::archive
