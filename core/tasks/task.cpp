#include "task.h"

#include "../coll_helper.h"
#include "../tools/record_helpers.h"
#include "../utils.h"

namespace core::tasks
{
    namespace
    {
        using namespace core::tools::records;

        std::vector<int32_t> to_values(const std::vector<task_status>& _statuses)
        {
            std::vector<int32_t> result;
            result.reserve(_statuses.size());
            for (const auto status : _statuses)
                result.push_back(static_cast<int32_t>(status));
            return result;
        }

        rapidjson::Value make_string_array(const std::vector<std::string>& _texts, bool _skip_empty, json_allocator& _a)
        {
            rapidjson::Value array(rapidjson::kArrayType);
            array.Reserve(rapidjson::SizeType(_texts.size()), _a);
            for (const auto& text : _texts)
            {
                if (!(_skip_empty && text.empty()))
                    array.PushBack(make_string(text, _a), _a);
            }
            return array;
        }

        // The non-empty string under _name, if any.
        std::optional<std::string_view> non_empty_string(const rapidjson::Value& _node, const char* _name)
        {
            const auto v = find(_node, _name);
            if (!v || !v->IsString() || v->GetStringLength() == 0)
                return std::nullopt;
            return as_view(*v);
        }
    } // namespace

    void task_data::serialize(rapidjson::Value& _node, json_allocator& _a) const
    {
        add_string(_node, "title", title, _a);
        add_string(_node, "assignee", assignee, _a);
        _node.AddMember("endTime", to_seconds(end_time), _a);
        add_string(_node, "creator", creator, _a);
        add_string(_node, "threadId", thread_id, _a);
        _node.AddMember("createTime", to_seconds(create_time), _a);
        _node.AddMember("lastChange", to_seconds(last_change), _a);
        if (status != 0)
            add_string(_node, "status", status_to_string(static_cast<task_status>(status)), _a);
        if (priority)
            add_string(_node, "priority", priority_to_string(static_cast<task_priority>(*priority)), _a);
        if (label && *label != 0)
            add_string(_node, "label", label_to_string(static_cast<task_label>(*label)), _a);

        rapidjson::Value allowed(rapidjson::kArrayType);
        for (const auto value : allowed_statuses)
            allowed.PushBack(make_string(status_to_string(static_cast<task_status>(value)), _a), _a);
        _node.AddMember("allowedStatuses", allowed, _a);

        if (!tags.empty())
            _node.AddMember("tags", make_string_array(tags, false, _a), _a);
    }

    void task_data::unserialize(const rapidjson::Value& _node)
    {
        read_string(_node, "title", title);
        read_string(_node, "assignee", assignee);
        read_time(_node, "endTime", end_time);
        read_string(_node, "creator", creator);
        read_string(_node, "threadId", thread_id);
        read_time(_node, "createTime", create_time);
        read_time(_node, "lastChange", last_change);
        if (const auto name = non_empty_string(_node, "status"))
            status = static_cast<int32_t>(status_from_string(*name));
        if (const auto name = non_empty_string(_node, "priority"))
            priority = static_cast<int32_t>(priority_from_string(*name));
        if (const auto name = non_empty_string(_node, "label"))
            label = static_cast<int32_t>(label_from_string(*name));

        if (const auto allowed = find(_node, "allowedStatuses"); allowed && allowed->IsArray())
        {
            allowed_statuses.clear();
            for (const auto& element : allowed->GetArray())
            {
                if (element.IsString())
                    allowed_statuses.push_back(static_cast<int32_t>(status_from_string(as_view(element))));
            }
        }

        tags.clear();
        if (const auto array = find(_node, "tags"); array && array->IsArray())
        {
            for (const auto& element : array->GetArray())
            {
                if (element.IsString())
                    tags.emplace_back(as_view(element));
            }
        }
    }

    void task_data::serialize(coll_helper& _coll) const
    {
        if (!title.empty())
            _coll.set_value_as_string("title", title);
        if (!assignee.empty())
            _coll.set_value_as_string("assignee", assignee);
        _coll.set_value_as_int64("end_time", to_seconds(end_time));
        if (!creator.empty())
            _coll.set_value_as_string("creator", creator);
        if (!thread_id.empty())
            _coll.set_value_as_string("thread_id", thread_id);
        _coll.set_value_as_int64("create_time", to_seconds(create_time));
        _coll.set_value_as_int64("last_change", to_seconds(last_change));
        _coll.set_value_as_int("status", status);
        if (priority)
            _coll.set_value_as_int("priority", *priority);
        if (label)
            _coll.set_value_as_int("label", *label);
        add_int_array(_coll, "allowed_statuses", allowed_statuses);
        if (!tags.empty())
            add_string_array(_coll, "tags", tags);
    }

    void task_data::unserialize(const coll_helper& _coll)
    {
        if (_coll.is_value_exist("title"))
            title = _coll.get_value_as_string("title");
        if (_coll.is_value_exist("assignee"))
            assignee = _coll.get_value_as_string("assignee");
        if (_coll.is_value_exist("end_time"))
            end_time = from_seconds(_coll.get_value_as_int64("end_time"));
        if (_coll.is_value_exist("creator"))
            creator = _coll.get_value_as_string("creator");
        if (_coll.is_value_exist("thread_id"))
            thread_id = _coll.get_value_as_string("thread_id");
        if (_coll.is_value_exist("create_time"))
            create_time = from_seconds(_coll.get_value_as_int64("create_time"));
        if (_coll.is_value_exist("last_change"))
            last_change = from_seconds(_coll.get_value_as_int64("last_change"));
        if (_coll.is_value_exist("status"))
            status = _coll.get_value_as_int("status");
        if (_coll.is_value_exist("priority"))
            priority = _coll.get_value_as_int("priority");
        if (_coll.is_value_exist("label"))
            label = _coll.get_value_as_int("label");
        if (_coll.is_value_exist("allowed_statuses") && _coll.get_value_as_array("allowed_statuses"))
            allowed_statuses = get_int_array(_coll, "allowed_statuses");
        if (_coll.is_value_exist("tags") && _coll.get_value_as_array("tags"))
            tags = utils::get_string_vector(_coll, "tags");
    }

    void task_change::serialize(rapidjson::Value& _node, json_allocator& _a) const
    {
        add_string(_node, "taskId", id, _a);
        if (title)
            add_string(_node, "title", *title, _a);
        if (end_time)
            _node.AddMember("endTime", to_seconds(*end_time), _a);
        if (assignee)
            add_string(_node, "assignee", *assignee, _a);
        if (status && *status != 0)
            add_string(_node, "status", status_to_string(static_cast<task_status>(*status)), _a);
        if (priority)
            add_string(_node, "priority", priority_to_string(static_cast<task_priority>(*priority)), _a);
        if (label && *label != 0)
            add_string(_node, "label", label_to_string(static_cast<task_label>(*label)), _a);
        if (tags)
            _node.AddMember("tags", make_string_array(*tags, true, _a), _a);
        if (added_tags)
            _node.AddMember("added_tags", make_string_array(*added_tags, true, _a), _a);
        if (removed_tags)
            _node.AddMember("removed_tags", make_string_array(*removed_tags, true, _a), _a);
    }

    void task_change::serialize(coll_helper& _coll) const
    {
        coll_helper change = make_child(_coll);
        if (!id.empty())
            change.set_value_as_string("id", id);
        if (title && !title->empty())
            change.set_value_as_string("title", *title);
        if (assignee && !assignee->empty())
            change.set_value_as_string("assignee", *assignee);
        if (end_time)
            change.set_value_as_int64("end_time", to_seconds(*end_time));
        if (status)
            change.set_value_as_int("status", *status);
        if (priority)
            change.set_value_as_int("priority", *priority);
        if (label)
            change.set_value_as_int("label", *label);
        if (tags)
            add_string_array(change, "tags", *tags);
        if (added_tags)
            add_string_array(change, "added_tags", *added_tags);
        if (removed_tags)
            add_string_array(change, "removed_tags", *removed_tags);
        add_collection(_coll, "task", change);
    }

    void task_change::unserialize(const coll_helper& _coll)
    {
        if (_coll.is_value_exist("id"))
            id = _coll.get_value_as_string("id");
        if (_coll.is_value_exist("title"))
            title = _coll.get_value_as_string("title");
        if (_coll.is_value_exist("assignee"))
            assignee = _coll.get_value_as_string("assignee");
        if (_coll.is_value_exist("end_time"))
            end_time = from_seconds(_coll.get_value_as_int64("end_time"));
        if (_coll.is_value_exist("status"))
            status = _coll.get_value_as_int("status");
        if (_coll.is_value_exist("priority"))
            priority = _coll.get_value_as_int("priority");
        if (_coll.is_value_exist("label"))
            label = _coll.get_value_as_int("label");

        const auto read_list = [&_coll](std::string_view _name, std::optional<std::vector<std::string>>& _list)
        {
            if (_coll.is_value_exist(_name) && _coll.get_value_as_array(_name))
                _list = utils::get_string_vector(_coll, _name);
        };
        read_list("tags", tags);
        read_list("added_tags", added_tags);
        read_list("removed_tags", removed_tags);
    }

    bool task_change::has_changes() const
    {
        return title || assignee || end_time || status || added_tags || removed_tags || priority;
    }

    int64_t task_change::get_end_time() const
    {
        return end_time ? to_seconds(*end_time) : -1;
    }

    void task_change::set_end_time(int64_t _seconds)
    {
        end_time = from_seconds(_seconds);
    }

    void task::serialize(rapidjson::Value& _node, json_allocator& _a) const
    {
        add_string(_node, "taskId", id, _a);
        data.serialize(_node, _a);
        if (thread_update.get_parent_topic().get_type() != archive::thread_parent_topic::type::unknown)
        {
            rapidjson::Value update(rapidjson::kObjectType);
            thread_update.serialize(update, _a);
            _node.AddMember("threadUpdate", update, _a);
        }
        _node.AddMember("lastUsed", to_seconds(last_used), _a);
    }

    void task::unserialize(const rapidjson::Value& _node)
    {
        read_string(_node, "taskId", id);
        data.unserialize(_node);
        read_time(_node, "lastUsed", last_used);
        if (const auto update = find(_node, "threadUpdate"); update && update->IsObject())
            thread_update.unserialize(*update);
    }

    void task::serialize(coll_helper& _coll) const
    {
        coll_helper task_coll = make_child(_coll);
        if (!id.empty())
            task_coll.set_value_as_string("id", id);

        coll_helper params = make_child(_coll);
        data.serialize(params);
        add_collection(task_coll, "params", params);

        coll_helper update = make_child(_coll);
        thread_update.serialize(update);
        add_collection(task_coll, "thread_update", update);

        add_collection(_coll, "task", task_coll);
    }

    void task::unserialize(const coll_helper& _coll)
    {
        if (_coll.is_value_exist("id"))
            id = _coll.get_value_as_string("id");
        data = task_data();
        if (_coll.is_value_exist("params"))
            data.unserialize(coll_helper(_coll.get_value_as_collection("params"), false));
    }

    int64_t task::get_end_time() const
    {
        return to_seconds(data.end_time);
    }

    void task::set_end_time(int64_t _seconds)
    {
        data.end_time = from_seconds(_seconds);
    }

    int32_t task::get_role(const std::string& _user_id) const
    {
        if (_user_id == data.creator)
            return static_cast<int32_t>(task_role::creator);
        if (_user_id == data.assignee)
            return static_cast<int32_t>(task_role::assignee);
        return static_cast<int32_t>(task_role::other);
    }

    void task::apply_change(const task_change& _change, const std::string& _user_id)
    {
        if (_change.id != id)
            return;

        if (_change.title)
            data.title = *_change.title;
        if (_change.assignee)
            data.assignee = *_change.assignee;
        if (_change.end_time)
            data.end_time = *_change.end_time;
        if (_change.status && *_change.status != data.status)
        {
            data.status = *_change.status;
            // The role is taken after the assignee may have changed above.
            data.allowed_statuses =
                to_values(allowed_statuses(static_cast<task_status>(data.status), static_cast<task_role>(get_role(_user_id))));
        }
        if (_change.priority && data.priority != _change.priority)
            data.priority = _change.priority;
        if (_change.label && data.label != _change.label)
            data.label = _change.label;
        if (_change.tags)
            data.tags = *_change.tags;
    }
} // namespace core::tasks
