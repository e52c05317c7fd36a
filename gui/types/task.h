#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "gui/types/thread.h"

namespace core
{
    class coll_helper;
    class icollection;
} // namespace core

namespace Data
{
    enum class TaskStatus : int32_t
    {
        New = 1,
        InProgress = 2,
        Ready = 3,
        Rejected = 4,
        Closed = 5,
    };

    // The text shown for a status; anything outside 2 to 5 is "New".
    QString getTaskStatusText(int32_t _status);

    class TaskData
    {
    public:
        struct Params
        {
            QString title;
            QString assignee;
            // the editor's copy of the deadline; never written
            QDateTime endTimeCopy;
            QDateTime endTime;
            TaskStatus status = TaskStatus(0);
            QStringList tags;
            int priority = 2;
            int label = 0;
            QString creator;
            QString threadId;
            QDateTime createTime;
            QDateTime lastChange;
            QList<int> allowedStatuses;
        };

        TaskData();

        QString id;
        Params params;
        std::shared_ptr<ThreadUpdate> threadUpdate;
        bool editorTouched = false;

        // Stores the task under "task" of the target.
        void serialize(core::icollection* _target) const;
        void unserialize(const core::coll_helper& _coll);

        QString getTagsText() const;
        QString getStatusText() const { return getTaskStatusText(static_cast<int32_t>(params.status)); }
        bool hasId() const { return !id.isEmpty(); }
        bool hasThread() const { return !params.threadId.isEmpty(); }
        bool hasAllowedStatuses() const { return !params.allowedStatuses.isEmpty(); }
        bool hasIdAndTitle() const { return !id.isEmpty() && !params.title.isEmpty(); }
        bool isEmpty() const { return id.isEmpty() && params.title.isEmpty(); }
        bool hasIdWithoutTitle() const { return !id.isEmpty() && params.title.isEmpty(); }
        bool hasTitleWithoutId() const { return id.isEmpty() && !params.title.isEmpty(); }
    };

    // Only the fields of a task that changed.
    struct TaskChange
    {
        TaskChange() = default;
        TaskChange(const QString& _id, int _status);
        TaskChange(const TaskData& _old, const TaskData& _new);

        QString id;
        std::optional<QString> title;
        std::optional<QString> assignee;
        std::optional<QDateTime> endTime;
        std::optional<int> status;
        std::optional<int> priority;
        std::optional<int> label;
        std::optional<QStringList> tags;
        std::optional<QStringList> addedTags;
        std::optional<QStringList> removedTags;

        // Stores the change under "task" of the target.
        void serialize(core::icollection* _target) const;
        void unserialize(const core::coll_helper& _coll);
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::TaskData)
