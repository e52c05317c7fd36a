#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace core
{
    class coll_helper;
}

// The GUI's copy of the remote configuration: the JSON object the core forwards from the quorix
// service. Every lookup returns the caller's default while nothing has arrived, or when the key
// is missing or holds another JSON type. Lookups may come from any thread.
namespace Logic
{
    class RemoteConfigValues;
    RemoteConfigValues& getRemoteConfigValues();

    // Replaces the values with the "data" text of "quorix/update/data"; a text that does not
    // parse as one JSON value keeps the old values.
    void updateRemoteConfig(const core::coll_helper& _collection);
    // The same for the text itself.
    void updateRemoteConfigText(const std::string& _data);

    bool remoteConfigBool(const char* _key, bool _default);
    int32_t remoteConfigInt(const char* _key, int32_t _default);
    int64_t remoteConfigInt64(const char* _key, int64_t _default);
    QString remoteConfigString(const char* _key, const QString& _default);
    std::string remoteConfigStdString(const char* _key, const std::string& _default);
    // An object or array written back as compact JSON text.
    QString remoteConfigJson(const char* _key, const QString& _default);
    std::string remoteConfigJsonStdString(const char* _key, const std::string& _default);
} // namespace Logic
