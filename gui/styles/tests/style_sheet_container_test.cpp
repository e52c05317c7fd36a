#include <QJsonArray>
#include <QWidget>
#include <gtest/gtest.h>

#include "gui/gui_settings.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/utils.h"

using Styling::StyleVariable;

namespace
{
    // The built-in themes, "default" light, over the fake core.
    class SheetThemes : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Styling::setSystemDarkModeProvider([] { return false; });
            Ui::getGuiSettings()->clear();
            Styling::resetThemesContainerForTests();
            deliver("themes/settings", 0, {{"values", QJsonArray()}});
            ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
        }

        void TearDown() override
        {
            Styling::resetThemesContainerForTests();
            Styling::setSystemDarkModeProvider({});
            DispatcherTest::TearDown();
        }

        static Styling::ThemesContainer& themes() { return Styling::getThemesContainer(); }
        static QString hex(StyleVariable _role) { return Styling::getParameters().getColorHex(_role); }
    };

    // Counts its texts and tells when it is destroyed.
    class ProbeGenerator : public Styling::BaseStyleSheetGenerator
    {
    public:
        ProbeGenerator(QString _text, bool* _destroyed = nullptr) : text_(std::move(_text)), destroyed_(_destroyed) {}
        ~ProbeGenerator() override
        {
            if (destroyed_)
                *destroyed_ = true;
        }
        QString generate() const override { return text_; }

    private:
        QString text_;
        bool* destroyed_;
    };

    // Asks for another update while it paints: Qt defers that one (QEvent::UpdateLater).
    class UpdatingWidget : public QWidget
    {
    public:
        void deferredUpdate()
        {
            updateWhilePainting_ = true;
            repaint();
            QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            if (std::exchange(updateWhilePainting_, false))
                update();
        }

    private:
        bool updateWhilePainting_ = false;
    };

    Styling::StyleSheetGeneratorPtr textColor(StyleVariable _role)
    {
        return std::make_unique<Styling::ArrayStyleSheetGenerator>(QStringLiteral("QWidget{color: %1; margin: 2dip;}"),
                                                                   std::vector<Styling::ThemeColorKey>{_role});
    }
} // namespace

TEST_F(SheetThemes, generatorsFillColoursFromTheTheme)
{
    const Styling::ArrayStyleSheetGenerator array(QStringLiteral("a{color: %1;} b{color: %1; background: %2;}"),
                                                  {StyleVariable::PRIMARY, {StyleVariable::BASE_GLOBALWHITE, 0.5}});
    const auto white = Styling::getParameters().getColorHex(StyleVariable::BASE_GLOBALWHITE, 0.5);
    EXPECT_EQ(array.generate(), QStringLiteral("a{color: %1;} b{color: %1; background: %2;}").arg(hex(StyleVariable::PRIMARY), white));
    EXPECT_TRUE(white.startsWith(QLatin1String("#80")));

    const Styling::MapStyleSheetGenerator map(
        QStringLiteral("x{color: %FG%; border-color: %FG%; background: %BG%; x: %fg%}"),
        {{QStringLiteral("%FG%"), StyleVariable::TEXT_SOLID}, {QStringLiteral("%BG%"), StyleVariable::BASE_GLOBALWHITE}});
    EXPECT_EQ(map.generate(), QStringLiteral("x{color: %1; border-color: %1; background: %2; x: %fg%}")
                                  .arg(hex(StyleVariable::TEXT_SOLID), hex(StyleVariable::BASE_GLOBALWHITE)));

    std::vector<Styling::StyleSheetGeneratorPtr> parts;
    parts.push_back(std::make_unique<ProbeGenerator>(QStringLiteral("a{}")));
    parts.push_back(nullptr);
    parts.push_back(std::make_unique<ProbeGenerator>(QStringLiteral("b{}")));
    EXPECT_EQ(Styling::CombinedStyleSheetGenerator(std::move(parts)).generate(), QStringLiteral("a{}b{}"));
    EXPECT_EQ(Styling::CombinedStyleSheetGenerator({}).generate(), QString());

    // a generator reads the theme anew each time
    const auto before = array.generate();
    themes().setTheme(QStringLiteral("dark_violet"));
    EXPECT_NE(array.generate(), before);
}

TEST_F(SheetThemes, theFirstSheetOfAWidgetStays)
{
    QWidget widget;
    Styling::setStyleSheet(&widget, std::make_unique<ProbeGenerator>(QStringLiteral("QWidget{margin: 3dip 1dip;}")));
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget{margin: 3px 1px;}")) << "applied at once, scaled";

    bool dropped = false;
    Styling::setStyleSheet(&widget, std::make_unique<ProbeGenerator>(QStringLiteral("QWidget{}"), &dropped));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget{margin: 3px 1px;}"));
    EXPECT_EQ(widget.findChildren<Styling::StyleSheetContainer*>().size(), 1);

    // a container further down belongs to another widget
    QWidget child(&widget);
    Styling::setStyleSheet(&child, std::make_unique<ProbeGenerator>(QStringLiteral("QLabel{}")));
    EXPECT_EQ(child.styleSheet(), QStringLiteral("QLabel{}"));

    QWidget raw;
    Styling::setStyleSheet(&raw, std::make_unique<ProbeGenerator>(QStringLiteral("QWidget{margin: 3dip;}")),
                           Styling::StyleSheetPolicy::Raw);
    EXPECT_EQ(raw.styleSheet(), QStringLiteral("QWidget{margin: 3dip;}"));

    Styling::setStyleSheet(nullptr, std::make_unique<ProbeGenerator>(QStringLiteral("QWidget{}")));
}

TEST_F(SheetThemes, restyleAfterThemeAndSchemeChanges)
{
    UpdatingWidget shown;
    Styling::setStyleSheet(&shown, textColor(StyleVariable::TEXT_SOLID));
    shown.show();
    QWidget hidden;
    Styling::setStyleSheet(&hidden, textColor(StyleVariable::TEXT_SOLID));
    const auto light = shown.styleSheet();
    const auto expected = [] { return QStringLiteral("QWidget{color: %1; margin: 2px;}").arg(hex(StyleVariable::TEXT_SOLID)); };
    ASSERT_EQ(light, expected());

    // another theme: restyled at the next show or deferred update only
    themes().setTheme(QStringLiteral("dark_default"));
    ASSERT_NE(expected(), light);
    EXPECT_EQ(shown.styleSheet(), light);
    EXPECT_EQ(hidden.styleSheet(), light);
    shown.deferredUpdate();
    EXPECT_EQ(shown.styleSheet(), expected());
    hidden.show();
    EXPECT_EQ(hidden.styleSheet(), expected());

    // once restyled, further events change nothing until the theme changes again
    shown.setStyleSheet(QStringLiteral("QWidget{}"));
    shown.deferredUpdate();
    EXPECT_EQ(shown.styleSheet(), QStringLiteral("QWidget{}"));

    // light and dark switched: at once, shown or not
    hidden.hide();
    themes().switchColorScheme();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    EXPECT_EQ(shown.styleSheet(), expected());
    EXPECT_EQ(hidden.styleSheet(), expected());
}

TEST_F(SheetThemes, containerWithoutGeneratorIgnoresTriggers)
{
    QWidget widget;
    widget.setStyleSheet(QStringLiteral("QWidget{color: red;}"));
    auto container = new Styling::StyleSheetContainer(&widget);
    container->markNeedUpdateStyle();
    widget.show();
    themes().switchColorScheme();
    container->updateStyle();
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget{color: red;}"));

    container->setGenerator(textColor(StyleVariable::PRIMARY));
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget{color: %1; margin: 2px;}").arg(hex(StyleVariable::PRIMARY)));
}
