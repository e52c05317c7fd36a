#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"

using core::archive::history_message;
using core::archive::message_features;
using core::archive::quote;
using core::archive::shared_contact;
using core::archive::voip_data;

namespace
{
    struct json_quote
    {
        bool ok = false;
        quote q;
    };

    json_quote read_json(const std::string& _json, bool _is_forward = false, const message_features& _features = {})
    {
        json_quote r;
        r.ok = r.q.unserialize(testing_support::parse_json(_json), _is_forward, _features);
        return r;
    }

    core::coll_helper empty_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }
} // namespace

TEST(QuoteFromJson, ForwardWithContactDropsTheText)
{
    const auto r = read_json(R"({"mediaType":"forward","text":"hidden","sn":"bob@x","msgId":77,"time":5,
        "contact":{"phone":"+100","name":"Ann","sn":"ann@x"},"chat":{"sn":"c@chat","name":"Room"}})",
                             true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.q.is_forward);
    EXPECT_TRUE(r.q.text.empty());
    EXPECT_EQ(r.q.sender, "bob@x");
    EXPECT_EQ(r.q.msg_id, 77);
    EXPECT_EQ(r.q.time, 5);
    EXPECT_EQ(r.q.chat_id, "c@chat");
    EXPECT_EQ(r.q.chat_name, "Room");
    EXPECT_TRUE(r.q.chat_stamp.empty());
    ASSERT_TRUE(r.q.shared_contact);
    EXPECT_EQ(r.q.shared_contact->phone, "+100");
    EXPECT_EQ(r.q.shared_contact->name, "Ann");
    EXPECT_EQ(r.q.shared_contact->sn, "ann@x");

    // no phone, no card: the text is what the user sees
    const auto no_phone = read_json(R"({"text":"kept","contact":{"name":"Ann"}})");
    EXPECT_FALSE(no_phone.q.shared_contact);
    EXPECT_EQ(no_phone.q.text, "kept");
}

TEST(QuoteFromJson, MessageIdAndStickerForms)
{
    struct case_t
    {
        const char* json;
        int64_t msg_id;
        int32_t set_id;
        int32_t sticker_id;
    };
    const case_t cases[] = {
        {R"({"msgId":6912345678901})", 6912345678901, -1, -1},
        {R"({"msgId":"6912345678901"})", 6912345678901, -1, -1},
        {R"({"msgId":true})", -1, -1, -1},
        {R"({"stickerId":"ext:12:sticker:345"})", -1, 12, 345},
        {R"({"stickerId":"ext:12:sticker"})", -1, 0, 0},
        {R"({"stickerId":"ext:12:sticker:345:9"})", -1, 0, 0},
        {R"({"stickerId":"ext:x:sticker:5"})", -1, 0, 5},
        {R"({"stickerId":":7::9"})", -1, 7, 9}, // empty fields still count
        {R"({"stickerId":12})", -1, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto r = read_json(c.json);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.q.msg_id, c.msg_id);
        EXPECT_EQ(r.q.set_id, c.set_id);
        EXPECT_EQ(r.q.sticker_id, c.sticker_id);
    }
}

TEST(QuoteFromJson, ListedFeatureRejectsThePart)
{
    const message_features features = {"futureThing", "mediaType"};
    struct case_t
    {
        const char* json;
        const message_features* features;
        bool ok;
    };
    const message_features none;
    const message_features future_only = {"futureThing"};
    const case_t cases[] = {
        {R"({"text":"t","sn":"a","futureThing":{}})", &future_only, false},
        {R"({"text":"t","sn":"a","futureThing":{}})", &none, true},
        // known members are read by their own rule even when listed
        {R"({"text":"t","sn":"a"})", &features, true},
        {R"({"mediaType":"quote","text":"t"})", &features, false},
        {R"({"mediaType":"quote","text":"t"})", &future_only, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read_json(c.json, false, *c.features).ok, c.ok);
    }
}

TEST(QuoteFromJson, MembersOfAnotherTypeAreIgnored)
{
    const auto r = read_json(R"({"text":5,"sn":{"a":1},"time":"9","chat":"c","captionedContent":[1],
        "geo":"here","contact":7,"poll":3,"task":"x","hasAnimatedSticker":true})");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.q.text.empty());
    EXPECT_TRUE(r.q.sender.empty());
    EXPECT_EQ(r.q.time, -1);
    EXPECT_TRUE(r.q.chat_id.empty());
    EXPECT_TRUE(r.q.url.empty());
    EXPECT_FALSE(r.q.shared_contact);
    EXPECT_FALSE(r.q.task);
    EXPECT_TRUE(r.q.geo);
}

TEST(QuoteFromJson, CaptionGeoPollAndTask)
{
    const auto r = read_json(R"({"captionedContent":{"url":"https://files.example/x","caption":"cap",
            "format":{"bold":[{"offset":0,"length":3}]}},
        "geo":{"name":"Home","lat":1.5,"long":2},
        "poll":{"id":"p1","type":"anonymous","answers":[{"answerId":"a","text":"yes","votes":2}]},
        "task":{"taskId":"t1","title":"Do it"}})");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.q.url, "https://files.example/x");
    EXPECT_EQ(r.q.description, "cap");
    EXPECT_TRUE(r.q.description_format);
    ASSERT_TRUE(r.q.geo);
    EXPECT_EQ(r.q.geo->name, "Home");
    EXPECT_EQ(r.q.geo->lat, 1.5);
    EXPECT_EQ(r.q.geo->long_, 0); // an integer is not taken as a coordinate
    ASSERT_TRUE(r.q.poll);
    EXPECT_EQ(r.q.poll->id, "p1");
    ASSERT_EQ(r.q.poll->answers.size(), 1u);
    ASSERT_TRUE(r.q.task);
    EXPECT_EQ(r.q.task->id, "t1");
    EXPECT_EQ(r.q.task->data.title, "Do it");
}

// What the core shows the GUI must come back unchanged when the GUI sends it as a quote.
TEST(QuoteFromCollection, ReadsWhatTheGuiFormHolds)
{
    history_message m;
    ASSERT_EQ(m.unserialize(testing_support::parse_json(R"({"msgId":10,"parts":[
        {"mediaType":"forward","text":"hi","sn":"bob@x","msgId":"77","time":5,"chat":{"sn":"c@chat","stamp":"st","name":"Room"},
         "format":{"bold":[{"offset":0,"length":2}]},"stickerId":"ext:3:sticker:4",
         "captionedContent":{"url":"https://files.example/x","caption":"cap"},"geo":{"name":"Home","lat":1.5,"long":2.5}},
        {"mediaType":"quote","sn":"eve@x","msgId":8,"contact":{"phone":"+1","name":"Ann"}}]})"),
                             "peer"),
              0);
    ASSERT_EQ(m.get_quotes().size(), 2u);

    auto coll = empty_collection();
    m.serialize(coll.get(), 0);
    const auto items = core::tools::records::get_collection_array(coll, "quotes");
    ASSERT_EQ(items.size(), 2u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& want = m.get_quotes()[i];
        quote got;
        got.unserialize(items[i]);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.sender, want.sender);
        EXPECT_EQ(got.chat_id, want.chat_id);
        EXPECT_EQ(got.chat_stamp, want.chat_stamp);
        EXPECT_EQ(got.chat_name, want.chat_name);
        EXPECT_EQ(got.url, want.url);
        EXPECT_EQ(got.description, want.description);
        EXPECT_EQ(got.time, want.time);
        EXPECT_EQ(got.msg_id, want.msg_id);
        EXPECT_EQ(got.set_id, want.set_id);
        EXPECT_EQ(got.sticker_id, want.sticker_id);
        EXPECT_EQ(got.is_forward, want.is_forward);
        EXPECT_EQ(got.format.has_value(), want.format.has_value());
        ASSERT_EQ(got.shared_contact.has_value(), want.shared_contact.has_value());
        if (want.shared_contact)
        {
            EXPECT_EQ(got.shared_contact->phone, want.shared_contact->phone);
            EXPECT_EQ(got.shared_contact->name, want.shared_contact->name);
            EXPECT_EQ(got.shared_contact->sn, want.shared_contact->sn);
        }
        ASSERT_EQ(got.geo.has_value(), want.geo.has_value());
        if (want.geo)
        {
            EXPECT_EQ(got.geo->name, want.geo->name);
            EXPECT_EQ(got.geo->lat, want.geo->lat);
            EXPECT_EQ(got.geo->long_, want.geo->long_);
        }
    }
}

TEST(QuoteFromCollection, OptionalKeys)
{
    // a quote that is no sticker keeps its "none"; a missing plain key resets the field
    auto coll = empty_collection();
    coll.set_value_as_string("text", "t");
    quote q;
    q.url = "kept";
    q.sender = "gone";
    q.unserialize(coll);
    EXPECT_EQ(q.set_id, -1);
    EXPECT_EQ(q.sticker_id, -1);
    EXPECT_EQ(q.get_sticker(), "");
    EXPECT_EQ(q.url, "kept");
    EXPECT_TRUE(q.sender.empty());
    EXPECT_EQ(q.time, 0);
    EXPECT_EQ(q.msg_id, 0);
    EXPECT_FALSE(q.format || q.description_format || q.shared_contact || q.geo || q.poll || q.task);

    // a contact without a phone is no contact; a geo without coordinates sits at 0
    auto contact = core::tools::records::make_child(coll);
    contact.set_value_as_string("name", "Ann");
    core::tools::records::add_collection(coll, "shared_contact", contact);
    auto location = core::tools::records::make_child(coll);
    location.set_value_as_string("name", "Home");
    location.set_value_as_double("lat", 3.25);
    core::tools::records::add_collection(coll, "geo", location);
    coll.set_value_as_int("setId", 0);
    q.unserialize(coll);
    EXPECT_FALSE(q.shared_contact);
    ASSERT_TRUE(q.geo);
    EXPECT_EQ(q.geo->lat, 3.25);
    EXPECT_EQ(q.geo->long_, 0);
    EXPECT_EQ(q.set_id, 0);
    EXPECT_EQ(q.sticker_id, -1);

    // a key holding something other than a collection is skipped
    auto odd = empty_collection();
    odd.set_value_as_string("geo", "here");
    odd.set_value_as_int("task", 1);
    quote o;
    o.unserialize(odd);
    EXPECT_FALSE(o.geo || o.task);
}

TEST(QuoteFromCollection, SharedContact)
{
    shared_contact contact{"old name", "old phone", "old sn"};
    auto coll = empty_collection();
    coll.set_value_as_string("name", "Ann");
    EXPECT_FALSE(core::archive::unserialize_shared_contact(coll, contact));
    EXPECT_EQ(contact.name, "old name");
    EXPECT_EQ(contact.phone, "old phone");

    auto phone_only = empty_collection();
    phone_only.set_value_as_string("phone", "+7");
    EXPECT_TRUE(core::archive::unserialize_shared_contact(phone_only, contact));
    EXPECT_EQ(contact.phone, "+7");
    EXPECT_EQ(contact.name, "old name");
    EXPECT_EQ(contact.sn, "old sn");
}

TEST(CallFromJson, BaseSlotsReadOnlyTheDuration)
{
    struct case_t
    {
        const char* json;
        int32_t duration;
    };
    const case_t cases[] = {
        {R"({"duration":0})", 0},
        {R"({"duration":82800})", 82800},
        {R"({"duration":82801})", -1},
        {R"({"duration":-2})", -1},
        {R"({"duration":4294967296})", -1},
        {R"({"duration":7.5})", -1},
        {R"({"duration":"75"})", -1},
        {R"({"other":1})", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        voip_data call;
        call.duration_sec = 12;
        core::iserializable& record = call;
        record.unserialize(testing_support::parse_json(std::string(R"({"type":"terminate","sid":"s",)") + (c.json + 1)));
        EXPECT_EQ(call.duration_sec, c.duration);
        EXPECT_EQ(call.type, 0);
        EXPECT_TRUE(call.sid.empty());
    }

    voip_data call;
    call.sid = "s1";
    auto coll = empty_collection();
    coll.set_value_as_int("type", 3);
    core::iserializable& record = call;
    EXPECT_TRUE(record.unserialize(coll));
    EXPECT_EQ(call.type, 0);
    EXPECT_EQ(call.sid, "s1");
}

TEST(CallFromJson, FlagsAndMembers)
{
    voip_data call;
    ASSERT_TRUE(call.unserialize(testing_support::parse_json(R"({"type":"terminate","sid":"s9","duration":75,
        "inCall":1,"video":true,"conference":{"partyList":[{"sn":"a"},{"sn":2},{"x":"y"},{"sn":"b"}]}})"),
                                 "owner"));
    EXPECT_EQ(call.type, 3);
    EXPECT_EQ(call.sid, "s9");
    EXPECT_EQ(call.sender_aimid, "owner");
    EXPECT_EQ(call.is_incoming, -1);
    EXPECT_TRUE(call.is_video);
    EXPECT_EQ(call.conf_members, (std::vector<std::string>{"a", "b"}));

    // a failed read still fills what came before the type check
    voip_data unknown;
    EXPECT_FALSE(unknown.unserialize(testing_support::parse_json(R"({"type":"ring","sid":"s","inCall":false,"video":0})"),
                                     "owner"));
    EXPECT_EQ(unknown.sid, "s");
    EXPECT_EQ(unknown.sender_aimid, "owner");
    EXPECT_EQ(unknown.is_incoming, 0);
}
