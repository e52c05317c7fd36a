// Building and reading 10,000 "getChatMembers" requests (body and a page of 20 members in the
// answer) through the request class, with member sorting for the dictionary compression off and
// on, against writing the same body and parsing the same answer with a plain rapidjson writer and
// reader; requests per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/packets/get_chat_members.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "libquorix/src/quorix.h"

namespace
{
    constexpr int request_count = 10000;

    struct member_request_input
    {
        std::string chat;
        std::string cursor;
        std::string answer;
    };

    std::string make_answer(int _index)
    {
        std::string answer = R"({"status":{"code":20000},"results":{"sn":"chat)" + std::to_string(_index) + R"(@example.org","cursor":"c)" +
                             std::to_string(_index + 1) + R"(","members":[)";
        std::string persons;
        for (int m = 0; m < 20; ++m)
        {
            const auto id = "user" + std::to_string(_index * 20 + m) + "@example.org";
            if (m != 0)
            {
                answer += ',';
                persons += ',';
            }
            answer += R"({"sn":")" + id + R"(","role":"member","canRemoveTill":1700000000,"userState":{"lastseen":1699990000}})";
            persons += R"({"sn":")" + id + R"(","friendly":"User )" + std::to_string(m) + R"(","nick":"u)" + std::to_string(m) + "\"}";
        }
        return answer + R"(],"persons":[)" + persons + "]}}";
    }

    const std::vector<member_request_input>& inputs()
    {
        static const auto all = []
        {
            std::vector<member_request_input> v(request_count);
            for (int i = 0; i < request_count; ++i)
            {
                v[size_t(i)].chat = "chat" + std::to_string(i) + "@example.org";
                v[size_t(i)].cursor = i % 2 == 0 ? std::string() : "cursor-" + std::to_string(i);
                v[size_t(i)].answer = make_answer(i);
            }
            return v;
        }();
        return all;
    }

    core::wim::wim_packet_params params()
    {
        core::wim::wim_packet_params p;
        p.aimsid = "001.1234567890.0987654321:55555";
        return p;
    }

    void BM_MemberRequestsThroughTheClass(benchmark::State& _state)
    {
        const bool sorting = _state.range(0) != 0;
        quorixlib::testing::set_values(std::string(R"({"im-zstd-dict-request-enabled":)") + (sorting ? "true" : "false") + "}");
        const auto& all = inputs();
        const auto base = params();
        for (auto _ : _state)
        {
            size_t members = 0;
            for (const auto& in : all)
            {
                core::wim::get_chat_members packet(base, in.chat, "members", 20, in.cursor);
                auto request = std::make_shared<core::http_request_simple>("bench", 3);
                packet.init_request(request);
                auto answer = std::make_shared<core::tools::binary_stream>();
                answer->write(std::string_view(in.answer));
                packet.read_answer(answer);
                members += packet.get_result().get_members().size();
            }
            benchmark::DoNotOptimize(members);
        }
        _state.SetItemsProcessed(int64_t(_state.iterations()) * request_count);
        quorixlib::testing::clear_values();
    }
    BENCHMARK(BM_MemberRequestsThroughTheClass)->Arg(0)->Arg(1)->ArgName("sorting")->Unit(benchmark::kMillisecond);

    // The same body with a plain writer and the same answer parsed into a document, members counted.
    void BM_MemberRequestsPlainWriter(benchmark::State& _state)
    {
        const auto& all = inputs();
        const auto base = params();
        for (auto _ : _state)
        {
            size_t members = 0;
            for (const auto& in : all)
            {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                writer.StartObject();
                writer.Key("params");
                writer.StartObject();
                writer.Key("id");
                writer.String(in.chat.c_str(), rapidjson::SizeType(in.chat.size()));
                writer.Key("pageSize");
                writer.Uint(20);
                if (in.cursor.empty())
                {
                    writer.Key("filter");
                    writer.StartObject();
                    writer.Key("role");
                    writer.String("members");
                    writer.EndObject();
                }
                else
                {
                    writer.Key("cursor");
                    writer.String(in.cursor.c_str(), rapidjson::SizeType(in.cursor.size()));
                }
                writer.EndObject();
                writer.Key("aimsid");
                writer.String(base.aimsid.c_str(), rapidjson::SizeType(base.aimsid.size()));
                writer.Key("reqId");
                writer.String("1-1700000000");
                writer.EndObject();
                benchmark::DoNotOptimize(buffer.GetString());

                rapidjson::Document doc;
                doc.Parse(in.answer.c_str(), in.answer.size());
                members += doc["results"]["members"].Size();
            }
            benchmark::DoNotOptimize(members);
        }
        _state.SetItemsProcessed(int64_t(_state.iterations()) * request_count);
    }
    BENCHMARK(BM_MemberRequestsPlainWriter)->Unit(benchmark::kMillisecond);
} // namespace
