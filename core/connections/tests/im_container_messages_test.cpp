#include "im_container_fixture.h"

#include "core/archive/delete_message.h"
#include "core/archive/gallery_entry_id.h"

namespace
{
    using core_testing::im_container_fixture;
    using core_testing::message_builder;
    using core_testing::list;
    using core_testing::recorded_call;
    using core_testing::where;
    using session = core_testing::recording_im;
    using ids = std::vector<int64_t>;
    using message_texts = std::vector<std::string>;

    constexpr int64_t message_seq = 42;

    struct message_case
    {
        const char* name;
        core_testing::message_fill fill;
        std::function<void(session&)> expect;
    };

    // The handler hands over the collection it was given.
    auto holds_contact(const char* _contact)
    {
        return where<core::coll_helper>([_contact](const core::coll_helper& _c)
                                        { EXPECT_EQ(std::string(_c.get_value_as_string("contact")), _contact); });
    }

    class im_container_messages : public im_container_fixture
    {
    protected:
        void run(const std::vector<message_case>& _cases)
        {
            for (const auto& c : _cases)
            {
                SCOPED_TRACE(c.name);
                c.expect(im());
                send(c.name, message_seq, c.fill);
                im().verify();
            }
        }
    };
} // namespace

TEST_F(im_container_messages, EachNameCallsItsOperationWithItsArguments)
{
    run({
        {"send_message", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("send_message", message_seq, holds_contact("a@x")); }},
        {"update_message", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("update_message", message_seq, holds_contact("a@x")); }},
        {"message/typing",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int("status", 2);
             c.set_value_as_string("id", "t1");
         },
         [](session& m) { m.expect("send_message_typing", message_seq, "a@x", 2, "t1"); }},
        {"archive/buddies/get",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("contact", "a@x");
             b.ints64("ids", {5, 7});
             c.set_value_as_bool("updated", true);
         },
         [](session& m) {
             m.expect("get_archive_messages_buddies", message_seq, "a@x", ids{5, 7}, true);
         }},
        {"archive/messages/get",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("from", 100);
             c.set_value_as_int64("count_early", 30);
             c.set_value_as_int64("count_later", 5);
             c.set_value_as_bool("need_prefetch", true);
             c.set_value_as_bool("is_first_request", false);
             c.set_value_as_bool("after_search", true);
         },
         [](session& m) { m.expect("get_archive_messages", message_seq, "a@x", 100, 30, 5, true, false, true); }},
        {"archive/mentions/get", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("get_mentions", message_seq, "a@x"); }},
        {"messages/context/get",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("msgid", 77);
         },
         [](session& m) { m.expect("get_message_context", message_seq, "a@x", 77); }},
        {"archive/log/model", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); }, [](session&) {}},
        {"archive/messages/delete",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("contact", "a@x");
             b.collections("messages", {[](core::coll_helper& e)
                                        {
                                            e.set_value_as_int64("id", 10);
                                            e.set_value_as_string("internal_id", "i10");
                                            e.set_value_as_bool("for_all", true);
                                        },
                                        [](core::coll_helper& e) { e.set_value_as_int64("id", 11); }});
         },
         [](session& m)
         {
             m.expect("delete_archive_messages", message_seq, "a@x",
                      list(core::archive::delete_message(10, "i10", true), core::archive::delete_message(11, "", false)));
         }},
        {"archive/messages/delete_from",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("from_id", 9);
         },
         [](session& m) { m.expect("delete_archive_messages_from", message_seq, "a@x", 9); }},
        {"archive/messages/delete_all", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("delete_archive_all_messages", message_seq, "a@x"); }},
        {"archive/make/holes", [](auto& c, auto&) { c.set_value_as_string("archive", "a@x"); },
         [](session& m) { m.expect("make_archive_holes", message_seq, "a@x"); }},
        {"archive/invalidate/history", [](auto& c, auto&) { c.set_value_as_string("archive", "a@x"); },
         [](session& m) { m.expect("invalidate_archive_history", message_seq, "a@x"); }},
        {"archive/invalidate/message_data",
         [](auto& c, message_builder& b)
         {
             b.ints64("ids", {3, 4});
             c.set_value_as_string("aimid", "a@x");
         },
         [](session& m) {
             m.expect("invalidate_message_data", message_seq, "a@x", ids{3, 4});
         }},
        {"archive/invalidate/message_data",
         [](auto& c, auto&)
         {
             c.set_value_as_int64("from", 1);
             c.set_value_as_int64("before", 2);
             c.set_value_as_int64("after", 3);
             c.set_value_as_string("aimid", "a@x");
         },
         [](session& m) { m.expect("invalidate_message_data", message_seq, "a@x", 1, 2, 3); }},
        {"scheduled_messages/get",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_bool("only_count", true);
         },
         [](session& m) { m.expect("scheduled_messages_get", message_seq, "a@x", true); }},
        {"scheduled_messages/flush",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("contact", "a@x");
             b.ints64("msg_ids", {8, 9});
         },
         [](session& m) {
             m.expect("scheduled_messages_flush", message_seq, "a@x", ids{8, 9});
         }},
        {"scheduled_messages/cancel",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("contact", "a@x");
             b.ints64("msg_ids", {8});
         },
         [](session& m) { m.expect("scheduled_messages_cancel", message_seq, "a@x", false, ids{8}); }},
        {"dlg_state/set_last_read",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("message", 50);
             c.set_value_as_bool("read_all", true);
         },
         [](session& m) { m.expect("set_last_read", "a@x", 50, 0); }},
        {"dlg_state/set_last_read_mention",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("message", 51);
         },
         [](session& m) { m.expect("set_last_read_mention", "a@x", 51); }},
        {"dlg_state/set_last_read_partial",
         [](auto& c, auto&)
         {
             c.set_value_as_string("contact", "a@x");
             c.set_value_as_int64("message", 52);
         },
         [](session& m) { m.expect("set_last_read_partial", "a@x", 52); }},
        {"dlg_state/close_stranger", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("close_stranger", "a@x"); }},
        {"dlg_states/hide",
         [](auto&, message_builder& b) {
             b.strings("contacts", {"a@x", "", "b@x"});
         },
         [](session& m)
         {
             m.expect("hide_dlg_state", "a@x");
             m.expect("hide_dlg_state", "");
             m.expect("hide_dlg_state", "b@x");
         }},
        {"get_dialog_gallery",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("aimid", "a@x");
             c.set_value_as_int("page_size", 20);
             c.set_value_as_int64("after_msg", 300);
             c.set_value_as_int64("after_seq", 2);
             b.strings("type", {"image", "video"});
             c.set_value_as_bool("download_holes", true);
         },
         [](session& m)
         {
             m.expect("get_dialog_gallery", message_seq, "a@x", message_texts{"image", "video"}, core::archive::gallery_entry_id(300, 2),
                      20, true);
         }},
        {"get_dialog_gallery_by_msg",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("aimid", "a@x");
             c.set_value_as_int64("msg", 300);
             b.strings("type", {"file"});
         },
         [](session& m) { m.expect("get_dialog_gallery_by_msg", message_seq, "a@x", message_texts{"file"}, 300); }},
        {"request_gallery_state", [](auto& c, auto&) { c.set_value_as_string("aimid", "a@x"); },
         [](session& m) { m.expect("request_gallery_state", "a@x"); }},
        {"get_gallery_index",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_string("aimid", "a@x");
             c.set_value_as_int64("msg", 300);
             c.set_value_as_int64("seq", 4);
             b.strings("type", {"link"});
         },
         [](session& m) { m.expect("get_gallery_index", "a@x", message_texts{"link"}, 300, 4); }},
        {"make_gallery_hole",
         [](auto& c, auto&)
         {
             c.set_value_as_string("aimid", "a@x");
             c.set_value_as_int64("from", 10);
             c.set_value_as_int64("till", 20);
         },
         [](session& m) { m.expect("make_gallery_hole", "a@x", 10, 20); }},
        {"stop_gallery_holes_downloading", [](auto& c, auto&) { c.set_value_as_string("aimid", "a@x"); },
         [](session& m) { m.expect("stop_gallery_holes_downloading", "a@x"); }},
        {"draft/set", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("set_draft", holds_contact("a@x")); }},
        {"draft/get", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); }, [](session& m) { m.expect("get_draft", "a@x"); }},
        {"unreads/get", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("get_unreads", "a@x"); }},
    });
}

TEST_F(im_container_messages, MissingKeysReadAsTheirDefaults)
{
    run({
        {"message/typing", {}, [](session& m) { m.expect("send_message_typing", message_seq, "", 0, ""); }},
        {"archive/buddies/get", {}, [](session& m) { m.expect("get_archive_messages_buddies", message_seq, "", list(), false); }},
        {"archive/messages/get", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); },
         [](session& m) { m.expect("get_archive_messages", message_seq, "a@x", 0, 0, 0, false, false, false); }},
        {"archive/messages/delete", [](auto&, message_builder& b) { b.collections("messages", {}); },
         [](session& m) { m.expect("delete_archive_messages", message_seq, "", list()); }},
        {"archive/invalidate/message_data", [](auto&, message_builder& b) { b.ints64("ids", {}); },
         [](session& m) { m.expect("invalidate_message_data", message_seq, "", ids{}); }},
        {"archive/invalidate/message_data", {}, [](session& m) { m.expect("invalidate_message_data", message_seq, "", 0, 0, 0); }},
        {"scheduled_messages/cancel",
         [](auto& c, message_builder& b)
         {
             c.set_value_as_bool("cancel_all", true);
             b.ints64("msg_ids", {8, 9});
         },
         [](session& m) { m.expect("scheduled_messages_cancel", message_seq, "", true, list()); }},
        {"dlg_state/set_last_read", {}, [](session& m) { m.expect("set_last_read", "", 0, 1); }},
        {"dlg_state/set_last_read", [](auto& c, auto&) { c.set_value_as_bool("read_all", false); },
         [](session& m) { m.expect("set_last_read", "", 0, 1); }},
        {"get_dialog_gallery", [](auto& c, auto&) { c.set_value_as_int64("after_seq", 5); },
         [](session& m) { m.expect("get_dialog_gallery", message_seq, "", list(), core::archive::gallery_entry_id(0, 0), 0, false); }},
        {"dlg_states/hide", {}, [](session&) {}},
    });
}

TEST_F(im_container_messages, MalformedListsCallNothing)
{
    run({
        {"archive/invalidate/message_data", [](auto& c, auto&) { c.set_value_as_string("ids", "3,4"); }, [](session&) {}},
        {"archive/messages/delete", [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); }, [](session&) {}},
        {"archive/messages/delete", [](auto&, message_builder& b) { b.ints64("messages", {10}); }, [](session&) {}},
    });
}

TEST_F(im_container_messages, WithoutASessionNothingIsCalled)
{
    im().on_call = [](const recorded_call& _c)
    {
        if (_c.name == "logout")
            (*_c.arg<core::base_im::completion>(0))();
    };
    im().allow_any("get_login");
    im().expect("logout", core_testing::_);
    im().expect("erase_auth_data");
    send("logout", 2);
    ASSERT_EQ(container_->get_im(), nullptr);
    im().verify();
    for (const char* name : {"send_message", "draft/get", "archive/messages/get", "get_dialog_gallery", "dlg_states/hide"})
        send(name, 3,
             [](auto& c, message_builder& b)
             {
                 c.set_value_as_string("contact", "a@x");
                 b.strings("contacts", {"a@x"});
             });
}
