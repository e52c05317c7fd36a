#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// JSON texts for tests of the records that travel as JSON.
namespace testing_support
{
    // The value as compact JSON text.
    inline std::string json_text(const rapidjson::Value& _value)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _value.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // What a record writes into an empty object, as JSON text.
    template <class T> std::string to_json(const T& _record)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _record.serialize(doc, doc.GetAllocator());
        return json_text(doc);
    }

    // The text as a document; a text that is no JSON fails the test.
    inline rapidjson::Document parse_json(std::string_view _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json.data(), _json.size());
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }
} // namespace testing_support
