#include "core/connections/wim/caches/permit_info.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    namespace
    {
        const rapidjson::Value* find_array(const rapidjson::Value& _data, const char* _name)
        {
            if (!_data.IsObject())
                return nullptr;
            const auto it = _data.FindMember(_name);
            return it != _data.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
        }
    } // namespace

    permit_info::permit_info()
        : persons(std::make_shared<archive::persons_map::element_type>())
    {
    }

    permit_info::~permit_info() = default;

    int32_t permit_info::parse_response(const rapidjson::Value& _data)
    {
        const auto ignores = find_array(_data, "ignores");
        const auto blocks = find_array(_data, "blocks");
        if (!ignores && !blocks)
            return wpie_invalid_response;

        for (const auto array : { blocks, ignores })
        {
            if (!array)
                continue;
            for (const auto& id : array->GetArray())
            {
                if (id.IsString())
                    ignore_list_.emplace(id.GetString(), id.GetStringLength());
            }
        }

        *persons = std::move(*parse_persons(_data));
        return 0;
    }
} // namespace core::wim
