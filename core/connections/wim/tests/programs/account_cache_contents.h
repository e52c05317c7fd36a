#pragma once

// What the account cache writer writes for a version, shared with the test that checks it.

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace account_cache_contents
{
    inline const char* my_info_file = "info_cache";
    inline const char* mailbox_file = "mailboxes_cache2";
    inline const char* call_log_file = "call_log.cache";
    // both processes use it, so the caches are written as the messenger writes them
    inline const char* master_key = "account cache writer key";

    inline rapidjson::Document parsed(const std::string& _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json.c_str());
        return doc;
    }

    // The version sits in the nick, the unread count and the call's message id; the padding makes
    // the files long enough that a kill can land inside a write.
    inline rapidjson::Document my_info_document(int64_t _version)
    {
        return parsed(R"({"info":{"aimId":"me","nick":"v)" + std::to_string(_version) + R"(","friendly":")" + std::string(2000, 'f') +
                      R"("},"status":{"status":"away","text":"t"}})");
    }

    inline rapidjson::Document mailbox_document(int64_t _version)
    {
        std::string rows;
        for (int i = 0; i < 50; ++i)
            rows += R"({"email":"box)" + std::to_string(i) + R"(@example.org","unreadCount":)" + std::to_string(_version) + "},";
        rows.pop_back();
        return parsed(R"({"mailboxes":[)" + rows + "]}");
    }

    inline rapidjson::Document call_log_document(int64_t _version)
    {
        std::string calls;
        for (int i = 0; i < 20; ++i)
        {
            calls += R"({"sn":"peer)" + std::to_string(i) + R"(","message":{"msgId":)" + std::to_string(_version * 100 + i) +
                     R"(,"time":1700000000,"text":")" + std::string(100, 'x') + R"("}},)";
        }
        calls.pop_back();
        return parsed(R"({"recentCalls":[)" + calls + "]}");
    }
} // namespace account_cache_contents
