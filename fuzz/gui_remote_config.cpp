// Arbitrary bytes as the "data" text of "quorix/update/data": installing it and every kind of
// lookup, with the feature switches that read it, must never crash; a text that does not parse
// keeps the values before it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/remote_config.h"
#include "gui/utils/features.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    Logic::updateRemoteConfigText(R"({"sentinel": 1})");
    core::coll_helper c(new core::collection(), true);
    c.set_value_as_string("data", std::string_view(reinterpret_cast<const char*>(_data), _size));
    Logic::updateRemoteConfig(c);

    for (const char* key : {"sentinel", "a", "", "scheduled-messages", "phone_allowed", "bots_commands_disabled", "additional_theme"})
    {
        (void)Logic::remoteConfigBool(key, false);
        (void)Logic::remoteConfigInt(key, 0);
        (void)Logic::remoteConfigInt64(key, 0);
        (void)Logic::remoteConfigString(key, QString());
        (void)Logic::remoteConfigStdString(key, std::string());
        (void)Logic::remoteConfigJson(key, QString());
        (void)Logic::remoteConfigJsonStdString(key, std::string());
    }
    (void)Utils::isScheduledMessagesEnabled();
    (void)Utils::getDisabledBotCommands();
    (void)Utils::getAdditionalThemes();
    (void)Utils::isPhoneAllowed();
    (void)Utils::getVoipCallUserLimit();
    (void)Utils::getDeleteAccountUrl(QStringLiteral("12345"));
    return 0;
}
