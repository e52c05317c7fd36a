// Arbitrary theme settings from the core: a 16-bit little-endian length and that many bytes of
// "meta", then entries of "values", each a name and a value with a one-byte length before it. A
// fresh container takes each input; it must fall back or ignore, never crash or read past a
// value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"

namespace
{
    void addStream(core::coll_helper& _c, std::string_view _name, const QByteArray& _bytes)
    {
        auto* stream = _c.get()->create_stream();
        if (!_bytes.isEmpty())
            stream->write(reinterpret_cast<const uint8_t*>(_bytes.constData()), uint64_t(_bytes.size()));
        _c.set_value_as_stream(_name, stream);
        stream->release();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static int argc = 1;
    static char arg0[] = "fuzz";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool quiet = []
    {
        Styling::setSystemDarkModeProvider([] { return false; });
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;

    size_t offset = 0;
    // the next _length bytes, or what is left of them
    const auto take = [&](size_t _length)
    {
        _length = std::min(_length, _size - offset);
        const QByteArray bytes(reinterpret_cast<const char*>(_data + offset), int(_length));
        offset += _length;
        return bytes;
    };
    const auto length = [&](size_t _bytes)
    {
        size_t value = 0;
        for (size_t i = 0; i < _bytes && offset < _size; ++i)
            value |= size_t(_data[offset++]) << (8 * i);
        return value;
    };

    core::coll_helper c(new core::collection(), true);
    addStream(c, "meta", take(length(2)));

    auto* values = c.get()->create_array();
    while (offset < _size)
    {
        const QByteArray name = take(length(1));
        const QByteArray value = take(length(1));
        core::coll_helper entry(c.get()->create_collection(), true);
        entry.set_value_as_string("name", std::string(name.constData(), size_t(name.size())));
        addStream(entry, "value", value);
        auto* item = c.get()->create_value();
        item->set_as_collection(entry.get());
        values->push_back(item);
        item->release();
    }
    c.set_value_as_array("values", values);
    values->release();

    Styling::ThemesContainer container;
    container.onThemeSettings(c);
    if (!container.getThemes().empty() && !container.getCurrentTheme())
        std::abort();
    for (const auto& theme : container.getThemes())
        (void)theme->getColor(Styling::StyleVariable::PRIMARY);
    (void)container.getContactWallpaperCounts();
    return 0;
}
