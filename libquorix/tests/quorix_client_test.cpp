#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "libquorix/src/quorix.h"
#include "tests/support/fake_service.h"
#include "tests/support/temp_dir.h"

namespace
{
    using testing_support::fake_response;

    // Talks to the fake service, trusting its test authority.
    quorixlib::quorix_config::download_function downloader(const std::string& _ca)
    {
        return [_ca](const quorixlib::proxy_settings&, const std::string& _url, std::string& _body, int32_t& _status)
        {
            CURL* curl = curl_easy_init();
            std::string body;
            auto write = +[](char* _d, size_t _s, size_t _n, void* _out) -> size_t
            {
                static_cast<std::string*>(_out)->append(_d, _s * _n);
                return _s * _n;
            };
            curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
            curl_easy_setopt(curl, CURLOPT_CAINFO, _ca.c_str());
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
            const bool ok = curl_easy_perform(curl) == CURLE_OK;
            if (ok)
            {
                long code = 0;
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
                _status = int32_t(code);
                _body = body;
            }
            curl_easy_cleanup(curl);
            return ok;
        };
    }

    int32_t wait_for_update()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (quorixlib::status() == quorixlib::running && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return quorixlib::status();
    }

    class QuorixClient : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(service.is_running()); }
        void TearDown() override { quorixlib::stop(); }

        quorixlib::quorix_config make_config()
        {
            quorixlib::quorix_config c(QString(service.base_url() + "/quorix").toStdString(), "KEY+1", quorixlib::release, 3600000);
            c.set_download(downloader(service.ca_path().toStdString()));
            c.set_log(
                [this](const std::string& _text)
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    logs.push_back(_text);
                });
            c.set_on_update(
                [this](const std::string& _json)
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    updates.push_back(_json);
                });
            c.set_save_cache(
                [this](const std::wstring&, const std::string& _text)
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    saved.push_back(_text);
                    return true;
                });
            c.set_load_cache([this](const std::wstring&) { return cached; });
            return c;
        }

        std::string all_logs()
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::string out;
            for (const auto& l : logs)
                out += l + "\n";
            return out;
        }

        size_t update_count()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return updates.size();
        }

        testing_support::fake_service service;
        std::mutex mutex;
        std::vector<std::string> logs;
        std::vector<std::string> updates;
        std::vector<std::string> saved;
        std::string cached;
    };

    const char* const answer =
        R"({"config_v": 12, "cond_s": "a b&x=1", "segments": {"s2": "blue", "s1": "red", "y": 2}, "config": {"n": 5, "f": 5.0, "arr": [1]}})";
} // namespace

TEST_F(QuorixClient, QueryOrderVersionsAndNotModified)
{
    fake_response ok;
    ok.body = answer;
    fake_response not_modified;
    not_modified.status = 304;
    ASSERT_TRUE(service.script_route("GET", "/quorix", std::vector<fake_response>{ok, not_modified}));

    auto c = make_config();
    c.set_param("b", "2");
    c.set_param("a", "x y");
    c.set_param("account", "me@example.org");
    c.set_param("", "ignored");
    c.set_param("ignored", "");
    quorixlib::init(c, L"/nowhere/quorix.stg");
    ASSERT_EQ(wait_for_update(), quorixlib::success);

    EXPECT_EQ(quorixlib::value_int("n", 0), 5);
    EXPECT_EQ(quorixlib::value_double("f", 1.5), 5.0);
    EXPECT_EQ(quorixlib::value_json("arr", ""), "[1]");
    ASSERT_EQ(update_count(), 1u);
    EXPECT_EQ(updates.front(), R"({"n":5,"f":5.0,"arr":[1]})");

    ASSERT_EQ(quorixlib::update_now(), 0);
    ASSERT_EQ(wait_for_update(), quorixlib::success);

    const auto requests = service.wait_for_requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, "statlyn_id=KEY%2B1&app_env=Release&a=x%20y&account=me%40example.org&b=2");
    // the versions from the service go back encoded, so they cannot add items of their own
    EXPECT_EQ(requests[1].query,
              "statlyn_id=KEY%2B1&app_env=Release&config_v=12&cond_s=a%20b%26x%3D1&a=x%20y&account=me%40example.org&b=2&segments=red,blue");
    EXPECT_EQ(requests[1].query_item("cond_s"), "a b&x=1");

    // 304 keeps the values, notifies nobody and writes no cache
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(update_count(), 1u);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(quorixlib::value_int("n", 0), 5);

    const auto log = all_logs();
    EXPECT_NE(log.find("quorix: data is not changed"), std::string::npos);
    EXPECT_NE(log.find("statlyn_id=*****"), std::string::npos);
    EXPECT_NE(log.find("account=*****"), std::string::npos);
    EXPECT_EQ(log.find("KEY%2B1"), std::string::npos) << log;
    EXPECT_EQ(log.find("example.org"), std::string::npos) << log;
}

TEST_F(QuorixClient, WrongDataAndFailuresKeepTheValues)
{
    cached = answer;
    struct bad_case
    {
        int status;
        const char* body;
        int32_t expected;
    };
    const bad_case cases[] = {
        {200, R"({"config_v": 13, "config": {"n": 6}})", quorixlib::wrong_data},                 // no cond_s
        {200, R"({"config_v": "13", "cond_s": "", "config": {"n": 6}})", quorixlib::wrong_data}, // version as text
        {200, R"({"config_v": 13, "cond_s": "", "config": [6]})", quorixlib::wrong_data},        // config no object
        {200, R"({"config_v": 13, "cond_s": "", "config": {"n": 6}} x)", quorixlib::wrong_data}, // trailing text
        {200, "", quorixlib::wrong_data},
        {500, R"({"config_v": 13, "cond_s": "", "config": {"n": 6}})", quorixlib::request_failed},
    };
    for (const auto& bad : cases)
    {
        fake_response r;
        r.status = bad.status;
        r.body = bad.body;
        ASSERT_TRUE(service.script_route("GET", "/quorix", r));
        quorixlib::init(make_config(), L"/nowhere/quorix.stg");
        EXPECT_EQ(quorixlib::value_int("n", 0), 5) << "the cache is loaded before the request";
        EXPECT_EQ(wait_for_update(), bad.expected) << bad.body;
        EXPECT_EQ(quorixlib::value_int("n", 0), 5) << bad.body;
    }
    // the cached versions went out with the first request
    const auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].query_item("config_v"), "12");
    EXPECT_EQ(requests[0].query_item("segments"), "red,blue");
    EXPECT_TRUE(saved.empty());
    EXPECT_NE(all_logs().find("quorix: request failed with HTTP status 500"), std::string::npos);

    quorixlib::stop();
    EXPECT_EQ(quorixlib::value_int("n", 0), 0);
    EXPECT_EQ(quorixlib::status(), quorixlib::not_configured);
}

TEST_F(QuorixClient, SecondUpdateWhileOneRunsStartsNothing)
{
    fake_response slow;
    slow.body = answer;
    slow.delay_seconds = 0.5;
    ASSERT_TRUE(service.script_route("GET", "/quorix", slow));
    quorixlib::init(make_config(), L"/nowhere/quorix.stg");
    EXPECT_EQ(quorixlib::update_now(), quorixlib::already_running);
    EXPECT_EQ(wait_for_update(), quorixlib::success);
    EXPECT_EQ(service.requests().size(), 1u);
}

TEST(QuorixMasking, SecretsNeverInTheClear)
{
    EXPECT_EQ(quorixlib::mask_secrets("GET https://h/q?statlyn_id=abc&app_env=Release&account=me%40x.org HTTP/2\naccount=no"),
              "GET https://h/q?statlyn_id=*****&app_env=Release&account=***** HTTP/2\naccount=no");
    EXPECT_EQ(quorixlib::mask_secrets("https://h/q?xstatlyn_id=1"), "https://h/q?xstatlyn_id=1");
}

TEST_F(QuorixClient, BuiltInCacheFileKeepsTheLastAnswerForTheNextStart)
{
    fake_response ok;
    ok.body = answer;
    ASSERT_TRUE(service.script_route("GET", "/quorix", ok));
    testing_support::temp_data_dir dir;
    const auto path = std::filesystem::path(dir.path().toStdString()) / "settings" / "quorix.stg";

    auto c = make_config();
    c.set_save_cache({});
    c.set_load_cache({});
    quorixlib::init(c, path.wstring());
    ASSERT_EQ(wait_for_update(), quorixlib::success);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    quorixlib::stop();
    EXPECT_EQ(quorixlib::value_int("n", 0), 0);

    fake_response down;
    down.status = 503;
    ASSERT_TRUE(service.script_route("GET", "/quorix", down));
    quorixlib::init(c, path.wstring());
    EXPECT_EQ(quorixlib::value_int("n", 0), 5) << "loaded from the file before any answer";
    EXPECT_EQ(wait_for_update(), quorixlib::request_failed);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}
