#include "core/tools/helpers.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/thread_name.h"

TEST(helpers_test, to_string_with_precision_counts_significant_digits)
{
    struct case_t
    {
        double value;
        int precision;
        const char* expected;
    };
    const case_t cases[] = {
        {1.5, 1, "2"}, {1024, 1, "1e+03"}, {2.25, 3, "2.25"}, {0.125, 2, "0.12"}, {3.0, 6, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::tools::to_string_with_precision(c.value, c.precision), c.expected) << c.value << " / " << c.precision;
}

TEST(helpers_test, salted_sha256_hex_hashes_the_salt_before_the_text)
{
    EXPECT_EQ(core::tools::salted_sha256_hex("abc", ""), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(core::tools::salted_sha256_hex("", ""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // "ab" + "c" is the same bytes as "abc"
    EXPECT_EQ(core::tools::salted_sha256_hex("c", "ab"), core::tools::salted_sha256_hex("abc", ""));
    EXPECT_NE(core::tools::salted_sha256_hex("1234", "42"), core::tools::salted_sha256_hex("42", "1234"));
}

TEST(helpers_test, naming_a_thread_for_a_debugger_does_nothing_without_one)
{
    char before[16];
    const std::string name(platform::current_thread_name_buffer(before));
    core::tools::set_thread_name_for_debugger(static_cast<uint32_t>(syscall(SYS_gettid)), "renamed thread");
    core::tools::set_thread_name_for_debugger(static_cast<uint32_t>(syscall(SYS_gettid)), nullptr);
    char after[16];
    EXPECT_EQ(std::string(platform::current_thread_name_buffer(after)), name);
}
