#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QDir>
#include <QFile>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/core_settings.h"
#include "core/proxy_settings.h"
#include "core/proxy_settings_manager.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using core::proxy_settings;
using core::proxy_settings_manager;

namespace
{
    // Sets environment variables for one test and puts the old values back.
    class scoped_env
    {
    public:
        scoped_env(std::initializer_list<std::pair<const char*, const char*>> _values)
        {
            for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                     "NO_PROXY", "XDG_CONFIG_HOME"})
            {
                saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
                qunsetenv(name);
            }
            for (const auto& [name, value] : _values)
                qputenv(name, value);
        }
        ~scoped_env()
        {
            for (const auto& [name, value, was_set] : saved_)
            {
                if (was_set)
                    qputenv(name, value);
                else
                    qunsetenv(name);
            }
        }

    private:
        std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
    };

    void write_text(const QString& _path, const std::string& _text)
    {
        QDir().mkpath(QFileInfo(_path).path());
        std::ofstream(_path.toStdString()) << _text;
    }
} // namespace

TEST(proxy_settings_test, BypassEntriesAreSortedIntoTheirLists)
{
    proxy_settings s;
    s.add_bypass_list("*.corp.example; intranet.corp.com;10.1.2.3;10.1.;<local>; ;10.0.*;300.1.1.1;*.");
    EXPECT_EQ(s.bypass_domain_suffixes, (std::vector<std::string>{".corp.example", "."}));
    EXPECT_EQ(s.bypass_domains, (std::vector<std::string>{"intranet.corp.com"}));
    EXPECT_EQ(s.bypass_addresses, (std::vector<std::string>{"10.1.2.3"}));
    EXPECT_EQ(s.bypass_address_prefixes, (std::vector<std::string>{"10.1.", "<local>", "10.0.*"}));

    struct row
    {
        const char* text;
        bool full;
        bool prefix;
    };
    for (const auto& r :
         {row{"10.0.0.1", true, true}, row{"192.168.", false, true}, row{"256.1.1.1", false, false}, row{"01.2.3.4", false, false},
          row{"0.0.0.0", true, true}, row{"001.2.3.4", false, false}, row{"1.2.3.4.5", false, false}, row{"localhost", false, true}})
    {
        EXPECT_EQ(core::proxy_detail::scan_dotted_address(r.text, true), r.full) << r.text;
        EXPECT_EQ(core::proxy_detail::scan_dotted_address(r.text, false), r.prefix) << r.text;
    }
}

TEST(proxy_settings_test, BypassMatching)
{
    proxy_settings s;
    s.use_proxy = true;
    s.server = "proxy";
    s.add_bypass_list("*.corp.example;intranet.example.com;10.1.2.3;192.168.");

    struct row
    {
        const char* url;
        const char* pinned;
        bool proxied;
    };
    for (const auto& r : {
             row{"https://a.corp.example/x", "", false},
             row{"https://corp.example/x", "", true},
             row{"https://intranet.example.com:8443/", "", false},
             row{"https://user@intranet.example.com/", "", false},
             row{"https://www.intranet.example.com/", "", true},
             row{"https://api.example.net/", "10.1.2.3", false},
             row{"https://api.example.net/", "10.1.2.30", true},
             row{"https://api.example.net/", "192.168.7.1", false},
             row{"https://10.1.2.3/", "", false},
             row{"https://192.168.0.9:443/", "", false},
             row{"https://api.example.net/", "", true},
         })
    {
        EXPECT_EQ(s.need_use_proxy(r.url, r.pinned), r.proxied) << r.url << " " << r.pinned;
    }

    s.use_proxy = false;
    EXPECT_FALSE(s.need_use_proxy("https://api.example.net/", ""));
}

TEST(proxy_settings_test, LogTextMasksThePassword)
{
    proxy_settings s;
    s.use_proxy = true;
    s.need_auth = true;
    s.username = "u";
    s.password = "pa55word";
    s.server = "h";
    s.port = 8080;
    EXPECT_EQ(s.to_string(), "u:****@h:8080; ignore list: [ ]");

    s.need_auth = false;
    s.port = -1;
    s.add_bypass_list("*.a.example;b.example.com;1.2.3.4;10.");
    EXPECT_EQ(s.to_string(), "h; ignore list: [ b.example.com *.a.example 1.2.3.4 10. ]");

    s.use_proxy = false;
    EXPECT_EQ(s.to_string(), "");
}

TEST(proxy_settings_test, StoredFormRoundTripAndRequiredFields)
{
    proxy_settings s;
    s.proxy_type = 0;
    s.server = "h";
    s.port = 3128;
    s.need_auth = true;
    s.username = "u";
    s.password = "p";
    s.auth_type = 3;
    s.use_system_proxy = false;
    core::tools::binary_stream stream;
    s.serialize(stream);

    proxy_settings read;
    ASSERT_TRUE(read.unserialize(stream));
    EXPECT_TRUE(read.use_proxy);
    EXPECT_EQ(read.server, "h");
    EXPECT_EQ(read.port, 3128);
    EXPECT_EQ(read.username, "u");
    EXPECT_EQ(read.password, "p");
    EXPECT_EQ(read.auth_type, 3);
    EXPECT_FALSE(read.use_system_proxy);
    EXPECT_FALSE(read.is_system);

    // without the need-auth field the record keeps its defaults
    core::tools::tlvpack fields;
    fields.push_child(core::tools::tlv(1, int32_t(0)));
    fields.push_child(core::tools::tlv(2, std::string("h")));
    fields.push_child(core::tools::tlv(3, int32_t(1)));
    core::tools::tlvpack outer;
    outer.push_child(core::tools::tlv(0, fields));
    core::tools::binary_stream partial;
    outer.serialize(partial);
    proxy_settings defaults;
    EXPECT_FALSE(defaults.unserialize(partial));
    EXPECT_EQ(defaults.server, "");
    EXPECT_EQ(defaults.proxy_type, -1);

    core::tools::binary_stream garbage;
    garbage.write(std::string_view("\0\0\0\0\xff\0\0\0", 8));
    EXPECT_FALSE(defaults.unserialize(garbage));
}

TEST(proxy_settings_test, CollectionFormForTheGui)
{
    proxy_settings s;
    s.proxy_type = 5;
    s.server = "h";
    s.port = 1080;
    core::coll_helper c(new core::collection(), true);
    s.serialize(c);
    EXPECT_EQ(c.get_value_as_int("settings_proxy_type"), 5);
    EXPECT_EQ(std::string(c.get_value_as_string("settings_proxy_server")), "h");
    EXPECT_EQ(c.get_value_as_int("settings_proxy_port"), 1080);
    EXPECT_FALSE(c.is_value_exist("settings_proxy_username"));
    EXPECT_FALSE(c.is_value_exist("settings_proxy_password"));
    EXPECT_TRUE(c.is_value_exist("settings_proxy_need_auth"));
    EXPECT_TRUE(c.is_value_exist("settings_proxy_auth_type"));
    EXPECT_TRUE(c.is_value_exist("is_system"));
    EXPECT_TRUE(c.get_value_as_bool("settings_proxy_use_sys_proxy"));
}

TEST(proxy_settings_test, SystemProxyComesFromTheEnvironment)
{
    {
        scoped_env env({{"https_proxy", "http://us%40er:pa%3Ass@proxy.example.com:3128/"},
                        {"http_proxy", "http://other:80"},
                        {"no_proxy", "localhost, .corp.example,*.lab.example,10.0.0.1,192.168.*,intranet"}});
        testing_support::log_capture logs;
        const auto s = proxy_settings_manager::load_system_settings();
        EXPECT_TRUE(s.is_system);
        EXPECT_TRUE(s.use_proxy);
        EXPECT_EQ(s.server, "proxy.example.com");
        EXPECT_EQ(s.port, 3128);
        EXPECT_EQ(s.proxy_type, 0);
        EXPECT_TRUE(s.need_auth);
        EXPECT_EQ(s.username, "us@er");
        EXPECT_EQ(s.password, "pa:ss");
        EXPECT_EQ(s.to_string().find("pa:ss"), std::string::npos);

        struct row
        {
            const char* url;
            bool proxied;
        };
        for (const auto& r :
             {row{"https://localhost:8080/", false}, row{"https://a.localhost/", false}, row{"https://x.corp.example/", false},
              row{"https://corp.example/", true}, row{"https://b.lab.example/", false}, row{"https://intranet/", false},
              row{"https://10.0.0.1/", false}, row{"https://10.0.0.10/", true}, row{"https://192.168.3.4/", false},
              row{"https://example.com/", true}, row{"https://notlocalhost/", true}})
        {
            EXPECT_EQ(s.need_use_proxy(r.url, ""), r.proxied) << r.url;
        }
        EXPECT_FALSE(s.need_use_proxy("https://api.example.net/", "10.0.0.1")) << "a pinned address matches as well";
    }
    {
        scoped_env env({{"ALL_PROXY", "socks5h://sock:1081"}});
        const auto s = proxy_settings_manager::load_system_settings();
        EXPECT_EQ(s.proxy_type, 5);
        EXPECT_EQ(s.server, "sock");
        EXPECT_EQ(s.port, 1081);
        EXPECT_FALSE(s.need_auth);
    }
    {
        scoped_env env({{"http_proxy", "proxy.lan"}, {"https_proxy", "ftp://nope"}});
        const auto s = proxy_settings_manager::load_system_settings();
        EXPECT_EQ(s.server, "proxy.lan") << "an unusable variable is skipped";
        EXPECT_EQ(s.port, 80);
    }
    {
        scoped_env env({});
        const auto s = proxy_settings_manager::load_system_settings();
        EXPECT_TRUE(s.is_system);
        EXPECT_FALSE(s.use_proxy);
    }
}

namespace
{
    class proxy_ini_test : public ::testing::Test
    {
    protected:
        QString ini() const { return config_.path() + QStringLiteral("/proxy.ini"); }

        testing_support::temp_data_dir config_;
    };
} // namespace

TEST_F(proxy_ini_test, IniFileIsImportedOnceAndDeleted)
{
    struct row
    {
        const char* text;
        bool imported;
        int32_t type;
        int32_t auth;
        const char* log;
    };
    for (const auto& r : {
             row{"proxy_type=SOCKS5\nhost=socks.lan\nport=1080\nneed_auth=TRUE\nusername=u\npassword=p,w\nauth_type=ntlm\n", true, 5, 0,
                 "[proxy settings] loaded from ini-file"},
             row{"proxy_type=http\nhost=h\nport=8080\nneed_auth=1\nusername=u\npassword=p\nauth_type=Digest\nuse_system=true\n", true, 0, 1,
                 "[proxy settings] loaded from ini-file"},
             row{"proxy_type=ftp\nhost=h\n", false, -1, 0, "[proxy settings] wrong proxy type: ftp"},
             row{"proxy_type=http\nneed_auth=true\nauth_type=kerberos\n", false, -1, 0, "[proxy settings] wrong auth type: kerberos"},
             row{"host=h\n", true, -1, 0, "[proxy settings] ini-file detected"},
         })
    {
        SCOPED_TRACE(r.text);
        write_text(ini(), r.text);
        testing_support::log_capture logs;
        proxy_settings s;
        EXPECT_EQ(proxy_settings_manager::try_load_from_ini(ini(), s), r.imported);
        EXPECT_TRUE(logs.contains(QString::fromUtf8(r.log)));
        EXPECT_EQ(QFile::exists(ini()), !r.imported) << "an imported file is deleted, a refused one stays";
        if (!r.imported)
            continue;
        EXPECT_EQ(s.proxy_type, r.type);
        EXPECT_EQ(s.auth_type, r.auth);
        EXPECT_EQ(s.use_proxy, r.type != -1);
        if (r.type == 5)
        {
            EXPECT_EQ(s.server, "socks.lan");
            EXPECT_EQ(s.port, 1080);
            EXPECT_TRUE(s.need_auth);
            EXPECT_EQ(s.password, "p,w");
            EXPECT_FALSE(s.use_system_proxy);
        }
        if (r.type == -1)
        {
            EXPECT_EQ(s.server, "") << "auto takes no host";
        }
    }

    proxy_settings s;
    EXPECT_FALSE(proxy_settings_manager::try_load_from_ini(ini(), s)) << "missing";
    testing_support::log_capture logs;
    EXPECT_FALSE(proxy_settings_manager::try_load_from_ini(QString(), s));
    EXPECT_TRUE(logs.contains(QStringLiteral("[proxy settings] failed to retrieve ini filename")));
}

TEST_F(proxy_ini_test, IniFileIsOnlyTakenFromTheUsersConfigurationFolder)
{
    scoped_env env({{"XDG_CONFIG_HOME", qPrintable(config_.path())}});
    const auto product = config::get().string_value(config::values::product_name_short);
    const QString expected =
        config_.path() + QLatin1Char('/') + QString::fromUtf8(product.data(), int(product.size())) + QStringLiteral("/proxy.ini");
    EXPECT_EQ(proxy_settings_manager::proxy_ini_path(), expected);

    // the manager imports it into the core settings
    write_text(expected, "proxy_type=http\nhost=h\nport=3128\nneed_auth=true\nusername=u\npassword=secret\n");
    const fs::path folder = fs::path(config_.path().toStdString()) / "settings";
    core::core_settings settings(folder / "core.stg", {});
    proxy_settings_manager manager(settings);
    EXPECT_FALSE(QFile::exists(expected));
    EXPECT_EQ(manager.get_current_settings().server, "h");
    core::core_settings reread(folder / "core.stg", {});
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get_user_proxy_settings().password, "secret");
}

TEST_F(proxy_ini_test, ManagerCandidatesAndTheAlternative)
{
    scoped_env env({{"XDG_CONFIG_HOME", qPrintable(config_.path())}, {"https_proxy", "http://sys:8080"}});
    const fs::path folder = fs::path(config_.path().toStdString()) / "settings";
    core::core_settings settings(folder / "core.stg", {});

    testing_support::log_capture logs;
    proxy_settings_manager manager(settings);
    EXPECT_TRUE(logs.contains(QStringLiteral("System proxy: sys:8080; ignore list: [ ]")));
    EXPECT_FALSE(manager.get_current_settings().use_proxy) << "nothing stored: direct";
    EXPECT_TRUE(manager.try_to_apply_alternative_settings());
    EXPECT_TRUE(logs.contains(QStringLiteral("Try to use System proxy: current_settings=system")));
    EXPECT_EQ(manager.get_current_settings().server, "sys");
    EXPECT_FALSE(manager.try_to_apply_alternative_settings()) << "only once";

    proxy_settings explicit_proxy;
    explicit_proxy.proxy_type = 0;
    explicit_proxy.use_proxy = true;
    explicit_proxy.server = "mine";
    manager.update_settings(explicit_proxy);
    EXPECT_EQ(manager.get_current_settings().server, "mine");
    EXPECT_FALSE(manager.try_to_apply_alternative_settings());

    // "auto" after an explicit proxy: direct; the user's record stays but is not used
    proxy_settings automatic;
    automatic.use_system_proxy = false;
    manager.update_settings(automatic);
    EXPECT_FALSE(manager.get_current_settings().use_proxy);
    EXPECT_FALSE(manager.try_to_apply_alternative_settings()) << "the user does not allow the system proxy";
    EXPECT_EQ(settings.get_user_proxy_settings().proxy_type, -1) << "stored";

    // a new start reads the stored record
    proxy_settings_manager restarted(settings);
    EXPECT_FALSE(restarted.get_current_settings().use_proxy);
    EXPECT_FALSE(restarted.try_to_apply_alternative_settings());
}
