// The desktop's light or dark preference, through the settings portal.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

#include "gui/styles/ThemesContainer.h"

namespace Styling
{
    namespace
    {
        namespace dark_mode_detail
        {
            const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
            const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
            const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
            const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
            const QString colorSchemeKey = QStringLiteral("color-scheme");
            // the portal answers at once or not at all; start-up must not wait for it
            constexpr int portalTimeoutMs = 1000;

            std::function<bool()>& provider()
            {
                static std::function<bool()> instance;
                return instance;
            }

            // Older portals wrap the answer in one more variant.
            QVariant unwrap(QVariant _value)
            {
                for (int depth = 0; depth < 4 && _value.canConvert<QDBusVariant>(); ++depth)
                    _value = _value.value<QDBusVariant>().variant();
                return _value;
            }

            // 1 means dark; 0 no preference, 2 light.
            std::optional<bool> portalDarkMode()
            {
                auto bus = QDBusConnection::sessionBus();
                if (!bus.isConnected())
                    return std::nullopt;
                auto message = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
                message << appearanceNamespace << colorSchemeKey;
                const auto reply = bus.call(message, QDBus::Block, portalTimeoutMs);
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    return std::nullopt;
                bool ok = false;
                const uint scheme = unwrap(reply.arguments().constFirst()).toUInt(&ok);
                if (!ok)
                    return std::nullopt;
                return scheme == 1;
            }

            bool paletteDarkMode()
            {
                if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    return false;
                return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
            }

            std::optional<bool>& cachedPortalAnswer()
            {
                static std::optional<bool> answer;
                return answer;
            }

            bool& portalAsked()
            {
                static bool asked = false;
                return asked;
            }
        } // namespace dark_mode_detail
    }     // namespace

    bool isSystemDarkMode()
    {
        using namespace dark_mode_detail;
        if (const auto& injected = provider())
            return injected();
        if (!portalAsked())
        {
            portalAsked() = true;
            cachedPortalAnswer() = portalDarkMode();
        }
        if (const auto& answer = cachedPortalAnswer())
            return *answer;
        return paletteDarkMode();
    }

    void setSystemDarkModeProvider(std::function<bool()> _provider)
    {
        dark_mode_detail::provider() = std::move(_provider);
    }

    void ThemesContainer::watchSystemDarkMode()
    {
        using namespace dark_mode_detail;
        auto bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    }

    void ThemesContainer::onPortalSettingChanged(const QString& _namespace, const QString& _key, const QDBusVariant& _value)
    {
        using namespace dark_mode_detail;
        if (_namespace != appearanceNamespace || _key != colorSchemeKey)
            return;
        bool ok = false;
        const uint scheme = unwrap(_value.variant()).toUInt(&ok);
        if (!ok)
            return;
        cachedPortalAnswer() = scheme == 1;
        portalAsked() = true;
        if (!provider())
            onSystemDarkModeChanged(scheme == 1);
    }
} // namespace Styling
