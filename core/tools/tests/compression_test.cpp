#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zdict.h>
#include <zlib.h>
#include <zstd.h>

#include "core/features.h"
#include "core/tools/binary_stream.h"
#include "core/tools/compression.h"
#include "core/tools/zstd_context.h"
#include "tests/support/temp_dir.h"

using core::tools::binary_stream;

namespace
{
    // A request/response body of the shape the service exchanges.
    std::string json_body(int _i)
    {
        return "{\"reqId\":\"" + std::to_string(10000 + _i) +
               "-1700000000\",\"aimsid\":\"001.2345678901.2345678901:" + std::to_string(700000 + _i * 7) +
               "\",\"method\":\"getHistory\",\"params\":{\"sn\":\"user" + std::to_string(_i % 37) +
               "@example.org\",\"fromMsgId\":" + std::to_string(7000000000LL + _i * 13) +
               ",\"count\":-50,\"patchVersion\":\"init\",\"lang\":\"en\"},\"status\":{\"code\":20000},"
               "\"results\":{\"messages\":[{\"msgId\":" +
               std::to_string(7000000000LL + _i) + ",\"time\":" + std::to_string(1700000000 + _i) + ",\"text\":\"message number " +
               std::to_string(_i) + "\",\"outgoing\":" + (_i % 2 ? "true" : "false") + "}]}}";
    }

    std::string representative_json()
    {
        std::string all = "[";
        for (int i = 0; i < 200; ++i)
            all += json_body(i) + ",";
        all.back() = ']';
        return all;
    }

    std::string train_dictionary()
    {
        std::string samples;
        std::vector<size_t> sizes;
        for (int i = 0; i < 2000; ++i)
        {
            const auto body = json_body(i * 3 + 1);
            samples += body;
            sizes.push_back(body.size());
        }
        std::string dict(16 * 1024, '\0');
        const auto size = ZDICT_trainFromBuffer(dict.data(), dict.size(), samples.data(), sizes.data(), unsigned(sizes.size()));
        if (ZDICT_isError(size))
            return {};
        dict.resize(size);
        return dict;
    }

    const std::string& test_dictionary()
    {
        static const std::string dict = train_dictionary();
        return dict;
    }

    std::string text_of(const binary_stream& _stream)
    {
        const auto view = _stream.read_available();
        return std::string(view.data(), view.size());
    }

    std::string gzip(const std::string& _data, int _level = 9)
    {
        binary_stream out;
        EXPECT_TRUE(core::tools::compress(_data.data(), uint32_t(_data.size()), out, _level));
        return text_of(out);
    }

    // Dictionaries by name, built in (bytes) or as files (paths); counts codec calls and failures.
    class test_store : public core::tools::zstd_dictionary_store
    {
    public:
        int32_t compress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size, std::string_view _name,
                         int _level) override
        {
            ++calls;
            const int level = _level < 0 ? core::features::zstd_compression_level() : _level;
            if (const auto it = built_in.find(std::string(_name)); it != built_in.end())
                return core::tools::zstd_compress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, _name, it->second.data(),
                                                                 it->second.size(), level);
            if (const auto it = files.find(std::string(_name)); it != files.end())
                return core::tools::zstd_compress(_src, _size, _dst, _capacity, &_out_size, it->second, level);
            return core::tools::zstd_status::unknown_dictionary;
        }

        int32_t decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                           std::string_view _name) override
        {
            ++calls;
            capacities.push_back(_capacity);
            if (_name.empty())
                return core::tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, {});
            if (const auto it = built_in.find(std::string(_name)); it != built_in.end())
                return core::tools::zstd_decompress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, _name, it->second.data(),
                                                                   it->second.size());
            if (const auto it = files.find(std::string(_name)); it != files.end())
                return core::tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, it->second);
            return core::tools::zstd_status::unknown_dictionary;
        }

        void on_dictionary_failure(std::string_view _name) override { failures.emplace_back(_name); }

        std::map<std::string, std::string> built_in;
        std::map<std::string, std::string> files;
        std::vector<std::string> failures;
        std::vector<size_t> capacities;
        int calls = 0;
    };

    constexpr const char* request_dict = "im-zstd-dict-desktop-request-210720.zdict";

    class zstd_compression : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_FALSE(test_dictionary().empty());
            store_.built_in[request_dict] = test_dictionary();
        }

        std::string zstd(const std::string& _data, const char* _dict = request_dict)
        {
            binary_stream out;
            EXPECT_TRUE(core::tools::compress_zstd(_data.data(), _data.size(), _dict, out, &store_));
            return text_of(out);
        }

        test_store store_;
    };
} // namespace

TEST(gzip, round_trip_of_json_body)
{
    const auto body = representative_json();
    binary_stream packed;
    ASSERT_TRUE(core::tools::compress(body.data(), uint32_t(body.size()), packed, 9));
    const auto view = packed.read_available();
    ASSERT_GT(view.size(), 2u);
    EXPECT_EQ(uint8_t(view[0]), 0x1f) << "gzip wrapper";
    EXPECT_EQ(uint8_t(view[1]), 0x8b);
    EXPECT_LT(view.size(), body.size() / 4);

    binary_stream unpacked;
    unpacked.write("stale bytes that must go");
    ASSERT_TRUE(core::tools::decompress(packed, unpacked));
    EXPECT_EQ(text_of(unpacked), body);
    EXPECT_EQ(unpacked.get_data()[body.size()], '\0') << "a zero byte follows the data";
}

TEST(gzip, empty_input_round_trips)
{
    binary_stream packed;
    ASSERT_TRUE(core::tools::compress("", 0, packed, 9));
    EXPECT_GT(packed.available(), 0u);

    binary_stream unpacked;
    EXPECT_TRUE(core::tools::decompress(packed, unpacked));
    EXPECT_EQ(unpacked.available(), 0u);
}

TEST(gzip, zlib_wrapped_stream_decompresses)
{
    const auto body = representative_json();
    std::string packed(compressBound(uLong(body.size())), '\0');
    uLongf size = uLongf(packed.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()), 6),
              Z_OK);

    binary_stream unpacked;
    ASSERT_TRUE(core::tools::decompress(packed.data(), size, unpacked));
    EXPECT_EQ(text_of(unpacked), body);
}

TEST(gzip, damaged_or_truncated_input_fails)
{
    const auto packed = gzip(representative_json());
    auto flipped = packed;
    flipped[flipped.size() - 6] ^= 0x55; // the CRC no longer matches

    const struct
    {
        const char* what;
        std::string data;
    } cases[] = {
        {"cut in the middle", packed.substr(0, packed.size() / 2)},
        {"trailer missing", packed.substr(0, packed.size() - 8)},
        {"header only", packed.substr(0, 10)},
        {"wrong checksum", flipped},
        {"not compressed", "plain text, not a stream"},
    };
    for (const auto& c : cases)
    {
        binary_stream out;
        EXPECT_FALSE(core::tools::decompress(c.data.data(), c.data.size(), out)) << c.what;
        EXPECT_EQ(out.available(), 0u) << c.what;
    }

    binary_stream out;
    EXPECT_FALSE(core::tools::decompress("", 0, out)) << "nothing to decompress";
}

// Bodies of several gzip members, as "gzip -c a > x; gzip -c b >> x" makes them.
TEST(gzip, concatenated_members)
{
    const std::string first = json_body(3);
    const std::string second = "second member";
    const auto a = gzip(first);
    const auto b = gzip(second);
    const auto empty = gzip("");

    const struct
    {
        const char* what;
        std::string body;
        bool decodes;
        std::string expected;
    } cases[] = {
        {"two members", a + b, true, first + second},
        {"three members, one empty", b + empty + b, true, second + second},
        {"second member cut short", a + b.substr(0, b.size() - 5), false, ""},
        {"second member only its magic", a + b.substr(0, 2), false, ""},
        {"second member only its first byte", a + b.substr(0, 1), false, ""},
        {"first member cut short", a.substr(0, a.size() - 1) + b, false, ""},
        {"bytes that are no member after the stream", a + "trailing", true, first},
    };
    for (const auto& c : cases)
    {
        binary_stream out;
        EXPECT_EQ(core::tools::decompress(c.body.data(), c.body.size(), out), c.decodes) << c.what;
        EXPECT_EQ(text_of(out), c.expected) << c.what;
    }

    // The cap on the output counts every member.
    const std::string zeros(3000, '\0');
    const auto twice = gzip(zeros) + gzip(zeros);
    binary_stream out;
    EXPECT_FALSE(core::tools::detail::gzip_decompress(twice.data(), twice.size(), out, 5000)) << "both members pass the cap";
    ASSERT_TRUE(core::tools::detail::gzip_decompress(twice.data(), twice.size(), out, 7000));
    EXPECT_EQ(text_of(out), zeros + zeros);
}

TEST(gzip, reads_only_the_unread_bytes_of_a_stream)
{
    const auto packed = gzip("payload");
    binary_stream input;
    input.write("junk");
    input.write(packed);
    ASSERT_NE(input.read_bytes(4), nullptr);

    binary_stream out;
    ASSERT_TRUE(core::tools::decompress(input, out));
    EXPECT_EQ(text_of(out), "payload");
}

TEST(gzip, caps)
{
    const std::string zeros(5000, '\0');
    const auto packed = gzip(zeros);

    binary_stream out;
    EXPECT_FALSE(core::tools::detail::gzip_decompress(packed.data(), packed.size(), out, 4000)) << "output beyond the cap";
    EXPECT_LE(out.all_size(), 4000u);
    ASSERT_TRUE(core::tools::detail::gzip_decompress(packed.data(), packed.size(), out, 6000));
    EXPECT_EQ(text_of(out), zeros);

    // Oversized inputs fail before anything is read.
    const char byte = 0;
    EXPECT_FALSE(core::tools::decompress(&byte, 500'000'001, out));
    EXPECT_FALSE(core::tools::compress(&byte, 2'000'000'001u, out, 9));
}

TEST_F(zstd_compression, round_trip_with_built_in_dictionary)
{
    const auto body = json_body(5);
    const auto packed = zstd(body);
    EXPECT_TRUE(store_.failures.empty());

    binary_stream out;
    ASSERT_TRUE(core::tools::decompress_zstd(packed.data(), packed.size(), request_dict, out, &store_));
    EXPECT_EQ(text_of(out), body);
    EXPECT_EQ(out.get_data()[body.size()], '\0');

    // The dictionary earns its keep on a small body, and is needed to read it back.
    std::string plain(ZSTD_compressBound(body.size()), '\0');
    const auto plain_size = ZSTD_compress(plain.data(), plain.size(), body.data(), body.size(), 3);
    EXPECT_LT(packed.size(), plain_size);
    EXPECT_FALSE(core::tools::decompress_zstd(packed.data(), packed.size(), "", out, &store_));
}

TEST_F(zstd_compression, round_trip_with_file_dictionary)
{
    testing_support::temp_data_dir dir;
    const auto path = dir.file("im-zstd-dict-desktop-response-220101.zdict").toStdString();
    {
        binary_stream dict;
        dict.write(test_dictionary());
        ASSERT_TRUE(dict.save_to_file(path));
    }
    const char* name = "im-zstd-dict-desktop-response-220101.zdict";
    store_.files[name] = path;

    const auto body = representative_json();
    const auto packed = zstd(body, name);
    binary_stream input;
    input.write(packed);
    binary_stream out;
    ASSERT_TRUE(core::tools::decompress_zstd(input, name, out, &store_));
    EXPECT_EQ(text_of(out), body);
}

TEST_F(zstd_compression, refusals)
{
    const std::string body = "{\"a\":1}";
    binary_stream out;
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), "im-zstd-dict-desktop-request-999999.zdict", out, &store_));
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), "", out, &store_));
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), 0, request_dict, out, &store_));
    EXPECT_FALSE(core::tools::compress_zstd(nullptr, 5, request_dict, out, &store_));
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), request_dict, out, nullptr));
    EXPECT_FALSE(core::tools::decompress_zstd(body.data(), 0, "", out, &store_));
    EXPECT_FALSE(core::tools::decompress_zstd(body.data(), body.size(), "", out, &store_)) << "not a frame";
    EXPECT_TRUE(store_.failures.empty()) << "an unknown name starts no recovery";
}

TEST_F(zstd_compression, unloadable_dictionary_starts_recovery)
{
    const char* name = "im-zstd-dict-desktop-request-230101.zdict";
    store_.files[name] = "/nonexistent/folder/" + std::string(name);

    const auto body = json_body(1);
    binary_stream out;
    EXPECT_FALSE(core::tools::compress_zstd(body.data(), body.size(), name, out, &store_));
    EXPECT_EQ(store_.failures, std::vector<std::string>{name});

    const auto packed = zstd(body);
    EXPECT_FALSE(core::tools::decompress_zstd(packed.data(), packed.size(), name, out, &store_));
    EXPECT_EQ(store_.failures.size(), 2u);
}

TEST_F(zstd_compression, decompression_starts_at_three_times_and_retries_at_declared_size)
{
    const std::string body(200'000, 'x');
    const auto packed = zstd(body);
    ASSERT_LT(packed.size() * 3, body.size());

    binary_stream out;
    store_.calls = 0;
    ASSERT_TRUE(core::tools::decompress_zstd(packed.data(), packed.size(), request_dict, out, &store_));
    EXPECT_EQ(text_of(out), body);
    ASSERT_EQ(store_.calls, 2);
    EXPECT_EQ(store_.capacities[0], packed.size() * 3);
    EXPECT_EQ(store_.capacities[1], body.size());
}

TEST_F(zstd_compression, frame_without_declared_size)
{
    const std::string body(100'000, 'y');
    std::string packed(ZSTD_compressBound(body.size()), '\0');
    auto* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 0);
    ZSTD_outBuffer output{packed.data(), packed.size(), 0};
    ZSTD_inBuffer input{body.data(), body.size(), 0};
    ASSERT_EQ(ZSTD_compressStream2(cctx, &output, &input, ZSTD_e_end), 0u);
    ZSTD_freeCCtx(cctx);
    packed.resize(output.pos);
    ASSERT_EQ(ZSTD_getFrameContentSize(packed.data(), packed.size()), ZSTD_CONTENTSIZE_UNKNOWN);

    binary_stream out;
    ASSERT_TRUE(core::tools::decompress_zstd(packed.data(), packed.size(), "", out, &store_));
    EXPECT_EQ(text_of(out), body);

    EXPECT_FALSE(core::tools::detail::zstd_decompress(packed.data(), packed.size(), "", out, &store_, 50'000)) << "still capped";
}

TEST_F(zstd_compression, frame_declaring_too_much_is_refused)
{
    // A frame header declaring 2,000,000,000 bytes followed by a 128 KiB run: the declared size is
    // all the retry would go by.
    const unsigned char frame[] = {
        0x28, 0xB5, 0x2F, 0xFD,                         // magic
        0xC0,                                           // 8-byte content size, not single segment
        0x38,                                           // 128 KiB window
        0x00, 0x94, 0x35, 0x77, 0x00, 0x00, 0x00, 0x00, // 2,000,000,000
        0x03, 0x00, 0x10,                               // last block, run of 131,072 bytes
        'a',
    };
    const auto* data = reinterpret_cast<const char*>(frame);

    uint32_t needed = 0;
    std::string small(64, '\0');
    ASSERT_EQ(core::tools::zstd_decompress(data, sizeof(frame), small.data(), small.size(), &needed, {}),
              core::tools::zstd_status::destination_too_small);
    EXPECT_EQ(needed, 2'000'000'000u);

    binary_stream out;
    store_.calls = 0;
    EXPECT_FALSE(core::tools::decompress_zstd(data, sizeof(frame), "", out, &store_));
    EXPECT_EQ(store_.calls, 1);
    EXPECT_LT(out.all_size(), 1000u) << "nothing allocated for the declared size";

    // A smaller cap refuses an honest frame the same way.
    const auto packed = zstd(std::string(10'000, 'z'));
    EXPECT_FALSE(core::tools::detail::zstd_decompress(packed.data(), packed.size(), request_dict, out, &store_, 5'000));
}

TEST(zstd_codec, dictionary_objects_are_rebuilt_only_when_needed)
{
    ASSERT_FALSE(test_dictionary().empty());
    auto& context = core::tools::get_zstd_context();
    const auto& dict = test_dictionary();

    ASSERT_EQ(context.set_compression_dictionary("first", dict.data(), dict.size(), 3), 0);
    const auto* built = context.cdict_;
    ASSERT_EQ(context.set_compression_dictionary("first", dict.data(), dict.size(), 3), 0);
    EXPECT_EQ(context.cdict_, built);
    ASSERT_EQ(context.set_compression_dictionary("first", dict.data(), dict.size(), 5), 0);
    EXPECT_EQ(context.cdict_level_, 5);

    ASSERT_EQ(context.set_decompression_dictionary("first", dict.data(), dict.size()), 0);
    EXPECT_EQ(context.ddict_key_, "first");
    EXPECT_EQ(context.set_decompression_dictionary("/nonexistent.zdict", nullptr, 0), -1);
    EXPECT_FALSE(context.ddict_loaded_);
    EXPECT_EQ(context.set_decompression_dictionary("", nullptr, 0), 0) << "no dictionary asked for";
}
