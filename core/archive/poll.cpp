#include "poll.h"

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::archive
{
    namespace
    {
        void read_bool(const rapidjson::Value& _object, const char* _name, bool& _out)
        {
            if (const auto v = tools::records::find(_object, _name); v && v->IsBool())
                _out = v->GetBool();
        }
    } // namespace

    bool poll_data::unserialize(const rapidjson::Value& _node)
    {
        using tools::records::read_string;
        read_string(_node, "id", id);
        read_string(_node, "myAnswerId", my_answer_id);
        read_string(_node, "type", type);
        read_bool(_node, "closed", closed);
        read_bool(_node, "canStop", can_stop);

        const auto list = tools::records::find(_node, "answers");
        if (!list || !list->IsArray())
            return true;

        answers.reserve(answers.size() + list->Size());
        for (const auto& item : list->GetArray())
        {
            answer a;
            read_string(item, "answerId", a.answer_id);
            read_string(item, "text", a.text);
            // a count that is no 64-bit integer (text, fraction) is unknown
            tools::records::read_int64(item, "votes", a.votes);
            answers.push_back(std::move(a));
        }
        return true;
    }

    void poll_data::serialize(coll_helper& _coll) const
    {
        auto poll = tools::records::make_child(_coll);
        std::vector<coll_helper> items;
        items.reserve(answers.size());
        for (const auto& a : answers)
        {
            auto item = tools::records::make_child(_coll);
            item.set_value_as_int64("votes", a.votes);
            if (!a.text.empty())
                item.set_value_as_string("answer", a.text);
            if (!a.answer_id.empty())
                item.set_value_as_string("answer_id", a.answer_id);
            items.push_back(std::move(item));
        }
        tools::records::add_collection_array(poll, "answers", items);
        if (!my_answer_id.empty())
            poll.set_value_as_string("my_answer_id", my_answer_id);
        if (!id.empty())
            poll.set_value_as_string("id", id);
        if (!type.empty())
            poll.set_value_as_string("type", type);
        poll.set_value_as_bool("can_stop", can_stop);
        poll.set_value_as_bool("closed", closed);
        tools::records::add_collection(_coll, "poll", poll);
    }

    bool poll_data::unserialize(const coll_helper& _poll)
    {
        tools::records::read_string(_poll, "id", id);
        tools::records::read_string(_poll, "type", type);
        for (const auto& item : tools::records::get_collection_array(_poll, "answers"))
        {
            answer a;
            if (!item.get())
            {
                answers.push_back(std::move(a));
                continue;
            }
            tools::records::read_string(item, "answer", a.text);
            if (item.is_value_exist("votes"))
                a.votes = item.get_value_as_int64("votes");
            answers.push_back(std::move(a));
        }
        return true;
    }
} // namespace core::archive
