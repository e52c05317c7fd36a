// 1,000 varied service messages: reading them into message records against a plain JSON parse of the
// same bytes, and encoding and decoding their archive packs against a plain walk over the records of
// the same packs; messages per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/history_message.h"
#include "core/archive/message_header.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

namespace message_record_bench
{
    constexpr int message_count = 1000;
    constexpr int64_t first_id = 7000000000000;
    const char* const owner = "team@chat.example.org";

    std::string person(int _i)
    {
        return "user" + std::to_string(_i % 40) + "@example.org";
    }

    // One message of each kind in turn: plain and formatted text, quote and forward, sticker, call,
    // shared contact, poll, task, snippet, chat event, keyboard, reactions and thread.
    std::string make_message(int _i)
    {
        const auto id = std::to_string(first_id + _i);
        std::string m = R"({"msgId":)" + id + R"(,"time":)" + std::to_string(1700000000 + _i) + R"(,"reqId":"r)" + id + R"(","outgoing":)" +
                        (_i % 2 ? "true" : "false") + R"(,"updatePatchVersion":"3","chat":{"sender":")" + person(_i) +
                        R"(","name":"Team"})";
        switch (_i % 12)
        {
        case 0:
            m += R"(,"text":"Plain text of message )" + id + "\"";
            break;
        case 1:
            m +=
                R"(,"parts":[{"mediaType":"text","text":"Formatted reply","format":{"bold":[{"offset":0,"length":9}],"italic":[{"offset":10,"length":5}]}}])";
            break;
        case 2:
            m += R"(,"parts":[{"mediaType":"quote","sn":")" + person(_i + 1) + R"(","text":"quoted","msgId":)" + id +
                 R"(,"time":1700000000},{"mediaType":"forward","sn":")" + person(_i + 2) +
                 R"(","text":"forwarded","stickerId":"ext:12:sticker:345"},{"mediaType":"text","text":"answer"}])";
            break;
        case 3:
            m += R"(,"sticker":{"id":"ext:12:sticker:)" + std::to_string(_i) + R"("})";
            break;
        case 4:
            m += R"(,"voip":{"type":"terminate","duration":75,"inCall":true,"sid":"s)" + id +
                 R"(","conference":{"partyList":[{"sn":"a"},{"sn":"b"}]}})";
            break;
        case 5:
            m += R"(,"parts":[{"mediaType":"text","text":"card","contact":{"phone":"+15550100","name":"Ann","sn":"ann"}}])";
            break;
        case 6:
            m += R"(,"parts":[{"mediaType":"text","text":"vote","poll":{"id":"p)" + id +
                 R"(","type":"anon","answers":[{"answerId":"a","text":"Yes","votes":3},{"answerId":"b","text":"No","votes":1}]}}])";
            break;
        case 7:
            m += R"(,"parts":[{"mediaType":"text","text":"task","task":{"taskId":"k)" + id + R"(","title":"Write the report"}}])";
            break;
        case 8:
            m +=
                R"(,"text":"see https://example.org/a","snippets":[{"https://example.org/a":{"title":"A page","snippet":"About it","width":"640","height":"480"}}])";
            break;
        case 9:
            m += R"(,"class":"event","text":"Bob added Ann","event":{"type":"addMembers","sender":"bob","members":["ann"]})";
            break;
        case 10:
            m +=
                R"(,"text":"choose","inlineKeyboardMarkup":[[{"text":"Yes","callbackData":"y"},{"text":"Site","url":"https://example.org"}]])";
            break;
        default:
            m += R"(,"text":"in a thread","mentions":[")" + person(_i + 3) + R"("],"reactions":{"exist":true},"thread":{"threadId":"t)" +
                 id + R"("})";
            break;
        }
        return m + "}";
    }

    const std::string& messages_json()
    {
        static const std::string text = []
        {
            std::string all = "[";
            for (int i = 0; i < message_count; ++i)
                all += (i ? "," : "") + make_message(i);
            return all + "]";
        }();
        return text;
    }

    std::vector<core::archive::history_message> read_all()
    {
        rapidjson::Document doc;
        doc.Parse(messages_json().data(), messages_json().size());
        std::vector<core::archive::history_message> messages(doc.Size());
        for (rapidjson::SizeType i = 0; i < doc.Size(); ++i)
            messages[i].unserialize(doc[i], owner);
        return messages;
    }

    const std::vector<core::archive::history_message>& records()
    {
        static const auto all = read_all();
        return all;
    }

    const std::vector<std::string>& packs()
    {
        static const auto all = []
        {
            std::vector<std::string> result;
            for (const auto& m : records())
            {
                core::tools::binary_stream out;
                m.serialize(out);
                result.emplace_back(out.read_available());
            }
            return result;
        }();
        return all;
    }

    int64_t pack_bytes()
    {
        int64_t total = 0;
        for (const auto& p : packs())
            total += int64_t(p.size());
        return total;
    }

    void read_service_messages(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            auto messages = read_all();
            benchmark::DoNotOptimize(messages.data());
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(messages_json().size()));
    }
    BENCHMARK(read_service_messages);

    // The floor of reading: the same bytes parsed into a document.
    void plain_json_parse(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            rapidjson::Document doc;
            doc.Parse(messages_json().data(), messages_json().size());
            benchmark::DoNotOptimize(doc.HasParseError());
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(messages_json().size()));
    }
    BENCHMARK(plain_json_parse);

    void encode_packs(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            for (const auto& m : records())
            {
                core::tools::binary_stream out;
                m.serialize(out);
                benchmark::DoNotOptimize(out.available());
            }
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * pack_bytes());
    }
    BENCHMARK(encode_packs);

    void decode_packs(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            for (const auto& p : packs())
            {
                core::tools::binary_stream in;
                in.write(p);
                core::archive::history_message m;
                if (m.unserialize(in) != 0)
                {
                    _state.SkipWithError("a pack did not decode");
                    return;
                }
                benchmark::DoNotOptimize(m.get_msgid());
            }
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * pack_bytes());
    }
    BENCHMARK(decode_packs);

    // The floor of decoding: the same packs read and their top-level records visited.
    void plain_tlv_walk(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            for (const auto& p : packs())
            {
                core::tools::binary_stream in;
                in.write(p);
                core::tools::tlvpack pack;
                pack.unserialize(in);
                uint32_t sum = 0;
                for (auto r = pack.get_first(); r; r = pack.get_next())
                    sum += r->get_type();
                benchmark::DoNotOptimize(sum);
            }
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * pack_bytes());
    }
    BENCHMARK(plain_tlv_walk);

    // Index entries of the same messages written and read back.
    void header_entries(benchmark::State& _state)
    {
        std::vector<core::archive::message_header> headers;
        for (const auto& m : records())
            headers.emplace_back(m);
        for (auto _ : _state)
        {
            for (const auto& h : headers)
            {
                core::archive::message_header back;
                if (!back.unserialize(h.entry_bytes()))
                {
                    _state.SkipWithError("an entry did not decode");
                    return;
                }
                benchmark::DoNotOptimize(back.get_id());
            }
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
    }
    BENCHMARK(header_entries);
} // namespace message_record_bench
