#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QMap>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/history_control/PageKey.h"
#include "gui/types/close_page.h"
#include "gui/types/contact_key.h"
#include "gui/types/gallery.h"

class QStackedWidget;
class QTimer;

namespace Styling
{
    class WallpaperId;
}

namespace Ui
{
    class EmptyConnectionInfoPage;
    class HistoryControlPage;
    class PageBase;

    // The right-hand side of the messenger: one page per open chat in a stack, an empty page when
    // no chat is open. Pages of chats that were left are kept for a while and then closed.
    class HistoryControl : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void needUpdateWallpaper(const Utils::ContactKey& contactKey);
        void setTopWidget(const Ui::PageKey& _key, QWidget* _widget);
        void removeTopWidget(const Ui::PageKey& _key, bool isHistoryPage, bool isCurrent);

    public Q_SLOTS:
        void contactSelected(const QString& _aimId, qint64 _messageId = -1, const Ui::highlightsV& _highlights = {},
                             bool _ignoreScroll = false);
        void addPageToDialogHistory(const QString& _aimId);
        void clearDialogHistory();
        void switchToPrevDialogPage(bool _calledFromKeyboard);
        void switchToEmpty();
        void updateUnreads();

    public:
        // Milliseconds on a clock that only goes forward.
        using Clock = std::function<qint64()>;

        explicit HistoryControl(QWidget* _parent = nullptr);
        ~HistoryControl() override;

        Utils::ContactKey currentContactKey() const { return current_.contactKey(); }
        void setFrameCountMode(int _mode);
        int getFrameCountMode() const { return frameCountMode_; }
        void setReturnToPrevApp(bool _value);
        void notifyApplicationWindowActive(bool _active);
        void setUIActive(bool _active);
        void cancelSelection();
        QString threadParentFromFeed(const QString& _feedId, const QString& _threadId) const;

        // The page kept under _key, or null.
        PageBase* getPage(const PageKey& _key) const { return pages_.value(_key); }
        QList<PageKey> pageKeys() const { return pages_.keys(); }
        QWidget* currentPage() const;
        EmptyConnectionInfoPage* emptyPage() const { return emptyPage_; }
        const QString& unreadBadgeText() const { return unreadBadgeText_; }
        const std::deque<QString>& dialogHistory() const { return dialogHistory_; }
        // Ages of left chats come from this clock; tests move one of their own.
        void setClockForTests(Clock _clock) { clock_ = std::move(_clock); }

    private Q_SLOTS:
        void updatePages();
        void closeHistoryDialog(const QString& aimId);
        void leaveHistoryDialog(const QString& aimId);
        void mainPageChanged();
        void onContactSelected(const QString& aimId, const QString& prevAimId);
        void onBackToChats();
        void onGlobalWallpaperChanged();
        void onGlobalThemeChanged();
        void onContactWallpaperChanged(const QString& _aimId);
        void onWallpaperAvailable(const Styling::WallpaperId& _id);
        void onActiveDialogHide(const QString& _aimId, Ui::ClosePage _closePage);

    private:
        PageBase* createPage(const QString& _aimId);
        PageBase* currentPageBase() const;
        HistoryControlPage* visibleHistoryPage() const;
        void close(const PageKey& _key);
        void leave(const PageKey& _key);
        void stampLeaveTime();
        void openGallery(const QString& _aimId, Ui::MediaContentType _type);
        void openScheduled(const QString& _aimId);
        // Shows a chat's gallery or scheduled page in place of its history page.
        void showSidePage(PageBase* _page, std::optional<Ui::MediaContentType> _type);
        void updateWallpaperOf(PageBase* _page);
        void suspendOthers(const PageBase* _page);
        void offerSms(const QString& _contact, const QString& _smsNotifyContext);

        QMap<PageKey, PageBase*> pages_;
        // when each chat stopped being the current one, on the clock below
        QMap<QString, qint64> leaveTimes_;
        PageKey current_;
        QTimer* cacheTimer_;
        QStackedWidget* stack_;
        EmptyConnectionInfoPage* emptyPage_;
        std::deque<QString> dialogHistory_;
        int frameCountMode_ = 0;
        QString unreadBadgeText_;
        PageKey lastOpened_;
        qint64 lastOpenedMessage_ = -1;
        bool returnToPrevApp_ = false;
        QElapsedTimer monotonic_;
        Clock clock_;
    };
} // namespace Ui
