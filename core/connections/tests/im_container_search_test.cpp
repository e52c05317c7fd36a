#include "handler_table.h"

#include "core/core.h"
#include "core/search/search_patterns.h"

namespace
{
    using namespace core_testing;

    class search_messages : public handler_table
    {
    };
    class search_messages_without_session : public handler_table_without_session
    {
    };

    core::search::search_patterns patterns(std::vector<std::vector<std::string>> _symbols, uint32_t _fixed = 0, std::string _init = {})
    {
        core::search::search_patterns p;
        p.symbols_patterns = std::move(_symbols);
        p.fixed_patterns_count = _fixed;
        p.init_pattern = std::move(_init);
        return p;
    }

    // "symbols_array" with one entry per list of forms.
    message_fill symbols(std::vector<std::vector<std::string>> _forms, std::vector<key_value> _more = {})
    {
        return [_forms, _more](core::coll_helper& c, message_builder&)
        {
            auto array = c.get()->create_array();
            for (const auto& forms : _forms)
            {
                core::coll_helper element(c.get()->create_collection(), true);
                put(element, key_value("symbols_patterns", texts{forms}));
                auto v = c.get()->create_value();
                v->set_as_collection(element.get());
                array->push_back(v);
                v->release();
            }
            c.set_value_as_array("symbols_array", array);
            array->release();
            for (const auto& kv : _more)
                put(c, kv);
        };
    }

    std::vector<handler_case> search_cases()
    {
        return {
            {"local search starts the history state first", "dialogs/search/local", keys({{"keyword", "hi"}, {"contact", "c@x"}}),
             [](recording_im& m)
             {
                 m.expect("setup_search_params", 42, 0);
                 m.expect("search_dialogs_local", "hi", list("c@x"));
             }},
            {"no contact: an empty list", "dialogs/search/local", keys({{"keyword", "hi"}}),
             [](recording_im& m)
             {
                 m.expect("setup_search_params", 42, 0);
                 m.expect("search_dialogs_local", "hi", list());
             }},
            {"an empty contact is one empty text", "dialogs/search/local", keys({{"keyword", "hi"}, {"contact", ""}}),
             [](recording_im& m)
             {
                 m.expect("setup_search_params", 42, 0);
                 m.expect("search_dialogs_local", "hi", list(""));
             }},
            {"an empty keyword calls nothing", "dialogs/search/local", keys({{"contact", "c@x"}}), {}},
            {"end", "dialogs/search/local/end", {}, [](recording_im& m) { m.expect("clear_search_params", 0); }},
            {"a thread feed shares the history state", "thread/feed/search/local", keys({{"keyword", "hi"}, {"contact", "c"}}),
             [](recording_im& m)
             {
                 m.expect("setup_search_params", 42, 0);
                 m.expect("search_thread_feed_local", "hi", "c");
             }},
            {"feed without contact", "thread/feed/search/local", keys({{"keyword", "hi"}}), {}},
            {"threads have their own state", "threads/search/local", keys({{"keyword", "hi"}, {"contact", "c"}}),
             [](recording_im& m)
             {
                 m.expect("setup_search_params", 42, 1);
                 m.expect("search_threads_local", "hi", "c");
             }},
            {"threads without contact", "threads/search/local", keys({{"keyword", "hi"}}), {}},
            {"threads end", "threads/search/local/end", {}, [](recording_im& m) { m.expect("clear_search_params", 1); }},
            {"the cursor wins over the keyword", "dialogs/search/server", keys({{"cursor", "cur"}, {"keyword", "hi"}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("search_dialogs_server_next_page", 42, "cur", "c"); }},
            {"in one chat", "dialogs/search/server", keys({{"keyword", "hi"}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("search_in_dialog_server", 42, "hi", "c"); }},
            {"everywhere", "dialogs/search/server", keys({{"keyword", "hi"}}),
             [](recording_im& m) { m.expect("search_dialogs_server", 42, "hi"); }},
            {"no keyword", "dialogs/search/server", keys({{"contact", "c"}}), {}},
            {"threads next page", "threads/search/server", keys({{"cursor", ""}, {"keyword", "hi"}}),
             [](recording_im& m) { m.expect("search_threads_server_next_page", 42, "", ""); }},
            {"threads without contact", "threads/search/server", keys({{"keyword", "hi"}}),
             [](recording_im& m) { m.expect("search_threads_server", 42, "hi", ""); }},
            {"only a phone", "contacts/search/server", keys({{"phoneNumber", "+100"}}),
             [](recording_im& m) { m.expect("search_contacts_server", 42, "", "+100"); }},
            {"keyword", "contacts/search/server", keys({{"keyword", "bob"}}),
             [](recording_im& m) { m.expect("search_contacts_server", 42, "bob", ""); }},
            {"neither", "contacts/search/server", {}, {}},
            {"members", "chats/members/search", keys({{"aimid", "a"}, {"page_size", 20}, {"keyword", "bo"}, {"role", "admin"}}),
             [](recording_im& m) { m.expect("search_chat_members", 42, "a", "admin", "bo", 20u); }},
            {"members next page, no page size", "chats/members/search", keys({{"aimid", "a"}, {"cursor", "cur"}, {"keyword", "bo"}}),
             [](recording_im& m) { m.expect("search_chat_members_next_page", 42, "a", "cur", 0u); }},
            {"members without keyword", "chats/members/search", keys({{"aimid", "a"}}), {}},
            {"sticker store", "stickers/store/search", keys({{"term", "cat"}}),
             [](recording_im& m) { m.expect("search_stickers_store", 42, "cat"); }},
            {"tags", "tags/search", keys({{"keyword", "k"}}), [](recording_im& m) { m.expect("search_user_tags", 42, "k"); }},
            {"pattern before contact", "dialogs/search/add_pattern", keys({{"contact", "c"}, {"pattern", "p"}}),
             [](recording_im& m) { m.expect("add_search_pattern", "p", "c"); }},
            {"an empty pattern is not saved", "dialogs/search/add_pattern", keys({{"contact", "c"}}), {}},
            {"remove pattern", "dialogs/search/remove_pattern", keys({{"contact", "c"}, {"pattern", "p"}}),
             [](recording_im& m) { m.expect("remove_search_pattern", "p", "c"); }},
            {"remove without contact", "dialogs/search/remove_pattern", keys({{"pattern", "p"}}), {}},
            {"mentions", "mentions/suggests/get", keys({{"pattern", "bo"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("get_mentions_suggests", 42, "a", "bo"); }},
            {"role defaults to members", "mentions/suggests/get/local", keys({{"aimid", "a"}, {"init_pattern", "bo"}}),
             [](recording_im& m) { m.expect("get_mentions_suggests_local", 42, "a", "members", patterns({}, 0, "bo")); }},
            {"a given role", "mentions/suggests/get/local", keys({{"aimid", "a"}, {"role", "admins"}}),
             [](recording_im& m) { m.expect("get_mentions_suggests_local", 42, "a", "admins", patterns({})); }},
            {"symbols in upper case; init pattern ignored", "contacts/search/local",
             symbols({{"ab", "фы"}, {"c"}}, {{"fixed_patterns_count", 2}, {"init_pattern", "ab"}}),
             [](recording_im& m) {
                 m.expect("search_contacts_local", 42, patterns({{"AB", "ФЫ"}, {"C"}}, 2));
             }},
        };
    }
} // namespace

TEST_F(search_messages, ReachTheSessionWithTheirArguments)
{
    run(search_cases());
}

TEST(search_patterns, ReadingRules)
{
    core::coll_helper c(new core::collection(), true);
    message_builder b(c);
    EXPECT_EQ(core::search::get_search_patterns(c), core::search::search_patterns{});

    // the count is read only beside the symbols; the typed text keeps its case
    c.set_value_as_int("fixed_patterns_count", 3);
    c.set_value_as_string("init_pattern", "Bob");
    auto p = core::search::get_search_patterns(c);
    EXPECT_EQ(p.fixed_patterns_count, 0u);
    EXPECT_EQ(p.init_pattern, "Bob");

    // an element that is not a collection names no symbol
    c.set_value_as_string("symbols_array", "not an array");
    p = core::search::get_search_patterns(c);
    EXPECT_TRUE(p.symbols_patterns.empty());
    EXPECT_EQ(p.init_pattern, "");
    EXPECT_EQ(p.fixed_patterns_count, 3u);

    b.collections("symbols_array", {[](core::coll_helper&) {}});
    auto array = c.get_value_as_array("symbols_array");
    auto text = c.get()->create_value();
    text->set_as_string("x");
    array->push_back(text);
    text->release();
    p = core::search::get_search_patterns(c);
    ASSERT_EQ(p.symbols_patterns.size(), 1u);
    EXPECT_TRUE(p.symbols_patterns[0].empty());
}

TEST_F(search_messages_without_session, AreDropped)
{
    run_without_session(search_cases());
}
