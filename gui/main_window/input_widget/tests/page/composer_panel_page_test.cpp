// The composer's writing panel alone on the widget page: empty with its placeholder and voice
// button, with a typed text and the send button, with the edit bar above the row, and over a
// chat wallpaper in the second style mode; in the light and the dark default theme at the scale
// of the display's DPI. The screenshots are for the developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace composer_panel_page_detail
{
    using Styling::StyleVariable;
    using State = Ui::SubmitButton::State;

    constexpr int features = int(Ui::InputFeature::Attach) | int(Ui::InputFeature::Ptt) | int(Ui::InputFeature::Tasks);

    struct Row
    {
        const char* text;
        State state;
        bool editBar;
        bool wallpaper;
    };
    const Row rows[] = {
        {"", State::Ptt, false, false}, {"Hello, how are you?", State::Send, false, false}, {"Fixed the typo", State::Edit, true, false},
        {"", State::Ptt, false, true},  {"Over the wallpaper", State::Send, false, true},
    };

    // One panel per row, each with its submit button over the right column as the composer puts it.
    class PanelsPage : public QWidget
    {
    public:
        PanelsPage()
        {
            setFixedWidth(Utils::scaleValue(520));
            int y = Utils::scaleValue(12);
            for (const auto& row : rows)
            {
                auto host = new QWidget(this);
                auto submit = new Ui::SubmitButton(host);
                submit->setFixedSize(Utils::scaleSize(QSize(32, 32)));
                submit->setState(row.state, true);
                auto panel = new Ui::InputPanelMain(host, submit, features, int(Ui::InputWidgetMode::Chat));
                panel->setStyleMode(row.wallpaper ? Ui::InputStyleMode::CustomBg : Ui::InputStyleMode::Default);
                submit->setStyleMode(panel->getStyleMode());
                if (row.editBar)
                    panel->showEdit(nullptr, 0);
                panel->getTextEdit()->setPlainText(QString::fromUtf8(row.text), false);
                panel->updatePanelHeight();
                host->setGeometry(0, y, width(), panel->height());
                panel->setGeometry(0, 0, width(), panel->height());
                submit->raise();
                hosts_.push_back({host, panel, submit, row.wallpaper});
                y += panel->height() + Utils::scaleValue(12);
            }
            setFixedHeight(y);
        }

        // The rows take their panels' settled heights, and the submit buttons go where the
        // right columns ended up.
        void relayout()
        {
            int y = Utils::scaleValue(12);
            for (const auto& h : hosts_)
            {
                h.host->setGeometry(0, y, width(), h.panel->height());
                h.panel->setGeometry(0, 0, width(), h.panel->height());
                const QRect side(h.panel->rightSide()->mapTo(h.host, QPoint(0, 0)), h.panel->rightSide()->size());
                const int bottomBand = Utils::scaleValue(52);
                const int top = h.panel->height() - bottomBand + (bottomBand - h.submit->height()) / 2 - Utils::scaleValue(4);
                h.submit->move(side.right() - Utils::scaleValue(12) - h.submit->width() + 1, top);
                y += h.panel->height() + Utils::scaleValue(12);
            }
            setFixedHeight(y);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::CHAT_ENVIRONMENT));
            for (const auto& h : hosts_)
            {
                if (!h.wallpaper)
                    continue;
                QLinearGradient wallpaper(0, h.host->y(), width(), h.host->geometry().bottom());
                wallpaper.setColorAt(0, QColor(0x3b, 0x6e, 0x8f));
                wallpaper.setColorAt(1, QColor(0x7a, 0x4f, 0x9a));
                p.fillRect(h.host->geometry(), wallpaper);
            }
        }

    private:
        struct Host
        {
            QWidget* host;
            Ui::InputPanelMain* panel;
            Ui::SubmitButton* submit;
            bool wallpaper;
        };
        std::vector<Host> hosts_;
    };

    class ComposerPanelPage : public styles_testing::ScreenPageTest
    {
    protected:
        void shoot(const QString& _theme)
        {
            const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
            QCursor::setPos(screenRect.bottomRight() - QPoint(2, 2));
            PanelsPage page;
            page.setWindowFlags(Qt::FramelessWindowHint);
            page.move(0, 0);
            page.show();
            EXPECT_TRUE(
                testing_support::wait_until([&] { return page.isVisible() && page.windowHandle() && page.windowHandle()->isExposed(); }));
            // the height steps of the first layout run out, then the rows follow and get one more frame
            for (int pass = 0; pass < 2; ++pass)
            {
                const auto settle = QDateTime::currentMSecsSinceEpoch() + 400;
                testing_support::wait_until([settle] { return QDateTime::currentMSecsSinceEpoch() > settle; });
                page.relayout();
            }
            const QImage image = page.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("composer_panel"), _theme));
        }
    };
} // namespace composer_panel_page_detail
using namespace composer_panel_page_detail;

TEST_F(ComposerPanelPage, mainPanelAlone)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shoot(QStringLiteral("dark_default"));
}
