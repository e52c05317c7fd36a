// Building 10,000 "sendIM" form bodies of messages with two quotes and three mentions, through the
// request class, against percent-encoding and joining the same field values by hand; bodies per
// second.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/message_parts.h"
#include "core/connections/wim/packets/send_message.h"
#include "core/http_request.h"
#include "core/tools/strings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
    constexpr int body_count = 10000;

    struct message_input
    {
        std::string request_id;
        std::string text;
        std::vector<core::archive::quote> quotes;
        std::map<std::string, std::string> mentions;
    };

    std::vector<message_input> make_inputs()
    {
        std::vector<message_input> inputs(body_count);
        for (int i = 0; i < body_count; ++i)
        {
            auto& m = inputs[size_t(i)];
            m.request_id = "req-" + std::to_string(i) + "-0f1e2d3c";
            m.text = "Answer number " + std::to_string(i) + " to @[amy@example.org] & @[bob@example.org]: see above, 100% agreed!";
            for (int q = 0; q < 2; ++q)
            {
                core::archive::quote quote;
                quote.msg_id = 7000000000000 + i * 2 + q;
                quote.text = "Quoted text " + std::to_string(q) + " of message " + std::to_string(i);
                quote.sender = "carol@example.org";
                quote.time = 1700000000 + i;
                m.quotes.push_back(std::move(quote));
            }
            m.mentions = {{"amy@example.org", "Amy"}, {"bob@example.org", "Bob"}, {"dan@example.org", "Dan"}};
        }
        return inputs;
    }

    const std::vector<message_input>& inputs()
    {
        static const auto all = make_inputs();
        return all;
    }

    core::wim::wim_packet_params params()
    {
        core::wim::wim_packet_params p;
        p.aimsid = "001.1234567890.0987654321:55555";
        return p;
    }

    void BM_SendImBodies(benchmark::State& _state)
    {
        const auto& all = inputs();
        const auto base = params();
        for (auto _ : _state)
        {
            size_t bytes = 0;
            for (const auto& m : all)
            {
                core::wim::send_message packet(base, std::nullopt, -1, 0, m.request_id, "chat@example.org", m.text, core::data::format(),
                                               m.quotes, m.mentions, {}, core::data::format(), {}, std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, std::nullopt);
                auto request = std::make_shared<core::http_request_simple>("bench", 1);
                packet.init_request(request);
                const auto body = request->get_post_body();
                bytes += body.size();
                benchmark::DoNotOptimize(body.data());
            }
            benchmark::DoNotOptimize(bytes);
        }
        _state.SetItemsProcessed(int64_t(_state.iterations()) * body_count);
    }
    BENCHMARK(BM_SendImBodies)->Unit(benchmark::kMillisecond);

    // The baseline: the same field values, parts text included, made ready beforehand; only the
    // encoding and joining is timed.
    void BM_HandJoinedBodies(benchmark::State& _state)
    {
        const auto& all = inputs();
        std::vector<std::vector<std::pair<std::string, std::string>>> fields;
        fields.reserve(all.size());
        for (const auto& m : all)
        {
            rapidjson::Document doc(rapidjson::kArrayType);
            core::archive::serialize_message_parts(m.quotes, doc, doc.GetAllocator());
            rapidjson::Value text(rapidjson::kObjectType);
            text.AddMember("mediaType", "text", doc.GetAllocator());
            text.AddMember("text", rapidjson::Value(m.text.c_str(), doc.GetAllocator()), doc.GetAllocator());
            doc.PushBack(std::move(text), doc.GetAllocator());
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            doc.Accept(writer);
            std::string mentions;
            for (const auto& [id, _] : m.mentions)
                mentions += (mentions.empty() ? "" : ",") + id;
            fields.push_back({{"aimsid", "001.1234567890.0987654321:55555"},
                              {"f", "json"},
                              {"mentions", mentions},
                              {"notifyDelivery", "true"},
                              {"offlineIM", "1"},
                              {"parts", buffer.GetString()},
                              {"r", m.request_id},
                              {"t", "chat@example.org"}});
        }

        for (auto _ : _state)
        {
            size_t bytes = 0;
            for (const auto& message : fields)
            {
                std::string body;
                for (const auto& [name, value] : message)
                {
                    if (!body.empty())
                        body += '&';
                    body += name;
                    body += '=';
                    body += core::tools::percent_encode(value);
                }
                bytes += body.size();
                benchmark::DoNotOptimize(body.data());
            }
            benchmark::DoNotOptimize(bytes);
        }
        _state.SetItemsProcessed(int64_t(_state.iterations()) * body_count);
    }
    BENCHMARK(BM_HandJoinedBodies)->Unit(benchmark::kMillisecond);
} // namespace
