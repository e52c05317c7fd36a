#include <QJsonObject>

#include "core/connections/wim/avatar_loader.h"
#include "im_fixture.h"

namespace
{
    class im_avatars_test : public im_testing::im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            // avatars come from the binary host
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString();
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::base, host}, {config::hosts::host_url_type::base_binary, host}};
            config::hosts::external_url_config::instance().install(document);
        }

        static QString avatar_path() { return path_of(core::urls::url_type::files_avatar, "/get"); }
    };
} // namespace

TEST_F(im_avatars_test, results_reach_the_gui_under_the_request_number)
{
    ASSERT_TRUE(service_->call(QJsonObject{{"cmd", "avatar"}, {"path", avatar_path()}, {"target", "c@x"}, {"size", 50}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), dropped, {{"targetSn", "offline@x"}}));
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), answer("no", 404), {{"targetSn", "gone@x"}}));

    auto im = make_im();
    on_core([&] { im->get_contact_avatar(42, "c@x", 300, false); });
    ASSERT_TRUE(wait_for("avatars/get/result"));
    auto result = posted("avatars/get/result").back();
    EXPECT_EQ(result.seq, 42);
    EXPECT_TRUE(result.params.get_value_as_bool("result"));
    EXPECT_STREQ(result.params.get_value_as_string("contact"), "c@x");
    EXPECT_EQ(result.params.get_value_as_int("size"), 300);
    ASSERT_TRUE(result.params.is_value_exist("avatar"));
    EXPECT_EQ(result.params.get_value_as_stream("avatar")->size(), 50u);
    EXPECT_EQ(service_->requests().back().query_item("size"), "1024");

    // a lost network is error 1, a refusal error 2
    on_core([&] { im->get_contact_avatar(43, "gone@x", 64, false); });
    ASSERT_TRUE(wait_for("avatars/get/result", 2));
    result = posted("avatars/get/result").back();
    EXPECT_EQ(result.seq, 43);
    EXPECT_FALSE(result.params.get_value_as_bool("result"));
    EXPECT_EQ(result.params.get_value_as_int("error"), 2);

    on_core([&] { im->get_contact_avatar(44, "offline@x", 64, false); });
    ASSERT_TRUE(wait_for("avatars/get/result", 3));
    result = posted("avatars/get/result").back();
    EXPECT_EQ(result.seq, 44);
    EXPECT_STREQ(result.params.get_value_as_string("contact"), "offline@x");
    EXPECT_EQ(result.params.get_value_as_int("error"), 1);
    destroy(im);
}
