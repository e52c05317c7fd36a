#include <gtest/gtest.h>

#include <QString>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "tests/support/json_text.h"
#include "tests/support/log_capture.h"

namespace
{
    using core::wim::cl_presence;
    using core::wim::contactlist;
    using status = core::wim::contactlist::changed_status;
    using testing_support::json_text;
    using testing_support::parse_json;
    using ids = std::vector<std::string>;

    std::shared_ptr<contactlist> load(std::string_view _json)
    {
        auto cl = std::make_shared<contactlist>();
        EXPECT_EQ(cl->unserialize(parse_json(_json)), 0);
        return cl;
    }

    std::shared_ptr<contactlist> diff(std::string_view _json)
    {
        auto cl = std::make_shared<contactlist>();
        EXPECT_EQ(cl->unserialize_from_diff(parse_json(_json)), 0);
        return cl;
    }

    std::string cache_text(const contactlist& _cl)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cl.serialize(doc, doc.GetAllocator());
        return json_text(doc);
    }

    // Group id -> buddy ids, in list order.
    std::vector<std::pair<int32_t, ids>> layout(const contactlist& _cl)
    {
        std::vector<std::pair<int32_t, ids>> result;
        for (const auto& g : _cl.get_groups())
        {
            ids buddies;
            for (const auto& b : g->buddies)
                buddies.push_back(b->aimid);
            result.emplace_back(g->id, buddies);
        }
        return result;
    }

    // The contact ids of the GUI form, per group.
    std::vector<ids> gui_contacts(const core::coll_helper& _coll)
    {
        std::vector<ids> result;
        const auto groups = _coll.get_value_as_array("groups");
        for (int32_t i = 0; groups && i < groups->size(); ++i)
        {
            const core::coll_helper group(groups->get_at(i)->get_as_collection(), false);
            ids contacts;
            const auto array = group.get_value_as_array("contacts");
            for (int32_t k = 0; array && k < array->size(); ++k)
                contacts.push_back(core::coll_helper(array->get_at(k)->get_as_collection(), false).get_value_as_string("aimId"));
            result.push_back(contacts);
        }
        return result;
    }

    constexpr std::string_view two_groups = R"({"groups":[
        {"name":"Work","id":1,"buddies":[{"aimId":"ann","friendly":"Ann","nick":"a1","official":true},
                                         {"aimId":"bob","friendly":"Bob","iconId":"b"},
                                         {"aimId":"team@chat.hollis","friendly":"Team"}]},
        {"name":"","id":2,"buddies":[{"aimId":"bob","friendly":"Bob","iconId":"b"},{"aimId":"cy"}]}],
        "ignorelist":[{"aimId":"cy"}]})";
} // namespace

TEST(contactlist_test, reads_groups_buddies_and_persons)
{
    const auto cl = load(two_groups);
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{1, {"ann", "bob", "team@chat.hollis"}}, {2, {"bob", "cy"}}}));
    EXPECT_EQ(cl->get_aimids(), (ids{"ann", "bob", "cy", "team@chat.hollis"}));
    EXPECT_EQ(cl->get_ignore_list(), ids{"cy"});
    EXPECT_TRUE(cl->get_presence("team@chat.hollis")->is_chat);
    EXPECT_FALSE(cl->get_presence("ann")->is_chat);
    EXPECT_EQ(cl->get_changed_status(), status::none);

    const auto& persons = *cl->get_persons();
    ASSERT_EQ(persons.count("ann"), 1u);
    EXPECT_EQ(persons.at("ann").friendly, "Ann");
    EXPECT_EQ(persons.at("ann").nick, "a1");
    EXPECT_EQ(persons.at("ann").official, true);
    EXPECT_EQ(persons.size(), 4u);
}

TEST(contactlist_test, skips_what_it_does_not_recognise)
{
    const auto cl = load(R"({"groups":[5,{"name":"no id","buddies":[{"aimId":"x"}]},{"id":"7"},{"id":3.5},
        {"id":4,"name":9,"buddies":[{"friendly":"no id"},{"aimId":7},"y",{"aimId":"z"},{"aimId":"z","friendly":"second"}]}],
        "ignorelist":[{"aimId":"q"},{"aimId":"q"},{"id":"w"},"e"],"version":3})");
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{4, {"z", "z"}}}));
    EXPECT_EQ(cl->get_groups().front()->name, "");
    EXPECT_EQ(cl->get_contact_friendly_name("z"), "second") << "a later buddy of the same id replaces the index entry";
    EXPECT_FALSE(cl->exist("x")) << "a group without an integer id is dropped with its buddies";
    EXPECT_EQ(cl->get_ignore_list(), ids{"q"});

    EXPECT_TRUE(load(R"([])")->is_empty());
    EXPECT_TRUE(load(R"({"groups":{}})")->is_empty());
}

TEST(contactlist_test, cache_file_round_trip)
{
    const auto cl = load(two_groups);
    const auto text = cache_text(*cl);
    EXPECT_EQ(text.rfind(R"({"groups":[{"name":"Work","id":1,"buddies":[{"aimId":"ann","friendly":"Ann","nick":"a1",)", 0), 0u) << text;
    EXPECT_NE(text.find(R"({"name":"","id":2,)"), std::string::npos) << "an empty name is written";
    EXPECT_NE(text.find(R"("ignorelist":[{"aimId":"cy"}])"), std::string::npos) << "the ignored contact stays in the file";

    const auto again = load(text);
    EXPECT_EQ(layout(*again), layout(*cl));
    EXPECT_EQ(again->get_ignore_list(), cl->get_ignore_list());
    EXPECT_EQ(cache_text(*again), text);
}

TEST(contactlist_test, negative_group_id_survives_the_cache_file)
{
    const auto cl = load(R"({"groups":[{"name":"g","id":-2,"buddies":[{"aimId":"a"}]}]})");
    const auto text = cache_text(*cl);
    EXPECT_NE(text.find(R"("id":4294967294)"), std::string::npos) << "the id is written unsigned";
    const auto again = load(text);
    ASSERT_EQ(again->get_groups().size(), 1u);
    EXPECT_EQ(again->get_groups().front()->id, -2);
}

TEST(contactlist_test, gui_forms_and_ignored_contacts)
{
    const auto cl = load(two_groups);
    core::coll_helper all(new core::collection(), true);
    cl->serialize(all, "");
    EXPECT_FALSE(all.is_value_exist("type"));
    EXPECT_EQ(gui_contacts(all), (std::vector<ids>{{"ann", "bob", "team@chat.hollis"}, {"bob"}})) << "the ignored contact is left out";

    const auto groups = all.get_value_as_array("groups");
    const core::coll_helper work(groups->get_at(0)->get_as_collection(), false);
    EXPECT_STREQ(work.get_value_as_string("group_name"), "Work");
    EXPECT_EQ(work.get_value_as_int("group_id"), 1);
    EXPECT_FALSE(work.get_value_as_bool("added"));
    EXPECT_TRUE(work.is_value_exist("removed"));
    EXPECT_FALSE(core::coll_helper(groups->get_at(1)->get_as_collection(), false).is_value_exist("group_name"));
    const core::coll_helper ann(work.get_value_as_array("contacts")->get_at(0)->get_as_collection(), false);
    EXPECT_STREQ(ann.get_value_as_string("friendly"), "Ann");

    core::coll_helper typed(new core::collection(), true);
    cl->serialize(typed, "created");
    EXPECT_STREQ(typed.get_value_as_string("type"), "created");

    core::coll_helper one(new core::collection(), true);
    cl->serialize_contact("cy", one);
    EXPECT_EQ(gui_contacts(one), (std::vector<ids>{{"cy"}})) << "one contact ignores the ignore list";
    EXPECT_EQ(core::coll_helper(one.get_value_as_array("groups")->get_at(0)->get_as_collection(), false).get_value_as_int("group_id"), 2);

    core::coll_helper bob(new core::collection(), true);
    cl->serialize_contact("bob", bob);
    EXPECT_EQ(gui_contacts(bob), (std::vector<ids>{{"bob"}}));
    EXPECT_EQ(core::coll_helper(bob.get_value_as_array("groups")->get_at(0)->get_as_collection(), false).get_value_as_int("group_id"), 1)
        << "the first group holding the contact";

    core::coll_helper none(new core::collection(), true);
    cl->serialize_contact("nobody", none);
    EXPECT_FALSE(none.is_value_exist("groups"));

    core::coll_helper ignored(new core::collection(), true);
    cl->serialize_ignorelist(ignored);
    const auto aimids = ignored.get_value_as_array("aimids");
    ASSERT_EQ(aimids->size(), 1);
    EXPECT_STREQ(aimids->get_at(0)->get_as_string(), "cy");
}

TEST(contactlist_test, update_cl_replaces_lists_and_reports_avatars)
{
    auto cl = std::make_shared<contactlist>();
    auto first = load(R"({"groups":[{"id":1,"buddies":[{"aimId":"b"},{"aimId":"a"}]}]})");
    EXPECT_EQ(cl->update_cl(*first), (ids{"a", "b"})) << "an empty list reloads every new id";
    EXPECT_EQ(cl->get_changed_status(), status::full);
    EXPECT_TRUE(cl->is_search_cache_dirty());

    cl->set_outgoing_count("a", 4);
    cl->set_outgoing_count("b", 9);
    cl->set_ignorelist({"x"});
    cl->update_dialog_contact("d", "Dee", "", true);
    cl->set_changed_status(status::none);

    auto second = load(R"({"groups":[{"id":5,"buddies":[{"aimId":"a","iconId":"new"},{"aimId":"c"}]}]})");
    EXPECT_EQ(cl->update_cl(*second), (ids{"a", "b"})) << "a changed icon and a vanished id";
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{5, {"a", "c"}}}));
    EXPECT_EQ(cl->get_aimids(), (ids{"a", "c"}));
    EXPECT_EQ(cl->get_presence("a")->outgoing_count, 4) << "counts of surviving ids are kept";
    EXPECT_EQ(cl->get_presence("c")->outgoing_count, 0);
    EXPECT_EQ(cl->get_ignore_list(), ids{"x"});
    EXPECT_EQ(cl->get_changed_status(), status::full);
}

TEST(contactlist_test, created_diff)
{
    auto cl = load(R"({"groups":[{"id":1,"name":"one","buddies":[{"aimId":"a"}]}]})");
    std::vector<std::string> removed;
    cl->merge_from_diff("created", diff(R"([{"id":1,"buddies":[{"aimId":"b","friendly":"Bee"}]},
        {"id":2,"name":"two","added":false,"buddies":[{"aimId":"c"}]},
        {"id":3,"name":"lost","buddies":[{"aimId":"d"}]}])"),
                        removed);
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{1, {"a", "b"}}, {2, {"c"}}}));
    EXPECT_EQ(cl->get_groups()[1]->name, "two");
    EXPECT_EQ(cl->get_aimids(), (ids{"a", "b", "c"})) << "a buddy of an unknown group that is not added is not indexed";
    EXPECT_EQ(cl->get_persons()->at("b").friendly, "Bee");
    EXPECT_EQ(cl->get_changed_status(), status::full);
    EXPECT_TRUE(cl->is_search_cache_dirty());
    EXPECT_TRUE(removed.empty());

    auto unknown = load(R"({"groups":[{"id":1,"buddies":[]}]})");
    unknown->merge_from_diff("created", diff(R"([{"id":9,"buddies":[{"aimId":"x"}]}])"), removed);
    EXPECT_EQ(unknown->get_changed_status(), status::full) << "still a full write";
    EXPECT_EQ(layout(*unknown), (std::vector<std::pair<int32_t, ids>>{{1, {}}}));
}

TEST(contactlist_test, deleted_diff_drops_buddies_no_group_holds)
{
    // a is listed twice in group 1, b is also in group 2, e goes with its whole group 3
    auto cl = load(R"({"groups":[{"id":1,"buddies":[{"aimId":"a"},{"aimId":"b"},{"aimId":"a"}]},
        {"id":2,"buddies":[{"aimId":"b"},{"aimId":"c"}]},{"id":3,"buddies":[{"aimId":"e"}]}]})");
    cl->update_dialog_contact("c", "", "", true);
    std::vector<std::string> removed{"earlier"};
    cl->merge_from_diff("deleted", diff(R"([{"id":1,"buddies":[{"aimId":"b"},{"aimId":"a"}]},{"id":2,"buddies":[{"aimId":"c"}]},
        {"id":3,"removed":null,"buddies":[]},{"id":4,"buddies":[{"aimId":"never"}]}])"),
                        removed);
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{1, {}}, {2, {"b"}}}));
    EXPECT_EQ(removed, (ids{"earlier", "a", "c", "e"})) << "b is still held by group 2; an unknown id is not reported";
    EXPECT_EQ(cl->get_aimids(), (ids{"b"}));
    EXPECT_FALSE(cl->exist("a"));
    EXPECT_FALSE(cl->exist("e"));
    EXPECT_EQ(cl->get_changed_status(), status::full);
    EXPECT_TRUE(cl->is_search_cache_dirty()) << "the next search rebuilds its candidates without them";
}

TEST(contactlist_test, updated_diff_and_unknown_type)
{
    auto cl = load(R"({"groups":[{"id":1,"buddies":[{"aimId":"a","friendly":"Old","iconId":"1"}]}]})");
    cl->set_changed_status(status::none);
    std::vector<std::string> removed;
    cl->merge_from_diff("moved", diff(R"([{"id":1,"buddies":[{"aimId":"a"}]}])"), removed);
    EXPECT_EQ(cl->get_changed_status(), status::none);
    EXPECT_FALSE(cl->is_search_cache_dirty());

    cl->merge_from_diff("updated", diff(R"([{"id":7,"buddies":[{"aimId":"a","friendly":"New","iconId":"1"}]}])"), removed);
    EXPECT_EQ(cl->get_contact_friendly_name("a"), "New");
    EXPECT_EQ(cl->get_persons()->at("a").friendly, "New");
    EXPECT_EQ(cl->get_changed_status(), status::presence);
    EXPECT_TRUE(cl->is_search_cache_dirty());
    EXPECT_EQ(layout(*cl), (std::vector<std::pair<int32_t, ids>>{{1, {"a"}}})) << "groups untouched";
}

TEST(contactlist_test, update_presence)
{
    auto cl = load(R"({"groups":[{"id":1,"buddies":[{"aimId":"bot","friendly":"Bot","abContactName":"Book",
        "userState":"bot","iconId":"1","counterEnabled":false,"chatType":"channel","outgoingCount":3}]}]})");
    const auto stored = cl->get_presence("bot");
    stored->fill_search_cache("bot");

    auto fresh = std::make_shared<cl_presence>();
    fresh->unserialize(parse_json(R"({"friendly":"Robot","abContactName":"Other","userState":{"lastseen":5},"iconId":"2",
        "counterEnabled":true,"chatType":"group","outgoingCount":8,"status":{"status":"away"},"mute":true})"));
    cl->update_presence("bot", fresh);

    EXPECT_EQ(cl->get_presence("bot"), stored) << "the stored record stays the same object";
    EXPECT_EQ(stored->friendly, "Robot");
    EXPECT_TRUE(stored->muted);
    EXPECT_EQ(stored->chat_type, "group");
    EXPECT_EQ(stored->status.get_status(), "away");
    EXPECT_EQ(stored->icon_id, "2");
    EXPECT_TRUE(cl->is_avatar_changed());
    EXPECT_FALSE(stored->search.is_filled()) << "a new name clears the search cache";
    // kept as they were
    EXPECT_EQ(stored->user_state.get_state(), core::wim::lastseen::state::bot);
    EXPECT_EQ(stored->ab_contact_name, "Book");
    EXPECT_TRUE(stored->is_channel);
    EXPECT_FALSE(stored->is_counter_enabled);
    EXPECT_EQ(stored->outgoing_count, 3);
    EXPECT_EQ(cl->get_changed_status(), status::presence);

    cl->update_presence("bot", fresh);
    EXPECT_FALSE(cl->is_avatar_changed());

    testing_support::log_capture log;
    cl->set_changed_status(status::full);
    cl->update_presence("ghost", fresh);
    EXPECT_TRUE(log.contains("contact-list-debug update_presence failed: cannot get presence for ghost"));
    EXPECT_EQ(cl->get_changed_status(), status::full) << "presence never downgrades a full write";
}

TEST(contactlist_test, ignore_list_and_changed_status)
{
    contactlist cl;
    cl.add_to_ignorelist("a");
    EXPECT_EQ(cl.get_changed_status(), status::full);
    cl.set_changed_status(status::none);
    cl.add_to_ignorelist("a");
    EXPECT_EQ(cl.get_changed_status(), status::none) << "already there";
    cl.remove_from_ignorelist("b");
    EXPECT_EQ(cl.get_changed_status(), status::none) << "not there";
    cl.remove_from_ignorelist("a");
    EXPECT_EQ(cl.get_changed_status(), status::full);
    EXPECT_TRUE(cl.get_ignore_list().empty());

    cl.set_changed_status(status::presence);
    EXPECT_EQ(cl.get_changed_status(), status::full);
    cl.set_changed_status(status::none);
    cl.set_changed_status(status::presence);
    EXPECT_EQ(cl.get_changed_status(), status::presence);
}

TEST(contactlist_test, small_queries_and_outgoing_count)
{
    auto cl = load(R"({"groups":[{"id":4,"name":"g","buddies":[{"aimId":"a","friendly":"Ann"}]}]})");
    EXPECT_EQ(cl->get_first_group()->id, 4);
    EXPECT_EQ(contactlist().get_first_group(), nullptr);
    EXPECT_EQ(cl->get_presence("x"), nullptr);
    EXPECT_EQ(cl->get_contact_friendly_name("x"), "");
    EXPECT_EQ(cl->get_contact_friendly_name("a"), "Ann");

    cl->set_outgoing_count("a", -1);
    cl->set_outgoing_count("x", 5);
    EXPECT_EQ(cl->get_changed_status(), status::none) << "-1 and unknown ids change nothing";
    cl->set_outgoing_count("a", 0);
    EXPECT_EQ(cl->get_presence("a")->outgoing_count, 0);
    EXPECT_EQ(cl->get_changed_status(), status::presence);
}
