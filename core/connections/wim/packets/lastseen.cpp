#include "lastseen.h"

#include <string_view>

#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace
    {
        lastseen::state state_from_word(std::string_view _word)
        {
            if (_word == "absent")
                return lastseen::state::absent;
            if (_word == "blocked")
                return lastseen::state::blocked;
            if (_word == "bot")
                return lastseen::state::bot;
            return lastseen::state::none;
        }

        std::string_view word_of(lastseen::state _state)
        {
            switch (_state)
            {
            case lastseen::state::absent:
                return "absent";
            case lastseen::state::blocked:
                return "blocked";
            case lastseen::state::bot:
                return "bot";
            case lastseen::state::none:
                break;
            }
            return "active";
        }
    } // namespace

    void lastseen::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        state_ = state::none;
        time_.reset();

        if (const auto user_state = find(_node, "userState"))
        {
            if (user_state->IsObject())
            {
                int64_t time = 0;
                if (read_int64(*user_state, "lastseen", time))
                    time_ = time;
                std::string word;
                if (read_string(*user_state, "state", word))
                    state_ = state_from_word(word);
            }
            else if (user_state->IsString())
            {
                state_ = state_from_word(as_view(*user_state));
            }
            return;
        }

        int64_t time = 0;
        if (read_int64(_node, "lastseen", time))
            time_ = time;
    }

    void lastseen::serialize(coll_helper& _coll) const
    {
        auto child = tools::records::make_child(_coll);
        if (state_ != state::none)
            child.set_value_as_string("state", word_of(state_));
        else if (time_)
            child.set_value_as_int64("time", *time_);
        tools::records::add_collection(_coll, "lastseen", child);
    }

    void lastseen::to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        rapidjson::Value user_state(rapidjson::kObjectType);
        if (state_ != state::none)
            tools::records::add_string(user_state, "state", word_of(state_), _a);
        else if (time_ && *time_ >= 0)
            user_state.AddMember("lastseen", *time_, _a);
        if (!user_state.ObjectEmpty())
            _node.AddMember("userState", std::move(user_state), _a);
    }
} // namespace core::wim
