#include <gtest/gtest.h>

#include "common.shared/encryption/cipher.h"

namespace
{
    // The messenger always has its master key before the core starts (the GUI reads it from
    // the credential store), and files that should be encrypted are never written without it:
    // the core's tests run with a master key as well.
    class master_key_environment : public ::testing::Environment
    {
    public:
        void SetUp() override { common::encryption::set_master_key("core tests master key"); }
    };

    [[maybe_unused]] ::testing::Environment* const master_key = ::testing::AddGlobalTestEnvironment(new master_key_environment);
} // namespace
