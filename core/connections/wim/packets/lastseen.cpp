#include "core/connections/wim/packets/lastseen.h"

#include <string_view>

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace
    {
        using namespace core::tools::records;

        lastseen::user_state state_from_word(std::string_view _word)
        {
            if (_word == "absent")
                return lastseen::user_state::absent;
            if (_word == "blocked")
                return lastseen::user_state::blocked;
            if (_word == "bot")
                return lastseen::user_state::bot;
            return lastseen::user_state::none;
        }

        std::string_view state_word(lastseen::user_state _state)
        {
            switch (_state)
            {
            case lastseen::user_state::absent:
                return "absent";
            case lastseen::user_state::blocked:
                return "blocked";
            case lastseen::user_state::bot:
                return "bot";
            case lastseen::user_state::none:
                break;
            }
            return "active";
        }

        std::optional<int64_t> read_time_member(const rapidjson::Value& _node)
        {
            int64_t time = 0;
            if (read_int64(_node, "lastseen", time))
                return time;
            return std::nullopt;
        }
    } // namespace

    void lastseen::unserialize(const rapidjson::Value& _node)
    {
        state_ = user_state::none;
        time_.reset();

        const auto user_state_node = find(_node, "userState");
        if (!user_state_node)
        {
            time_ = read_time_member(_node);
            return;
        }

        if (user_state_node->IsObject())
        {
            time_ = read_time_member(*user_state_node);
            std::string word;
            if (read_string(*user_state_node, "state", word))
                state_ = state_from_word(word);
        }
        else if (user_state_node->IsString())
        {
            state_ = state_from_word(as_view(*user_state_node));
        }
    }

    void lastseen::serialize(coll_helper& _coll) const
    {
        auto child = make_child(_coll);
        if (state_ != user_state::none)
            child.set_value_as_string("state", state_word(state_));
        else if (time_)
            child.set_value_as_int64("time", *time_);
        add_collection(_coll, "lastseen", child);
    }

    void lastseen::to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        rapidjson::Value object(rapidjson::kObjectType);
        if (state_ != user_state::none)
            add_string(object, "state", state_word(state_), _a);
        else if (time_ && *time_ >= 0)
            object.AddMember("lastseen", *time_, _a);

        if (!object.ObjectEmpty())
            _node.AddMember("userState", std::move(object), _a);
    }
} // namespace core::wim
