#pragma once

#include <QByteArray>

#include "bench/gui_bench_app.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/styles/ThemesContainer.h"

namespace gui_bench
{
    // The application with the built-in themes loaded, light; once per run.
    inline void themesLoaded()
    {
        static const bool done = []
        {
            app();
            Styling::setSystemDarkModeProvider([] { return false; });
            const QByteArray meta = Styling::getDefaultThemesMeta();
            core::coll_helper c(new core::collection(), true);
            auto* stream = c.get()->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(meta.constData()), uint64_t(meta.size()));
            c.set_value_as_stream("meta", stream);
            stream->release();
            Styling::getThemesContainer().onThemeSettings(c);
            return true;
        }();
        (void)done;
    }
} // namespace gui_bench
