#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace Utils
{
    // Vendor, renderer and version strings of the OpenGL driver, lower case.
    struct OpenGLInfo
    {
        QString vendor;
        QString renderer;
        QString version;
    };

    // Before the application object: the driver blacklist beside the executable, and the web
    // engine on software rendering.
    void initOpenGLOptions(const QString& _executablePath);

    bool isOpenGLSupported();
    // "desktop", "software" or "not_supported".
    QString getOpenGLMode();
    bool isSoftwareOpenGL();
    // Probes the driver unless a context is current on this thread.
    OpenGLInfo getOpenGLInfo();

    // Tests replace what the probe reads from the driver (nullopt: no context could be made).
    using OpenGLProbe = std::function<std::optional<OpenGLInfo>()>;
    void setOpenGLProbe(OpenGLProbe _probe);
    // Forgets the cached context support.
    void resetOpenGLSupport(std::optional<bool> _supported = std::nullopt);
} // namespace Utils
