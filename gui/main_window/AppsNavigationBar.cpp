#include "gui/main_window/AppsNavigationBar.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>

#include "common.shared/utils/testing.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace apps_navigation_detail
    {
        constexpr int kBarWidth = 69;
        constexpr int kGroupWidth = 68;
        constexpr int kScrollAreaMaxWidth = 66;
        constexpr int kIconSize = 28;

        bool isButtonTab(const QString& _type)
        {
            return Utils::MiniApps::isAmailApp(_type) || Utils::MiniApps::isMelkApp(_type);
        }

        // The built-in icons of a tab, or empty paths for other types.
        std::pair<QString, QString> builtInIcons(const QString& _type)
        {
            if (_type == QLatin1String("messenger"))
                return {QStringLiteral(":/tab/chats"), QStringLiteral(":/tab/chats_active")};
            if (_type == QLatin1String("calls") || _type == QLatin1String("voip"))
                return {QStringLiteral(":/tab/calls"), QStringLiteral(":/tab/calls_active")};
            return {};
        }
    } // namespace apps_navigation_detail

    AppsNavigationBar::AppsNavigationBar(QWidget* _parent)
        : QWidget(_parent), appsBar_(new AppsBar(nullptr)), bottomBar_(new AppsBar(this)), scrollArea_(new QScrollArea(this))
    {
        using namespace apps_navigation_detail;
        qRegisterMetaType<OpenTabType>("OpenTabType");
        Testing::markForAutomation(appsBar_, QStringLiteral("AS AppsNavigationBar AppsBar"));
        auto layout = Utils::emptyVLayout(this);
        appsBar_->layout()->setSizeConstraint(QLayout::SetFixedSize);

        Testing::markForAutomation(scrollArea_, QStringLiteral("AS AppsNavigationBar ScrollArea"));
        scrollArea_->setStyleSheet(QStringLiteral("border: none; background-color: transparent;"));
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setMaximumWidth(Utils::scaleValue(kScrollAreaMaxWidth));
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto content = new QWidget(scrollArea_);
        content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        content->setContentsMargins(Utils::scaleValue(2), 0, 0, 0);
        auto contentLayout = Utils::emptyVLayout(content);
        contentLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        contentLayout->addWidget(appsBar_);
        scrollArea_->setWidget(content);
        scrollArea_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        scrollArea_->setAlignment(Qt::AlignCenter);
        layout->addWidget(scrollArea_);

        const int m = Utils::scaleValue(6);
        bottomBar_->setContentsMargins(m, m, m, m);
        layout->addWidget(bottomBar_);
        setFixedWidth(Utils::scaleValue(kBarWidth));

        connect(appsBar_, &SimpleListWidget::clicked, this,
                [this](int _index)
                {
                    selectTab(appsBar_, _index, OpenTabType::plain);
                    if (auto item = appsBar_->itemAt(_index))
                        scrollArea_->ensureWidgetVisible(item, 50, 50);
                });
        connect(appsBar_, &SimpleListWidget::rightClicked, this, [this](int _index) { onRightClick(appsBar_, _index); });
        connect(bottomBar_, &SimpleListWidget::clicked, this, [this](int _index) { selectTab(bottomBar_, _index, OpenTabType::plain); });
        connect(bottomBar_, &SimpleListWidget::rightClicked, this, [this](int _index) { onRightClick(bottomBar_, _index); });
    }

    int AppsNavigationBar::barWidth()
    {
        return Utils::scaleValue(apps_navigation_detail::kGroupWidth);
    }

    QString AppsNavigationBar::getTabType(AppsBar* _bar, int _index) const
    {
        if (auto item = qobject_cast<AppBarItem*>(_bar ? _bar->itemAt(_index) : nullptr))
            return item->getType();
        qCritical("type of tab by index %d cannot be identified", _index);
        return {};
    }

    std::pair<AppsBar*, int> AppsNavigationBar::findTab(const QString& _type) const
    {
        for (auto bar : {appsBar_, bottomBar_})
        {
            for (int i = 0; i < bar->count(); ++i)
            {
                if (getTabType(bar, i) == _type)
                    return {bar, i};
            }
        }
        return {nullptr, -1};
    }

    int AppsNavigationBar::indexOfType(AppsBar* _bar, const QString& _type)
    {
        for (int i = 0; i < _bar->count(); ++i)
        {
            if (auto item = qobject_cast<AppBarItem*>(_bar->itemAt(i)); item && item->getType() == _type)
                return i;
        }
        return -1;
    }

    int AppsNavigationBar::insertPosition(const QString& _type, const QStringList& _order, AppsBar* _bar)
    {
        auto p = _order.indexOf(_type);
        if (p < 0)
            p = _order.size();
        for (int k = p - 1; k >= 0; --k)
        {
            if (const auto i = indexOfType(_bar, _order.at(k)); i >= 0)
                return i + 1;
        }
        return 0;
    }

    AppBarItem* AppsNavigationBar::addTabToBar(AppsBar* _bar, int _index, const AppMetadata& _app)
    {
        _bar->layout()->invalidate();
        if (const auto old = indexOfType(_bar, _app.id_); old >= 0)
        {
            _bar->removeItemAt(old);
            if (_index > old)
                --_index;
        }
        AppBarItem* item = nullptr;
        if (_app.id_ == Utils::MiniApps::getCalendarId())
            item = new CalendarItem(_app.id_, _app.icon_, _app.iconActive_, this);
        else
            item = new AppBarItem(_app.id_, _app.icon_, _app.iconActive_, this);
        item->setName(_app.title_);
        if (_app.id_ == Utils::MiniApps::getSharedMiniAppId())
            item->hide();
        _bar->insertItem(item, _index);
        if (_bar->count() == 1)
            _bar->setCurrentIndex(0);
        _bar->updateGeometry();
        return item;
    }

    AppBarItem* AppsNavigationBar::addTab(const QStringList& _order, const AppMetadata& _app)
    {
        return addTabToBar(appsBar_, insertPosition(_app.id_, _order, appsBar_), _app);
    }

    AppBarItem* AppsNavigationBar::addBottomTab(const AppMetadata& _app)
    {
        auto item = addTabToBar(bottomBar_, -1, _app);
        bottomBar_->clearSelection();
        return item;
    }

    void AppsNavigationBar::removeTab(const QString& _type)
    {
        for (auto bar : {appsBar_, bottomBar_})
        {
            if (const auto i = indexOfType(bar, _type); i >= 0)
            {
                bar->removeItemAt(i);
                return;
            }
        }
    }

    bool AppsNavigationBar::hasTab(const QString& _type) const
    {
        return indexOfType(appsBar_, _type) >= 0 || indexOfType(bottomBar_, _type) >= 0;
    }

    QString AppsNavigationBar::currentTab() const
    {
        for (auto bar : {appsBar_, bottomBar_})
        {
            if (auto item = qobject_cast<AppBarItem*>(bar->itemAt(bar->getCurrentIndex())))
                return item->getType();
        }
        return {};
    }

    void AppsNavigationBar::clearAppsBarSelection()
    {
        appsBar_->clearSelection();
    }

    void AppsNavigationBar::updateTabIcons(const QString& _type)
    {
        const auto index = indexOfType(appsBar_, _type);
        auto item = qobject_cast<AppBarItem*>(appsBar_->itemAt(index));
        if (!item)
            return;
        // no mini app holds icons of its own yet: only the built-in tabs are drawn again
        const auto [icon, active] = apps_navigation_detail::builtInIcons(_type);
        if (icon.isEmpty())
            return;
        const QSize size(apps_navigation_detail::kIconSize, apps_navigation_detail::kIconSize);
        item->setNormalPixmap(Utils::StyledPixmap::scaled(icon, size, Styling::ThemeColorKey{Styling::StyleVariable::BASE_SECONDARY}));
        item->setHoverPixmap(Utils::StyledPixmap::scaled(icon, size, Styling::ThemeColorKey{Styling::StyleVariable::BASE_SECONDARY_HOVER}));
        item->setActivePixmap(Utils::StyledPixmap::scaled(active, size, Styling::ThemeColorKey{Styling::StyleVariable::PRIMARY}));
    }

    void AppsNavigationBar::updateTabFields(const QString& _type)
    {
        // the fields come from a mini app, and the container holds none yet
        Q_UNUSED(_type)
    }

    void AppsNavigationBar::selectTab(const QString& _type, OpenTabType _openType)
    {
        const auto [bar, index] = findTab(_type);
        if (bar && index != bar->getCurrentIndex())
            selectTab(bar, index, _openType);
    }

    void AppsNavigationBar::selectTab(AppsBar* _bar, int _index, OpenTabType _openType)
    {
        const auto oldTab = currentTab();
        const auto newTab = getTabType(_bar, _index);
        if (_openType != OpenTabType::quiet)
            Q_EMIT appTabClicked(newTab, oldTab, _openType);
        if (newTab == oldTab)
            return;
        if (apps_navigation_detail::isButtonTab(newTab))
        {
            if (auto item = _bar->itemAt(_index))
                item->setHoverState(false);
            return;
        }
        (_bar == appsBar_ ? bottomBar_ : appsBar_)->clearSelection();
        _bar->setCurrentIndex(_index);
        Q_EMIT appTabClicked(newTab, oldTab, _openType);
    }

    void AppsNavigationBar::onRightClick(AppsBar* _bar, int _index)
    {
        const auto type = getTabType(_bar, _index);
        const auto mods = QApplication::keyboardModifiers();
        if (type == QLatin1String("settings") && mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::AltModifier) &&
            mods.testFlag(Qt::ShiftModifier))
        {
            Q_EMIT Utils::InterConnector::instance().showDebugSettings();
        }
    }

    void AppsNavigationBar::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.fillRect(rect(), Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
        const int w = Utils::scaleValue(1);
        p.fillRect(QRect(width() - w, 0, w, height()), Styling::getColor(Styling::StyleVariable::BASE_BRIGHT));
    }
} // namespace Ui
