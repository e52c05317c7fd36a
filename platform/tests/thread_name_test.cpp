#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/thread_name.h"

TEST(ThreadName, CutTo15BytesOnCharacterBoundary)
{
    const struct
    {
        std::string given;
        std::string seen;
    } cases[] = {
        {"core main", "core main"},
        {"ae_core_async_executer", "ae_core_async_e"},
        {std::string(14, 'a') + "\xC3\xA9", std::string(14, 'a')}, // 'é' would straddle byte 15
    };
    for (const auto& c : cases)
    {
        std::string seen;
        std::thread([&] {
            platform::set_current_thread_name(c.given);
            char buf[16];
            seen = std::string(platform::current_thread_name_buffer(buf));
        }).join();
        EXPECT_EQ(seen, c.seen);
    }
}
