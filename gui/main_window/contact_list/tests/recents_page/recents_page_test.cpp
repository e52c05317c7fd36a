// The chat list page: a list view with the chat list's delegate over the chat list model, fed by a
// fake core script of 12 chats (2 pinned, a draft, a typing user, a muted counter, mentions, the
// attention mark, read heads, a photo and an outgoing message not yet on the server), in the light
// and the dark default theme, in the three densities, at the scale of the display's DPI. The
// pointer is moved onto an elided name with xdotool and the whole screen is saved once its tooltip
// is up. Runs under Xvfb with a compositor (translucent tooltip windows). The screenshots are for
// the developer to look at; the test checks what a person would see only roughly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/controls/tooltip/TooltipWidget.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/main_window/history_control/MessagePreview.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/support/source_tree.h"

namespace recents_page_test_detail
{
    const QString me = QStringLiteral("me@example.org");
    const QString elidedChat = QStringLiteral("gina@example.org");
    constexpr int listWidth = 340;

    // The chat list's view: the mouse moves reach the delegate, as the chat list tab hands them on.
    class RecentsView : public QListView
    {
    public:
        explicit RecentsView(QWidget* _parent = nullptr) : QListView(_parent)
        {
            setMouseTracking(true);
            viewport()->setMouseTracking(true);
            setFrameShape(QFrame::NoFrame);
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setUniformItemSizes(false);
        }

    protected:
        void mouseMoveEvent(QMouseEvent* _e) override
        {
            const auto index = indexAt(_e->pos());
            if (index.isValid())
            {
                QStyleOptionViewItem option = viewOptions();
                option.rect = visualRect(index);
                option.widget = this;
                itemDelegate()->editorEvent(_e, model(), option, index);
            }
            QListView::mouseMoveEvent(_e);
        }
    };

    // Script times are seconds before now.
    void shiftTimes(QJsonObject& _message, int64_t _now)
    {
        for (const auto key : {"time", "server_time"})
        {
            if (_message.contains(QLatin1String(key)))
                _message.insert(QLatin1String(key), int(_now + _message.value(QLatin1String(key)).toInt()));
        }
    }

    class RecentsPage : public styles_testing::ScreenPageTest
    {
    protected:
        void SetUp() override
        {
            ScreenPageTest::SetUp();
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::pin_chats_enabled, true);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(121)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
            Logic::updateRemoteConfigText(R"({"draft_enabled":true,"long_path_tooltip_enabled":true})");
            Ui::getMyInfo()->setAimId(me);
            Logic::RecentsModel::setPinsSeam({QStringLiteral("101@chat.example.org"), QStringLiteral("ann@example.org")});
            Logic::GetRecentsModel();
            Logic::GetContactListModel();
            playScript();
        }

        void TearDown() override
        {
            Tooltip::hide();
            hist::setPreviewKindForTests(std::nullopt);
            Logic::RecentsModel::setPinsSeam({});
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            Logic::updateRemoteConfigText("{}");
            config::reset_external_configuration();
            core::get_api_version_info().update();
            ScreenPageTest::TearDown();
        }

        // Posts the script's messages as the core would; a photo's kind is set around its batch.
        void playScript()
        {
            QFile f(
                testing_support::source_path(QStringLiteral("gui/main_window/contact_list/tests/recents_page/recents_page_script.json")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const auto script = QJsonDocument::fromJson(f.readAll()).object();
            const int64_t now = QDateTime::currentSecsSinceEpoch();
            for (const auto& v : script.value(QLatin1String("start")).toArray())
            {
                const auto entry = v.toObject();
                auto data = entry.value(QLatin1String("data")).toObject();
                const auto name = entry.value(QLatin1String("name")).toString();
                if (name == QLatin1String("dlg_states"))
                {
                    QJsonArray states;
                    for (const auto& s : data.value(QLatin1String("dlg_states")).toArray())
                    {
                        auto state = s.toObject();
                        auto message = state.value(QLatin1String("message")).toObject();
                        shiftTimes(message, now);
                        state.insert(QLatin1String("message"), message);
                        states.push_back(state);
                    }
                    data.insert(QLatin1String("dlg_states"), states);
                }
                if (entry.contains(QLatin1String("preview_kind")))
                    hist::setPreviewKindForTests(entry.value(QLatin1String("preview_kind")).toInt());
                deliver(name.toStdString(), 0, data);
                hist::setPreviewKindForTests(std::nullopt);
            }
        }
    };

    struct Page
    {
        std::unique_ptr<QWidget> window;
        RecentsView* view = nullptr;
        Ui::RecentItemDelegate* delegate = nullptr;
    };

    Page buildPage()
    {
        Page page;
        page.window = std::make_unique<QWidget>();
        page.window->setWindowFlags(Qt::FramelessWindowHint);
        page.window->setObjectName(QStringLiteral("recentsPage"));
        Utils::applyStyle(page.window.get(), QStringLiteral("QWidget#recentsPage, QListView{background-color: %1;}")
                                                 .arg(Styling::getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE)));
        page.view = new RecentsView(page.window.get());
        page.delegate = new Ui::RecentItemDelegate(page.view);
        page.view->setItemDelegate(page.delegate);
        page.view->setModel(Logic::GetRecentsModel());
        const int rows = Logic::GetRecentsModel()->rowCount();
        const int height = rows * Ui::getRecentsParams().itemHeight();
        page.view->setFixedSize(Utils::scaleValue(listWidth), height);
        page.window->setFixedSize(page.view->size());
        return page;
    }

    bool exposed(QWidget* _w)
    {
        return _w->isVisible() && _w->windowHandle() && _w->windowHandle()->isExposed();
    }

    const char* densityName(int _mode)
    {
        switch (_mode)
        {
        case 1:
            return "standard";
        case 2:
            return "compact";
        default:
            return "extended";
        }
    }

    // The whole list in one density.
    void shootDensities(const QString& _theme)
    {
        for (int mode = 0; mode < 3; ++mode)
        {
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), mode);
            auto page = buildPage();
            page.window->move(0, 0);
            page.window->show();
            EXPECT_TRUE(testing_support::wait_until([&] { return exposed(page.window.get()); }));
            QCoreApplication::processEvents();
            const auto image = page.window->grab().toImage();
            EXPECT_TRUE(
                testing_support::saveScreenshot(image, QStringLiteral("recents_page_%1").arg(QLatin1String(densityName(mode))), _theme));
            EXPECT_EQ(image.height(), 12 * Ui::getRecentsParams().itemHeight());
            EXPECT_GT(page.delegate->renderCount(), 0);
        }
        Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
    }

    // The screen with the elided name's tooltip up.
    void shootTooltip(const QString& _theme)
    {
        Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 1);
        auto page = buildPage();
        page.window->move(Utils::scaleValue(40), Utils::scaleValue(40));
        page.window->show();
        ASSERT_TRUE(testing_support::wait_until([&] { return exposed(page.window.get()); }));
        QApplication::setActiveWindow(page.window.get());
        QCoreApplication::processEvents();

        const auto index = Logic::GetRecentsModel()->contactIndex(elidedChat);
        ASSERT_TRUE(index.isValid());
        const QRect row = page.view->visualRect(index);
        // the name starts right of the avatar, in the row's upper half
        const QPoint onName(Ui::getRecentsParams().avatarX() + Ui::getRecentsParams().avatarSize() + Utils::scaleValue(30),
                            row.top() + Utils::scaleValue(20));
        const QPoint target = page.view->viewport()->mapToGlobal(onName);
        const auto tooltipUp = []
        {
            auto current = Tooltip::current();
            return Tooltip::isVisible() && current && current->window() && current->window()->isVisible() &&
                   current->window()->opacity() >= 1.0 && current->window()->windowHandle() &&
                   current->window()->windowHandle()->isExposed();
        };
        // the pointer comes in from the left in two steps, as a hand moves it; on a loaded machine
        // the window may not have taken the first hover, so the hand comes in again now and then
        int moved = 0;
        const auto hover = [&]
        {
            for (const int dx : {-Utils::scaleValue(12), 0})
            {
                moved |= QProcess::execute(QStringLiteral("xdotool"),
                                           {QStringLiteral("mousemove"), QString::number(target.x() + dx), QString::number(target.y())});
                QCoreApplication::processEvents();
            }
        };
        hover();
        testing_support::wait_until(tooltipUp, hover, 2000);
        EXPECT_EQ(moved, 0) << "xdotool";
        const bool up = tooltipUp();
        EXPECT_TRUE(up) << "the name's tooltip came up";
        EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Gina Alexandra Rossellini-Hartmann of the Northern Office"));
        // one more turn for the compositor to show the last frame
        const auto settle = QDateTime::currentMSecsSinceEpoch() + 300;
        testing_support::wait_until([settle] { return QDateTime::currentMSecsSinceEpoch() > settle; });
        const auto image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("recents_page_tooltip"), _theme));
        Tooltip::hide();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(screen.right()), QString::number(screen.bottom())});
        Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
    }
    // The first and last rows of ink a text widget's unit paints, in the widget's coordinates. The
    // unit is drawn into a picture three times the widget's height, so ink outside it shows too.
    std::pair<int, int> inkRows(const Ui::TextWidget* _w)
    {
        const int h = std::max(1, _w->height());
        QImage image(std::max(1, _w->width()), 3 * h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.translate(0, h);
            // drawing only refreshes the unit's colours
            const_cast<Ui::TextRendering::TextUnit&>(_w->unit()).draw(p, _w->verticalPosition());
        }
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
        {
            const auto line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(line, line + image.width(), [](QRgb _c) { return qAlpha(_c) > 0; }))
            {
                if (top < 0)
                    top = y - h;
                bottom = y - h;
            }
        }
        return {top, bottom};
    }
} // namespace recents_page_test_detail
using namespace recents_page_test_detail;

TEST_F(RecentsPage, twelveChatsInThreeDensitiesWithATooltip)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(Logic::GetRecentsModel()->rowCount(), 12);
    EXPECT_EQ(Logic::GetRecentsModel()->getDlgState(QStringLiteral("erin@example.org")).previewKind, 3);
    EXPECT_EQ(Logic::GetRecentsModel()->getDlgState(QStringLiteral("102@chat.example.org")).typings.size(), 1u);
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    shootDensities(QStringLiteral("default"));
    shootTooltip(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootDensities(QStringLiteral("dark_default"));
    shootTooltip(QStringLiteral("dark_default"));
}

// With the shipped fonts a line of 15 or 16 pixels is taller than the row's 20: every text of a
// row, in every density, must still stand inside the row's margins with its descenders whole,
// and the message's lines keep the pitch of 20.
TEST_F(RecentsPage, rowsDrawWholeLines)
{
    auto model = Logic::GetRecentsModel();
    std::vector<Data::DlgState> states;
    for (int i = 0; i < model->rowCount(); ++i)
        states.push_back(model->index(i).data(Qt::DisplayRole).value<Data::DlgState>());
    // a group's photo: the sender stands on its own line above icon and text
    auto photo = model->getDlgState(QStringLiteral("101@chat.example.org"));
    photo.previewKind = 3;
    states.push_back(photo);
    ASSERT_EQ(states.size(), 13u);

    const int line = Utils::scaleValue(20);
    for (const int view : {0, 1, 2})
    {
        Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), view);
        Ui::RecentItemWidget w(false, false);
        for (const auto& state : states)
        {
            SCOPED_TRACE(testing::Message() << densityName(view) << ", " << state.aimId.toStdString());
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, Utils::scaleValue(listWidth), Ui::getRecentsParams().itemHeight());
            w.updateFromState(state, option, Ui::RecentRowParams(), 0);
            ASSERT_EQ(w.height(), Ui::getRecentsParams().itemHeight());
            EXPECT_EQ(w.nameWidget()->height(), line);
            int shown = 0;
            for (const Ui::TextWidget* text : {w.nameWidget(), w.senderWidget(), w.messageWidget()})
            {
                if (!text->isVisibleTo(&w))
                    continue;
                ++shown;
                SCOPED_TRACE(text == w.nameWidget() ? "name" : (text == w.senderWidget() ? "sender" : "message"));
                const QRect box(text->mapTo(&w, QPoint(0, 0)), text->size());
                EXPECT_TRUE(w.contentsRect().contains(box)) << "top " << box.top() << ", height " << box.height() << " in "
                                                            << w.contentsRect().top() << " + " << w.contentsRect().height();
                // no parent cuts it
                for (auto parent = text->parentWidget(); parent != &w; parent = parent->parentWidget())
                    EXPECT_TRUE(QRect(parent->mapTo(&w, QPoint(0, 0)), parent->size()).contains(box));
                EXPECT_GT(box.height(), 0);
                EXPECT_EQ(box.height() % line, 0) << box.height();
                // the lines laid out at the pitch of 20 (a single line also keeps room for an underline
                // below, which a row never draws)
                const int lines = text->unit().getLinesCount();
                EXPECT_LE(lines * line, box.height());
                if (lines > 1)
                {
                    EXPECT_EQ(text->unit().cachedSize().height(), lines * line);
                }
                const auto [top, bottom] = inkRows(text);
                EXPECT_GE(top, 0);
                EXPECT_LT(bottom, box.height());
                if (text == w.messageWidget() && lines == 2)
                {
                    EXPECT_EQ(box.height(), 2 * line);
                }
            }
            EXPECT_GE(shown, view == 2 ? 1 : 2);
        }
    }
    Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
}
