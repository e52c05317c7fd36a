// Reading a history answer of 1,000 messages with its persons and patch list into messages and
// modification messages, against a plain parse of the same bytes into a JSON document; messages
// per second.
#include <benchmark/benchmark.h>

#include <string>

#include <rapidjson/document.h>

#include "core/archive/dlg_state.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_history.h"

namespace
{
    constexpr int message_count = 1000;
    constexpr int person_count = 40;
    constexpr int patch_count = 100;
    constexpr int64_t first_id = 7000000000000;

    std::string person_id(int _i)
    {
        return "user" + std::to_string(_i) + "@example.org";
    }

    // A group chat page, newest first, of the kind the service sends: senders, some mentions,
    // formatted text, quotes and service events.
    std::string make_answer()
    {
        std::string persons;
        for (int i = 0; i < person_count; ++i)
            persons +=
                std::string(i ? "," : "") + R"({"sn":")" + person_id(i) + R"(","friendly":"User number )" + std::to_string(i) + R"("})";

        std::string messages;
        for (int i = message_count - 1; i >= 0; --i)
        {
            const auto id = std::to_string(first_id + i);
            std::string m = R"({"msgId":)" + id + R"(,"time":)" + std::to_string(1700000000 + i) + R"(,"wid":"w)" + id +
                            R"(","outgoing":false,"updatePatchVersion":"1","chat":{"sender":")" + person_id(i % person_count) +
                            R"(","name":"Team"},"text":"Hello, this is message )" + id + "\"";
            if (i % 10 == 0)
                m += R"(,"class":"event")";
            if (i % 7 == 0)
                m += R"(,"mentions":[")" + person_id((i + 1) % person_count) + R"("])";
            if (i % 5 == 0)
                m += R"(,"parts":[{"mediaType":"quote","sn":")" + person_id((i + 3) % person_count) + R"(","text":"quoted text","msgId":)" +
                     std::to_string(first_id + i / 2) +
                     R"(},{"mediaType":"text","text":"reply text","format":{"bold":[{"offset":0,"length":5}]}}])";
            m += "}";
            messages += std::string(i != message_count - 1 ? "," : "") + m;
        }

        static const char* const types[] = {"delete", "modify", "update", "setReactions", "pinned", "unpinned", "clear", "addThread"};
        std::string patches;
        for (int i = 0; i < patch_count; ++i)
            patches += std::string(i ? "," : "") + R"({"msgId":)" + std::to_string(first_id + (i * 37) % message_count) + R"(,"type":")" +
                       types[i % 8] + R"("})";

        return R"({"persons":[)" + persons + R"(],"messages":[)" + messages + R"(],"patch":[)" + patches + "]}";
    }

    const std::string& answer()
    {
        static const std::string text = make_answer();
        return text;
    }

    void history_answer_parse(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            rapidjson::Document doc;
            doc.Parse(answer().data(), answer().size());
            const auto persons = core::wim::parse_persons(doc);
            core::archive::history_block messages;
            core::wim::parse_history_messages(doc, "messages", first_id - 1, "team@chat.example.org", messages, persons,
                                              core::wim::history_order_newest_first);
            if (messages.size() != message_count)
            {
                _state.SkipWithError("the answer did not give every message");
                break;
            }
            const auto patches = core::wim::parse_history_patches(doc["patch"]);
            core::archive::dlg_state state;
            bool pinned_changed = false;
            core::wim::apply_history_patches(patches, messages, pinned_changed, state);
            benchmark::DoNotOptimize(messages.data());
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(answer().size()));
    }
    BENCHMARK(history_answer_parse);

    // The floor: the same bytes parsed into a document and nothing else.
    void plain_json_parse(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            rapidjson::Document doc;
            doc.Parse(answer().data(), answer().size());
            benchmark::DoNotOptimize(doc.HasParseError());
        }
        _state.SetItemsProcessed(_state.iterations() * message_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(answer().size()));
    }
    BENCHMARK(plain_json_parse);
} // namespace
