// Arbitrary bytes as a downloaded "brixel-config.json": parsing and reading the document must never
// crash, and an accepted document names its two API hosts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "core/configuration/external_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError())
        return 0;
    config::hosts::external_url_config::config_p p;
    if (p.unserialize(doc))
    {
        bool base = false, binary = false;
        for (const auto& h : p.hosts)
        {
            base |= h.type == config::hosts::host_url_type::base && !h.host.empty();
            binary |= h.type == config::hosts::host_url_type::base_binary && !h.host.empty();
        }
        if (!base || !binary)
            std::abort();
    }
    // the host texts a document carries also go through the URL builder
    (void)config::hosts::make_external_config_url(config::hosts::normalize_host(text), "example.org", "a@example.org");
    return 0;
}
