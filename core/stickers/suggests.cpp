#include "suggests.h"

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::stickers
{
    using namespace core::tools::records;

    void suggests::read_suggests(const rapidjson::Value& _result, const char* _name, match_type _type)
    {
        const auto node = find(_result, _name);
        if (!node || !node->IsObject())
            return;
        suggests_.reserve(suggests_.size() + node->MemberCount());
        for (const auto& member : node->GetObject())
        {
            if (!member.value.IsArray())
                continue;
            suggest entry;
            entry.key = std::string(as_view(member.name));
            for (const auto& id : member.value.GetArray())
            {
                // anything but a string names no sticker
                if (id.IsString())
                    entry.stickers.push_back({std::string(as_view(id)), _type});
            }
            suggests_.push_back(std::move(entry));
        }
    }

    bool suggests::unserialize(const rapidjson::Value& _result)
    {
        suggests_.clear();
        aliases_.clear();

        read_suggests(_result, "emoji", match_type::emoji);
        read_suggests(_result, "tags", match_type::word);

        if (const auto groups = find(_result, "alias"); groups && groups->IsObject())
        {
            for (const auto& group : groups->GetObject())
            {
                if (!group.value.IsObject())
                    continue;
                for (const auto& word : group.value.GetObject())
                {
                    if (!word.value.IsArray())
                        continue;
                    alias entry;
                    entry.word = std::string(as_view(word.name));
                    for (const auto& emoji : word.value.GetArray())
                    {
                        if (emoji.IsString())
                            entry.emojis.emplace_back(as_view(emoji));
                    }
                    aliases_.push_back(std::move(entry));
                }
            }
        }
        return true;
    }

    void suggests::serialize(coll_helper& _coll) const
    {
        std::vector<coll_helper> suggest_colls;
        suggest_colls.reserve(suggests_.size());
        for (const auto& s : suggests_)
        {
            auto coll = make_child(_coll);
            if (!s.key.empty())
                coll.set_value_as_string("emoji", s.key);
            std::vector<coll_helper> refs;
            refs.reserve(s.stickers.size());
            for (const auto& ref : s.stickers)
            {
                auto ref_coll = make_child(_coll);
                if (!ref.fs_id.empty())
                    ref_coll.set_value_as_string("fs_id", ref.fs_id);
                ref_coll.set_value_as_string("type", ref.type == match_type::emoji ? "emoji" : "word");
                refs.push_back(std::move(ref_coll));
            }
            add_collection_array(coll, "stickers", refs);
            suggest_colls.push_back(std::move(coll));
        }
        add_collection_array(_coll, "suggests", suggest_colls);

        std::vector<coll_helper> alias_colls;
        alias_colls.reserve(aliases_.size());
        for (const auto& a : aliases_)
        {
            auto coll = make_child(_coll);
            if (!a.word.empty())
                coll.set_value_as_string("word", a.word);
            add_string_array(coll, "emojies", a.emojis);
            alias_colls.push_back(std::move(coll));
        }
        add_collection_array(_coll, "aliases", alias_colls);
    }
} // namespace core::stickers
