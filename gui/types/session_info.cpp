#include "gui/types/session_info.h"

#include "core/coll_helper.h"

namespace Data
{
    AuthParams unserializeAuthParams(const core::coll_helper& _coll)
    {
        AuthParams params;
        params.aimsid_ = QString::fromUtf8(_coll.get_value_as_string("aimsid"));
        params.tasksAimsid_ = QString::fromUtf8(_coll.get_value_as_string("tasks_aimsid"));
        return params;
    }

    ProviderInfo unserializeProviderInfo(const core::coll_helper& _coll)
    {
        ProviderInfo info;
        info.available = _coll.get_value_as_bool("available");
        info.createdAt = QString::fromUtf8(_coll.get_value_as_string("createdAt"));
        info.iconUrl = QString::fromUtf8(_coll.get_value_as_string("iconUrl"));
        info.type = QString::fromUtf8(_coll.get_value_as_string("type"));
        info.name = info.type;
        return info;
    }

    void unserializeSessionInfo(const core::coll_helper& _coll, SessionInfo& _info)
    {
        const auto text = [&_coll](std::string_view _name) { return QString::fromUtf8(_coll.get_value_as_string(_name)).trimmed(); };
        _info.os = text("os");
        _info.name = text("name");
        _info.location = text("location");
        _info.ip = text("ip");
        _info.hash = text("hash");
        _info.started = QDateTime::fromSecsSinceEpoch(_coll.get_value_as_int64("started"));
        _info.current = _coll.get_value_as_bool("current");
    }
} // namespace Data
