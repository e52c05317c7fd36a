#include "gui/types/task.h"

#include <algorithm>

#include <QCoreApplication>

#include "core/coll_helper.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    namespace task_detail
    {
        QString taskText(const core::coll_helper& _coll, std::string_view _key)
        {
            return QString::fromUtf8(_coll.get_value_as_string(_key));
        }

        // 0 is no time at all.
        QDateTime taskTime(const core::coll_helper& _coll, std::string_view _key)
        {
            const auto seconds = _coll.get_value_as_int64(_key);
            return seconds == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds);
        }

        QStringList readTags(const core::coll_helper& _coll, std::string_view _key)
        {
            QStringList tags;
            for (auto& tag : Ui::toContainerOfStrings(_coll.get_value_as_array(_key)))
                tags.push_back(std::move(tag));
            return tags;
        }

        void writeStrings(Ui::gui_coll_helper& _coll, std::string_view _key, const QStringList& _strings)
        {
            QStringList kept;
            for (const auto& s : _strings)
            {
                if (!s.isEmpty())
                    kept.push_back(s);
            }
            auto array = Ui::toArrayOfStrings(kept, _coll);
            _coll.set_value_as_array(_key, array.get());
        }

        void storeTask(core::icollection* _target, const Ui::gui_coll_helper& _task)
        {
            core::coll_helper target(_target, false);
            target.set_value_as_collection("task", _task.get());
        }
    } // namespace task_detail

    using namespace task_detail;

    QString getTaskStatusText(int32_t _status)
    {
        switch (static_cast<TaskStatus>(_status))
        {
        case TaskStatus::InProgress:
            return QCoreApplication::translate("task", "In progress");
        case TaskStatus::Ready:
            return QCoreApplication::translate("task", "Ready");
        case TaskStatus::Rejected:
            return QCoreApplication::translate("task", "Rejected");
        case TaskStatus::Closed:
            return QCoreApplication::translate("task", "Closed");
        default:
            return QCoreApplication::translate("task", "New");
        }
    }

    TaskData::TaskData() : threadUpdate(std::make_shared<ThreadUpdate>()) {}

    void TaskData::serialize(core::icollection* _target) const
    {
        if (!_target)
            return;
        Ui::gui_coll_helper task(_target->create_collection(), true);
        if (!id.isEmpty())
            task.set_value_as_qstring("id", id);

        Ui::gui_coll_helper p(_target->create_collection(), true);
        p.set_value_as_qstring("title", params.title);
        if (!params.assignee.isEmpty())
            p.set_value_as_qstring("assignee", params.assignee);
        if (params.endTime.isValid())
            p.set_value_as_int64("end_time", params.endTime.toSecsSinceEpoch());
        p.set_value_as_int("status", static_cast<int32_t>(params.status));
        p.set_value_as_int("priority", params.priority);
        p.set_value_as_int("label", params.label);
        if (!params.creator.isEmpty())
            p.set_value_as_qstring("creator", params.creator);
        if (!params.threadId.isEmpty())
            p.set_value_as_qstring("thread_id", params.threadId);
        if (params.createTime.isValid())
            p.set_value_as_int64("create_time", params.createTime.toSecsSinceEpoch());
        if (params.lastChange.isValid())
            p.set_value_as_int64("last_change", params.lastChange.toSecsSinceEpoch());

        core::iarray* statuses = _target->create_array();
        statuses->reserve(params.allowedStatuses.size());
        for (const auto s : params.allowedStatuses)
        {
            core::ivalue* v = _target->create_value();
            v->set_as_int(s);
            statuses->push_back(v);
            v->release();
        }
        p.set_value_as_array("allowed_statuses", statuses);
        statuses->release();

        const bool anyTag = std::any_of(params.tags.begin(), params.tags.end(), [](const QString& _t) { return !_t.isEmpty(); });
        if (anyTag)
            writeStrings(p, "tags", params.tags);

        task.set_value_as_collection("params", p.get());
        storeTask(_target, task);
    }

    void TaskData::unserialize(const core::coll_helper& _coll)
    {
        if (_coll.is_value_exist("params"))
        {
            const core::coll_helper p(_coll.get_value_as_collection("params"), false);
            if (p.is_value_exist("title"))
                params.title = taskText(p, "title");
            if (p.is_value_exist("assignee"))
                params.assignee = taskText(p, "assignee");
            if (p.is_value_exist("creator"))
                params.creator = taskText(p, "creator");
            if (p.is_value_exist("thread_id"))
                params.threadId = taskText(p, "thread_id");
            if (p.is_value_exist("status"))
                params.status = static_cast<TaskStatus>(p.get_value_as_int("status"));
            if (p.is_value_exist("priority"))
                params.priority = p.get_value_as_int("priority");
            if (p.is_value_exist("label"))
                params.label = p.get_value_as_int("label");
            if (p.is_value_exist("end_time"))
            {
                params.endTime = taskTime(p, "end_time");
                params.endTimeCopy = params.endTime;
            }
            if (p.is_value_exist("create_time"))
                params.createTime = taskTime(p, "create_time");
            if (p.is_value_exist("last_change"))
                params.lastChange = taskTime(p, "last_change");
            if (const auto statuses = p.get_value_as_array("allowed_statuses"))
            {
                for (int32_t i = 0, size = statuses->size(); i < size; ++i)
                {
                    const auto v = statuses->get_at(i);
                    params.allowedStatuses.push_back(v ? v->get_as_int() : 0);
                }
            }
            if (p.is_value_exist("tags"))
                params.tags = readTags(p, "tags");
        }
        if (_coll.is_value_exist("id"))
            id = taskText(_coll, "id");
        if (_coll.is_value_exist("thread_update"))
        {
            const core::coll_helper update(_coll.get_value_as_collection("thread_update"), false);
            threadUpdate->unserialize(update);
        }
    }

    QString TaskData::getTagsText() const
    {
        if (params.tags.isEmpty())
            return QString();
        return QLatin1Char('#') + params.tags.join(QStringLiteral(" #"));
    }

    TaskChange::TaskChange(const QString& _id, int _status) : id(_id), status(_status) {}

    TaskChange::TaskChange(const TaskData& _old, const TaskData& _new) : id(_old.id)
    {
        const auto& o = _old.params;
        const auto& n = _new.params;
        if (o.title != n.title)
            title = n.title;
        if (o.assignee != n.assignee)
            assignee = n.assignee;
        if (o.endTime != n.endTime)
            endTime = n.endTime;
        if (o.status != n.status)
            status = static_cast<int>(n.status);
        if (o.priority != n.priority)
            priority = n.priority;
        if (o.label != n.label)
            label = n.label;
        // an empty list is always sent, so the service clears the tags
        if (o.tags != n.tags || n.tags.isEmpty())
            tags = n.tags;
        if (assignee && !status)
            status = static_cast<int>(TaskStatus::New);
    }

    void TaskChange::serialize(core::icollection* _target) const
    {
        if (!_target)
            return;
        Ui::gui_coll_helper task(_target->create_collection(), true);
        task.set_value_as_qstring("id", id);
        if (title)
            task.set_value_as_qstring("title", *title);
        if (assignee)
            task.set_value_as_qstring("assignee", *assignee);
        if (endTime)
            task.set_value_as_int64("end_time", endTime->isValid() ? endTime->toSecsSinceEpoch() : 0);
        if (status)
            task.set_value_as_int("status", *status);
        if (priority)
            task.set_value_as_int("priority", *priority);
        if (label)
            task.set_value_as_int("label", *label);
        if (tags)
            writeStrings(task, "tags", *tags);
        if (addedTags)
            writeStrings(task, "added_tags", *addedTags);
        if (removedTags)
            writeStrings(task, "removed_tags", *removedTags);
        storeTask(_target, task);
    }

    void TaskChange::unserialize(const core::coll_helper& _coll)
    {
        if (_coll.is_value_exist("title"))
            title = taskText(_coll, "title");
        if (_coll.is_value_exist("assignee"))
            assignee = taskText(_coll, "assignee");
        if (_coll.is_value_exist("end_time"))
            endTime = taskTime(_coll, "end_time");
        if (_coll.is_value_exist("status"))
            status = _coll.get_value_as_int("status");
        if (_coll.is_value_exist("priority"))
            priority = _coll.get_value_as_int("priority");
        if (_coll.is_value_exist("label"))
            label = _coll.get_value_as_int("label");
        if (_coll.is_value_exist("tags"))
            tags = readTags(_coll, "tags");
        if (_coll.is_value_exist("added_tags"))
            addedTags = readTags(_coll, "added_tags");
        if (_coll.is_value_exist("removed_tags"))
            removedTags = readTags(_coll, "removed_tags");
    }
} // namespace Data
