#include "subscription_type.h"

namespace core::wim::subscriptions
{
    std::string_view subscription_type_name(subscription_type _type)
    {
        switch (_type)
        {
        case subscription_type::antivirus:
            return "antivirus";
        case subscription_type::status:
            return "status";
        case subscription_type::call_room_info:
            return "callRoomInfo";
        case subscription_type::thread_update:
            return "threadUpdate";
        case subscription_type::task:
            return "task";
        case subscription_type::tasks_counter:
            return "unreadTasksCount";
        case subscription_type::mails_counter:
            return "unreadEmailsCount";
        case subscription_type::cloud_file_status:
            return "cloudFileStatus";
        case subscription_type::user_state:
            return "userState";
        case subscription_type::mini_apps_settings:
            return "miniAppsSettings";
        }
        return {};
    }

    const std::vector<subscription_type>& default_subscription_types()
    {
        static const std::vector<subscription_type> types = {subscription_type::status};
        return types;
    }
} // namespace core::wim::subscriptions
