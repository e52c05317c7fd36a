#include "im_container_fixture.h"

#include "tests/support/log_capture.h"

namespace
{
    using core_testing::im_container_fixture;
    using ::testing::_;

    class im_container_router : public im_container_fixture
    {
    };
} // namespace

TEST_F(im_container_router, UnknownAndCaseChangedNamesReachNoHandler)
{
    testing_support::log_capture log;
    // a strict mock: any call would fail the test
    for (const char* name : {"Draft/Get", "draft/get/", " draft/get", "draft/GET", "no/such/name", ""})
        send(name, 1, [](core::coll_helper& _c, auto&) { _c.set_value_as_string("contact", "c@x"); });
    EXPECT_TRUE(log.lines().empty()) << "the container logs nothing of its own";

    EXPECT_CALL(im(), get_draft("c@x"));
    send("draft/get", 2, [](core::coll_helper& _c, auto&) { _c.set_value_as_string("contact", "c@x"); });
}
