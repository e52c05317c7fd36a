#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "core/zdicts/builtin_dicts.h"

TEST(builtin_dicts_test, both_dictionaries_are_zstd_dictionaries_of_the_registered_size)
{
    struct case_t
    {
        const unsigned char* data;
        std::size_t embedded_size;
        std::size_t registered_size;
        uint32_t id;
    };
    const case_t cases[] = {
        {core::builtin_request_dict_data(), core::zdicts::builtin_request_dict_size, core::zdicts::builtin_request_dict_bytes, 210720},
        {core::builtin_response_dict_data(), core::zdicts::builtin_response_dict_size, core::zdicts::builtin_response_dict_bytes, 210721},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // registering more bytes than are embedded would read past the array
        EXPECT_EQ(c.embedded_size, c.registered_size);
        const unsigned char magic[] = {0x37, 0xA4, 0x30, 0xEC};
        EXPECT_EQ(std::memcmp(c.data, magic, 4), 0);
        const uint32_t id = uint32_t(c.data[4]) | uint32_t(c.data[5]) << 8 | uint32_t(c.data[6]) << 16 | uint32_t(c.data[7]) << 24;
        EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(core::zdicts::builtin_request_dict_bytes, 141206u);
    EXPECT_EQ(core::zdicts::builtin_response_dict_bytes, 129641u);
    // the embedded arrays themselves, not copies
    EXPECT_EQ(core::builtin_request_dict_data(), core::zdicts::builtin_request_dict);
    EXPECT_EQ(core::builtin_response_dict_data(), core::zdicts::builtin_response_dict);
}
