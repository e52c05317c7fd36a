#include "chat_heads.h"

#include <algorithm>

#include "core/tools/record_helpers.h"

namespace core::wim
{
    void chat_heads::read_positions(const rapidjson::Value& _event_data)
    {
        using namespace tools::records;
        const auto array = find(_event_data, "positions");
        if (!array || !array->IsArray())
            return;

        for (const auto& element : array->GetArray())
        {
            const auto heads = find(element, "heads");
            if (!heads || !heads->IsArray())
                continue;
            int64_t msgid = 0;
            if (!read_int64(element, "msgId", msgid))
                continue;

            std::vector<std::string> members;
            for (const auto& head : heads->GetArray())
            {
                std::string sn;
                if (read_string(head, "sn", sn))
                    members.push_back(std::move(sn));
            }
            if (!members.empty())
                positions[msgid] = std::move(members);
        }
    }

    void chat_heads::merge(const chat_heads& _other)
    {
        if (_other.persons)
        {
            for (const auto& [id, person] : *_other.persons)
                (*persons)[id] = person;
        }

        for (const auto& [msgid, members] : _other.positions)
        {
            for (const auto& member : members)
            {
                for (auto& [id, list] : positions)
                    list.erase(std::remove(list.begin(), list.end(), member), list.end());
            }
            auto& list = positions[msgid];
            list.insert(list.begin(), members.begin(), members.end());
        }

        for (auto it = positions.begin(); it != positions.end();)
        {
            if (it->second.empty())
                it = positions.erase(it);
            else
                ++it;
        }
    }
} // namespace core::wim
