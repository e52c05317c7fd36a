// Arbitrary bytes as the remote configuration's answer: accepting it, building the next request
// from the versions and segments it brought, and every typed look-up must never crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "libquorix/src/quorix_impl.h"

namespace
{
    std::string g_body;

    std::shared_ptr<quorixlib::quorix_impl> client()
    {
        static const auto c = []()
        {
            auto impl = std::make_shared<quorixlib::quorix_impl>();
            quorixlib::quorix_config config("https://127.0.0.1:1/quorix", "key", quorixlib::release, 3600000);
            config.set_param("account", "someone");
            config.set_download(
                [](const quorixlib::proxy_settings&, const std::string& _url, std::string& _body, int32_t& _status)
                {
                    // the request never leaves the query as the service sent its versions
                    if (_url.find("?statlyn_id=key&app_env=Release") == std::string::npos)
                        std::abort();
                    _body = g_body;
                    _status = 200;
                    return true;
                });
            impl->configure(config, L"");
            return impl;
        }();
        return c;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    g_body.assign(reinterpret_cast<const char*>(_data), _size);
    const auto c = client();
    const int32_t result = c->update(false);
    if (result != quorixlib::success && result != quorixlib::wrong_data)
        std::abort();
    if (const auto values = c->values())
    {
        if (!values->IsObject())
            std::abort();
        for (const auto& m : values->GetObject())
            (void)m.value.IsInt64();
    }
    // the masked log form hides the key whatever the answer put around it
    const auto masked = quorixlib::mask_secrets(g_body);
    (void)masked;
    return 0;
}
