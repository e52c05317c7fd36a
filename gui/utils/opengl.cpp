#include "gui/utils/opengl.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace opengl_detail
{
    const QString desktopMode = QStringLiteral("desktop");
    const QString softwareMode = QStringLiteral("software");
    const QString notSupportedMode = QStringLiteral("not_supported");

    struct State
    {
        std::optional<bool> supported;
        Utils::OpenGLInfo info;
        Utils::OpenGLProbe probe;
    };

    State& state()
    {
        static State s;
        return s;
    }

    std::optional<Utils::OpenGLInfo> probeDriver()
    {
        const QSurfaceFormat format;
        QOffscreenSurface surface;
        surface.setFormat(format);
        surface.create();
        QOpenGLContext context;
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return std::nullopt;
        auto functions = context.functions();
        functions->initializeOpenGLFunctions();
        const auto read = [functions](GLenum _name)
        { return QString::fromLatin1(reinterpret_cast<const char*>(functions->glGetString(_name))).toLower(); };
        Utils::OpenGLInfo info{read(GL_VENDOR), read(GL_RENDERER), read(GL_VERSION)};
        context.doneCurrent();
        return info;
    }

    bool supported()
    {
        auto& s = state();
        if (!s.supported)
        {
            QOpenGLContext context;
            s.supported = context.create();
        }
        return *s.supported;
    }

    void initGpuBlacklist(const QString& _path)
    {
        const auto file = QStringLiteral("%1/gpu_blacklist.json").arg(QFileInfo(_path).absolutePath());
        if (QFile::exists(file))
            qputenv("QT_OPENGL_BUGLIST", QFile::encodeName(file));
        else
            qInfo("gpu blacklist %s not found", qUtf8Printable(file));
    }
} // namespace opengl_detail

namespace Utils
{
    void initOpenGLOptions(const QString& _executablePath)
    {
        opengl_detail::initGpuBlacklist(_executablePath);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    bool isOpenGLSupported()
    {
        return opengl_detail::supported();
    }

    QString getOpenGLMode()
    {
        if (!opengl_detail::supported())
            return opengl_detail::notSupportedMode;
        if (qgetenv("QT_OPENGL") == opengl_detail::softwareMode.toLocal8Bit() || QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL))
            return opengl_detail::softwareMode;
        const auto renderer = getOpenGLInfo().renderer;
        for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        {
            if (renderer.contains(QLatin1String(software)))
                return opengl_detail::softwareMode;
        }
        return opengl_detail::desktopMode;
    }

    bool isSoftwareOpenGL()
    {
        return getOpenGLMode() == opengl_detail::softwareMode;
    }

    OpenGLInfo getOpenGLInfo()
    {
        auto& s = opengl_detail::state();
        if (!QOpenGLContext::currentContext())
        {
            const auto probed = s.probe ? s.probe() : opengl_detail::probeDriver();
            if (probed)
                s.info = *probed;
        }
        return s.info;
    }

    void setOpenGLProbe(OpenGLProbe _probe)
    {
        opengl_detail::state().probe = std::move(_probe);
    }

    void resetOpenGLSupport(std::optional<bool> _supported)
    {
        opengl_detail::state().supported = _supported;
    }
} // namespace Utils
