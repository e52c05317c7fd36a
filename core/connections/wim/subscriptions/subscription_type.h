#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace core::wim::subscriptions
{
    // Extra event kinds the client asks the service for; the numbers are fixed, the names are the wire's.
    enum class subscription_type : int32_t
    {
        antivirus = 1,
        status = 2,
        call_room_info = 3,
        thread_update = 4,
        task = 5,
        tasks_counter = 6,
        mails_counter = 7,
        cloud_file_status = 8,
        user_state = 9,
        mini_apps_settings = 10,
    };

    // Empty for a value outside the table.
    std::string_view subscription_type_name(subscription_type _type);

    // What the session start subscribes to; one list for the whole process.
    const std::vector<subscription_type>& default_subscription_types();
} // namespace core::wim::subscriptions
