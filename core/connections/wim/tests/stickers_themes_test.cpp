#include <filesystem>
#include <mutex>
#include <rapidjson/document.h>
#include <utility>
#include <vector>
#include <string>

#include "core/configuration/host_config.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/auto_callback.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/events/fetch_event_appsdata.h"
#include "core/stickers/face.h"
#include "core/tools/binary_stream.h"
#include "core/tools/filesharing_id.h"
#include "core/themes/wallpaper_loader.h"
#include "im_fixture.h"

namespace
{
    using namespace im_testing;

    // Stickers and wallpapers asked for by the GUI: answered from disk, else downloaded from the fake
    // service's binary host and then posted as events.
    class stickers_themes_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString();
            using config::hosts::host_url_type;
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{host_url_type::base, host}, {host_url_type::base_binary, host}, {host_url_type::glenta_api, host}};
            config::hosts::external_url_config::instance().install(document);

            session_ = make_im(62);
            on_core(
                [&]
                {
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                });
        }

        void TearDown() override
        {
            destroy(session_);
            im_session_test::TearDown();
        }

        size_t requests_to(const QString& _path) const
        {
            size_t n = 0;
            for (const auto& r : service_->requests())
                n += r.path == _path ? 1 : 0;
            return n;
        }

        std::shared_ptr<core::wim::im> session_;
    };

    TEST_F(stickers_themes_test, a_wallpaper_is_downloaded_once_and_then_read_from_disk)
    {
        send("themes/wallpaper/urls", 0,
             [](core::coll_helper& _c)
             {
                 core::coll_helper w(_c.get()->create_collection(), true);
                 w.set_value_as_string("id", "123");
                 w.set_value_as_string("image_url", "w123.jpg");
                 w.set_value_as_string("preview_url", "t123.jpg");
                 auto array = _c.get()->create_array();
                 auto value = _c.get()->create_value();
                 value->set_as_collection(w.get());
                 array->push_back(value);
                 value->release();
                 _c.set_value_as_array("wallpapers", array);
                 array->release();
             });
        on_core([] {});
        const auto path = path_of(core::urls::url_type::wallpapers, "w123.jpg");
        ASSERT_TRUE(service_->script_route("GET", path, answer("JPEG-BYTES")));

        on_core([&] { session_->get_theme_wallpaper("123"); });
        ASSERT_TRUE(wait_for("themes/wallpaper/get/result"));
        on_core([&] { session_->get_theme_wallpaper("123"); });
        ASSERT_TRUE(wait_for("themes/wallpaper/get/result", 2));

        for (const auto& m : posted("themes/wallpaper/get/result"))
        {
            EXPECT_STREQ(m.params.get_value_as_string("id"), "123");
            ASSERT_TRUE(m.params.is_value_exist("data"));
            auto* data = m.params.get_value_as_stream("data");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->read(data->size())), 10), "JPEG-BYTES");
        }
        EXPECT_EQ(requests_to(path), 1u) << "the second answer came from disk";
    }

    TEST_F(stickers_themes_test, a_missing_sticker_arrives_as_an_event_and_then_answers_its_request)
    {
        const core::tools::filesharing_id id("stk1", "");
        const auto path = path_of(core::urls::url_type::files_preview, "/max/sticker_small/stk1/");
        ASSERT_TRUE(service_->script_route("GET", path, answer("PNG-BYTES")));

        on_core([&] { session_->get_sticker(5, -1, -1, id, 1); });
        ASSERT_TRUE(wait_for("stickers/sticker/get/result"));
        EXPECT_EQ(posted("stickers/sticker/get/result")[0].seq, 0) << "after a download the result is an event";
        EXPECT_EQ(posted("stickers/sticker/get/result")[0].params.get_value_as_int("error"), 0);

        on_core([&] { session_->get_sticker(6, -1, -1, id, 1); });
        ASSERT_TRUE(wait_for("stickers/sticker/get/result", 2));
        EXPECT_EQ(posted("stickers/sticker/get/result")[1].seq, 6) << "a file on disk answers the request itself";
        EXPECT_EQ(requests_to(path), 1u);
    }

    TEST_F(stickers_themes_test, the_shared_route_without_image_bytes_removes_a_chat_wallpaper)
    {
        const auto image = core::themes::wallpaper_loader::get_themes_folder() / "chat@chat" / "image.jpg";
        // what the container hands over for "themes/wallpaper/user/set" and ".../remove" alike
        const auto set = [this](const std::string& _bytes)
        {
            on_core(
                [&]
                {
                    core::tools::binary_stream image;
                    image.write(_bytes);
                    session_->set_user_wallpaper("chat@chat", std::move(image));
                });
        };
        set("IMAGE");
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(image); }));
        set("");
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(image.parent_path()); }));
    }
    // A session that records its sticker index requests instead of sending them.
    class index_recording_im : public core::wim::im
    {
    public:
        using im::im;

        void request_stickers_index(int64_t _seq, const std::string& _size, const std::string& /*_version*/) override
        {
            std::lock_guard lock(mutex_);
            requests_.emplace_back(_seq, _size);
        }

        std::vector<std::pair<int64_t, std::string>> requests() const
        {
            std::lock_guard lock(mutex_);
            return requests_;
        }

    private:
        mutable std::mutex mutex_;
        std::vector<std::pair<int64_t, std::string>> requests_;
    };

    TEST_F(stickers_themes_test, the_store_event_reloads_the_metadata_at_the_size_asked_for_last)
    {
        std::shared_ptr<index_recording_im> session;
        on_core(
            [&]
            {
                session = std::make_shared<index_recording_im>(core::im_login_id(std::string(), 63), nullptr, nullptr);
                attach(*session);
            });
        using request = std::pair<int64_t, std::string>;

        on_core([&] { session->get_stickers_meta(9, "medium"); });
        ASSERT_TRUE(eventually([&] { return !session->requests().empty(); }));
        EXPECT_EQ(session->requests(), (std::vector<request>{{9, "medium"}}));
        EXPECT_TRUE(posted("stickers/meta/get/result").empty()) << "no stored metadata, nothing to show at once";

        rapidjson::Document doc;
        doc.Parse(R"({"appsData":{"store":{}}})");
        core::wim::fetch_event_appsdata store_changed;
        store_changed.parse(doc);
        const auto apply_store_event = [&]
        { on_core([&] { session->on_event_appsdata(&store_changed, std::make_shared<core::auto_callback>([](int32_t) {})); }); };
        apply_store_event();
        ASSERT_TRUE(eventually([&] { return session->requests().size() == 2; }));
        EXPECT_EQ(session->requests().back(), (request{0, "medium"}));

        // while a metadata download runs, a change only marks one more
        on_core([&] { session->get_stickers()->set_meta_requesting(true); });
        apply_store_event();
        apply_store_event();
        on_core([&] { EXPECT_TRUE(session->get_stickers()->is_meta_check_pending()); });
        EXPECT_EQ(session->requests().size(), 2u);

        // the size is the process's: put the usual one back for whoever runs next
        on_core([&] { session->get_stickers_meta(0, "small"); });
        ASSERT_TRUE(eventually([&] { return session->requests().size() == 3; }));
        on_core([&] { session.reset(); });
    }
} // namespace
