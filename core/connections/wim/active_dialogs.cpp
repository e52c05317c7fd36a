#include "core/connections/wim/active_dialogs.h"

#include <algorithm>

#include "core/tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    void active_dialogs::update(const active_dialog& _dialog)
    {
        changed_ = true;
        const auto it = std::find_if(dialogs_.begin(), dialogs_.end(),
                                     [&_dialog](const active_dialog& _d) { return _d.get_aimid() == _dialog.get_aimid(); });
        if (it != dialogs_.end())
            dialogs_.erase(it);
        dialogs_.push_front(_dialog);
    }

    void active_dialogs::remove(std::string_view _aimid)
    {
        const auto it =
            std::find_if(dialogs_.begin(), dialogs_.end(), [_aimid](const active_dialog& _d) { return _d.get_aimid() == _aimid; });
        if (it == dialogs_.end())
            return;
        dialogs_.erase(it);
        changed_ = true;
    }

    bool active_dialogs::contains(std::string_view _aimid) const
    {
        return std::any_of(dialogs_.begin(), dialogs_.end(), [_aimid](const active_dialog& _d) { return _d.get_aimid() == _aimid; });
    }

    void active_dialogs::enumerate(const std::function<void(const active_dialog&)>& _callback) const
    {
        for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
            _callback(*it);
    }

    void active_dialogs::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();

        rapidjson::Value array(rapidjson::kArrayType);
        array.Reserve(rapidjson::SizeType(dialogs_.size()), _a);
        for (const auto& dialog : dialogs_)
        {
            rapidjson::Value item(rapidjson::kObjectType);
            add_string(item, "aimId", dialog.get_aimid(), _a);
            array.PushBack(std::move(item), _a);
        }
        _node.AddMember("dialogs", std::move(array), _a);
    }

    int32_t active_dialogs::unserialize(const rapidjson::Value& _node)
    {
        const auto array = find(_node, "dialogs");
        if (!array || !array->IsArray())
            return -1;

        for (const auto& item : array->GetArray())
        {
            std::string aimid;
            read_string(item, "aimId", aimid);
            dialogs_.emplace_back(std::move(aimid));
        }
        return 0;
    }
} // namespace core::wim
