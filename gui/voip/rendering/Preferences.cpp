#include "gui/voip/rendering/Preferences.h"

#include <algorithm>

#include "gui/gui_settings.h"

namespace renderer_preferences_detail
{
    // The back end of this run; "OpenGL" until the preferences are made.
    int& currentBackend()
    {
        static int backend = 2;
        return backend;
    }
} // namespace renderer_preferences_detail

namespace Ui::Voip::Rendering
{
    using renderer_preferences_detail::currentBackend;

    Preferences& Preferences::instance()
    {
        static Preferences preferences;
        return preferences;
    }

    Preferences::Preferences()
    {
        const auto name =
            Ui::getGuiSettings()->getStringValue(QStringLiteral("settings_voip_render_backend"), backendName(currentBackend()));
        currentBackend() = backendByName(name, currentBackend());
    }

    std::shared_ptr<const Preferences::Backends> Preferences::availableBackends()
    {
        static const auto backends = std::make_shared<const Backends>(Backends{
            {0, QStringLiteral("Raster")},
            {1, QStringLiteral("OGL")},
            {2, QStringLiteral("OpenGL")},
            {3, QStringLiteral("Metal")},
            {4, QStringLiteral("Interop")},
        });
        return backends;
    }

    QString Preferences::backendName(int _id)
    {
        const auto backends = availableBackends();
        const auto it = backends->find(_id);
        Q_ASSERT_X(it != backends->end(), "gui/voip/rendering/Preferences", "it != availableBackends().end()");
        return it == backends->end() ? QString() : it->second;
    }

    int Preferences::backendByName(const QString& _name, int _current)
    {
        for (int id = 0; id < int(availableBackends()->size()); ++id)
        {
            if (availableBackends()->at(id) == _name)
                return id;
        }
        return _current;
    }

    int Preferences::backend() const
    {
        return currentBackend();
    }

    QString Preferences::currentBackendName() const
    {
        return backendName(backend());
    }

    void Preferences::setBackend(const QString& _name)
    {
        Ui::getGuiSettings()->setStringValue(QStringLiteral("settings_voip_render_backend"), _name);
    }

    int Preferences::maxSlots() const
    {
        const auto slots = Ui::getGuiSettings()->getIntValue(QStringLiteral("settings_voip_max_slots"), 20);
        return std::max(0, int(slots * 1.5));
    }
} // namespace Ui::Voip::Rendering

namespace Ui
{
    Voip::Rendering::Preferences& getRendererPreferences()
    {
        return Voip::Rendering::Preferences::instance();
    }
} // namespace Ui
