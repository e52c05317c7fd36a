#include "core/smartreply/suggest_storage.h"

#include <algorithm>

#include "core/tools/record_helpers.h"

namespace core::smartreply
{
    void suggest_storage::add_suggests(const suggest_vec& _suggests)
    {
        if (_suggests.empty() || _suggests.front().contact.empty())
            return;

        const auto& pack = _suggests.front();
        auto& entry = suggests_[pack.contact];
        if (!entry.empty())
        {
            const auto stored_id = entry.front().msg_id;
            if (stored_id == pack.msg_id)
            {
                const auto known = [&entry](const suggest& _s)
                {
                    return std::any_of(entry.begin(), entry.end(),
                                       [&_s](const suggest& _e) { return _e.type_ == _s.type_ && _e.data == _s.data; });
                };
                if (std::all_of(_suggests.begin(), _suggests.end(), known))
                    return;
                entry.erase(std::remove_if(entry.begin(), entry.end(), [&pack](const suggest& _e) { return _e.type_ == pack.type_; }),
                            entry.end());
            }
            else if (pack.msg_id < stored_id)
            {
                return;
            }
            else
            {
                entry.clear();
            }
        }

        entry.insert(entry.end(), _suggests.begin(), _suggests.end());
        changed_ = true;
    }

    void suggest_storage::remove_suggests(std::string_view _contact)
    {
        const auto it = suggests_.find(_contact);
        if (it == suggests_.end())
            return;
        suggests_.erase(it);
        changed_ = true;
    }

    const suggest_vec& suggest_storage::get_suggests(std::string_view _contact) const
    {
        static const suggest_vec empty;
        const auto it = suggests_.find(_contact);
        return it == suggests_.end() ? empty : it->second;
    }

    void suggest_storage::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        using tools::records::make_string;
        if (!_node.IsObject())
            _node.SetObject();

        rapidjson::Value packs(rapidjson::kArrayType);
        for (const auto& [contact, entry] : suggests_)
        {
            const suggest* previous = nullptr;
            for (const auto& s : entry)
            {
                const auto key = type_to_group(s.type_);
                if (previous && !key.empty() && previous->type_ == s.type_ && previous->msg_id == s.msg_id && previous->contact == s.contact)
                {
                    auto& last = packs[packs.Size() - 1];
                    last[make_string(key, _a)].PushBack(make_string(s.data, _a), _a);
                }
                else
                {
                    rapidjson::Value pack;
                    serialize_suggest(s, pack, _a);
                    packs.PushBack(std::move(pack), _a);
                }
                previous = &s;
            }
        }
        _node.AddMember("instant_suggests", std::move(packs), _a);
    }

    int32_t suggest_storage::unserialize(const rapidjson::Value& _node)
    {
        const auto packs = tools::records::find(_node, "instant_suggests");
        if (!packs || !packs->IsArray())
            return -1;

        for (const auto& element : packs->GetArray())
        {
            for (auto& s : unserialize_suggests(element))
            {
                if (s.contact.empty())
                    continue;
                auto& entry = suggests_[s.contact];
                if (!entry.empty())
                {
                    if (s.msg_id < entry.front().msg_id)
                        continue;
                    if (s.msg_id > entry.front().msg_id)
                        entry.clear();
                }
                entry.push_back(std::move(s));
                changed_ = true;
            }
        }
        return 0;
    }
} // namespace core::smartreply
