#pragma once

#include <QWidget>

#include "gui/controls/AppsBar.h"

class QScrollArea;

// How an app tab is opened.
enum class OpenTabType
{
    // picked directly: the apps history is cleared
    plain = 0,
    // opened from another app, a link or a request: recorded in the history
    fromOtherApp = 1,
    // a return to the previous app
    back = 2,
    // the bar emits once, after the change, and leaves the sidebar alone
    quiet = 3,
};
Q_DECLARE_METATYPE(OpenTabType)

namespace Ui
{
    // One app tab's description.
    struct AppMetadata
    {
        QString id_;
        QString title_;
        QString icon_;
        QString iconActive_;
    };

    // The narrow bar of app tabs on the left of the apps page: an upper group in the order the
    // apps page gives and a lower group (settings). It reports choices; the page shows things.
    class AppsNavigationBar : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void appTabClicked(const QString& _newTab, const QString& _oldTab, OpenTabType _openType);
        void reloadWebPage(const QString& _pageType);

    public Q_SLOTS:
        void selectTab(const QString& _type, OpenTabType _openType = OpenTabType::plain);
        void selectTab(Ui::AppsBar* _bar, int _index, OpenTabType _openType = OpenTabType::plain);
        void onRightClick(Ui::AppsBar* _bar, int _index);

    public:
        explicit AppsNavigationBar(QWidget* _parent = nullptr);

        AppBarItem* addTab(const QStringList& _order, const AppMetadata& _app);
        AppBarItem* addBottomTab(const AppMetadata& _app);
        void removeTab(const QString& _type);
        bool hasTab(const QString& _type) const;
        QString currentTab() const;
        void clearAppsBarSelection();
        void updateTabIcons(const QString& _type);
        void updateTabFields(const QString& _type);
        void resetStatusButton() {}

        AppsBar* appsBar() const { return appsBar_; }
        AppsBar* bottomBar() const { return bottomBar_; }

        static int barWidth();

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        QString getTabType(AppsBar* _bar, int _index) const;
        std::pair<AppsBar*, int> findTab(const QString& _type) const;
        static int indexOfType(AppsBar* _bar, const QString& _type);
        static int insertPosition(const QString& _type, const QStringList& _order, AppsBar* _bar);
        AppBarItem* addTabToBar(AppsBar* _bar, int _index, const AppMetadata& _app);

        AppsBar* appsBar_;
        AppsBar* bottomBar_;
        QScrollArea* scrollArea_;
    };
} // namespace Ui
