// Arbitrary bytes as "meta.js", a showcase answer or a pack's details: reading must never crash,
// and what was read must serialise for the GUI and queue its icons.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QDir>

#include <rapidjson/document.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/stickers/cache.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    // no file is written below: the root is only joined into paths
    core::stickers::cache cache(QDir::tempPath().toStdString() + "/palvex-fuzz-stickers-unused");

    core::tools::binary_stream meta;
    meta.write(text);
    meta.write("\0\0\0\0", 4);
    cache.parse(meta, true);

    core::tools::binary_stream store;
    store.write(text);
    cache.parse_store(store);

    core::coll_helper coll(new core::collection(), true);
    cache.serialize_meta(coll, "medium");
    cache.serialize_store(coll);
    cache.serialize_suggests(coll);

    rapidjson::Document doc;
    if (!doc.Parse(text.c_str(), text.size()).HasParseError())
    {
        core::stickers::set info;
        if (info.unserialize_pack_info(doc))
        {
            info.set_source_id("src");
            core::coll_helper pack(new core::collection(), true);
            info.serialize(pack, std::string_view("big"));
        }
    }

    for (const auto& s : cache.get_my_sets())
    {
        for (const auto& sticker : s->get_stickers())
        {
            std::filesystem::path path;
            cache.get_sticker(s->get_id(), sticker->id, sticker->fs_id, core::stickers::sticker_size::small, path);
            // an id never leads out of the sticker folder
            if (!path.empty() && path.lexically_normal().u8string().find("palvex-fuzz-stickers-unused") == std::string::npos)
                std::abort();
        }
    }
    cache.make_set_icons_download_tasks("small");
    cache.take_download_tasks();
    return 0;
}
