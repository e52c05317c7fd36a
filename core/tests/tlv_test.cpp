#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    std::string fixture(const char* _name)
    {
        binary_stream s;
        EXPECT_TRUE(
            s.load_from_file(testing_support::source_path(QStringLiteral(PALVEX_TEST_DATA_DIR "/") + QLatin1String(_name)).toStdString()))
            << _name;
        return std::string(s.read_available());
    }

    binary_stream stream_of(const std::string& _bytes)
    {
        binary_stream s;
        s.write(_bytes);
        return s;
    }

    std::string serialized(const tlvpack& _pack)
    {
        binary_stream s;
        _pack.serialize(s);
        return std::string(s.read_available());
    }

    std::vector<uint32_t> types_of(const tlvpack& _pack)
    {
        std::vector<uint32_t> types;
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
            types.push_back(r->get_type());
        return types;
    }

    // A small object that keeps itself as records.
    struct login_record : core::tools::iserializable_tlv
    {
        std::string login;
        int64_t id = 0;
        bool stay_signed_in = false;

        void serialize(tlvpack& _pack) const override
        {
            _pack.push_child(tlv(1, login));
            _pack.push_child(tlv(2, id));
            _pack.push_child(tlv(3, stay_signed_in));
        }

        bool unserialize(const tlvpack& _pack) override
        {
            const auto l = _pack.get_item(1);
            const auto i = _pack.get_item(2);
            if (!l || !i)
                return false;
            login = l->get_value_string();
            id = i->get_value<int64_t>();
            const auto s = _pack.get_item(3);
            stay_signed_in = s && s->get_value<bool>();
            return true;
        }
    };
} // namespace

TEST(TlvPack, WritesTheExampleExactly)
{
    tlvpack pack;
    pack.push_child(tlv(1, std::string("abc")));
    pack.push_child(tlv(2));
    pack.push_child(tlv(3, int32_t(7)));

    const std::string bytes = serialized(pack);
    EXPECT_EQ(bytes.size(), 23u);
    EXPECT_EQ(bytes, fixture("tlv_example.bin"));
}

TEST(TlvPack, ReadsTheExampleBack)
{
    binary_stream s = stream_of(fixture("tlv_example.bin"));
    tlvpack pack;
    ASSERT_TRUE(pack.unserialize(s));
    EXPECT_EQ(s.available(), 0u);
    EXPECT_EQ(types_of(pack), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(pack.get_item(1)->get_value_string(), "abc");
    EXPECT_EQ(pack.get_item(3)->get_value<int32_t>(), 7);
    EXPECT_EQ(pack.get_item(2), nullptr);
    EXPECT_EQ(serialized(pack), fixture("tlv_example.bin"));
}

TEST(TlvPack, TruncatedValueFailsAndKeepsEarlierRecords)
{
    const std::string bytes = fixture("tlv_truncated.bin");
    binary_stream s = stream_of(bytes);
    tlvpack pack;
    EXPECT_FALSE(pack.unserialize(s));
    EXPECT_EQ(types_of(pack), (std::vector<uint32_t>{1, 3}));
    // The stream stands just after the bad header.
    EXPECT_EQ(s.available(), 4u);

    // Every shorter cut of a valid file either fails or yields a prefix of its records.
    const std::string whole = fixture("tlv_example.bin");
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        binary_stream part = stream_of(whole.substr(0, cut));
        tlvpack p;
        const bool ok = p.unserialize(part);
        EXPECT_EQ(ok, cut < 8 || (cut >= 11 && cut < 19)) << cut;
        EXPECT_EQ(p.size(), cut >= 11 ? 1u : 0u) << cut;
    }
}

TEST(TlvPack, StrayTailAndEmptyValues)
{
    binary_stream stray = stream_of(fixture("tlv_stray.bin"));
    tlvpack a;
    EXPECT_TRUE(a.unserialize(stray));
    EXPECT_EQ(types_of(a), (std::vector<uint32_t>{1}));
    EXPECT_EQ(stray.available(), 0u);

    // A record stored with length 0 is kept, but not written again.
    binary_stream empty = stream_of(fixture("tlv_empty_value.bin"));
    tlvpack b;
    EXPECT_TRUE(b.unserialize(empty));
    EXPECT_EQ(types_of(b), (std::vector<uint32_t>{5, 1}));
    EXPECT_EQ(b.get_item(5)->get_value_string("none"), "none");
    EXPECT_EQ(serialized(b), std::string("\x01\0\0\0\x01\0\0\0a", 9));

    // A value whose buffer holds bytes but has nothing unread is written with length 0.
    tlvpack c;
    auto r = std::make_shared<tlv>(9);
    r->set_value_string("abc");
    r->set_value_string("");
    c.push_child(r);
    EXPECT_EQ(serialized(c), std::string("\x09\0\0\0\0\0\0\0", 8));
}

TEST(TlvPack, DuplicatesIterationAndSharing)
{
    tlvpack pack;
    EXPECT_EQ(pack.get_next(), nullptr);
    EXPECT_EQ(pack.get_first(), nullptr);

    pack.push_child(tlv(4, std::string("first")));
    pack.push_child(tlv(6, std::string("middle")));
    pack.push_child(tlv(4, std::string("second")));
    EXPECT_EQ(pack.get_item(4)->get_value_string(), "first");
    EXPECT_EQ(types_of(pack), (std::vector<uint32_t>{4, 6, 4}));
    EXPECT_EQ(pack.get_next(), nullptr);

    binary_stream s;
    pack.serialize(s);
    tlvpack back;
    ASSERT_TRUE(back.unserialize(s));
    back.get_first();
    back.get_next();
    EXPECT_EQ(back.get_next()->get_value_string(), "second");

    // A shared record changed through one pack is seen through the other.
    auto shared = std::make_shared<tlv>(1, std::string("old"));
    tlvpack x, y;
    x.push_child(shared);
    y.push_child(shared);
    y.push_child(*shared); // a copy
    x.get_item(1)->set_value_string("new");
    EXPECT_EQ(y.get_first()->get_value_string(), "new");
    EXPECT_EQ(y.get_next()->get_value_string(), "old");
}

TEST(Tlv, TypedValuesEncodeLittleEndianAndRoundTrip)
{
    const auto bytes = [](const tlv& _t)
    {
        tlvpack p;
        p.push_child(_t);
        const std::string all = serialized(p);
        return all.size() < 8 ? std::string("<not written>") : all.substr(8);
    };
    EXPECT_EQ(bytes(tlv(1, true)), std::string("\x01", 1));
    EXPECT_EQ(bytes(tlv(1, false)), std::string("\0", 1));
    EXPECT_EQ(bytes(tlv(1, int16_t(-2))), "\xFE\xFF");
    EXPECT_EQ(bytes(tlv(1, uint32_t(0x01020304))), "\x04\x03\x02\x01");
    EXPECT_EQ(bytes(tlv(1, int64_t(-1))), std::string(8, '\xFF'));
    EXPECT_EQ(bytes(tlv(1, 1.0)), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    EXPECT_EQ(bytes(tlv(1, "text")), "text");
    EXPECT_EQ(bytes(tlv(1, QStringLiteral("Привет"))), "Привет");
    EXPECT_EQ(bytes(tlv(1, std::string())), "<not written>");

    tlv t16(1, int16_t(-300)), tu64(1, uint64_t(0xFEDCBA9876543210ull)), td(1, -2.5), tb(1, std::string("\x05", 1));
    EXPECT_EQ(t16.get_value<int16_t>(), -300);
    EXPECT_EQ(tu64.get_value<uint64_t>(), 0xFEDCBA9876543210ull);
    EXPECT_EQ(td.get_value<double>(), -2.5);
    EXPECT_TRUE(tb.get_value<bool>()); // any non-zero byte is true

    // Too short for the type: the default.
    tlv short_value(1, int16_t(5));
    EXPECT_EQ(short_value.get_value<int32_t>(), 0);
    EXPECT_EQ(short_value.get_value<int64_t>(-9), -9);
    EXPECT_FALSE(tlv(1).get_value<bool>());
    EXPECT_TRUE(std::isnan(tlv(1).get_value<double>(NAN)));

    // Getters do not consume: the same value reads again.
    tlv text(1, std::string("again"));
    EXPECT_EQ(text.get_value_string(), "again");
    EXPECT_EQ(text.get_value_string(), "again");
    EXPECT_EQ(text.get_value<int32_t>(), text.get_value<int32_t>());

    binary_stream body;
    body.write("skipbody");
    body.read_bytes(4);
    tlv from_stream(1, body);
    EXPECT_EQ(from_stream.get_value_string(), "body");
    tlv copied_stream;
    copied_stream.set_value_stream(body);
    EXPECT_EQ(copied_stream.get_value_stream().read_available(), "body");
    EXPECT_EQ(copied_stream.get_value_stream().all_size(), body.all_size());
}

TEST(Tlv, NestedPacks)
{
    tlvpack inner;
    inner.push_child(tlv(1, "abc"));
    inner.push_child(tlv(2, int32_t(42)));
    tlvpack outer;
    outer.push_child(tlv(10, inner));
    outer.push_child(tlv(11, true));
    EXPECT_EQ(serialized(outer), fixture("tlv_nested.bin"));

    binary_stream s = stream_of(fixture("tlv_nested.bin"));
    tlvpack back;
    ASSERT_TRUE(back.unserialize(s));
    const auto record = back.get_item(10);
    tlvpack first = record->get_value_pack();
    EXPECT_EQ(types_of(first), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(first.get_item(2)->get_value<int32_t>(), 42);
    // The nested read consumed the value.
    EXPECT_EQ(record->get_value_pack().size(), 0u);
    EXPECT_TRUE(back.get_item(11)->get_value<bool>());
}

TEST(Tlv, SerializableObjectThroughFile)
{
    testing_support::temp_data_dir dir;
    const auto path = std::filesystem::path(dir.path().toStdString()) / "settings" / "ims.stg";

    login_record saved;
    saved.login = "user@example.org";
    saved.id = 1234567890123;
    saved.stay_signed_in = true;
    tlvpack pack;
    pack.push_child(tlv(100, saved));
    pack.push_child(tlv(101, std::string("tail")));
    binary_stream out;
    pack.serialize(out);
    ASSERT_TRUE(out.save_to_file(path));

    binary_stream in;
    ASSERT_TRUE(in.load_from_file(path));
    tlvpack loaded;
    ASSERT_TRUE(loaded.unserialize(in));
    login_record back;
    ASSERT_TRUE(back.unserialize(loaded.get_item(100)->get_value_pack()));
    EXPECT_EQ(back.login, saved.login);
    EXPECT_EQ(back.id, saved.id);
    EXPECT_TRUE(back.stay_signed_in);
    EXPECT_EQ(loaded.get_item(101)->get_value_string(), "tail");

    login_record empty;
    EXPECT_FALSE(empty.unserialize(tlvpack()));
}

TEST(Tlv, SeekValueScansHeaders)
{
    const std::string bytes = fixture("tlv_empty_value.bin") + fixture("tlv_example.bin");
    binary_stream s = stream_of(bytes);
    uint32_t length = 99;

    // type 5 with an empty value, then type 1 (not wanted), then type 1... wanted 3
    ASSERT_TRUE(core::tools::seek_tlv_value(s, 3, length));
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(core::tools::seek_tlv_value(s, 3, length));
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(core::tools::seek_tlv_value(s, 3, length));
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(core::tools::seek_tlv_value(s, 3, length));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(s.read_available(), std::string("\x07\0\0\0", 4));
    s.read_bytes(4);
    EXPECT_FALSE(core::tools::seek_tlv_value(s, 3, length));

    // A header whose length runs past the end leaves the stream where it was.
    binary_stream bad = stream_of(fixture("tlv_truncated.bin").substr(23));
    EXPECT_FALSE(core::tools::seek_tlv_value(bad, 2, length));
    EXPECT_EQ(bad.available(), 12u);
}
