#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <zstd.h>

#include "common.shared/message_processing/link_finder.h"
#include "common.shared/utils/paths.h"
#include "core/connections/im_container.h"
#include "core/connections/null_im.h"
#include "core/tools/binary_stream.h"
#include "core/tools/compression.h"
#include "core/zdicts/builtin_dicts.h"
#include "core/zstd_helper.h"
#include "core_bridge_fixture.h"
#include "core_thread_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/source_tree.h"

namespace fs = std::filesystem;
using core::zstd_helper;
using core::tools::binary_stream;
using namespace std::chrono_literals;

namespace
{
    const std::string builtin_request(core::zdicts::builtin_request_dict_name);
    const std::string builtin_response(core::zdicts::builtin_response_dict_name);
    const std::string newer_request = "im-zstd-dict-desktop-request-010821.zdict";   // key 210801
    const std::string newer_response = "im-zstd-dict-desktop-response-010821.zdict"; // key 210801
    const std::string older_request = "im-zstd-dict-desktop-request-300619.zdict";   // key 190630

    std::string builtin_bytes(bool _request)
    {
        return _request
                   ? std::string(reinterpret_cast<const char*>(core::zdicts::builtin_request_dict), core::zdicts::builtin_request_dict_size)
                   : std::string(reinterpret_cast<const char*>(core::zdicts::builtin_response_dict),
                                 core::zdicts::builtin_response_dict_size);
    }

    std::string read_file(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void write_file(const fs::path& _path, const std::string& _content)
    {
        std::ofstream(_path, std::ios::binary) << _content;
    }

    // A body of the kind the client sends.
    std::string request_body()
    {
        return R"({"aimsid":"0a1b2c3d.123456789.987654321:anna.weber@palvex.invalid","params":{"count":-50,)"
               R"("fromMsgId":7123456789012345678,"lang":"en","patchVersion":"42","sn":"123456789"},"reqId":"17-1700000000"})";
    }

    std::string response_body()
    {
        return R"({"results":{"messages":[{"msgId":7123456789012345678,"outgoing":false,"text":"see you tomorrow",)"
               R"("time":1700000000,"wid":"0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F"}],"persons":[{"firstName":"Anna",)"
               R"("friendly":"Anna Weber","lastName":"Weber","sn":"123456789"}]},"status":{"code":20000}})";
    }

    // Compresses and decompresses _body through the store with the named dictionary.
    ::testing::AssertionResult round_trip(core::tools::zstd_dictionary_store& _store, const std::string& _body, const std::string& _dict)
    {
        binary_stream packed;
        if (!core::tools::compress_zstd(_body.data(), _body.size(), _dict, packed, &_store))
            return ::testing::AssertionFailure() << "compression with " << _dict << " failed";
        const auto frame = packed.read_available();
        binary_stream unpacked;
        if (!core::tools::decompress_zstd(frame.data(), frame.size(), _dict, unpacked, &_store))
            return ::testing::AssertionFailure() << "decompression with " << _dict << " failed";
        if (unpacked.read_available().substr(0, _body.size()) != _body || unpacked.available() != _body.size())
            return ::testing::AssertionFailure() << "round trip with " << _dict << " changed the body";
        return ::testing::AssertionSuccess();
    }

    // The store of a fresh folder, with the core instance's dispatcher present (the store logs
    // only while one exists).
    class zstd_helper_test : public core_testing::core_bridge_test
    {
    protected:
        void TearDown() override
        {
            core::im_container::set_session_factory({});
            core_testing::core_bridge_test::TearDown();
        }

        fs::path folder() const { return fs::u8path(QString(data_.path() + QStringLiteral("/dicts")).toStdString()); }
        std::shared_ptr<zstd_helper> make_helper() const { return std::make_shared<zstd_helper>(folder()); }
        void put(const std::string& _name, const std::string& _content)
        {
            fs::create_directories(folder());
            write_file(folder() / _name, _content);
        }

        // Holds the core thread until the gate opens.
        void hold_core_thread(core_testing::gate& _gate)
        {
            core::g_core->run_in_core_thread([&_gate] { _gate.wait(); });
        }
    };

    // One plain download as the session is asked for it.
    struct download_request
    {
        int32_t priority = 0;
        std::string url;
        std::string file_path;
        std::string request_name;
        bool flag = false;
        core::base_im::download_completion completion;
    };

    // Becomes the container's session and records the downloads it is asked for; _respond decides
    // how each one ends.
    class fake_session
    {
    public:
        using responder = std::function<void(download_request&)>;

        fake_session(core::im_container& _container, responder _respond) : respond_(std::move(_respond))
        {
            core::im_container::set_session_factory(
                [this](const core::im_login_id& _entry, auto, auto) -> std::shared_ptr<core::base_im>
                { return std::make_shared<downloading_im>(_entry, *this); });
            _container.connect();
        }
        ~fake_session() { core::im_container::set_session_factory({}); }

        std::vector<download_request> requests() const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return seen_;
        }
        size_t count() const { return requests().size(); }
        std::chrono::steady_clock::duration between(size_t _first, size_t _second) const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return times_.at(_second) - times_.at(_first);
        }

    private:
        class downloading_im : public core::null_im
        {
        public:
            downloading_im(const core::im_login_id& _entry, fake_session& _owner) : core::null_im(_entry, nullptr, nullptr), owner_(_owner) {}

            bool download_file(int32_t _priority, const std::string& _url, const std::string& _file_path, const std::string& _request_name,
                               bool _is_binary, download_completion _on_complete) override
            {
                owner_.record(download_request{_priority, _url, _file_path, _request_name, _is_binary, std::move(_on_complete)});
                return true;
            }

        private:
            fake_session& owner_;
        };

        void record(download_request _request)
        {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(_request);
                times_.push_back(std::chrono::steady_clock::now());
            }
            respond_(_request);
        }

        responder respond_;
        mutable std::mutex mutex_;
        std::vector<download_request> seen_;
        std::vector<std::chrono::steady_clock::time_point> times_;
    };
} // namespace

TEST_F(zstd_helper_test, MissingFolderGivesTheBuiltInPair)
{
    ASSERT_FALSE(fs::exists(folder()));
    const auto helper = make_helper();
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(helper->get_last_request_dict(), builtin_request);
    EXPECT_EQ(helper->get_last_response_dict(), builtin_response);
    EXPECT_EQ(helper->get_dicts_text(), "dicts: *" + builtin_request + "; *" + builtin_response + "; ");
}

TEST_F(zstd_helper_test, ScanKeepsDictionaryFilesAndTheNewestWins)
{
    put(newer_request, builtin_bytes(true));
    put(older_request, builtin_bytes(true));
    put("im-zstd-dict-desktop-request-v2.zdict", builtin_bytes(true)); // no date: sorts first
    put(builtin_request, "a file cannot replace a built-in dictionary");
    put("im-zstd-dict-desktop-response-010821.ZDICT", builtin_bytes(false));
    put("im-zstd-dict-desktop-response-010821.zdict.part", builtin_bytes(false));
    put("notes.zdict", "neither family");
    fs::create_directories(folder() / "im-zstd-dict-desktop-response-311299.zdict");

    const auto helper = make_helper();
    EXPECT_EQ(helper->get_last_request_dict(), newer_request);
    EXPECT_EQ(helper->get_last_response_dict(), builtin_response);
    EXPECT_EQ(helper->get_dicts_text(), "dicts: im-zstd-dict-desktop-request-v2.zdict; " + older_request + "; *" + builtin_request + "; " +
                                            newer_request + "; *" + builtin_response + "; ");

    // a newer file is picked up by the next scan
    put(newer_response, builtin_bytes(false));
    EXPECT_EQ(helper->get_last_response_dict(), builtin_response);
    helper->reinit_dictionaries();
    EXPECT_EQ(helper->get_last_response_dict(), newer_response);
}

TEST_F(zstd_helper_test, DateKeys)
{
    EXPECT_EQ(zstd_helper::get_date_key(builtin_request), "200721");
    EXPECT_EQ(zstd_helper::get_date_key(newer_request), "210801");
    EXPECT_EQ(zstd_helper::get_date_key("im-zstd-dict-desktop-request-v2.zdict"), "");
    EXPECT_EQ(zstd_helper::get_date_key("nodash.zdict"), "");
    EXPECT_EQ(zstd_helper::get_date_key("a.b-210720"), "") << "the - must come before the last .";
}

TEST_F(zstd_helper_test, ShippedDictionariesRoundTrip)
{
    const auto helper = make_helper();
    EXPECT_TRUE(round_trip(*helper, request_body(), builtin_request));
    EXPECT_TRUE(round_trip(*helper, response_body(), builtin_response));

    // the frame names the shipped dictionary, and the dictionary earns its keep on a small body
    const auto body = request_body();
    std::string plain(ZSTD_compressBound(body.size()), '\0');
    plain.resize(ZSTD_compress(plain.data(), plain.size(), body.data(), body.size(), 3));
    binary_stream with_dict;
    ASSERT_TRUE(core::tools::compress_zstd(body.data(), body.size(), builtin_request, with_dict, helper.get()));
    const auto frame = with_dict.read_available();
    EXPECT_EQ(ZSTD_getDictID_fromFrame(frame.data(), frame.size()),
              ZSTD_getDictID_fromDict(core::zdicts::builtin_request_dict, core::zdicts::builtin_request_dict_size));
    EXPECT_LT(frame.size() * 2, plain.size());

    // what the zstd program makes with the same file (as the test service does) decodes here
    const fs::path data = testing_support::source_path(QStringLiteral(PALVEX_TEST_DATA_DIR)).toStdString();
    const auto expected = read_file(data / "zdict_response.json");
    const auto packed_by_program = read_file(data / "zdict_response.json.zst");
    binary_stream from_program;
    ASSERT_TRUE(
        core::tools::decompress_zstd(packed_by_program.data(), packed_by_program.size(), builtin_response, from_program, helper.get()));
    EXPECT_EQ(from_program.read_available().substr(0, from_program.available()), expected);

    // no name: no dictionary
    binary_stream unpacked;
    ASSERT_TRUE(core::tools::decompress_zstd(plain.data(), plain.size(), {}, unpacked, helper.get()));
    EXPECT_EQ(unpacked.available(), body.size());
}

TEST_F(zstd_helper_test, FileDictionaryRoundTripsAndAnUnknownNameFailsQuietly)
{
    put(newer_request, builtin_bytes(true));
    const auto helper = make_helper();
    EXPECT_TRUE(round_trip(*helper, request_body(), newer_request));

    testing_support::log_capture log;
    const auto body = request_body();
    for (const std::string name : {"im-zstd-dict-desktop-request-020821.zdict", "other.zdict"})
    {
        uint32_t out_size = 7;
        std::string out(1000, '\0');
        EXPECT_EQ(helper->compress(body.data(), body.size(), out.data(), out.size(), out_size, name, -1), -1) << name;
        EXPECT_EQ(out_size, 0u);
        binary_stream packed;
        EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), name, packed, helper.get()));
    }
    EXPECT_FALSE(log.contains(QStringLiteral("zstd_helper: failure"))) << "an unknown name starts no recovery";
}

TEST_F(zstd_helper_test, UnloadableDictionaryQueuesOneReinitialization)
{
    link();
    put(newer_request, builtin_bytes(true));
    const auto helper = make_helper();
    fs::remove(folder() / newer_request); // gone after the scan: it cannot be loaded

    testing_support::log_capture log;
    core_testing::gate gate;
    hold_core_thread(gate);
    const auto body = request_body();
    binary_stream packed;
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), newer_request, packed, helper.get()));
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), newer_request, packed, helper.get()));
    gate.open();
    ASSERT_TRUE(on_core([] {}));

    EXPECT_EQ(log.count(QStringLiteral("zstd_helper: failure ") + QString::fromStdString(newer_request)), 1);
    EXPECT_EQ(log.count(QStringLiteral("zstd_helper: reinitialization of dictionaries")), 1);
    EXPECT_EQ(helper->get_last_request_dict(), builtin_request) << "the rescan dropped the missing file";

    // the next failure may queue again
    put(newer_request, "");
    helper->reinit_dictionaries();
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), newer_request, packed, helper.get()));
    ASSERT_TRUE(on_core([] {}));
    EXPECT_EQ(log.count(QStringLiteral("zstd_helper: reinitialization of dictionaries")), 2);
}

TEST(zstd_helper_names, OnlyHttpsAndDesktopDictionaryNamesAreDownloaded)
{
    struct named_case
    {
        std::string url;
        bool accepted;
    };
    const std::vector<named_case> cases = {
        {"https://dicts.palvex.invalid/z/im-zstd-dict-desktop-request-010821.zdict", true},
        {"https://dicts.palvex.invalid/im-zstd-dict-desktop-response-311299.zdict", true},
        {"HTTPS://dicts.palvex.invalid/im-zstd-dict-desktop-response-311299.zdict", true},
        {"http://dicts.palvex.invalid/im-zstd-dict-desktop-request-010821.zdict", false},
        {"ftp://dicts.palvex.invalid/im-zstd-dict-desktop-request-010821.zdict", false},
        {"im-zstd-dict-desktop-request-010821.zdict", false},
        {"https://im-zstd-dict-desktop-request-010821.zdict", false},
        {"https:///im-zstd-dict-desktop-request-010821.zdict", false},
        {"https://h/im-zstd-dict-desktop-request-01082.zdict", false},
        {"https://h/im-zstd-dict-desktop-request-0108211.zdict", false},
        {"https://h/im-zstd-dict-desktop-request-01o821.zdict", false},
        {"https://h/im-zstd-dict-desktop-request-010821.zdict?v=2", false},
        {"https://h/im-zstd-dict-desktop-request-010821.zdict.sh", false},
        {"https://h/im-zstd-dict-desktop-request-010821.ZDICT", false},
        {"https://h/im-zstd-dict-desktop-other-010821.zdict", false},
        {"https://h/x-im-zstd-dict-desktop-request-010821.zdict", false},
        {"https://h/im-zstd-dict-desktop-request-010821\r\nX: y.zdict", false},
        {"https://h/..", false},
        {"https://h/", false},
    };
    for (const auto& c : cases)
    {
        const auto slash = c.url.rfind('/');
        const auto name = slash == std::string::npos ? c.url : c.url.substr(slash + 1);
        EXPECT_EQ(zstd_helper::is_downloadable(c.url, name), c.accepted) << c.url;
    }
}

TEST_F(zstd_helper_test, DailyUpdateDownloadsWhatIsNewAndRetriesFailures)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"im-zstd-dict-request": "https://dicts.palvex.invalid/z/)" + newer_request +
                                               R"(", "im-zstd-dict-response": "https://dicts.palvex.invalid/z/)" + newer_response +
                                               R"("})"));
    auto container = std::make_shared<core::im_container>(nullptr, nullptr);

    // without a session nothing starts and the completion never runs
    bool completed = false;
    container->download_file(200, "https://dicts.palvex.invalid/z/" + newer_request, (folder() / newer_request).u8string(),
                             "zdictsDownload", true, [&completed](bool) { completed = true; });
    EXPECT_FALSE(completed);

    int response_attempts = 0;
    fake_session session(
        *container, [&](download_request& _request)
        {
            const bool request = _request.file_path.find("request") != std::string::npos;
            if (!request && ++response_attempts == 1)
            {
                _request.completion(false);
                return;
            }
            write_file(fs::u8path(_request.file_path), builtin_bytes(request));
            _request.completion(true);
        });

    link();
    testing_support::log_capture log;
    const auto helper = make_helper();
    ASSERT_TRUE(on_core([&] { helper->start_auto_update(container, {50, 400}); }));
    EXPECT_TRUE(log.contains(QStringLiteral("zstd_helper: start auto-update dictionaries\r\ndicts: ")));

    // the first check asks for both
    ASSERT_TRUE(core_testing::eventually(
        [&] { return log.contains(QStringLiteral("zstd_helper: failed to download ") + QString::fromStdString(newer_response)); }));
    const auto first = session.requests();
    EXPECT_EQ(first[0].url, "https://dicts.palvex.invalid/z/" + newer_request);
    EXPECT_EQ(first[0].file_path, (folder() / newer_request).u8string());
    EXPECT_EQ(first[0].priority, 200);
    EXPECT_EQ(first[0].request_name, "zdictsDownload");
    EXPECT_TRUE(first[0].flag);
    EXPECT_EQ(first[1].url, "https://dicts.palvex.invalid/z/" + newer_response);
    EXPECT_EQ(helper->get_last_request_dict(), newer_request) << "used at once";
    EXPECT_EQ(helper->get_last_response_dict(), builtin_response);
    EXPECT_EQ(session.count(), 2u);
    EXPECT_TRUE(round_trip(*helper, request_body(), newer_request));

    // the next check retries only the failed one
    ASSERT_TRUE(core_testing::eventually([&] { return session.count() >= 3; }));
    EXPECT_EQ(session.requests()[2].url, "https://dicts.palvex.invalid/z/" + newer_response);
    EXPECT_GE(session.between(1, 2), 300ms) << "the first timer runs once, then the period applies";
    ASSERT_TRUE(core_testing::eventually([&] { return helper->get_last_response_dict() == newer_response; }));
    // the line may follow the switch by a moment
    EXPECT_TRUE(core_testing::eventually(
        [&] { return log.contains(QStringLiteral("zstd_helper: downloaded ") + QString::fromStdString(newer_response)); }));

    // then everything is known: later checks start nothing
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(session.count(), 3u);

    // a restart finds the downloaded files in the folder
    EXPECT_EQ(make_helper()->get_dicts_text(),
              "dicts: *" + builtin_request + "; " + newer_request + "; *" + builtin_response + "; " + newer_response + "; ");
}

TEST_F(zstd_helper_test, DownloadsThatAreRefusedOrNoDictionaryAreNotUsed)
{
    const std::string bad_response = "im-zstd-dict-desktop-response-020821.zdict";
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"im-zstd-dict-request": "http://dicts.palvex.invalid/)" + newer_request +
                                               R"(", "im-zstd-dict-response": "https://dicts.palvex.invalid/)" + bad_response + R"("})"));
    auto container = std::make_shared<core::im_container>(nullptr, nullptr);
    fake_session session(*container, [](download_request&) {});

    link();
    testing_support::log_capture log;
    auto helper = make_helper();
    ASSERT_TRUE(on_core([&] { helper->start_auto_update(container, {10, 3'600'000}); }));
    ASSERT_TRUE(core_testing::eventually([&] { return log.contains(QStringLiteral("zstd_helper: refused dictionary download")); }));
    ASSERT_TRUE(core_testing::eventually([&] { return session.count() == 1; })) << "the plain http URL is skipped";

    // an error page answered with success
    auto request = session.requests()[0];
    EXPECT_EQ(request.url, "https://dicts.palvex.invalid/" + bad_response);
    write_file(fs::u8path(request.file_path), "<html>captive portal</html>");
    request.completion(true);
    EXPECT_EQ(helper->get_last_response_dict(), builtin_response);
    EXPECT_FALSE(fs::exists(fs::u8path(request.file_path)));
    EXPECT_TRUE(log.contains(QStringLiteral("zstd_helper: failed to download ") + QString::fromStdString(bad_response)));

    // a completion that arrives after the store is gone does nothing
    write_file(fs::u8path(request.file_path), builtin_bytes(false));
    log.clear();
    helper.reset();
    request.completion(true);
    EXPECT_FALSE(log.contains(QStringLiteral("zstd_helper: downloaded")));
}

TEST_F(zstd_helper_test, DispatcherStartCreatesTheStoreAndInstallsTheRemoteFlagReader)
{
    EXPECT_EQ(core::g_core->get_zstd_helper(), nullptr);
    testing_support::log_capture log;
    link();
    ASSERT_TRUE(on_core([] {}));

    const auto helper = core::g_core->get_zstd_helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->get_folder(), fs::u8path(QString(common::utils::getProductDataPath() + QStringLiteral("/zdicts")).toStdString()));
    EXPECT_TRUE(fs::is_directory(helper->get_folder()));
    EXPECT_EQ(helper->get_last_request_dict(), builtin_request);
    EXPECT_TRUE(log.contains(QStringLiteral("zstd_helper: start auto-update dictionaries")));

    // the link finder reads remote switches through the remote configuration
    EXPECT_FALSE(common::tools::is_scheme_allowed(3));
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"url_ftp_protocols_allowed": true})"));
    EXPECT_TRUE(common::tools::is_scheme_allowed(3));

    unlink();
    EXPECT_EQ(core::g_core->get_zstd_helper(), nullptr);
}

TEST(zstd_helper_files, ShippedFilesMatchTheBuiltInDictionaries)
{
    const fs::path core_tests_data = testing_support::source_path(QStringLiteral(PALVEX_TEST_DATA_DIR)).toStdString();
    const auto zdicts = core_tests_data / ".." / ".." / "zdicts";
    const auto fake_service = core_tests_data / ".." / ".." / ".." / "tests" / "fake_service" / "zdicts";
    for (const bool request : {true, false})
    {
        const std::string name = request ? builtin_request : builtin_response;
        EXPECT_EQ(read_file(zdicts / name), builtin_bytes(request)) << name;
        EXPECT_EQ(read_file(fake_service / name), builtin_bytes(request)) << name << " for the fake service";
    }
}
