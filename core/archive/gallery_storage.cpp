#include "gallery_storage.h"

#include <algorithm>

#include "../tools/record_helpers.h"

namespace core::archive
{
    namespace
    {
        using namespace core::tools::records;
    }

    void gallery_storage::read_entries(const rapidjson::Value& _answer)
    {
        const auto entries = find(_answer, "entries");
        if (!entries || !entries->IsArray() || entries->Empty())
            return;

        for (const auto& entry : entries->GetArray())
        {
            gallery_item item;
            if (const auto id = find(entry, "id"); id && id->IsObject())
            {
                read_int64(*id, "mid", item.id.msg_id);
                read_int64(*id, "seq", item.id.seq);
            }
            read_string(entry, "caption", item.caption);
            read_string(entry, "type", item.type);
            read_string(entry, "url", item.url);
            read_string(entry, "sender", item.sender);
            if (const auto outgoing = find(entry, "outgoing"); outgoing && outgoing->IsBool())
                item.outgoing = outgoing->GetBool();
            // An unknown own id must not mark sender-less entries as ours.
            if (!my_aimid_.empty() && item.sender == my_aimid_)
                item.outgoing = true;
            int32_t time = 0;
            if (read_int(entry, "time", time))
                item.time = time;
            items_.push_back(std::move(item));
        }
    }

    bool gallery_storage::contains(const gallery_entry_id& _id) const
    {
        return std::any_of(items_.begin(), items_.end(), [&_id](const auto& _item) { return _item.id == _id; });
    }

    void gallery_storage::remove(const gallery_entry_id& _marker, const gallery_entry_id& _id)
    {
        const auto it = std::find_if(items_.begin(), items_.end(), [&_id](const auto& _item) { return _item.id == _id; });
        if (it == items_.end())
            return;

        const bool was_first = it == items_.begin();
        const auto next = items_.erase(it);

        if (items_.empty())
        {
            state_.first_entry_id = {-1, -1};
            state_.last_entry_id = {};
            on_list_changed();
            return;
        }

        if (was_first)
        {
            state_.first_entry_id = items_.front().id;
            on_list_changed();
            return;
        }

        auto& previous = *std::prev(next);
        previous.next_id = next == items_.end() ? gallery_entry_id() : next->id;
        if (state_.last_entry_id == _marker)
        {
            state_.last_entry_id = {};
            on_list_changed();
        }
    }
} // namespace core::archive
