#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>

#include "core/async_task.h"
#include "core/connections/wim/async_loader/async_loader.h"
#include "core/connections/wim/tests/service_request_fixture.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tools/filesharing_id.h"

using namespace core::wim;
using core_testing::eventually;

namespace
{
    struct outcome
    {
        loader_errors error;
        int32_t response_code;
        std::wstring path;
    };

    // What the handlers of one test heard, in order.
    template <typename T> class recorder
    {
    public:
        async_handler<T> handler()
        {
            async_handler<T> h;
            h.on_result = [this](loader_errors _e, const transferred_data<T>& _d)
            {
                std::lock_guard lock(mutex_);
                outcome o{_e, _d.response_code, {}};
                if constexpr (std::is_same_v<T, downloaded_file_info>)
                {
                    if (_d.additional_data)
                        o.path = _d.additional_data->local_path;
                }
                else
                {
                    records_.push_back(_d.additional_data);
                }
                results_.push_back(o);
            };
            h.on_progress = [this](int64_t, int64_t _transferred, int32_t)
            {
                std::lock_guard lock(mutex_);
                progress_.push_back(_transferred);
            };
            return h;
        }

        std::vector<outcome> wait(size_t _count)
        {
            EXPECT_TRUE(eventually([&] { return size() >= _count; })) << "results: " << size();
            std::lock_guard lock(mutex_);
            return results_;
        }

        size_t size() const
        {
            std::lock_guard lock(mutex_);
            return results_.size();
        }

        std::shared_ptr<T> record(size_t _i) const
        {
            std::lock_guard lock(mutex_);
            return _i < records_.size() ? records_[_i] : nullptr;
        }

        std::vector<int64_t> progress() const
        {
            std::lock_guard lock(mutex_);
            return progress_;
        }

    private:
        mutable std::mutex mutex_;
        std::vector<outcome> results_;
        std::vector<std::shared_ptr<T>> records_;
        std::vector<int64_t> progress_;
    };

    std::string read_file(const std::filesystem::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void write_file(const std::filesystem::path& _path, std::string_view _text)
    {
        std::ofstream out(_path, std::ios::binary | std::ios::trunc);
        out.write(_text.data(), static_cast<std::streamsize>(_text.size()));
    }

    // The bytes the file host serves for a size and seed.
    std::string host_content(size_t _size, int _seed = 1)
    {
        std::string pattern;
        for (int i = 0; i < 251; ++i)
            pattern += static_cast<char>((i * 7 + _seed) % 251);
        std::string out;
        while (out.size() < _size)
            out += pattern;
        out.resize(_size);
        return out;
    }

    class async_loader_test : public wim_testing::core_thread_request_test
    {
    protected:
        void SetUp() override
        {
            core_thread_request_test::SetUp();
            root_ = std::filesystem::u8path(dir_.path().toStdString());
            loader_ = std::make_shared<async_loader>((root_ / "content").wstring());
            loader_->set_download_dir((root_ / "downloads").wstring());
            std::filesystem::create_directories(root_ / "content");
            std::filesystem::create_directories(root_ / "downloads");
            params_ = wim_testing::session_params();
        }

        void TearDown() override
        {
            loader_.reset();
            core_thread_request_test::TearDown();
        }

        void serve_file(const QString& _path, int _size, QJsonObject _extra = {})
        {
            _extra[QStringLiteral("cmd")] = QStringLiteral("file");
            _extra[QStringLiteral("path")] = _path;
            _extra[QStringLiteral("size")] = _size;
            ASSERT_TRUE(service_->call(_extra).value(QStringLiteral("ok")).toBool());
        }

        // The metadata answer of a shared file whose content the host serves at /get/<id>.
        void serve_meta(const std::string& _id, int64_t _size, const std::string& _name, const std::string& _extra_info = {})
        {
            const auto dlink = url("/get/") + _id;
            const auto body = R"({"status":{"code":200},"result":{"info":{"file_size":)" + std::to_string(_size) + R"(,"file_name":")" +
                              _name + R"(","dlink":")" + dlink + "\"" + _extra_info + R"(},"extra":{"file_type":"file"}}})";
            ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), path_of(core::urls::url_type::files_info, _id + "/"),
                                               answer(QByteArray::fromStdString(body))));
        }

        int count_requests(const QString& _path)
        {
            int n = 0;
            for (const auto& r : service_->requests())
                n += r.path == _path ? 1 : 0;
            return n;
        }

        std::vector<QString> ranges_of(const QString& _path)
        {
            std::vector<QString> out;
            for (const auto& r : service_->requests())
            {
                if (r.path == _path)
                    out.push_back(r.header(QStringLiteral("Range")));
            }
            return out;
        }

        download_params<file_info_handler> file_params(const char* _path, const std::filesystem::path& _file, file_info_handler _h)
        {
            download_params<file_info_handler> p;
            p.url = url(_path);
            p.key = file_key::from_url(p.url);
            p.file_name = _file.wstring();
            p.params = params_;
            p.id = 7;
            p.log_params.need_log = true;
            p.move = true;
            p.handler = std::move(_h);
            return p;
        }

        std::filesystem::path root_;
        std::shared_ptr<async_loader> loader_;
        wim_packet_params params_;
    };
} // namespace

TEST_F(async_loader_test, plain_file_outcomes_by_status)
{
    struct row
    {
        int status;
        bool existing;
        loader_errors error;
        const char* content_after;
    };
    // only a 200 replaces the destination; 304 and 425 and errors leave what is there
    const row rows[] = {
        {404, true, loader_errors::http_error, "old"},    {200, true, loader_errors::success, "fresh"},
        {304, true, loader_errors::http_error, "old"},    {425, true, loader_errors::suspended, "old"},
        {500, false, loader_errors::http_error, nullptr},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.status);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), QStringLiteral("/pic.png"), answer("fresh", r.status)));
        const auto file = root_ / ("out" + std::to_string(r.status) + ".png");
        if (r.existing)
            write_file(file, "old");
        recorder<downloaded_file_info> rec;
        auto p = file_params("/pic.png", file, rec.handler());
        p.last_modified = 1; // asks even though the file exists
        on_core([&] { loader_->download_file(std::move(p)); });
        const auto results = rec.wait(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].error, r.error);
        EXPECT_EQ(results[0].response_code, r.status);
        EXPECT_EQ(results[0].path, file.wstring());
        if (r.content_after)
            EXPECT_EQ(read_file(file), r.content_after);
        else
            EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(async_loader_test, existing_file_is_reported_without_a_request_and_cancel_stops_one)
{
    const auto file = root_ / "have.png";
    write_file(file, "x");
    recorder<downloaded_file_info> rec;
    on_core([&] { loader_->download_file(file_params("/have.png", file, rec.handler())); });
    auto results = rec.wait(1);
    EXPECT_EQ(results[0].error, loader_errors::success);
    EXPECT_EQ(results[0].response_code, 0);
    EXPECT_EQ(count_requests(QStringLiteral("/have.png")), 0);

    // cancelled between the call and its task: no request at all
    core_testing::gate held;
    recorder<downloaded_file_info> cancelled;
    on_core(
        [&]
        {
            auto p = file_params("/slow.png", root_ / "slow.png", cancelled.handler());
            loader_->download_file(std::move(p));
            loader_->cancel_task(file_key::from_url(url("/slow.png")), 7);
        });
    results = cancelled.wait(1);
    // the task may have started before the cancel; either way the result is a cancellation
    EXPECT_EQ(results[0].error, loader_errors::cancelled);
}

TEST_F(async_loader_test, network_failure_parks_an_image_until_resumed)
{
    // broken off in the body: curl cannot quietly retry that on a fresh connection
    auto dropped = answer(QByteArray(4096, 'j'));
    dropped.drop = testing_support::fake_response::drop_mode::in_body;
    ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), QStringLiteral("/img/a.jpg"), {dropped, answer("jpeg")}));
    recorder<downloaded_file_info> rec;
    on_core([&] { loader_->download_image(150, url("/img/a.jpg"), params_, false, false, rec.handler(), 3); });
    ASSERT_TRUE(eventually([&] { return loader_->suspended_count() == 1; }));
    EXPECT_EQ(rec.size(), 0u);

    on_core([&] { loader_->resume_suspended_tasks(params_); });
    const auto results = rec.wait(1);
    EXPECT_EQ(results[0].error, loader_errors::success);
    // no file name: the content cache under the URL's MD5 and extension
    const auto cached = std::filesystem::u8path(loader_->get_path_in_cache(url("/img/a.jpg")));
    EXPECT_EQ(cached.extension(), ".jpg");
    EXPECT_EQ(results[0].path, cached.wstring());
    EXPECT_EQ(read_file(cached), "jpeg");
}

TEST_F(async_loader_test, metainfo_is_cached_delayed_answers_are_dropped_and_local_records_ignored)
{
    const std::string id = "0abc";
    const auto info_path = path_of(core::urls::url_type::files_info, id + "/");
    // a "local" record from the service must never point us at a file
    const QByteArray body =
        R"({"status":{"code":200},"local":{"local_path":"/etc/passwd","last_modified":1},"result":{"info":{"file_size":42,"file_name":"a.txt"},"extra":{"file_type":"file"}}})";
    ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), info_path, answer(body)));

    for (int round = 0; round < 2; ++round)
    {
        recorder<file_sharing_meta> rec;
        on_core([&] { loader_->download_file_sharing_metainfo(core::tools::filesharing_id(id, {}), params_, rec.handler()); });
        const auto results = rec.wait(1);
        EXPECT_EQ(results[0].error, loader_errors::success);
        ASSERT_TRUE(rec.record(0));
        EXPECT_EQ(rec.record(0)->info.file_size, 42);
        EXPECT_FALSE(rec.record(0)->local);
    }
    EXPECT_EQ(count_requests(info_path), 1) << "the second answer comes from the stored copy";
    const auto stored = loader_->get_meta_path(file_key::from_filesharing_id(id));
    EXPECT_EQ(read_file(stored).find("passwd"), std::string::npos);
    const auto query = service_->requests().front().query;
    EXPECT_TRUE(query.startsWith(QStringLiteral("f=json&ptt_text=1&aimsid="))) << query.toStdString();

    // a stored delay answers 126 once and is gone
    write_file(stored, R"({"status":{"code":20001}})");
    recorder<file_sharing_meta> delayed;
    on_core([&] { loader_->download_file_sharing_metainfo(core::tools::filesharing_id(id, {}), params_, delayed.handler()); });
    EXPECT_EQ(delayed.wait(1)[0].error, loader_errors::suspended);
    EXPECT_FALSE(std::filesystem::exists(stored));
}

TEST_F(async_loader_test, shared_file_comes_in_ranges_by_priority)
{
    struct row
    {
        int32_t priority;
        std::vector<QString> ranges;
    };
    const int size = 1200000;
    const row rows[] = {
        {150, {"bytes=0-524288", "bytes=524289-1048577", "bytes=1048578-1200000"}},
        {50, {"bytes=0-1200000"}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.priority);
        ASSERT_TRUE(service_->clear());
        const std::string id = "Zfile" + std::to_string(r.priority);
        serve_meta(id, size, "report.pdf");
        serve_file(QString::fromStdString("/get/" + id), size);
        recorder<downloaded_file_info> rec;
        on_core([&] { loader_->download_file_sharing(r.priority, "chat", url("/get/") + id, {}, params_, 1, rec.handler()); });
        const auto results = rec.wait(1);
        ASSERT_EQ(results[0].error, loader_errors::success);
        EXPECT_EQ(ranges_of(QString::fromStdString("/get/" + id)), r.ranges);
        EXPECT_EQ(read_file(results[0].path), host_content(size));
        EXPECT_FALSE(rec.progress().empty());
        EXPECT_EQ(results[0].path, (root_ / "downloads" / (r.priority == 150 ? "report.pdf" : "report (1).pdf")).wstring());
    }
}

TEST_F(async_loader_test, shared_file_failures_keep_or_drop_the_partial_file)
{
    const int size = 700000;
    serve_meta("Zdrop", size, "d.bin");
    // the first range breaks off halfway: the bytes stay and the transfer waits for the network
    QJsonObject drop;
    drop[QStringLiteral("drop_at")] = 1;
    drop[QStringLiteral("drop_after")] = 100000;
    serve_file(QStringLiteral("/get/Zdrop"), size, drop);
    recorder<downloaded_file_info> rec;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zdrop"), {}, params_, 1, rec.handler()); });
    ASSERT_TRUE(eventually([&] { return loader_->suspended_count() == 1; }));
    const auto tmp = root_ / "downloads" / "d.bin.tmp";
    EXPECT_TRUE(std::filesystem::exists(tmp));
    on_core([&] { loader_->resume_suspended_tasks(params_); });
    auto results = rec.wait(1);
    ASSERT_EQ(results[0].error, loader_errors::success);
    EXPECT_EQ(read_file(results[0].path), host_content(size));
    EXPECT_FALSE(std::filesystem::exists(tmp));

    // a 4xx ends it and removes the partial file
    serve_meta("Zgone", size, "g.bin");
    ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), QStringLiteral("/get/Zgone"), answer("no", 404)));
    recorder<downloaded_file_info> gone;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zgone"), {}, params_, 2, gone.handler()); });
    EXPECT_EQ(gone.wait(1)[0].error, loader_errors::http_client_error);
    EXPECT_FALSE(std::filesystem::exists(root_ / "downloads" / "g.bin.tmp"));
}

TEST_F(async_loader_test, error_pages_and_ignored_ranges_never_land_in_the_file)
{
    struct row
    {
        const char* id;
        const char* option;
        int at;
        int drop_after;
    };
    const int size = 700000;
    // a 500 page in the middle; a host that ignores Range after a broken first answer
    const row rows[] = {{"Zfail", "fail_at", 2, 0}, {"Zwhole", "ignore_range", 1, 100000}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.id);
        serve_meta(r.id, size, std::string(r.id) + ".bin");
        QJsonObject options;
        if (std::string_view(r.option) == "fail_at")
        {
            options[QStringLiteral("fail_at")] = r.at;
        }
        else
        {
            options[QStringLiteral("ignore_range")] = true;
            options[QStringLiteral("drop_at")] = r.at;
            options[QStringLiteral("drop_after")] = r.drop_after;
        }
        serve_file(QString::fromStdString(std::string("/get/") + r.id), size, options);
        recorder<downloaded_file_info> rec;
        on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/") + r.id, {}, params_, 1, rec.handler()); });
        ASSERT_TRUE(eventually([&] { return loader_->suspended_count() == 1; }));
        on_core([&] { loader_->resume_suspended_tasks(params_); });
        const auto results = rec.wait(1);
        ASSERT_EQ(results[0].error, loader_errors::success);
        EXPECT_EQ(read_file(results[0].path), host_content(size));
    }
}

TEST_F(async_loader_test, joined_requesters_share_one_transfer_and_withdrawing_the_last_cancels)
{
    const int size = 2000000;
    serve_meta("Zjoin", size, "j.bin");
    QJsonObject slow;
    slow[QStringLiteral("stall")] = 0.3;
    serve_file(QStringLiteral("/get/Zjoin"), size, slow);
    recorder<downloaded_file_info> first;
    recorder<downloaded_file_info> second;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zjoin"), {}, params_, 1, first.handler()); });
    ASSERT_TRUE(eventually([&] { return count_requests(QStringLiteral("/get/Zjoin")) >= 1; }));
    on_core([&] { loader_->download_file_sharing(150, "other", url("/get/Zjoin"), {}, params_, 2, second.handler()); });
    EXPECT_EQ(first.wait(1)[0].error, loader_errors::success);
    EXPECT_EQ(second.wait(1)[0].error, loader_errors::success);
    EXPECT_EQ(first.wait(1)[0].path, second.wait(1)[0].path);
    EXPECT_EQ(count_requests(QStringLiteral("/get/Zjoin")), 4) << "one transfer in four ranges";

    serve_meta("Zquit", size, "q.bin");
    serve_file(QStringLiteral("/get/Zquit"), size, slow);
    recorder<downloaded_file_info> quitter;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zquit"), {}, params_, 9, quitter.handler()); });
    ASSERT_TRUE(eventually([&] { return count_requests(QStringLiteral("/get/Zquit")) >= 1; }));
    on_core([&] { loader_->abort_file_sharing_download(url("/get/Zquit"), 9); });
    EXPECT_EQ(quitter.wait(1)[0].error, loader_errors::cancelled);
}

TEST_F(async_loader_test, zero_byte_shared_file_ends_as_an_empty_file)
{
    serve_meta("Zempty", 0, "empty.txt");
    recorder<downloaded_file_info> rec;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zempty"), {}, params_, 1, rec.handler()); });
    const auto results = rec.wait(1);
    ASSERT_EQ(results[0].error, loader_errors::success);
    EXPECT_TRUE(std::filesystem::exists(results[0].path));
    EXPECT_EQ(std::filesystem::file_size(results[0].path), 0u);
    EXPECT_EQ(count_requests(QStringLiteral("/get/Zempty")), 0);
}

TEST_F(async_loader_test, checksum_mismatch_keeps_the_destination_free)
{
    serve_meta("Zsum", 1000, "s.bin", R"(,"md5":"00000000000000000000000000000000")");
    serve_file(QStringLiteral("/get/Zsum"), 1000);
    recorder<downloaded_file_info> rec;
    on_core([&] { loader_->download_file_sharing(150, "chat", url("/get/Zsum"), {}, params_, 1, rec.handler()); });
    EXPECT_NE(rec.wait(1)[0].error, loader_errors::success);
    EXPECT_FALSE(std::filesystem::exists(root_ / "downloads" / "s.bin"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "downloads" / "s.bin.tmp"));
}

TEST(async_loader_names, free_and_safe_names)
{
    testing_support::temp_data_dir dir;
    const auto root = std::filesystem::u8path(dir.path().toStdString());
    for (const auto name : {"report.pdf", "report (1).pdf", "archive.tar.gz", "README"})
        write_file(root / name, "x");
    struct row
    {
        const char* name;
        const char* free;
    };
    const row rows[] = {
        {"report.pdf", "report (2).pdf"},
        {"archive.tar.gz", "archive (1).tar.gz"},
        {"README", "README (1)."},
        {"new.txt", "new.txt"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(std::filesystem::path(get_free_file_name((root / r.name).wstring())).filename().u8string(), r.free) << r.name;

    const std::pair<const char*, const char*> names[] = {
        {"a.txt", "a.txt"}, {"../../etc/passwd", "passwd"}, {"dir\\x.doc", "x.doc"}, {"..", ""}, {"", ""}, {"docs/", ""},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(safe_file_name(in), out) << in;
}

TEST(async_loader_names, signing_and_request_names)
{
    auto document = std::make_shared<config::hosts::external_url_config::config_p>();
    document->hosts = {{config::hosts::host_url_type::base_binary, "files.example.org"}};
    config::hosts::external_url_config::instance().install(document);
    wim_packet_params params;
    params.aimsid = "1.2.3:x";
    const auto preview = "https://" + core::urls::get_url(core::urls::url_type::files_preview, 0);
    EXPECT_EQ(sign_url(preview + "/a", params), preview + "/a/?aimsid=1.2.3:x");
    EXPECT_EQ(sign_url(preview + "/a?w=1", params), preview + "/a?w=1&aimsid=1.2.3:x");
    EXPECT_EQ(sign_url("http://" + preview.substr(8) + "/a", params), "http://" + preview.substr(8) + "/a");
    EXPECT_EQ(sign_url("https://evil.example/?" + preview, params), "https://evil.example/?" + preview);
    config::hosts::external_url_config::instance().clear();

    EXPECT_EQ(get_normalized_url("https://h/preview/max/1"), "filesDirectDownloadPreview");
    EXPECT_EQ(get_normalized_url("https://h/get/1"), "filesDownload");
    EXPECT_EQ(get_normalized_url("https://h/x/getinfo"), "filesDownloadMetadata");
    EXPECT_EQ(get_normalized_url("https://h/x"), "filesDownloadSnippetMetadata");

    const auto text = format_load_error("ctx", "", load_error_type::network_error, false);
    EXPECT_EQ(text, "\nctx network error\nurl: INVALID OR EMPTY URL\n");
}

TEST_F(async_loader_test, the_task_threads_it_shares_outlive_the_loader)
{
    const auto executer = loader_->get_executer();
    ASSERT_TRUE(executer);
    EXPECT_EQ(loader_->get_executer(), executer);

    loader_.reset();
    std::promise<std::thread::id> ran;
    core::tools::task task;
    task.work = [&ran] { ran.set_value(std::this_thread::get_id()); };
    task.name = "shared work";
    ASSERT_TRUE(executer->push_back(std::move(task)));
    auto done = ran.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
}
