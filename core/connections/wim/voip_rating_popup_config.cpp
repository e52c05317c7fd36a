#include "voip_rating_popup_config.h"

#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace voip_rating_detail
    {
        using namespace core::tools::records;

        void append_ints(const rapidjson::Value& _object, const char* _name, std::vector<int32_t>& _out)
        {
            const auto array = find(_object, _name);
            if (!array || !array->IsArray())
                return;
            for (const auto& v : array->GetArray())
            {
                if (v.IsInt())
                    _out.push_back(v.GetInt());
            }
        }

        void set_if_not_empty(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }
    } // namespace voip_rating_detail

    voip_rating_popup_config::voip_rating_popup_config()
    {
        reset();
    }

    void voip_rating_popup_config::reset()
    {
        show_on_call_number.clear();
        show_rate_window = false;
        show_on_call_dur_min_secs = std::numeric_limits<int32_t>::max();
        second_popup_stars.clear();
        categories.clear();
        survey_id.clear();
    }

    bool voip_rating_popup_config::unserialize(const rapidjson::Value& _root)
    {
        using namespace voip_rating_detail;

        const auto show = find(_root, "show_voip_rating");
        show_rate_window = show && show->IsBool() && show->GetBool();
        if (!show_rate_window)
            return true;

        if (const auto rating = find(_root, "voip_rating"); rating && rating->IsObject())
        {
            append_ints(*rating, "second_popup_stars", second_popup_stars);
            append_ints(*rating, "show_on_call", show_on_call_number);
            read_int(*rating, "show_on_duration", show_on_call_dur_min_secs);
            read_string(*rating, "survey_id", survey_id);
        }

        const auto groups = find(_root, "problemGroups");
        const auto translates = find(_root, "translates");
        if (!groups || !groups->IsArray() || !translates || !translates->IsObject())
            return true;

        const auto texts = find(*translates, "reason");
        for (const auto& group : groups->GetArray())
        {
            if (!group.IsObject())
                continue;
            for (const auto& member : group.GetObject())
            {
                category c;
                c.category_id.assign(member.name.GetString(), member.name.GetStringLength());
                if (member.value.IsArray())
                {
                    for (const auto& id : member.value.GetArray())
                    {
                        if (!id.IsString())
                            continue;
                        const auto text = texts ? find(*texts, id.GetString()) : nullptr;
                        if (!text || !text->IsString())
                            continue;
                        c.reasons.push_back(
                            {std::string(id.GetString(), id.GetStringLength()), std::string(text->GetString(), text->GetStringLength())});
                    }
                }
                categories.push_back(std::move(c));
            }
        }

        read_string(*translates, "title", survey_title);
        read_string(*translates, "rate_title", rate_title);
        return true;
    }

    void voip_rating_popup_config::serialize(coll_helper& _coll) const
    {
        using namespace voip_rating_detail;

        _coll.set_value_as_bool("show_rate_window", show_rate_window);
        set_if_not_empty(_coll, "rate_title", rate_title);
        _coll.set_value_as_int("show_on_call_dur_min_secs", show_on_call_dur_min_secs);
        add_int_array(_coll, "show_on_call_number", show_on_call_number);
        add_int_array(_coll, "second_popup_stars", second_popup_stars);

        std::vector<coll_helper> category_colls;
        category_colls.reserve(categories.size());
        for (const auto& c : categories)
        {
            auto category_coll = make_child(_coll);
            set_if_not_empty(category_coll, "category_id", c.category_id);
            std::vector<coll_helper> reason_colls;
            reason_colls.reserve(c.reasons.size());
            for (const auto& r : c.reasons)
            {
                auto reason_coll = make_child(_coll);
                set_if_not_empty(reason_coll, "display_string", r.display_string);
                set_if_not_empty(reason_coll, "reason_id", r.reason_id);
                reason_colls.push_back(std::move(reason_coll));
            }
            add_collection_array(category_coll, "reasons", reason_colls);
            category_colls.push_back(std::move(category_coll));
        }
        add_collection_array(_coll, "categories", category_colls);

        set_if_not_empty(_coll, "survey_id", survey_id);
        set_if_not_empty(_coll, "survey_title", survey_title);
    }
} // namespace core::wim
