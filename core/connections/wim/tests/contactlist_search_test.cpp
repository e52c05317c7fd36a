#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/core.h"
#include "core/core_instance.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/search/search_patterns.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::contactlist;
    using core::wim::search_result;
    using search_ids = std::vector<std::string>;
    using highlights = std::set<std::string>;

    core::search::search_patterns typed(std::string _pattern)
    {
        core::search::search_patterns p;
        p.init_pattern = std::move(_pattern);
        return p;
    }

    core::search::search_patterns symbols(std::vector<std::vector<std::string>> _symbols, uint32_t _fixed)
    {
        core::search::search_patterns p;
        p.symbols_patterns = std::move(_symbols);
        p.fixed_patterns_count = _fixed;
        return p;
    }

    class contactlist_search_test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            cl_.unserialize(testing_support::parse_json(R"({"groups":[{"id":1,"buddies":[
                {"aimId":"1001","friendly":"Ivan Petrov","nick":"vanya"},
                {"aimId":"1002","friendly":"Ivan Sidorov"},
                {"aimId":"1003","friendly":"Dan","nick":"anna.k","abContactName":"Xan Le"},
                {"aimId":"ann@mail.org","friendly":"Zoe","nick":"zed"},
                {"aimId":"2001#fid:1/t/e","friendly":"Fed","nick":"zeta"},
                {"aimId":"3001","friendly":"Zack","nick":"zen"},
                {"aimId":"team@chat.hollis","friendly":"Group","smsNumber":"777"},
                {"aimId":"4001","friendly":"Anton","userType":"sms"},
                {"aimId":"5001","friendly":"Andy","smsNumber":"777"},
                {"aimId":"6001","friendly":"Anita"}]}],
                "ignorelist":[{"aimId":"6001"}]})"));
        }

        // Run one search; results as id -> highlights, with the priorities beside.
        std::map<std::string, highlights> run(const core::search::search_patterns& _patterns)
        {
            results_ = cl_.search(_patterns);
            std::map<std::string, highlights> found;
            priorities_.clear();
            for (const auto& r : results_)
            {
                EXPECT_EQ(found.count(r.aimid), 0u) << "each contact is listed once: " << r.aimid;
                found[r.aimid] = r.highlights;
                priorities_[r.aimid] = cl_.get_search_priority(r);
            }
            return found;
        }

        static search_ids keys(const std::map<std::string, highlights>& _found)
        {
            search_ids result;
            for (const auto& [id, h] : _found)
                result.push_back(id);
            return result;
        }

        contactlist cl_;
        std::vector<search_result> results_;
        std::map<std::string, int32_t> priorities_;
    };
} // namespace

TEST_F(contactlist_search_test, empty_request_lists_everyone)
{
    cl_.update_dialog_contact("9001", "Stranger", "", true);
    const auto found = run(typed(""));
    EXPECT_EQ(keys(found), (search_ids{"1001", "1002", "1003", "2001#fid:1/t/e", "3001", "4001", "5001", "6001", "9001", "ann@mail.org",
                                       "team@chat.hollis"}))
        << "ignored, sms and dialog contacts included, in id order";
    for (const auto& r : results_)
        EXPECT_TRUE(r.highlights.empty());
}

TEST_F(contactlist_search_test, ignored_and_sms_contacts_are_never_hits)
{
    const auto found = run(typed("AN"));
    EXPECT_EQ(found.count("6001"), 0u) << "ignored";
    EXPECT_EQ(found.count("4001"), 0u) << "sms user type";
    EXPECT_EQ(found.count("5001"), 1u);
}

TEST_F(contactlist_search_test, two_word_pattern_uses_the_word_rule)
{
    const auto found = run(typed("IV PE"));
    ASSERT_EQ(keys(found), search_ids{"1001"}) << "Ivan Sidorov does not match the second word";
    EXPECT_EQ(found.at("1001"), (highlights{"IV", "PE"}));
    EXPECT_EQ(priorities_.at("1001"), 0);
}

TEST_F(contactlist_search_test, several_fields_give_one_result)
{
    auto found = run(typed("AN"));
    ASSERT_EQ(found.count("1003"), 1u);
    EXPECT_EQ(priorities_.at("1003"), 0) << "inside Dan it is 1, at the start of the nick 0: the smaller wins";

    cl_.update_presence("1003",
                        []
                        {
                            auto p = std::make_shared<core::wim::cl_presence>();
                            p->friendly = "Anna Lee";
                            return p;
                        }());
    found = run(typed("AN LE"));
    ASSERT_EQ(keys(found), search_ids{"1003"});
    EXPECT_EQ(found.at("1003"), (highlights{"AN", "LE", "AN LE"})) << "word rule on the name and substring of the address-book name";
    EXPECT_EQ(priorities_.at("1003"), 0);
}

TEST_F(contactlist_search_test, narrowing_and_rebuilding_the_candidates)
{
    run(typed("A"));
    cl_.update_dialog_contact("9001", "Anabel", "", true);

    EXPECT_EQ(run(typed("AN")).count("9001"), 0u) << "a longer pattern looks only at the last hits";
    EXPECT_EQ(run(typed("A")).count("9001"), 1u) << "a shorter pattern rebuilds the candidates";
    EXPECT_EQ(run(typed("AN")).count("9001"), 1u);

    cl_.update_dialog_contact("9002", "Bob", "anton", true);
    EXPECT_EQ(run(typed("@ANT")).count("9002"), 1u) << "an at sign always rebuilds";

    run(typed("AN"));
    cl_.update_dialog_contact("9003", "Ann", "", true);
    EXPECT_EQ(run(typed("ANN")).count("9003"), 0u);
    run(typed("AN"));
    cl_.update_dialog_contact("9004", "Annette", "", true);
    cl_.set_ignorelist({});
    EXPECT_EQ(run(typed("ANN")).count("9004"), 1u) << "a changed list rebuilds";
}

TEST_F(contactlist_search_test, at_sign_rules)
{
    const auto found = run(typed("@ZE"));
    EXPECT_EQ(found.count("3001"), 1u) << "nick prefix for a plain id";
    EXPECT_EQ(found.count("ann@mail.org"), 0u) << "not for an e-mail id";
    EXPECT_EQ(found.count("2001#fid:1/t/e"), 0u) << "not for a federated id";
    EXPECT_EQ(found.at("3001"), highlights{"ZE"});
    EXPECT_EQ(priorities_.at("3001"), 1);

    EXPECT_EQ(run(typed("@ANN@")).count("ann@mail.org"), 1u) << "the id prefix rule has no such restriction";
}

TEST_F(contactlist_search_test, chats_are_not_matched_on_id_or_sms_number)
{
    EXPECT_EQ(run(typed("TEAM")).count("team@chat.hollis"), 0u);
    const auto found = run(typed("777"));
    EXPECT_EQ(keys(found), search_ids{"5001"});
    EXPECT_EQ(run(typed("GRO")).count("team@chat.hollis"), 1u);
}

TEST_F(contactlist_search_test, symbols_with_fixed_spellings)
{
    cl_.update_dialog_contact("9001", "Бгор", "", true);
    const auto found = run(symbols({{"A", "Б"}, {"N", "Г"}}, 1));
    EXPECT_EQ(found.count("1003"), 1u) << "the fixed spelling AN";
    ASSERT_EQ(found.count("9001"), 1u) << "the free alternatives БГ";
    EXPECT_EQ(found.at("9001"), highlights{"БГ"});
    EXPECT_EQ(priorities_.at("9001"), 0);
}

TEST_F(contactlist_search_test, symbols_alone_search_the_previous_candidates)
{
    EXPECT_TRUE(run(symbols({{"V", "V"}, {"A", "A"}}, 0)).empty()) << "nothing searched yet, no candidates";
    run(typed("V"));
    const auto found = run(symbols({{"V", "V"}, {"A", "A"}}, 0));
    ASSERT_EQ(found.count("1002"), 1u);
    EXPECT_EQ(found.at("1002"), highlights{"VA"});
    EXPECT_EQ(priorities_.at("1002"), 1) << "inside the word Ivan";
    EXPECT_EQ(priorities_.at("1001"), 0) << "at the start of the nick vanya";
}

TEST_F(contactlist_search_test, a_newer_search_stops_the_running_one)
{
    core::icore_interface* core = nullptr;
    ASSERT_TRUE(core::create_core_instance(&core));
    ASSERT_NE(core::g_core, nullptr);

    core::g_core->local_search_started();
    EXPECT_EQ(run(typed("IV")).size(), 2u);
    core::g_core->local_search_started();
    EXPECT_TRUE(core::g_core->is_single_local_search()) << "the search counted itself out";
    core::g_core->local_search_finished();

    cl_.update_dialog_contact("9001", "Ivy", "", true);
    core::g_core->local_search_started();
    core::g_core->local_search_started();
    EXPECT_TRUE(run(typed("IVY")).empty()) << "another search is pending";
    EXPECT_TRUE(core::g_core->is_single_local_search()) << "this one counted itself out";
    core::g_core->local_search_finished();

    core::g_core->local_search_started();
    EXPECT_EQ(keys(run(typed("IVY"))), search_ids{"9001"}) << "the stopped search left no last pattern, so the list is rebuilt";
    core->release();
}

TEST_F(contactlist_search_test, results_for_the_gui)
{
    auto results = cl_.search(typed("AN"));
    const auto with_group = cl_.search(typed("GROUP"));
    ASSERT_EQ(with_group.size(), 1u);
    results.push_back(with_group.front());

    core::coll_helper coll(new core::collection(), true);
    const std::map<std::string, int64_t> pins{{"1003", 77}, {"team@chat.hollis", -1}};
    cl_.serialize_search_results(results, coll,
                                 [&pins](std::string_view _aimid) -> std::optional<int64_t>
                                 {
                                     const auto it = pins.find(std::string(_aimid));
                                     return it == pins.end() ? std::nullopt : std::optional<int64_t>(it->second);
                                 });

    std::map<std::string, core::coll_helper> by_id;
    for (const auto& hit : core::tools::records::get_collection_array(coll, "results"))
        by_id.emplace(hit.get_value_as_string("contact"), hit);
    ASSERT_EQ(by_id.size(), results.size());

    const auto& dan = by_id.at("1003");
    EXPECT_FALSE(dan.get_value_as_bool("is_chat"));
    EXPECT_EQ(dan.get_value_as_int("priority"), 0);
    EXPECT_EQ(dan.get_value_as_int64("pinned_time"), 77);
    const auto marks = core::tools::records::get_array<std::string>(
        dan, "highlights", [](const core::ivalue* _v) { return std::string(_v->get_as_string()); });
    EXPECT_EQ(marks, std::vector<std::string>{"AN"});

    EXPECT_FALSE(by_id.at("5001").is_value_exist("pinned_time")) << "not pinned";

    const auto& group = by_id.at("team@chat.hollis");
    EXPECT_TRUE(group.get_value_as_bool("is_chat"));
    EXPECT_EQ(group.get_value_as_int64("pinned_time"), -1) << "pinned without a time";
}
