#include "dlg_state.h"

#include <ctime>

#include "core/coll_helper.h"

namespace core::archive
{
    namespace
    {
        // A chat whose state is older than this since the last fetch is not shown.
        constexpr int64_t visibility_span_s = 1800;
        // The chat list shows at most this many avatars.
        constexpr size_t max_heads = 3;
    } // namespace

    dlg_state::dlg_state() : last_message_(std::make_unique<history_message>()), pinned_message_(std::make_unique<history_message>()) {}

    dlg_state::dlg_state(const dlg_state& _other) : dlg_state()
    {
        *this = _other;
    }

    dlg_state& dlg_state::operator=(const dlg_state& _other)
    {
        if (this == &_other)
            return *this;
        unreads_ = _other.unreads_;
        unread_mention_count_ = _other.unread_mention_count_;
        info_version_ = _other.info_version_;
        members_version_ = _other.members_version_;
        last_read_mention_ = _other.last_read_mention_;
        set_last_msgid(_other.last_msg_id_);
        yours_last_read_ = _other.yours_last_read_;
        del_up_to_ = _other.del_up_to_;
        theirs_last_read_ = _other.theirs_last_read_;
        theirs_last_delivered_ = _other.theirs_last_delivered_;
        visible_ = _other.visible_;
        official_ = _other.official_;
        suspicious_ = _other.suspicious_;
        attention_ = _other.attention_;
        stranger_ = _other.stranger_;
        no_recents_update_ = _other.no_recents_update_;
        friendly_ = _other.friendly_;
        heads_ = _other.heads_;
        history_patch_version_ = _other.history_patch_version_;
        parent_topic_ = _other.parent_topic_;
        *last_message_ = *_other.last_message_;
        *pinned_message_ = *_other.pinned_message_;
        return *this;
    }

    dlg_state::~dlg_state() = default;

    void dlg_state::serialize(icollection* _coll, int64_t _time_offset, int64_t _reference_time, bool _serialize_message) const
    {
        coll_helper coll(_coll, false);
        coll.set_value_as_int64("unreads", get_unreads());
        coll.set_value_as_int("unread_mention_count", int32_t(get_unread_mention_count()));
        coll.set_value_as_int64("last_read_mention", last_read_mention_);
        coll.set_value_as_int64("last_msg_id", last_msg_id_);
        coll.set_value_as_int64("yours_last_read", yours_last_read_);
        coll.set_value_as_int64("theirs_last_read", theirs_last_read_);
        coll.set_value_as_int64("theirs_last_delivered", theirs_last_delivered_);
        coll.set_value_as_int64("del_up_to", del_up_to_);
        coll.set_value_as_string("friendly", friendly_);
        coll.set_value_as_bool("serialize_message", _serialize_message);
        coll.set_value_as_bool("official", official_);
        coll.set_value_as_bool("suspicious", suspicious_);
        coll.set_value_as_bool("attention", attention_);
        coll.set_value_as_bool("stranger", stranger_);
        coll.set_value_as_bool("no_recents_update", no_recents_update_);
        if (info_version_)
            coll.set_value_as_string("info_version", *info_version_);
        if (members_version_)
            coll.set_value_as_string("members_version", *members_version_);

        const int64_t now = int64_t(std::time(nullptr));
        coll.set_value_as_bool("visible", visible_ && (now + _time_offset - _reference_time < visibility_span_s));

        coll_helper message(_coll->create_collection(), true);
        last_message_->serialize(message.get(), _time_offset, _serialize_message);
        coll.set_value_as_collection("message", message.get());

        if (has_pinned_message())
        {
            coll_helper pinned(_coll->create_collection(), true);
            pinned_message_->serialize(pinned.get(), _time_offset, true);
            coll.set_value_as_collection("pinned", pinned.get());
        }

        if (!heads_.empty())
        {
            auto array = _coll->create_array();
            array->reserve(int32_t(heads_.size()));
            for (size_t i = 0; i < heads_.size() && i < max_heads; ++i)
            {
                coll_helper head(_coll->create_collection(), true);
                if (!heads_[i].first.empty())
                    head.set_value_as_string("aimid", heads_[i].first);
                auto value = _coll->create_value();
                value->set_as_collection(head.get());
                array->push_back(value);
                value->release();
            }
            coll.set_value_as_array("heads", array);
            array->release();
        }
    }
} // namespace core::archive
