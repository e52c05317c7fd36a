#include "libcurlinterop/src/data_masking.h"
#include "tests/support/log_capture.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace
{
    const char* const session_regex = R"((?>\d{3}\.\d{10}\.\d{10}\:)(?>(?>\w+[.,_]*)+(?>\@(?>\w+[.,_]*)(?>\w+[.,_]*)+)|(?>\w+\@\w+)))";
    const QByteArray session_id = "123.1234567890.1234567890:user@example.org";

    // The patterns the guest call flow registers.
    class data_masking_test : public ::testing::Test
    {
    protected:
        void SetUp() override { add_guest_patterns(); }
        void TearDown() override { DataMasking::clearPatterns(); }

        static void add_guest_patterns()
        {
            DataMasking::addPattern("aimsid", DataMasking::ExactMatch, DataMasking::SessionId);
            DataMasking::addPattern(session_regex, DataMasking::RegularExpression, DataMasking::SessionId);
            DataMasking::addPattern("token", DataMasking::ExactMatch | DataMasking::JsonKey, DataMasking::Token);
        }

        static QString bytes(const QByteArray& _data)
        {
            QString out;
            QDebug(&out).nospace() << DataMasking::masked(_data);
            return out;
        }

        static QString url(const QUrl& _url)
        {
            QString out;
            QDebug(&out).nospace() << DataMasking::masked(_url);
            return out;
        }
    };
} // namespace

TEST_F(data_masking_test, masks_session_query_item_up_to_its_colon)
{
    const QUrl u(QString::fromUtf8("https://h.example/api/start?aimsid=" + session_id + "&a=1#f"));
    EXPECT_EQ(url(u), "https://h.example/api/start?aimsid=" + QString(25, '*') + ":user@example.org&a=1#f");
}

TEST_F(data_masking_test, query_item_name_match_is_case_sensitive)
{
    const QUrl u("https://h.example/p?AIMSID=secret");
    EXPECT_EQ(url(u), "https://h.example/p?AIMSID=secret");
    EXPECT_EQ(url(QUrl("https://h.example/p?token=abcd")), "https://h.example/p?token=****");
}

TEST_F(data_masking_test, masks_json_token_byte_for_byte)
{
    EXPECT_EQ(bytes(R"({"a":"b","token":"xyz","c":1})"), R"({"a":"b","token":"***","c":1})");
    // A multi-byte value is replaced by as many '*' as it has bytes.
    const QByteArray value = QString::fromUtf8("ä€x").toUtf8();
    EXPECT_EQ(bytes("{\"token\": \"" + value + "\"}"), "{\"token\": \"" + QString(value.size(), '*') + "\"}");
    // Every occurrence is masked.
    EXPECT_EQ(bytes(R"([{"token":"ab"},{"token":"cd"}])"), R"([{"token":"**"},{"token":"**"}])");
}

TEST_F(data_masking_test, token_followed_by_a_number_masks_the_next_quoted_text)
{
    EXPECT_EQ(bytes(R"({"token":12,"next":"v"})"), R"({"token":12,"****":"v"})");
}

TEST_F(data_masking_test, whole_text_and_session_ids_in_bodies)
{
    EXPECT_EQ(bytes("aimsid"), "******");
    EXPECT_EQ(bytes("nothing to hide"), "nothing to hide");
    // A session id after non-ASCII text is masked at its own bytes.
    const QByteArray body = QString::fromUtf8("Grüße ").toUtf8() + session_id + " end";
    EXPECT_EQ(bytes(body), QString::fromUtf8("Grüße ") + QString(25, '*') + ":user@example.org end");
}

TEST_F(data_masking_test, mask_value_by_hint)
{
    using DataMasking::MaskFormatter;
    EXPECT_EQ(MaskFormatter::maskValue(QByteArray("ab:cd:e"), DataMasking::SessionId), "**:cd:e");
    EXPECT_EQ(MaskFormatter::maskValue(QByteArray("ab:cd"), DataMasking::Token), "*****");
    EXPECT_EQ(MaskFormatter::maskValue(QByteArray("abc"), DataMasking::SessionId), "***");
    // an unknown hint masks whole (3: neither hint, yet inside the enum's range of values)
    EXPECT_EQ(MaskFormatter::maskValue(QByteArray("ab:c"), DataMasking::PatternHint(3)), "****");
}

TEST_F(data_masking_test, registry_ignores_repeats_refuses_empty_and_survives_clear)
{
    auto& formatter = DataMasking::MaskFormatter::instance();
    const int count = formatter.patternCount();
    EXPECT_EQ(count, 4); // exact aimsid, regex, exact token, json token
    DataMasking::addPattern("token", DataMasking::JsonKey, DataMasking::Token);
    EXPECT_EQ(formatter.patternCount(), count);

    testing_support::log_capture log;
    DataMasking::addPattern("", DataMasking::JsonKey, DataMasking::Token);
    EXPECT_TRUE(log.contains("addition an empty pattern was refused"));
    EXPECT_EQ(formatter.patternCount(), count);

    DataMasking::clearPatterns();
    EXPECT_EQ(bytes(R"({"token":"xyz"})"), R"({"token":"xyz"})");
    add_guest_patterns();
    EXPECT_EQ(bytes(R"({"token":"xyz"})"), R"({"token":"***"})");
}

TEST_F(data_masking_test, ranges_record_key_and_value)
{
    const auto ranges = DataMasking::MaskFormatter::instance().findRanges(R"(x "token":"v")", DataMasking::JsonKey);
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].keyStart, 2);
    EXPECT_EQ(ranges[0].keyLength, 8);
    EXPECT_EQ(ranges[0].valueStart, 11);
    EXPECT_EQ(ranges[0].valueLength, 1);
    EXPECT_EQ(ranges[0].hint, DataMasking::Token);
}

TEST_F(data_masking_test, invalid_expression_never_matches)
{
    DataMasking::addPattern("([", DataMasking::RegularExpression, DataMasking::Token);
    EXPECT_EQ(bytes("([ abc"), "([ abc");
}
