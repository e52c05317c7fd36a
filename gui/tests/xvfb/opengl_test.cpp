// The OpenGL mode on a real (virtual) X display, with the probed strings replaced where the
// rule itself is under test.
#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "gui/utils/opengl.h"

namespace
{
    struct ProbeReset
    {
        ~ProbeReset()
        {
            Utils::setOpenGLProbe({});
            Utils::resetOpenGLSupport();
            qunsetenv("QT_OPENGL");
        }
    };
} // namespace

TEST(OpenGL, xvfbDriverIsSoftware)
{
    ProbeReset reset;
    ASSERT_TRUE(Utils::isOpenGLSupported());
    const auto info = Utils::getOpenGLInfo();
    EXPECT_TRUE(info.renderer.contains(QStringLiteral("llvmpipe"))) << info.renderer.toStdString();
    EXPECT_EQ(Utils::getOpenGLMode(), "software");
    EXPECT_TRUE(Utils::isSoftwareOpenGL());
}

TEST(OpenGL, modeRules)
{
    ProbeReset reset;
    struct
    {
        const char* renderer;
        const char* version;
        const char* env;
        const char* mode;
    } cases[] = {
        {"mesa intel(r) uhd graphics 620 (kbl gt2)", "4.6 (core profile) mesa 22.3.6", nullptr, "desktop"},
        {"amd radeon rx 6600 (navy_flounder, llvm 15.0.6, drm 3.49, 6.1.0)", "4.6 mesa 22.3.6", "desktop", "desktop"},
        {"llvmpipe (llvm 15.0.6, 256 bits)", "4.5 (core profile) mesa 22.3.6", nullptr, "software"},
        {"softpipe", "3.3 mesa", nullptr, "software"},
        {"swrast", "2.1 mesa", nullptr, "software"},
        {"mesa intel(r) uhd graphics 620 (kbl gt2)", "4.6 mesa 22.3.6", "software", "software"},
    };
    Utils::resetOpenGLSupport(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.renderer);
        Utils::setOpenGLProbe(
            [&c] {
                return Utils::OpenGLInfo{QStringLiteral("mesa"), QString::fromLatin1(c.renderer), QString::fromLatin1(c.version)};
            });
        if (c.env)
            qputenv("QT_OPENGL", c.env);
        else
            qunsetenv("QT_OPENGL");
        EXPECT_EQ(Utils::getOpenGLMode(), QString::fromLatin1(c.mode));
    }
    Utils::resetOpenGLSupport(false);
    EXPECT_EQ(Utils::getOpenGLMode(), "not_supported");
}

TEST(OpenGL, currentContextProbesNothing)
{
    ProbeReset reset;
    int probes = 0;
    Utils::setOpenGLProbe(
        [&probes]
        {
            ++probes;
            return Utils::OpenGLInfo{"v", "r", "1"};
        });
    EXPECT_EQ(Utils::getOpenGLInfo().renderer, "r");
    EXPECT_EQ(probes, 1);

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    EXPECT_EQ(Utils::getOpenGLInfo().renderer, "r") << "the stored strings";
    EXPECT_EQ(probes, 1);
    context.doneCurrent();
}

TEST(OpenGL, webEngineFlagsReplaced)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-gpu-rasterization --ignore-gpu-blocklist");
    Utils::initOpenGLOptions(QStringLiteral("/nonexistent/palvex"));
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu");
}
