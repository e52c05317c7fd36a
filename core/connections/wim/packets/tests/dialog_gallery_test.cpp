#include <gtest/gtest.h>

#include "core/connections/wim/packets/get_dialog_gallery.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using core::archive::gallery_entry_id;
    using wim_testing::session_params;

    class dialog_gallery_test : public family_testing::request_family_test
    {
    };

    constexpr const char* gallery_answer_text = R"({"galleryState": {"galleryPatchVersion": "pv2", "lastEntryId": {"mid": 1000, "seq": 5},
        "itemsCount": {"image": 3, "video": 1}},
        "subreqs": [{"subreqId": "first", "entries": []}],
        "patch": [{"action": "del", "msgId": 900, "type": "image"}]})";
} // namespace

TEST_F(dialog_gallery_test, a_page_request_names_its_range_and_counts_backwards)
{
    struct case_t
    {
        const char* what;
        std::string patch_version;
        gallery_entry_id from;
        gallery_entry_id till;
        const char* params;
    };
    const case_t cases[] = {
        {"first request",
         "",
         {},
         {},
         R"({"sn":"c@x","galleryPatchVersion":"init","subreqs":[{"fromEntryId":"max","subreqId":"first","entryCount":-50}]})"},
        {"a hole",
         "pv1",
         {1000, 5},
         {800, 1},
         R"({"sn":"c@x","galleryPatchVersion":"pv1","subreqs":[{"fromEntryId":{"mid":1000,"seq":5},"tillEntryId":{"mid":800,"seq":1},"subreqId":"first","entryCount":-50}]})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto request = std::make_shared<get_dialog_gallery>(session_params(), "c@x", c.patch_version, c.from, c.till, 50, false);
        EXPECT_EQ(request->get_priority(), 2);
        const auto e = run(*request, ok(gallery_answer_text));
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith("/rapi/getEntryGallery"));
        EXPECT_EQ(e.params(), c.params);
    }
}

TEST_F(dialog_gallery_test, the_answer_needs_a_gallery_state)
{
    auto request = std::make_shared<get_dialog_gallery>(session_params(), "c@x", "", gallery_entry_id(), gallery_entry_id(), 50, true);
    ASSERT_EQ(run(*request, ok(gallery_answer_text)).result, 0);
    const auto& answer = request->get_result();
    EXPECT_EQ(answer.get_aimid(), "c@x");
    EXPECT_EQ(answer.get_my_aimid(), session_params().aimid);
    ASSERT_TRUE(answer.get_gallery());
    EXPECT_EQ(answer.get_gallery()->state().patch_version, "pv2");
    EXPECT_EQ(answer.get_gallery()->state().images, 3);
    EXPECT_EQ(answer.get_gallery()->state().last_entry_id, gallery_entry_id(1000, 5));

    auto without_state =
        std::make_shared<get_dialog_gallery>(session_params(), "c@x", "", gallery_entry_id(), gallery_entry_id(), 50, true);
    EXPECT_EQ(run(*without_state, ok(R"({"subreqs": []})")).result, 1);

    auto without_results =
        std::make_shared<get_dialog_gallery>(session_params(), "c@x", "", gallery_entry_id(), gallery_entry_id(), 50, true);
    EXPECT_EQ(run(*without_results, ok()).result, 0);
    EXPECT_FALSE(without_results->get_result().get_gallery());
}

TEST_F(dialog_gallery_test, message_contents_are_masked_unless_full_logging_is_on)
{
    const std::string answer = R"({"entries":[{"url":"https://files/secret-file","caption":"holiday"}]})";
    for (const bool full_log : {false, true})
    {
        auto params = session_params();
        params.full_log = full_log;
        auto request = std::make_shared<get_dialog_gallery>(params, "c@x", "", gallery_entry_id(), gallery_entry_id(), 50, false);
        const auto logged = run(*request, ok()).masked(answer);
        EXPECT_EQ(logged.find("secret-file") != std::string::npos, full_log) << logged;
        EXPECT_EQ(logged.find("holiday") != std::string::npos, full_log) << logged;
    }
}
