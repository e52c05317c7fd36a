#pragma once

#include <memory>
#include <unordered_map>

#include <QString>

namespace Ui::Voip::Rendering
{
    // Which renderer draws call video, chosen in the settings and read once per run.
    class Preferences
    {
    public:
        using Backends = std::unordered_map<int, QString>;

        static Preferences& instance();

        // {0 "Raster", 1 "OGL", 2 "OpenGL", 3 "Metal", 4 "Interop"}.
        static std::shared_ptr<const Backends> availableBackends();
        static QString backendName(int _id);
        // The id of the back end named _name; _current when no back end has that name.
        static int backendByName(const QString& _name, int _current);

        int backend() const;
        QString currentBackendName() const;
        // Takes effect at the next start.
        void setBackend(const QString& _name);
        // The renderers' cache capacity: one and a half times the "settings_voip_max_slots" setting.
        int maxSlots() const;

    private:
        Preferences();
    };
} // namespace Ui::Voip::Rendering

namespace Ui
{
    // Made on first use; the start-up makes it once the settings are known.
    Voip::Rendering::Preferences& getRendererPreferences();
} // namespace Ui
