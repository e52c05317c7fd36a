#include <gtest/gtest.h>

#include "common.shared/encryption/cipher.h"

namespace
{
    // The messenger always has its master key before the core starts (the GUI reads it from
    // the credential store), and files that should be encrypted are never written without it:
    // every test of the core starts with a master key as well, whatever the test before it left.
    class master_key_listener : public ::testing::EmptyTestEventListener
    {
    public:
        void OnTestStart(const ::testing::TestInfo&) override { common::encryption::set_master_key("core tests master key"); }
    };

    [[maybe_unused]] const bool listener_added = []
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new master_key_listener);
        return true;
    }();
} // namespace
