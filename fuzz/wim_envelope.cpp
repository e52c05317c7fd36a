// Arbitrary bytes as the body of a main-API answer: the access-token check and the envelope
// reading must never crash or leave the input, and must end with one of the envelope's codes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/connections/wim/wim_packet.h"
#include "core/tools/binary_stream.h"

namespace
{
    class envelope_packet : public core::wim::wim_packet
    {
    public:
        envelope_packet() : wim_packet({}) {}

        // Walks "data" as a request would, touching every member.
        int32_t read_response_data(const rapidjson::Value& _data) override { return walk(_data, 0) ? 0 : 5; }
        void read_error_data(const rapidjson::Value& _data) override { walk(_data, 0); }
        std::string_view get_method() const override { return "fuzzEnvelope"; }
        int32_t get_min_api_version() const override { return 71; }

    private:
        static bool walk(const rapidjson::Value& _value, int _depth)
        {
            if (_depth > 64)
                return false;
            if (_value.IsObject())
            {
                for (const auto& m : _value.GetObject())
                    walk(m.value, _depth + 1);
            }
            else if (_value.IsArray())
            {
                for (const auto& v : _value.GetArray())
                    walk(v, _depth + 1);
            }
            return true;
        }
    };
} // namespace

// The deep-nesting seed is 100 KB, and libFuzzer takes its largest seed as the input limit: every
// input would then be up to 100 KB and a run crawls. A few KB still nest thousands of levels
// deep. A -max_len given on the command line wins (-max_len=200000 reads the whole seed).
extern "C" int LLVMFuzzerInitialize(int* _argc, char*** _argv)
{
    for (int i = 1; i < *_argc; ++i)
    {
        if (std::strncmp((*_argv)[i], "-max_len=", 9) == 0)
            return 0;
    }
    static char max_len[] = "-max_len=4096";
    static std::vector<char*> args;
    args.assign(*_argv, *_argv + *_argc);
    args.push_back(max_len);
    args.push_back(nullptr);
    *_argc = static_cast<int>(args.size()) - 1;
    *_argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data), _size);

    auto packet = std::make_shared<envelope_packet>();
    switch (packet->read_answer(body))
    {
    case 0:
    case 4:
    case 5:
    case 15:
    case 17:
    case 20:
    case 31:
    case 1000:
    case 1002:
        break;
    default:
        std::abort();
    }
    return 0;
}
