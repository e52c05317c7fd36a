#include <filesystem>
#include <fstream>
#include <mutex>

#include <QJsonObject>

#include "core/connections/wim/loader/loader.h"
#include "core/connections/wim/packets/file_gateway.h"
#include "core/connections/wim/tests/service_request_fixture.h"
#include "core/connections/wim/web_file_info.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "core/tests/core_thread_fixture.h"

using namespace core::wim;
using core_testing::eventually;

namespace
{
    constexpr int64_t mib = 1024 * 1024;

    struct upload_report
    {
        bool is_result = false;
        int32_t error = 0;
        int64_t bytes = 0;
        std::string file_id;
        std::string file_url;
    };

    // What the callbacks of one upload heard, in order.
    class upload_recorder
    {
    public:
        void attach(upload_progress_handler& _handler)
        {
            _handler.on_progress = [this](const web_file_info& _info) { add({false, 0, _info.get_bytes_transfer(), {}, {}}); };
            _handler.on_result = [this](int32_t _error, const web_file_info& _info) {
                add({true, _error, _info.get_bytes_transfer(), _info.get_file_id(), _info.get_file_url()});
            };
        }

        // The result, once it came.
        upload_report result()
        {
            EXPECT_TRUE(eventually([&] { return has_result(); })) << "no result";
            std::lock_guard lock(mutex_);
            return reports_.empty() ? upload_report{} : reports_.back();
        }

        bool has_result() const
        {
            std::lock_guard lock(mutex_);
            return !reports_.empty() && reports_.back().is_result;
        }

        std::vector<upload_report> reports() const
        {
            std::lock_guard lock(mutex_);
            return reports_;
        }

    private:
        void add(upload_report _report)
        {
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(_report));
        }

        mutable std::mutex mutex_;
        std::vector<upload_report> reports_;
    };

    class upload_test : public wim_testing::core_thread_request_test
    {
    protected:
        void SetUp() override
        {
            core_thread_request_test::SetUp();
            root_ = std::filesystem::u8path(dir_.path().toStdString());
            on_core(
                [this]
                {
                    loader_ = std::make_shared<loader>();
                    loader_->set_event_sink(
                        [this](int32_t _id, std::vector<std::pair<std::string, std::string>> _props)
                        {
                            std::lock_guard lock(events_mutex_);
                            events_.emplace_back(_id, std::move(_props));
                        });
                });
        }

        void TearDown() override
        {
            on_core([this] { loader_.reset(); });
            core_thread_request_test::TearDown();
        }

        static QString init_path() { return path_of(core::urls::url_type::files, "/init"); }

        void serve_gateway(QJsonObject _extra = {})
        {
            _extra[QStringLiteral("cmd")] = QStringLiteral("gateway");
            _extra[QStringLiteral("init_path")] = init_path();
            ASSERT_TRUE(service_->call(_extra).value(QStringLiteral("ok")).toBool());
        }

        QByteArray uploaded()
        {
            const auto answer = service_->call(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("uploaded")}});
            return QByteArray::fromBase64(answer.value(QStringLiteral("body_base64")).toString().toLatin1());
        }

        std::filesystem::path make_file(const std::string& _name, int64_t _size)
        {
            const auto path = root_ / std::filesystem::u8path(_name);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (int64_t i = 0; i < _size; ++i)
                out.put(char((i * 13 + 5) % 251));
            return path;
        }

        std::vector<testing_support::fake_request> posts()
        {
            std::vector<testing_support::fake_request> out;
            for (auto& r : service_->requests())
            {
                if (r.method == QLatin1String("POST"))
                    out.push_back(std::move(r));
            }
            return out;
        }

        void start(upload_recorder& _recorder, const std::string& _id, const std::filesystem::path& _file, upload_file_params _params = {})
        {
            _params.file_path = QString::fromStdString(_file.u8string()).toStdWString();
            on_core(
                [&]
                {
                    const auto handler = loader_->upload_file_sharing(_id, std::move(_params), wim_testing::session_params());
                    _recorder.attach(*handler);
                });
        }

        std::filesystem::path root_;
        std::shared_ptr<loader> loader_;
        std::mutex events_mutex_;
        std::vector<std::pair<int32_t, std::vector<std::pair<std::string, std::string>>>> events_;
    };

    // Names of the five upload headers in the order they were sent.
    std::vector<QString> upload_header_order(const testing_support::fake_request& _request)
    {
        static const QStringList wanted = {"connection", "session-id", "content-disposition", "content-type", "content-range"};
        std::vector<QString> order;
        for (const auto& [name, value] : _request.headers)
        {
            if (wanted.contains(name.toLower()))
                order.push_back(name.toLower());
        }
        return order;
    }
} // namespace

TEST_F(upload_test, a_file_goes_up_in_ranges_of_one_mebibyte_and_ends_with_its_link)
{
    struct
    {
        int64_t size;
        std::vector<QString> ranges;
    } cases[] = {
        {mib, {"bytes 0-1048575/1048576"}},
        {mib + 1, {"bytes 0-1048575/1048577", "bytes 1048576-1048576/1048577"}},
        {10, {"bytes 0-9/10"}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(service_->clear());
        serve_gateway();
        upload_recorder recorder;
        const auto file = make_file("report " + std::to_string(++n) + ".bin", c.size);
        start(recorder, "msg-" + std::to_string(n), file);
        const auto result = recorder.result();
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.file_id, "Fk3Upload");
        EXPECT_NE(result.file_url.find("/get/Fk3Upload"), std::string::npos);

        // open, gateway, then one progress per range, the last one with every byte, before the result
        const auto reports = recorder.reports();
        ASSERT_EQ(reports.size(), 2 + c.ranges.size() + 1);
        EXPECT_EQ(reports[reports.size() - 2].bytes, c.size);

        const auto sent = posts();
        ASSERT_EQ(sent.size(), c.ranges.size());
        for (size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ(sent[i].header("Content-Range"), c.ranges[i]);
            EXPECT_EQ(sent[i].header("Session-ID"), sent[0].header("Session-ID"));
            EXPECT_EQ(upload_header_order(sent[i]),
                      (std::vector<QString>{"connection", "session-id", "content-disposition", "content-type", "content-range"}));
            EXPECT_EQ(sent[i].header("Content-Type"), "application/octet-stream");
        }
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(uploaded().toStdString(), bytes);
        on_core([&] { EXPECT_FALSE(loader_->has_task("msg-" + std::to_string(n))); });
    }

    std::lock_guard lock(events_mutex_);
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[1].first, 5003);
    ASSERT_EQ(events_[1].second.size(), 2u);
    EXPECT_EQ(events_[1].second[0].first, "time");
    EXPECT_GE(std::stoll(events_[1].second[0].second), 0);
    EXPECT_EQ(events_[1].second[1], (std::pair<std::string, std::string>{"size", "1024"}));
}

TEST_F(upload_test, the_gateway_request_carries_its_keys_in_order)
{
    serve_gateway();
    upload_recorder plain;
    start(plain, "plain", make_file("my notes \xC3\xA9.txt", 5));
    EXPECT_EQ(plain.result().error, 0);

    upload_recorder voice;
    upload_file_params params;
    params.duration = 7;
    params.content_type = 5;
    params.language = "en&x=1";
    start(voice, "voice", make_file("v.aac", 5), params);
    EXPECT_EQ(voice.result().error, 0);

    std::vector<QString> queries;
    for (const auto& r : service_->requests())
    {
        if (r.path == init_path())
            queries.push_back(r.query);
    }
    ASSERT_EQ(queries.size(), 2u);
    const QRegularExpression plain_shape(
        "^aimsid=[^&]+&client=[^&]+&f=json&filename=my%20notes%20%C3%A9\\.txt&k=dev-Id_1&r=[0-9a-f-]{36}&size=5$");
    EXPECT_TRUE(plain_shape.match(queries[0]).hasMatch()) << queries[0].toStdString();
    const QRegularExpression voice_shape(
        "^aimsid=[^&]+&client=[^&]+&duration=7&f=json&filename=v\\.aac&k=dev-Id_1&language=en%26x%3D1&r=[0-9a-f-]{36}&size=5&type=ptt$");
    EXPECT_TRUE(voice_shape.match(queries[1]).hasMatch()) << queries[1].toStdString();

    // the name is written as it is into the range's header, quoted
    const auto sent = posts();
    ASSERT_FALSE(sent.empty());
    // header values come back byte for byte
    EXPECT_EQ(sent[0].header("Content-Disposition").toLatin1(),
              QByteArray("attachment; filename=\"my notes \xC3\xA9.txt\"; filename*=UTF-8''my%20notes%20%C3%A9.txt"));
}

TEST_F(upload_test, failures_end_the_upload_with_their_code)
{
    struct
    {
        const char* what;
        QJsonObject gateway;
        int64_t size;
        int32_t error;
    } cases[] = {
        {"empty file", {}, 0, 105},
        {"refused as too large", {{"init_http_status", 413}}, 10, 117},
        {"too large in the answer", {{"init_code", 413}}, 10, 104},
        {"other gateway status", {{"init_code", 500}}, 10, 103},
        {"gateway server error", {{"init_http_status", 503}}, 10, 103},
        {"range not taken", {{"range_code_at", 1}, {"range_code", 500}}, 10, 107},
        {"no file id at the end", {{"omit_fileid", true}}, 10, 107},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(service_->clear());
        serve_gateway(c.gateway);
        upload_recorder recorder;
        const auto id = "f" + std::to_string(++n);
        start(recorder, id, make_file(id, c.size));
        EXPECT_EQ(recorder.result().error, c.error);
        on_core([&] { EXPECT_FALSE(loader_->has_task(id)); });
    }

    ASSERT_TRUE(service_->clear());
    upload_recorder empty;
    start(empty, "empty", make_file("empty", 0));
    EXPECT_EQ(empty.result().error, 105);
    upload_recorder missing;
    start(missing, "missing", root_ / "not-there");
    EXPECT_EQ(missing.result().error, 101);
    // an empty or missing file never reaches the gateway
    for (const auto& r : service_->requests())
        EXPECT_NE(r.path, init_path());
}

TEST_F(upload_test, a_file_that_shrinks_after_it_was_opened_fails_to_read)
{
    serve_gateway();
    // the upload session waits until the file has shrunk
    const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port());
    testing_support::fake_response held;
    held.body = QStringLiteral(R"({"status":{"code":200},"result":{"host":"%1","url":"/upload/1"}})").arg(host).toUtf8();
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("GET", init_path(), held));

    upload_recorder recorder;
    const auto file = make_file("shrinking.bin", 10);
    start(recorder, "shrinking", file);
    ASSERT_EQ(service_->held(init_path(), 1), 1);
    std::filesystem::resize_file(file, 3);
    service_->release(init_path());
    EXPECT_EQ(recorder.result().error, 106);
    EXPECT_TRUE(posts().empty());
}

TEST_F(upload_test, a_range_lost_to_the_network_waits_and_resumes_at_the_same_offset)
{
    serve_gateway({{"drop_from", 2}});
    upload_recorder recorder;
    const auto file = make_file("big.bin", 2 * mib + 5);
    start(recorder, "big", file);

    // the second range fails: the task waits in the list, silently
    ASSERT_TRUE(eventually(
        [&]
        {
            int32_t error = 0;
            on_core(
                [&]
                {
                    if (const auto task = loader_->find_task("big"))
                        error = task->get_error();
                });
            return error == 113;
        }));
    EXPECT_EQ(recorder.reports().size(), 3u);
    EXPECT_FALSE(recorder.has_result());
    const auto before = posts().size();

    ASSERT_TRUE(service_->call(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("gateway_heal")}}).value(QStringLiteral("ok")).toBool());
    on_core([&] { loader_->resume_suspended_tasks(); });
    EXPECT_EQ(recorder.result().error, 0);

    const auto sent = posts();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent[before - 1].header("Content-Range"), "bytes 1048576-2097151/2097157");
    EXPECT_EQ(sent[before].header("Content-Range"), "bytes 1048576-2097151/2097157");
    EXPECT_EQ(sent.back().header("Content-Range"), "bytes 2097152-2097156/2097157");
    for (const auto& r : sent)
        EXPECT_EQ(r.header("Session-ID"), sent[0].header("Session-ID"));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(uploaded().toStdString(), bytes);
}

TEST_F(upload_test, a_second_upload_of_a_running_id_is_refused_and_a_cancel_reports_nothing)
{
    serve_gateway({{"drop_from", 1}});
    upload_recorder first;
    start(first, "same", make_file("a.bin", 10));
    ASSERT_TRUE(eventually(
        [&]
        {
            int32_t error = 0;
            on_core(
                [&]
                {
                    if (const auto task = loader_->find_task("same"))
                        error = task->get_error();
                });
            return error == 113;
        }));

    upload_recorder second;
    start(second, "same", make_file("b.bin", 10));
    EXPECT_EQ(second.result().error, 107);
    // the first one is still there, waiting for the network
    on_core([&] { EXPECT_TRUE(loader_->has_task("same")); });

    const auto before = posts().size();
    on_core([&] { loader_->remove_task("same"); });
    on_core([&] { loader_->resume_suspended_tasks(); });
    on_core([&] { EXPECT_FALSE(loader_->has_task("same")); });
    EXPECT_FALSE(first.has_result());
    EXPECT_EQ(posts().size(), before);
}

TEST_F(upload_test, a_file_of_our_own_goes_away_with_its_upload)
{
    serve_gateway();
    upload_recorder recorder;
    const auto file = make_file("pasted.png", 20);
    upload_file_params params;
    params.delete_when_done = true;
    start(recorder, "pasted", file, params);
    EXPECT_EQ(recorder.result().error, 0);
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(file); }));
}

TEST(file_gateway_answers, are_read_by_their_status_code)
{
    struct
    {
        const char* body;
        int32_t result;
        int32_t status;
        const char* host;
    } cases[] = {
        {R"({"status":{"code":200},"result":{"host":"h.example","url":"/u/1"}})", 0, 200, "h.example"},
        {R"({"status":{"code":413}})", 0, 413, ""},
        {R"({"status":{"code":200}})", 5, 200, ""},
        {R"({"status":{"code":200},"result":{"host":"h.example"}})", 5, 200, ""},
        {R"({"status":{"code":-1}})", 5, -1, ""},
        {R"({"result":{}})", 5, -1, ""},
        {"not json", 15, -1, ""},
        {"", 4, -1, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        int32_t status = -1;
        std::string host, url;
        EXPECT_EQ(file_gateway::parse_answer(c.body, status, "host", host, "url", url), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(host, c.host);
    }
}

TEST(file_gateway_answers, a_file_name_cannot_break_its_header)
{
    EXPECT_EQ(file_gateway::content_disposition("a\"b\\c\r\nX-Evil: 1.txt"),
              "attachment; filename=\"a\\\"b\\\\cX-Evil: 1.txt\"; filename*=UTF-8''a%22b%5Cc%0D%0AX-Evil%3A%201.txt");
}
