#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCryptographicHash>
#include <QLocale>

#include "common.shared/utils/system_utils.h"
#include "core/archive/storage.h"
#include "core/core_settings.h"
#include "core/gui_settings.h"
#include "core/proxy_settings.h"
#include "core/theme_settings.h"
#include "core/tools/binary_stream.h"
#include "core/tools/settings.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using core::core_settings;
using core::core_settings_values;
using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    using mode = core::archive::encryption_mode;

    void write_raw(const fs::path& _file, const std::string& _bytes)
    {
        fs::create_directories(_file.parent_path());
        std::ofstream(_file, std::ios::binary) << _bytes;
    }

    std::string pack_bytes(const tlvpack& _pack)
    {
        binary_stream s;
        _pack.serialize(s);
        return std::string(s.read_available());
    }

    // Writes a pack the way the store reads its file.
    void write_pack(const fs::path& _file, const tlvpack& _pack, mode _mode)
    {
        binary_stream s;
        _pack.serialize(s);
        ASSERT_TRUE(core::archive::storage::save_to_file(_file, s, _mode, {}));
    }

    tlvpack read_pack(const fs::path& _file, mode _mode)
    {
        binary_stream s;
        EXPECT_TRUE(core::archive::storage::load_from_file(_file, s, _mode, {}));
        tlvpack pack;
        EXPECT_TRUE(pack.unserialize(s));
        return pack;
    }

    class settings_files_test : public ::testing::Test
    {
    protected:
        fs::path file(const char* _name) const { return fs::path(dir_.path().toStdString()) / "settings" / _name; }
        core_settings make_core() const { return core_settings(file("core.stg"), file("exported_core.json")); }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(settings_files_test, TypedValuesKeepTheirFormThroughTheFile)
{
    {
        auto store = make_core();
        store.set_value(100, true);
        store.set_value(101, int32_t(-7));
        store.set_value(102, int64_t(0x123456789ALL));
        store.set_value(103, std::string("text"));
        store.set_value(104, QStringLiteral("\u00e9t\u00e9"));
        binary_stream bytes;
        bytes.write(std::string_view("\0\1\2", 3));
        store.set_value(105, bytes);
        store.set_value(106, std::string()); // exists, but is not written
        EXPECT_TRUE(store.value_exists(106));
        EXPECT_TRUE(store.is_changed());
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.is_changed());
    }

    // the stored bytes: 1, 4 and 8 bytes little-endian, texts without terminator
    auto pack = read_pack(file("core.stg"), mode::master_key);
    EXPECT_EQ(pack.get_item(100)->get_value_string(), std::string(1, '\1'));
    EXPECT_EQ(pack.get_item(101)->get_value_string(), std::string("\xf9\xff\xff\xff", 4));
    EXPECT_EQ(pack.get_item(102)->get_value_string(), std::string("\x9a\x78\x56\x34\x12\0\0\0", 8));
    EXPECT_EQ(pack.get_item(104)->get_value_string(), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(pack.get_item(106), nullptr);

    auto store = make_core();
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.get_value(100, false));
    EXPECT_EQ(store.get_value(101, int32_t(0)), -7);
    EXPECT_EQ(store.get_value(102, int64_t(0)), 0x123456789ALL);
    EXPECT_EQ(store.get_value(103, ""), "text");
    EXPECT_EQ(store.get_value(104, QString()), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(store.get_value(105, binary_stream()).read_available(), std::string_view("\0\1\2", 3));
    EXPECT_FALSE(store.value_exists(106)) << "an empty value does not outlive a restart";

    // reading twice gives the same; absent ids give the default
    EXPECT_EQ(store.get_value(103, ""), "text");
    EXPECT_TRUE(store.get_value(999, true));
    EXPECT_EQ(store.get_value(999, "dflt"), "dflt");

    // short and empty values
    store.set_value(110, std::string());
    EXPECT_FALSE(store.get_value(110, true)) << "an empty bool is false";
    EXPECT_EQ(store.get_value(110, "dflt"), "dflt") << "an empty text is the default";
    store.set_value(111, std::string("ab"));
    EXPECT_EQ(store.get_value(111, int32_t(5)), 0) << "shorter than its width reads 0";
    EXPECT_TRUE(store.get_locale_changed()) << "absent: true";
}

TEST_F(settings_files_test, UnknownIdsSurviveLoadAndSaveAndTheLaterRecordWins)
{
    tlvpack pack;
    pack.push_child(tlv(1, std::string("0123456789abcdef")));
    pack.push_child(tlv(77, std::string("first")));
    pack.push_child(tlv(5000, std::string("\0\xff", 2)));
    pack.push_child(tlv(77, std::string("second")));
    write_pack(file("core.stg"), pack, mode::master_key);

    auto store = make_core();
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get_value(77, ""), "second");
    store.set_locale("de-de");

    auto saved = read_pack(file("core.stg"), mode::master_key);
    std::vector<uint32_t> types;
    for (auto r = saved.get_first(); r; r = saved.get_next())
        types.push_back(r->get_type());
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 3, 77, 5000})) << "ascending ids";
    EXPECT_EQ(saved.get_item(77)->get_value_string(), "second");
    EXPECT_EQ(saved.get_item(5000)->get_value_string(), std::string("\0\xff", 2));
}

TEST_F(settings_files_test, DamagedFileIsLoggedAndLeavesTheStoreAsItWas)
{
    tlvpack pack;
    pack.push_child(tlv(3, std::string("en-us")));
    // a record whose length runs past the end
    std::string bytes = pack_bytes(pack) + std::string("\x01\0\0\0\xff\0\0\0ab", 10);
    binary_stream s;
    s.write(bytes);
    ASSERT_TRUE(core::archive::storage::save_to_file(file("core.stg"), s, mode::master_key, {}));

    auto store = make_core();
    store.set_value(20, false);
    testing_support::log_capture logs;
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(logs.contains(QStringLiteral("failed to unserialize core.stg")));
    EXPECT_FALSE(store.value_exists(3));
    EXPECT_TRUE(store.value_exists(20));
}

TEST_F(settings_files_test, ExportFileIsTheFallbackForAMissingSettingsFile)
{
    struct row
    {
        const char* exported; // nullptr: no file
        bool loads;
    };
    for (const auto& r :
         {row{nullptr, false}, row{" {} \n", true}, row{"[1, 2]", true}, row{"{", false}, row{"{} x", false}, row{"", false}})
    {
        SCOPED_TRACE(r.exported ? r.exported : "(none)");
        fs::remove_all(file("core.stg").parent_path());
        if (r.exported)
            write_raw(file("exported_core.json"), r.exported);
        auto store = make_core();
        EXPECT_EQ(store.load(), r.loads);
        EXPECT_FALSE(store.value_exists(1)) << "nothing is taken from the document";
    }

    // an empty "core.stg" counts as missing too
    write_raw(file("core.stg"), "");
    write_raw(file("exported_core.json"), "{}");
    auto store = make_core();
    EXPECT_TRUE(store.load());
}

TEST_F(settings_files_test, DeviceIdIsTheTailOfTheFingerprintHash)
{
    const std::string id = core::tools::make_device_id();
    const QByteArray hex =
        QCryptographicHash::hash(QByteArray::fromStdString(common::utils::get_machine_fingerprint()), QCryptographicHash::Sha256).toHex();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id, hex.right(32).toStdString());
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

    struct row
    {
        std::optional<std::string> stored;
        bool replaced;
    };
    for (const auto& r : {row{std::nullopt, true}, row{std::string("123456789"), true}, row{std::string("1234567890"), false}})
    {
        auto store = make_core();
        if (r.stored)
            store.set_string(core_settings_values::device_id, *r.stored);
        store.set_locale("xx-yy");
        EXPECT_EQ(store.init_default(), r.replaced);
        EXPECT_EQ(*store.get_string(core_settings_values::device_id), r.replaced ? id : *r.stored);
    }
}

TEST_F(settings_files_test, DefaultLanguageComesFromTheSystemLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    auto store = make_core();
    EXPECT_TRUE(store.init_default());
    EXPECT_EQ(store.get_locale(), "pt-br");

    // an empty stored language counts as present
    auto other = make_core();
    other.set_string(core_settings_values::device_id, "1234567890");
    other.set_string(core_settings_values::locale, "");
    EXPECT_FALSE(other.init_default());
    QLocale::setDefault(previous);
}

TEST_F(settings_files_test, FailedSaveLeavesTheStoreChanged)
{
    fs::create_directories(file("core.stg") / "inside"); // a folder where the file should be
    auto store = make_core();
    store.set_locale("en-us");
    EXPECT_TRUE(store.is_changed());
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.is_changed());
    fs::remove_all(file("core.stg"));
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.is_changed());
}

TEST_F(settings_files_test, UserProxyIsKeptAsANestedPack)
{
    core::proxy_settings proxy;
    proxy.proxy_type = 5;
    proxy.server = "proxy.example.com";
    proxy.port = 1080;
    proxy.username = "u";
    proxy.password = "p";
    proxy.need_auth = true;
    proxy.auth_type = 1;
    proxy.use_system_proxy = false;
    make_core().set_user_proxy_settings(proxy);

    auto store = make_core();
    ASSERT_TRUE(store.load());
    const auto read = store.get_user_proxy_settings();
    EXPECT_TRUE(read.use_proxy);
    EXPECT_EQ(read.proxy_type, 5);
    EXPECT_EQ(read.server, "proxy.example.com");
    EXPECT_EQ(read.port, 1080);
    EXPECT_EQ(read.password, "p");
    EXPECT_TRUE(read.need_auth);
    EXPECT_EQ(read.auth_type, 1);
    EXPECT_FALSE(read.use_system_proxy);

    // the record 0 of the value holds the fields in order
    binary_stream value = store.get_value(2, binary_stream());
    tlvpack outer;
    ASSERT_TRUE(outer.unserialize(value));
    ASSERT_EQ(outer.size(), 1u);
    auto inner = outer.get_item(0)->get_value_pack();
    std::vector<uint32_t> types;
    for (auto r = inner.get_first(); r; r = inner.get_next())
        types.push_back(r->get_type());
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // nothing stored: the defaults
    const auto none = make_core().get_user_proxy_settings();
    EXPECT_EQ(none.proxy_type, -1);
    EXPECT_FALSE(none.use_proxy);
    EXPECT_TRUE(none.use_system_proxy);
}

// GUI and theme stores

namespace
{
    std::string value_of(const core::gui_settings& _store, std::string_view _name)
    {
        std::string bytes;
        return _store.get_value(_name, bytes) ? bytes : std::string("(absent)");
    }

    tlvpack entry_pack(std::string_view _name, std::optional<std::string_view> _value)
    {
        tlvpack fields;
        fields.push_child(tlv(0, _name));
        if (_value)
            fields.push_child(tlv(1, *_value));
        return fields;
    }
} // namespace

TEST_F(settings_files_test, GuiStoreFileHoldsOneNestedPackPerName)
{
    {
        core::gui_settings store(file("ui2.stg"), {});
        store.set_value("b", "2");
        store.set_value("a", std::string_view("\1", 1));
        binary_stream data;
        store.serialize(data);
        tlvpack outer;
        ASSERT_TRUE(outer.unserialize(data));
        ASSERT_EQ(outer.size(), 2u);
        EXPECT_EQ(outer.get_first()->get_type(), 1u);
        EXPECT_EQ(outer.get_next()->get_type(), 2u);
        auto first = outer.get_item(1)->get_value_pack();
        EXPECT_EQ(first.get_item(0)->get_value_string(), "a") << "in name order";
        EXPECT_EQ(first.get_item(1)->get_value_string(), "\1");
    } // the end writes what is unsaved

    core::gui_settings reread(file("ui2.stg"), {});
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(value_of(reread, "b"), "2");

    // a later entry of the same name wins; a damaged entry stops the reading but keeps what came before
    tlvpack outer;
    outer.push_child(tlv(1, entry_pack("x", "old")));
    outer.push_child(tlv(7, entry_pack("x", "new")));
    outer.push_child(tlv(3, entry_pack("y", std::nullopt)));
    outer.push_child(tlv(4, entry_pack("z", "after")));
    write_pack(file("ui2.stg"), outer, mode::master_key_if_enabled);
    core::gui_settings damaged(file("ui2.stg"), {});
    testing_support::log_capture logs;
    EXPECT_FALSE(damaged.load());
    EXPECT_TRUE(logs.contains(QStringLiteral("[gui_settings::load] failed to unserialize")));
    EXPECT_EQ(value_of(damaged, "x"), "new");
    EXPECT_EQ(value_of(damaged, "z"), "(absent)");
}

TEST_F(settings_files_test, ExportedUiJsonIsImportedWhenThereIsNoStore)
{
    write_raw(file("exported_ui.json"),
              R"({"show_in_taskbar": 1, "language": "de", "key1_to_send_message": 258, "sounds_enabled": "yes",
                  "notify_new_messages": false, "shortcuts_close_action": 1e3, "unknown": true})");
    core::gui_settings store(file("ui2.stg"), file("exported_ui.json"));
    EXPECT_TRUE(store.load());
    EXPECT_TRUE(store.is_changed());
    EXPECT_EQ(value_of(store, "show_in_taskbar"), std::string(1, '\1'));
    EXPECT_EQ(value_of(store, "language"), std::string("de\0", 3));
    EXPECT_EQ(value_of(store, "key1_to_send_message"), std::string("\x02\x01\0\0", 4));
    EXPECT_EQ(value_of(store, "notify_new_messages"), std::string(1, '\0'));
    EXPECT_EQ(value_of(store, "sounds_enabled"), "(absent)") << "a member of another type is skipped";
    EXPECT_EQ(value_of(store, "shortcuts_close_action"), "(absent)");
    EXPECT_EQ(value_of(store, "unknown"), "(absent)");

    write_raw(file("exported_ui.json"), "[1]");
    core::gui_settings array(file("ui2.stg"), file("exported_ui.json"));
    EXPECT_TRUE(array.load()) << "not an object: nothing taken, still loaded";

    write_raw(file("exported_ui.json"), "{");
    core::gui_settings broken(file("ui2.stg"), file("exported_ui.json"));
    EXPECT_FALSE(broken.load());
    core::theme_settings theme(file("theme.stg"));
    EXPECT_FALSE(theme.load());
}

TEST_F(settings_files_test, ClearPersonalRemovesFixedStatusAndPrefixedNames)
{
    struct row
    {
        const char* prefix;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> names = {
        "abcdef",         "abc",           "xabc", "recents_stickers", "login_page_last_entered_uin", "my_status_duration",
        "status_duratio", "keep_logged_in"};
    for (const auto& r :
         {row{"abc", {"keep_logged_in", "status_duratio", "xabc"}}, row{"", {"abc", "abcdef", "keep_logged_in", "status_duratio", "xabc"}}})
    {
        core::gui_settings store(file("ui2.stg"), {});
        for (const auto& name : names)
            store.set_value(name, "v");
        store.clear_personal(r.prefix);
        std::vector<std::string> kept;
        for (const auto& name : names)
        {
            if (value_of(store, name) != "(absent)")
                kept.push_back(name);
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, r.kept) << "prefix " << r.prefix;
    }
}

TEST_F(settings_files_test, ThemeValuesAreStoredWithoutTerminator)
{
    core::theme_settings theme(file("theme.stg"));
    theme.set_theme("dark");
    theme.set_scheme("");
    theme.set_global_wallpaper("42");
    EXPECT_TRUE(theme.is_changed());
    EXPECT_EQ(value_of(theme, "theme"), "dark");
    EXPECT_EQ(value_of(theme, "scheme"), "(absent)");
    EXPECT_EQ(value_of(theme, "global_wp_id"), "42");
    theme.erase_global_wallpaper();
    EXPECT_EQ(value_of(theme, "global_wp_id"), "(absent)");
}
