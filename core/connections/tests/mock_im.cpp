#include "mock_im.h"

namespace core_testing
{
    mock_im::mock_im() : core::null_im(core::im_login_id(std::string(), 1), nullptr, nullptr) {}
    mock_im::~mock_im() = default;
} // namespace core_testing
