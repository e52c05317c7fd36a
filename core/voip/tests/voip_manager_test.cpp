#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/voip/voip_manager.h"
#include "core/tests/core_bridge_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    std::string describe(const std::function<void(core::coll_helper&)>& _fill)
    {
        core::coll_helper c(new core::collection(), true);
        _fill(c);
        std::ostringstream out;
        voip_manager::VoipManager::describe_voip_call(out, c);
        return out.str();
    }

    void set_texts(core::coll_helper& _c, const char* _name, std::initializer_list<const char*> _texts)
    {
        core::iarray* list = _c.get()->create_array();
        for (const char* t : _texts)
        {
            core::ivalue* v = _c.get()->create_value();
            v->set_as_string(t);
            list->push_back(v);
            v->release();
        }
        _c.set_value_as_array(_name, list);
        list->release();
    }
} // namespace

TEST(VoipCallDescription, OneStableLineOfTheParameters)
{
    struct
    {
        const char* what;
        std::function<void(core::coll_helper&)> fill;
        std::string expected;
    } cases[] = {
        {"nothing but the type", [](core::coll_helper& _c) { _c.set_value_as_string("type", "voip_call_stop"); }, ""},
        {"call start, keys in a fixed order",
         [](core::coll_helper& _c)
         {
             _c.set_value_as_bool("video", true);
             _c.set_value_as_string("call_type", "pinned_room");
             set_texts(_c, "contacts", {"a@x", "b@x"});
         },
         " call_type: pinned_room contacts: a@x,b@x video: 1"},
        {"signalling payloads and URLs only as their size",
         [](core::coll_helper& _c)
         {
             _c.set_value_as_string("payload", "secret-sdp");
             _c.set_value_as_string("url", "https://call.invalid/room?token=abc");
             _c.set_value_as_string("account", "me@x");
         },
         " account: me@x payload: 10 bytes url: 35 bytes"},
        {"text or flag mute, numbers, window handle",
         [](core::coll_helper& _c)
         {
             _c.set_value_as_string("mute", "on");
             _c.set_value_as_int("max_slots", 4);
             _c.set_value_as_int64("handle", 123456789012);
         },
         " mute: on max_slots: 4 handle: 123456789012"},
        {"line breaks stay out", [](core::coll_helper& _c) { _c.set_value_as_string("call_id", "a\nb\r"); }, " call_id: a b "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(c.fill), c.expected) << c.what;
}

using core_testing::core_bridge_test;

TEST_F(core_bridge_test, VoipCallLogLineCarriesTheDescription)
{
    testing_support::log_capture log;
    link();
    send("voip_call", 12,
         [](core::coll_helper& _c)
         {
             _c.set_value_as_string("type", "voip_call_accept");
             _c.set_value_as_string("mode", "video");
             _c.set_value_as_string("call_id", "c1");
         });
    ASSERT_TRUE(on_core([] {}));
    EXPECT_TRUE(log.contains("GUI->CORE: Req=12 message=voip_calltype: voip_call_accept call_id: c1 mode: video"))
        << log.lines().join("\n").toStdString();
}

TEST_F(core_bridge_test, ResetWithoutCallsCompletesAtOnce)
{
    link();
    send("voip_call", 13, [](core::coll_helper& _c) { _c.set_value_as_string("type", "voip_reset"); });
    ASSERT_TRUE(on_core([] {}));
    std::vector<core_testing::test_gui_connector::message> signals;
    for (const auto& m : gui_->messages())
    {
        if (m.name == "voip_signal")
            signals.push_back(m);
    }
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].seq, 0);
    EXPECT_STREQ(signals[0].params.get_value_as_string("sig_type"), "voip_reset_complete");
    EXPECT_TRUE(signals[0].params.get_value_as_bool("param"));
}
