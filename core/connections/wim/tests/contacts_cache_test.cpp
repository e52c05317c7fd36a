#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/contacts_cache.h"
#include "core/search/search_patterns.h"

using namespace core::wim;

namespace
{
    rapidjson::Document parse_cache_json(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }

    template <class T> std::string file_form(const T& _cache)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cache.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return buffer.GetString();
    }

    cached_contact contact(std::string _aimid, std::optional<std::string> _friendly = {}, std::optional<int64_t> _time = {},
                           std::optional<bool> _official = {}, std::string _nick = {})
    {
        cached_contact c;
        c.aimid = std::move(_aimid);
        if (_friendly)
            c.person = core::archive::person{*_friendly, std::move(_nick), _official};
        c.time = _time;
        return c;
    }

    std::vector<std::string> aimids(const cached_contacts& _contacts)
    {
        std::vector<std::string> result;
        for (const auto& c : _contacts)
            result.push_back(c.aimid);
        return result;
    }
} // namespace

TEST(contacts_cache_test, contacts_are_written_with_only_what_they_carry)
{
    contacts_cache cache("favorites");
    cache.set_contacts({contact("a", std::nullopt, 5), contact("b", "", 6, true), contact("c", "Cee", std::nullopt, false),
                        contact("d", "Dee", 7, true, "dee")});
    EXPECT_EQ(file_form(cache), R"({"favorites":[{"aimId":"a","time":5},{"aimId":"b","time":6},)"
                                R"({"aimId":"c","friendly":"Cee"},{"aimId":"d","time":7,"friendly":"Dee","official":true}]})");

    contacts_cache unnamed;
    unnamed.set_contacts({contact("a")});
    EXPECT_EQ(file_form(unnamed), "{}");
    contacts_cache empty("favorites");
    EXPECT_EQ(file_form(empty), R"({"favorites":[]})");
}

TEST(contacts_cache_test, contacts_read_back_leniently)
{
    contacts_cache cache("list");
    ASSERT_EQ(cache.unserialize(parse_cache_json(R"({"list": [
        {"aimId": "a", "time": 5, "friendly": "Ann", "official": true},
        {"aimId": "b", "friendly": "Bob", "official": 1},
        {"aimId": "c", "time": "5", "friendly": ""}]})")),
              0);
    EXPECT_FALSE(cache.is_changed());
    const auto& list = cache.get_contacts();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].time, 5);
    ASSERT_TRUE(list[0].person);
    EXPECT_EQ(list[0].person->official, true);
    ASSERT_TRUE(list[1].person);
    EXPECT_EQ(list[1].person->friendly, "Bob");
    EXPECT_EQ(list[1].person->nick, "");
    EXPECT_FALSE(list[1].person->official.has_value()) << "only the boolean true marks an official";
    EXPECT_FALSE(list[2].time);
    EXPECT_FALSE(list[2].person);

    struct case_t
    {
        const char* json;
        size_t kept;
    } failures[] = {
        {R"({"other": []})", 0},
        {R"({"list": {}})", 0},
        {R"({"list": [{"aimId": "a"}, {"time": 1}, {"aimId": "c"}]})", 1},
        {R"({"list": [{"aimId": "a"}, "b"]})", 1},
        {R"({"list": [{"aimId": 1}]})", 0},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.json);
        contacts_cache c("list");
        EXPECT_EQ(c.unserialize(parse_cache_json(f.json)), -1);
        EXPECT_EQ(c.get_contacts().size(), f.kept);
    }
    EXPECT_EQ(contacts_cache().unserialize(parse_cache_json(R"({"": []})")), -1);
}

TEST(contacts_cache_test, changes_keep_order_and_mark_the_list)
{
    contacts_cache cache("l");
    cache.set_contacts({contact("a", "A", 1), contact("b"), contact("c")});
    cache.set_changed(false);

    cache.remove("x");
    EXPECT_FALSE(cache.is_changed());
    cache.remove("b");
    EXPECT_TRUE(cache.is_changed());
    EXPECT_EQ(aimids(cache.get_contacts()), (std::vector<std::string>{"a", "c"}));

    cache.update(contact("a", "Ann", 9));
    cache.update(contact("d"));
    EXPECT_EQ(aimids(cache.get_contacts()), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(cache.get_time("a"), 9);
    EXPECT_FALSE(cache.get_time("c"));
    EXPECT_FALSE(cache.get_time("zz"));
    EXPECT_TRUE(cache.contains("d"));

    const auto persons = cache.get_persons();
    ASSERT_EQ(persons->size(), 1u);
    EXPECT_EQ(persons->at("a").friendly, "Ann");

    cache.set_changed(false);
    cache.clear();
    EXPECT_TRUE(cache.is_changed());
    EXPECT_TRUE(cache.get_contacts().empty());
}

TEST(contacts_multicache_test, lists_round_trip_and_bad_elements_are_handled)
{
    contacts_multicache multi;
    multi.set_contacts("admin", {contact("a", "Ann")});
    multi.set_contacts("member", {contact("b", std::nullopt, 3), contact("c")});
    multi.set_contacts("admin", {contact("z")});
    const auto text = file_form(multi);
    EXPECT_EQ(text, R"({"caches":[{"admin":[{"aimId":"z"}]},{"member":[{"aimId":"b","time":3},{"aimId":"c"}]}]})");

    contacts_multicache loaded;
    EXPECT_EQ(loaded.unserialize(parse_cache_json(text.c_str())), 0);
    EXPECT_FALSE(loaded.is_changed());
    EXPECT_EQ(file_form(loaded), text);

    contacts_multicache skipping;
    EXPECT_EQ(skipping.unserialize(parse_cache_json(R"({"caches": [{"a": [{"aimId": "1"}]}, 5, {"b": []}]})")), 0);
    EXPECT_EQ(skipping.get_caches().size(), 2u);

    struct case_t
    {
        const char* json;
        size_t lists_kept;
    } failures[] = {
        {R"({})", 0},
        {R"({"caches": {}})", 0},
        {R"({"caches": [{"a": []}, {}]})", 1},
        {R"({"caches": [{"a": []}, {"": []}]})", 1},
        {R"({"caches": [{"a": []}, {"b": 1}]})", 1},
        {R"({"caches": [{"a": []}, {"b": [{"aimId": "x"}, {}]}]})", 1},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.json);
        contacts_multicache m;
        EXPECT_EQ(m.unserialize(parse_cache_json(f.json)), -1);
        EXPECT_EQ(m.get_caches().size(), f.lists_kept);
    }
}

TEST(contacts_multicache_test, changed_flags_and_lookups)
{
    contacts_multicache multi;
    EXPECT_TRUE(multi.find("none").get_contacts().empty());
    multi.set_contacts("admin", {contact("a", "Ann")});
    multi.set_contacts("member", {contact("b", "Bob"), contact("a", "Other")});
    EXPECT_TRUE(multi.is_changed());
    multi.set_changed(false);
    EXPECT_FALSE(multi.is_changed());

    multi.remove("b", "nolist");
    EXPECT_FALSE(multi.is_changed());
    multi.remove("b", "member");
    EXPECT_TRUE(multi.is_changed());
    EXPECT_TRUE(multi.find("member").is_changed());
    EXPECT_FALSE(multi.find("admin").is_changed());
    EXPECT_EQ(aimids(multi.find("member").get_contacts()), std::vector<std::string>{"a"});

    const auto persons = multi.get_persons();
    ASSERT_EQ(persons->size(), 1u);
    EXPECT_EQ(persons->at("a").friendly, "Ann");

    // Clearing must reach the file even though no list is left to carry the mark.
    multi.set_changed(false);
    multi.clear();
    EXPECT_TRUE(multi.is_changed());
    EXPECT_EQ(file_form(multi), R"({"caches":[]})");
    multi.set_changed(false);
    EXPECT_FALSE(multi.is_changed());
}

TEST(contacts_multicache_test, the_sessions_table_of_chats)
{
    contacts_multicache_map map;
    EXPECT_FALSE(has_multicache(map, "chat"));
    EXPECT_EQ(find_multicache(map, "chat"), nullptr);
    EXPECT_TRUE(get_multicache_contacts(map, "chat", "member").empty());

    const auto created = get_or_create_multicache(map, "chat");
    EXPECT_EQ(get_or_create_multicache(map, "chat"), created);
    EXPECT_TRUE(has_multicache(map, "chat"));
    created->set_contacts("member", {contact("a"), contact("b")});
    remove_from_multicache(map, "chat", "a", "member");
    remove_from_multicache(map, "other", "b", "member");
    EXPECT_EQ(aimids(get_multicache_contacts(map, "chat", "member")), std::vector<std::string>{"b"});
}

TEST(local_mention_suggests_test, members_match_by_upper_case_id_name_or_nick)
{
    contacts_multicache_map map;
    get_or_create_multicache(map, "chat")
        ->set_contacts("member", {contact("z@uin", "Anna", {}, {}, "anya"), contact("b@uin", "Bob", {}, {}, "bobby"), contact("nan"),
                                  contact("c@uin", "Claire", {}, {}, "\xD0\xB0\xD0\xBD\xD1\x8F")});

    const auto run = [&map](core::search::search_patterns _pattern, std::string_view _list = "member")
    {
        std::vector<std::string> ids;
        for (const auto& s : get_local_mention_suggests(map, "chat", _list, _pattern))
            ids.push_back(s.aimid);
        return ids;
    };

    core::search::search_patterns none;
    EXPECT_EQ(run(none), (std::vector<std::string>{"z@uin", "b@uin", "nan", "c@uin"})) << "list order, contacts without names too";
    EXPECT_TRUE(run(none, "admin").empty());

    core::search::search_patterns text;
    text.init_pattern = "AN";
    EXPECT_EQ(run(text), std::vector<std::string>{"z@uin"}) << "ordered by id; no match without display data";
    text.init_pattern = "an";
    EXPECT_TRUE(run(text).empty());
    text.init_pattern = "\xD0\x90\xD0\x9D"; // upper-case Cyrillic in the nick
    EXPECT_EQ(run(text), std::vector<std::string>{"c@uin"});
    text.init_pattern = "UIN";
    EXPECT_EQ(run(text), (std::vector<std::string>{"b@uin", "c@uin", "z@uin"}));

    // Each spelling index makes one candidate from the words' spellings at that index.
    core::search::search_patterns words;
    words.fixed_patterns_count = 2;
    words.symbols_patterns = {{"B", "A"}, {"O", "N"}};
    EXPECT_EQ(run(words), (std::vector<std::string>{"b@uin", "z@uin"}));
    words.symbols_patterns = {{"B"}, {" ", "N"}};
    words.fixed_patterns_count = 1;
    EXPECT_EQ(run(words), std::vector<std::string>{"b@uin"}) << "the candidate is trimmed";

    const auto suggests = get_local_mention_suggests(map, "chat", "member", none);
    ASSERT_EQ(suggests.size(), 4u);
    EXPECT_EQ(suggests[0], (mention_suggest{"z@uin", "Anna", "anya"}));
    EXPECT_EQ(suggests[2], (mention_suggest{"nan", "", ""}));
}
