#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/packets/send_message.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "service_request_fixture.h"

using core::wim::send_message;
using wim_testing::session_params;

namespace
{
    // The constructor's arguments, each with a neutral default.
    struct message_args
    {
        std::optional<core::archive::scheduled_meta> schedule;
        int64_t updated_id = -1;
        int32_t kind = 0;
        std::string request_id = "req 1";
        std::string contact = "bob@corp.org";
        std::string text;
        core::data::format format;
        std::vector<core::archive::quote> quotes;
        std::map<std::string, std::string> mentions;
        std::string caption;
        core::data::format caption_format;
        std::string link;
        std::optional<core::archive::shared_contact> contact_card;
        std::optional<core::archive::geo> geo;
        std::optional<core::archive::poll_data> poll;
        std::optional<core::tasks::task> task;
        std::optional<core::smartreply::marker> smartreply;
        std::optional<int64_t> draft_delete_time;
    };

    std::shared_ptr<send_message> make_packet(const message_args& _m, core::wim::wim_packet_params _params = session_params())
    {
        return std::make_shared<send_message>(std::move(_params), _m.schedule, _m.updated_id, _m.kind, _m.request_id, _m.contact, _m.text,
                                              _m.format, _m.quotes, _m.mentions, _m.caption, _m.caption_format, _m.link, _m.contact_card,
                                              _m.geo, _m.poll, _m.task, _m.smartreply, _m.draft_delete_time);
    }

    core::archive::quote make_quote(int64_t _id, std::string _text)
    {
        core::archive::quote q;
        q.msg_id = _id;
        q.text = std::move(_text);
        q.sender = "carol@corp.org";
        q.time = 1600000000;
        return q;
    }

    const core::data::format bold_two{{core::data::format_type::bold, {0, 2}}};

    QJsonValue format_json(const core::data::format& _format)
    {
        rapidjson::Document doc;
        const auto value = _format.to_json(doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return QJsonDocument::fromJson(QByteArray("[") + buffer.GetString() + "]").array().at(0);
    }

    QJsonArray parts_of(const std::map<std::string, std::string>& _form)
    {
        const auto it = _form.find("parts");
        return it == _form.end() ? QJsonArray() : QJsonDocument::fromJson(QByteArray::fromStdString(it->second)).array();
    }

    class send_message_test : public wim_testing::service_request_test
    {
    protected:
        static QString method_path(const char* _method) { return path_of(core::urls::url_type::wim, std::string("im/") + _method); }

        static QByteArray envelope(int _status, const char* _data)
        {
            return QByteArray(R"({"response": {"statusCode": )") + QByteArray::number(_status) + R"(, "statusText": "x")" +
                   (_data ? QByteArray(R"(, "data": )") + _data : QByteArray()) + "}}";
        }

        // Sends the message against an answer of 200 {"histMsgId": 1}; the fields as the service got them.
        testing_support::fake_request send(const message_args& _m, const char* _method = "sendIM")
        {
            service_->clear();
            EXPECT_TRUE(service_->script_route("POST", method_path(_method), answer(envelope(200, R"({"histMsgId": 1})"))));
            const auto packet = make_packet(_m);
            EXPECT_EQ(packet->get_method(), _method);
            EXPECT_EQ(packet->execute(), 0);
            const auto received = service_->requests();
            return received.empty() ? testing_support::fake_request() : received.back();
        }

        static std::map<std::string, std::string> fields_of(const testing_support::fake_request& _r)
        {
            std::map<std::string, std::string> fields;
            for (const auto& [name, value] : _r.form)
                fields[name.toStdString()] = value.toStdString();
            return fields;
        }
    };
} // namespace

TEST_F(send_message_test, the_fields_go_in_name_order_with_every_value_percent_encoded)
{
    message_args m;
    m.text = "hi & bye";
    m.mentions = {{"zed@corp.org", "Zed"}, {"amy@corp.org", "Amy"}};
    m.smartreply = core::smartreply::marker();
    m.smartreply->msg_id = 77;
    m.smartreply->type_ = 3;
    m.draft_delete_time = 1700000000;
    m.updated_id = 9;

    const auto request = send(m);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    std::vector<QString> names;
    for (const auto& [name, _] : request.form)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<QString>{"aimsid", "draftDeleteTime", "f", "mentions", "message", "notifyDelivery", "offlineIM", "r",
                                           "smartReplyMeta", "t", "updateMsgId"}));

    const auto fields = fields_of(request);
    EXPECT_EQ(fields.at("aimsid"), "001.1234567890.0987654321:55555");
    EXPECT_EQ(fields.at("draftDeleteTime"), "1700000000");
    EXPECT_EQ(fields.at("f"), "json");
    EXPECT_EQ(fields.at("mentions"), "amy@corp.org,zed@corp.org");
    EXPECT_EQ(fields.at("message"), "hi & bye");
    EXPECT_EQ(fields.at("notifyDelivery"), "true");
    EXPECT_EQ(fields.at("offlineIM"), "1");
    EXPECT_EQ(fields.at("r"), "req 1");
    EXPECT_EQ(fields.at("smartReplyMeta"), R"({"messageId":77,"type":"text-smartreply"})");
    EXPECT_EQ(fields.at("t"), "bob@corp.org");
    EXPECT_EQ(fields.at("updateMsgId"), "9");

    // on the wire: nothing outside the unreserved set is left bare, "r" and the mention keys included
    const auto body = request.body;
    EXPECT_TRUE(body.contains("aimsid=001.1234567890.0987654321%3A55555&")) << body.constData();
    EXPECT_TRUE(body.contains("message=hi%20%26%20bye&")) << body.constData();
    EXPECT_TRUE(body.contains("r=req%201&")) << body.constData();
    EXPECT_TRUE(body.contains("mentions=amy%40corp.org%2Czed%40corp.org&")) << body.constData();
    EXPECT_TRUE(body.contains("t=bob%40corp.org&")) << body.constData();
    EXPECT_EQ(request.path, method_path("sendIM"));
}

TEST_F(send_message_test, the_content_decides_the_method_and_the_parts)
{
    const auto quote = make_quote(42, "earlier");
    struct row
    {
        const char* name;
        message_args args;
        const char* method;
        std::map<std::string, std::string> plain; // expected fields besides the constant ones and "parts"
        std::vector<const char*> part_kinds;      // "mediaType" of each part; empty: no "parts"
    };
    std::vector<row> rows;
    {
        message_args m;
        m.kind = send_message::sticker_kind;
        m.text = "ext:1:sticker:2";
        rows.push_back({"bare sticker", m, "sendSticker", {{"stickerId", "ext:1:sticker:2"}}, {}});
        m.quotes = {quote};
        rows.push_back({"sticker with a quote", m, "sendIM", {}, {"quote", "sticker"}});
    }
    {
        message_args m;
        m.text = "plain";
        rows.push_back({"plain text", m, "sendIM", {{"message", "plain"}}, {}});
        m.format = bold_two;
        rows.push_back({"formatted text", m, "sendIM", {}, {"text"}});
    }
    {
        message_args m;
        m.quotes = {quote, make_quote(43, "later")};
        rows.push_back({"quotes without text", m, "sendIM", {}, {"quote", "quote"}});
        m.text = "and here";
        m.geo = core::archive::geo{"Office", 55.75, 37.5};
        rows.push_back({"quotes with a location", m, "sendIM", {}, {"text"}});
    }
    {
        message_args m;
        m.text = "see card";
        m.contact_card = core::archive::shared_contact{"Dan", "+100", ""};
        rows.push_back({"contact beside a plain message", m, "sendIM", {{"message", "see card"}}, {"text"}});
        m.caption = "a file";
        m.link = "https://files.example.org/get/abc";
        m.contact_card.reset();
        rows.push_back({"captioned link", m, "sendIM", {}, {"text"}});
    }
    {
        message_args m;
        m.text = "choose";
        m.poll = core::archive::poll_data();
        m.poll->answers = {{0, "one", ""}, {0, "two", ""}};
        rows.push_back({"new poll", m, "sendIM", {}, {"text"}});
    }
    {
        message_args m;
        m.task = core::tasks::task();
        m.task->id = "t-1";
        m.task->data.title = "Do it";
        rows.push_back({"existing task", m, "sendIM", {}, {"text"}});
    }
    {
        message_args m;
        m.schedule = core::archive::scheduled_meta{1800000000, -1};
        m.updated_id = 5;
        m.text = "later";
        rows.push_back({"scheduled edit", m, "sendIM", {{"message", "later"}, {"schedule", R"({"scheduledTime":1800000000})"}}, {}});
        m.schedule->id = 12;
        m.updated_id = 0;
        rows.push_back({"scheduled replacement",
                        m,
                        "sendIM",
                        {{"message", "later"}, {"schedule", R"({"scheduledTime":1800000000,"updateScheduledMsgId":12})"}},
                        {}});
    }

    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        auto fields = fields_of(send(r.args, r.method));
        const auto parts = parts_of(fields);
        for (const auto* constant : {"aimsid", "f", "t", "r", "offlineIM", "notifyDelivery"})
            EXPECT_EQ(fields.erase(constant), 1u) << constant;
        const bool has_parts = fields.erase("parts") == 1;
        EXPECT_EQ(fields, r.plain);
        EXPECT_EQ(has_parts, !r.part_kinds.empty());
        ASSERT_EQ(size_t(parts.size()), r.part_kinds.size());
        for (int i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i].toObject().value("mediaType").toString(), r.part_kinds[size_t(i)]) << i;
    }
}

TEST_F(send_message_test, each_part_carries_its_own_content)
{
    const auto send_parts = [this](const message_args& _m) { return parts_of(fields_of(send(_m))); };
    {
        message_args m;
        m.kind = send_message::sticker_kind;
        m.text = "ext:1:sticker:2";
        m.quotes = {make_quote(42, "earlier")};
        const auto parts = send_parts(m);
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0].toObject().value("msgId").toInt(), 42);
        EXPECT_EQ(parts[1].toObject(), (QJsonObject{{"mediaType", "sticker"}, {"stickerId", "ext:1:sticker:2"}}));
    }
    {
        message_args m;
        m.text = "bold";
        m.format = bold_two;
        EXPECT_EQ(send_parts(m), (QJsonArray{QJsonObject{{"mediaType", "text"}, {"text", "bold"}, {"format", format_json(bold_two)}}}));
    }
    {
        message_args m;
        m.text = "where";
        m.quotes = {make_quote(1, "q")};
        m.geo = core::archive::geo{"Office", 55.75, 37.5};
        EXPECT_EQ(send_parts(m), (QJsonArray{QJsonObject{{"mediaType", "text"},
                                                         {"text", "where"},
                                                         {"geo", QJsonObject{{"name", "Office"}, {"lat", 55.75}, {"long", 37.5}}}}}));
    }
    {
        message_args m;
        m.caption = "a file";
        m.caption_format = bold_two;
        m.link = "https://files.example.org/get/abc";
        m.contact_card = core::archive::shared_contact{"Dan", "+100", "dan@corp.org"};
        // the contact replaces the captioned part
        EXPECT_EQ(send_parts(m),
                  (QJsonArray{QJsonObject{{"mediaType", "text"},
                                          {"text", ""},
                                          {"contact", QJsonObject{{"name", "Dan"}, {"phone", "+100"}, {"sn", "dan@corp.org"}}}}}));
        m.contact_card.reset();
        EXPECT_EQ(send_parts(m),
                  (QJsonArray{QJsonObject{{"mediaType", "text"},
                                          {"text", ""},
                                          {"captionedContent", QJsonObject{{"caption", "a file"},
                                                                           {"format", format_json(bold_two)},
                                                                           {"url", "https://files.example.org/get/abc"}}}}}));
    }
    {
        message_args m;
        m.poll = core::archive::poll_data();
        m.poll->answers = {{0, "one", ""}, {0, "two", ""}};
        EXPECT_EQ(
            send_parts(m),
            (QJsonArray{QJsonObject{
                {"mediaType", "text"}, {"text", ""}, {"poll", QJsonObject{{"type", "anon"}, {"responses", QJsonArray{"one", "two"}}}}}}));
        m.poll->id = "p-9";
        EXPECT_EQ(send_parts(m), (QJsonArray{QJsonObject{{"mediaType", "text"}, {"text", ""}, {"poll", QJsonObject{{"id", "p-9"}}}}}));
    }
    {
        message_args m;
        m.quotes = {make_quote(1, "q")};
        m.text = "do";
        m.task = core::tasks::task();
        m.task->data.title = "New task";
        m.task->data.assignee = "eve@corp.org";
        m.contact_card = core::archive::shared_contact{"Dan", "+100", ""};
        const auto parts = send_parts(m);
        ASSERT_EQ(parts.size(), 4);
        EXPECT_EQ(parts[1].toObject(), (QJsonObject{{"mediaType", "text"}, {"text", "do"}}));
        const auto task = parts[2].toObject();
        EXPECT_EQ(task.value("text").toString(), "New task");
        EXPECT_EQ(task.value("task").toObject().value("title").toString(), "New task");
        EXPECT_EQ(task.value("task").toObject().value("assignee").toString(), "eve@corp.org");
        EXPECT_FALSE(task.value("task").toObject().contains("taskId"));
        EXPECT_EQ(parts[3].toObject().value("contact").toObject(), (QJsonObject{{"name", "Dan"}, {"phone", "+100"}}));
    }
    {
        message_args m;
        m.smartreply = core::smartreply::marker();
        m.smartreply->msg_id = 5;
        m.smartreply->type_ = 4;
        m.text = "ok";
        EXPECT_EQ(fields_of(send(m)).at("smartReplyMeta"), R"({"messageId":5,"type":""})");
    }
}

TEST_F(send_message_test, the_answer_gives_the_ids_or_a_result_code)
{
    struct row
    {
        int http;
        QByteArray body;
        int32_t result;
        int64_t hist_msg_id;
        int64_t before_id;
        bool regular;
        int64_t scheduled_id;
        int32_t queued;
    };
    const auto env = [](int _status, const char* _data) { return send_message_test::envelope(_status, _data); };
    const std::vector<row> rows = {
        {200, env(200, R"({"histMsgId": 10, "beforeHistMsgId": 9, "pollId": "p", "taskId": "t"})"), 0, 10, 9, false, -1, 0},
        {200, env(221, R"({"histMsgId": 11})"), 0, 11, -1, true, -1, 0},
        {200, env(220, R"({"scheduled": {"scheduledMsgId": 5, "historyVersion": "v7", "queuedMessagesCount": 2}})"), 0, -1, -1, false, 5,
         2},
        {200, env(220, R"({"scheduled": {"scheduledMsgId": 5, "historyVersion": "v7"}})"), 5, -1, -1, false, 5, 0},
        {200, env(220, R"({"histMsgId": 3})"), 5, -1, -1, false, -1, 0},
        {200, env(200, R"({"beforeHistMsgId": 9})"), 5, -1, -1, false, -1, 0},
        {200, env(200, R"([1])"), 5, -1, -1, false, -1, 0},
        {200, env(200, nullptr), 5, -1, -1, false, -1, 0},
        {200, env(421, nullptr), 10100, -1, -1, false, -1, 0},
        {200, env(422, R"({})"), 10101, -1, -1, false, -1, 0},
        {200, env(430, nullptr), 17, -1, -1, false, -1, 0},
        {200, env(400, nullptr), 31, -1, -1, false, -1, 0},
        {200, env(460, nullptr), 1000, -1, -1, false, -1, 0},
        {200, env(500, nullptr), 20, -1, -1, false, -1, 0},
        {502, env(200, R"({"histMsgId": 10})"), 3, -1, -1, false, -1, 0},
        {404, "", 3, -1, -1, false, -1, 0},
        {200, "not json", 15, -1, -1, false, -1, 0},
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE(i);
        service_->clear();
        ASSERT_TRUE(service_->script_route("POST", method_path("sendIM"), answer(r.body, r.http)));
        message_args m;
        m.text = "x";
        const auto packet = make_packet(m);
        EXPECT_EQ(packet->execute(), r.result);
        EXPECT_EQ(packet->get_hist_msg_id(), r.hist_msg_id);
        EXPECT_EQ(packet->get_before_hist_msg_id(), r.before_id);
        EXPECT_EQ(packet->is_sent_as_regular(), r.regular);
        EXPECT_EQ(packet->get_scheduled_msg_id(), r.scheduled_id);
        EXPECT_EQ(packet->get_queued_messages_count(), r.queued);
        if (i == 0)
        {
            EXPECT_EQ(packet->get_poll_id(), "p");
            EXPECT_EQ(packet->get_task_id(), "t");
        }
        if (i == 2)
        {
            EXPECT_EQ(packet->get_history_version(), "v7");
        }
    }

    // the asynchronous send maps the answer alike
    service_->clear();
    ASSERT_TRUE(service_->script_route("POST", method_path("sendIM"), answer(env(200, R"({"histMsgId": 1})"), 502)));
    message_args m;
    const auto packet = make_packet(m);
    auto request = std::make_shared<core::http_request_simple>("test", packet->get_priority());
    ASSERT_EQ(packet->init_request(request), 0);
    EXPECT_EQ(wim_testing::execute_async(*packet, request), std::optional<int32_t>(3));
}

TEST_F(send_message_test, the_log_hides_the_session_and_unless_full_logging_the_content)
{
    message_args m;
    m.text = "secret words";
    m.poll = core::archive::poll_data();
    m.poll->answers = {{0, "yes please", ""}, {0, "never", ""}};
    for (const bool full_log : {false, true})
    {
        SCOPED_TRACE(full_log);
        auto params = session_params();
        params.full_log = full_log;
        const auto packet = make_packet(m, params);
        auto request = std::make_shared<core::http_request_simple>("test", packet->get_priority());
        ASSERT_EQ(packet->init_request(request), 0);
        // a plain copy of the text as well, as the log shows a form body both ways
        const auto body = request->get_post_body() + "&plain=" + R"({"text":"secret words","responses":["yes please","never"]})";
        core::tools::binary_stream stream;
        stream.write(body.data(), body.size());
        request->get_replace_log_function()(stream);
        const auto logged = std::string(stream.read_available());

        EXPECT_EQ(logged.find("1234567890.0987654321"), std::string::npos) << logged;
        EXPECT_NE(logged.find("aimsid=001."), std::string::npos) << logged;
        if (full_log)
        {
            EXPECT_NE(logged.find("secret%20words"), std::string::npos) << logged;
            EXPECT_NE(logged.find("yes please"), std::string::npos) << logged;
        }
        else
        {
            EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
            EXPECT_EQ(logged.find("yes"), std::string::npos) << logged;
            EXPECT_EQ(logged.find("never"), std::string::npos) << logged;
            EXPECT_NE(logged.find("responses"), std::string::npos) << logged;
        }
    }
}
