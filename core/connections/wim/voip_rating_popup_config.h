#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // When and how the GUI asks the user to rate a call, from the remote configuration text
    // "voip_rating_popup_json_config". Lives for one GUI request.
    class voip_rating_popup_config
    {
    public:
        struct reason
        {
            std::string reason_id;
            std::string display_string;
        };

        struct category
        {
            std::string category_id;
            std::vector<reason> reasons;
        };

        voip_rating_popup_config();

        voip_rating_popup_config(const voip_rating_popup_config&) = delete;
        voip_rating_popup_config& operator=(const voip_rating_popup_config&) = delete;

        // Back to the start values; rate_title and survey_title keep their texts.
        void reset();

        // Reads the configuration's root object; lists are only appended to, so it expects a fresh
        // record. Nothing beyond "show_voip_rating" is read unless that is the JSON value true.
        bool unserialize(const rapidjson::Value& _root);
        // The GUI form of "voip_calls_quality_popup_conf".
        void serialize(coll_helper& _coll) const;

        bool show_rate_window = false;
        std::vector<int32_t> show_on_call_number;
        // no call is that long unless the configuration says otherwise
        int32_t show_on_call_dur_min_secs = std::numeric_limits<int32_t>::max();
        std::vector<int32_t> second_popup_stars;
        std::string rate_title;
        std::vector<category> categories;
        std::string survey_id;
        std::string survey_title;
    };
} // namespace core::wim
