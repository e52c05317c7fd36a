#include "gui/types/poll.h"

#include "core/coll_helper.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    void PollData::unserialize(core::icollection* _coll)
    {
        const core::coll_helper c(_coll, false);
        if (c.is_value_exist("my_answer_id"))
            myAnswerId = QString::fromUtf8(c.get_value_as_string("my_answer_id"));
        if (c.is_value_exist("id"))
            id = QString::fromUtf8(c.get_value_as_string("id"));
        if (c.is_value_exist("can_stop"))
            canStop = c.get_value_as_bool("can_stop");
        if (c.is_value_exist("closed"))
            closed = c.get_value_as_bool("closed");
        if (c.is_value_exist("type"))
        {
            const std::string_view t = c.get_value_as_string("type");
            type = t == "public" ? public_poll : (t == "anon" ? anon_poll : none);
        }
        if (!c.is_value_exist("answers"))
            return;
        const auto array = c.get_value_as_array("answers");
        if (!array)
            return;
        answers.reserve(answers.size() + size_t(array->size()));
        int64_t total = 0;
        for (int32_t i = 0, size = array->size(); i < size; ++i)
        {
            const auto value = array->get_at(i);
            const core::coll_helper element(value ? value->get_as_collection() : nullptr, false);
            auto answer = std::make_shared<Answer>();
            if (element.is_value_exist("answer"))
                answer->text = QString::fromUtf8(element.get_value_as_string("answer"));
            if (element.is_value_exist("answer_id"))
                answer->answerId = QString::fromUtf8(element.get_value_as_string("answer_id"));
            if (element.is_value_exist("votes"))
                answer->votes = element.get_value_as_int64("votes");
            // wraps instead of overflowing on absurd counts from outside
            total = int64_t(uint64_t(total) + uint64_t(answer->votes));
            if (!answer->answerId.isEmpty())
                answersById[answer->answerId] = answer;
            answers.push_back(std::move(answer));
        }
        votes = total;
    }

    void PollData::serialize(core::icollection* _target) const
    {
        if (!_target)
            return;
        Ui::gui_coll_helper poll(_target->create_collection(), true);
        poll.set_value_as_qstring("id", id);
        core::iarray* array = _target->create_array();
        array->reserve(int32_t(answers.size()));
        for (const auto& answer : answers)
        {
            Ui::gui_coll_helper entry(_target->create_collection(), true);
            entry.set_value_as_qstring("answer", answer->text);
            core::ivalue* v = _target->create_value();
            v->set_as_collection(entry.get());
            array->push_back(v);
            v->release();
        }
        poll.set_value_as_array("answers", array);
        array->release();
        core::coll_helper target(_target, false);
        target.set_value_as_collection("poll", poll.get());
    }
} // namespace Data
