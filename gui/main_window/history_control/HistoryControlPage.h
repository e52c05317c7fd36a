#pragma once

#include <QStringList>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/history_control/PageKey.h"
#include "gui/main_window/history_control/history/History.h"
#include "gui/types/contact_key.h"
#include "gui/types/gallery.h"

namespace Ui
{
    // A page of the chat area. The history control drives every page through these operations; a
    // chat's history page (not its scheduled view) registers itself with the event hub while it lives.
    class PageBase : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void switchToPrevDialog(bool _byKeyboard);

    public:
        enum class FirstInit
        {
            No,
            Yes,
        };

        explicit PageBase(const QString& _aimId, QWidget* _parent = nullptr);
        PageBase(const Utils::ContactKey& _key, int _pageType, QWidget* _parent = nullptr);
        ~PageBase() override;

        const QString& aimId() const { return key_.aimId_; }
        const Utils::ContactKey& getContactKey() const { return key_; }
        PageKey getPageKey() const { return PageKey(key_.aimId_, key_.isScheduled_, pageType_); }

        virtual void clearSelecting() {}
        virtual void suspendVisibleItems() {}
        virtual void pageLeave() {}
        virtual void pageHidden() { pageLeave(); }
        virtual void setUnreadBadgeText(const QString&) {}
        virtual void resetMessageHighlights() {}
        virtual void setHighlights(const highlightsV&) {}
        virtual void updateWidgetsTheme() {}
        virtual void setPrevChatButtonVisible(bool) {}
        virtual void setHeaderVisible(bool) {}
        virtual void initFor(qint64, hist::scroll_mode_type, FirstInit) {}
        virtual void open() {}
        virtual QWidget* getTopWidget() const { return nullptr; }
        virtual void pageOpen() {}
        virtual void notifyVisibleItemsRead() {}
        virtual void feedSelected() {}

    private:
        Utils::ContactKey key_;
        int pageType_ = PageKey::History;
    };

    // A chat's history page; what it shows comes later. Until then it keeps what it was told, in
    // order, so that the chat area's behaviour can be checked.
    class HistoryControlPage : public PageBase
    {
        Q_OBJECT

    public:
        explicit HistoryControlPage(const QString& _aimId, QWidget* _parent = nullptr);
        HistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent);

        bool isPageOpen() const { return open_; }
        void setPageOpen(bool _open) { open_ = _open; }
        void scrollTo(qint64 _id) { scrolledTo_ = _id; }
        qint64 scrolledTo() const { return scrolledTo_; }
        // The terms highlighted in the page's messages.
        void setMessageHighlights(const highlightsV& _highlights) { highlights_ = _highlights; }
        const highlightsV& messageHighlights() const { return highlights_; }
        bool isRecordingPtt() const { return false; }

        void clearSelecting() override { record(QStringLiteral("clearSelecting")); }
        void suspendVisibleItems() override { record(QStringLiteral("suspendVisibleItems")); }
        void pageLeave() override;
        void pageHidden() override;
        void setUnreadBadgeText(const QString& _text) override { badgeText_ = _text; }
        void resetMessageHighlights() override;
        void setHighlights(const highlightsV& _highlights) override;
        void setPrevChatButtonVisible(bool _visible) override { prevChatButtonVisible_ = _visible; }
        void setHeaderVisible(bool _visible) override { headerVisible_ = _visible; }
        void initFor(qint64 _id, hist::scroll_mode_type _mode, FirstInit _firstInit) override;
        void open() override;
        QWidget* getTopWidget() const override { return topWidget_; }
        void pageOpen() override;
        void notifyVisibleItemsRead() override { record(QStringLiteral("notifyVisibleItemsRead")); }
        void updateWidgetsTheme() override { record(QStringLiteral("updateWidgetsTheme")); }

        // What the messages area and its layout are asked to do by the chat area.
        void updateItemsVisibility() { record(QStringLiteral("updateItemsVisibility")); }
        void resetShiftingParams() { record(QStringLiteral("resetShiftingParams")); }
        // The application became active or inactive while this page is shown.
        void setUIActive(bool _active) { record(_active ? QStringLiteral("uiActive") : QStringLiteral("uiInactive")); }
        void setBotParameters(const std::optional<QString>& _params) { botParameters_ = _params; }
        const std::optional<QString>& botParameters() const { return botParameters_; }
        // The bot chat's history is empty, so the user has to start the bot first.
        bool needsBotStart() const { return needsBotStart_; }
        void setNeedsBotStart(bool _needed) { needsBotStart_ = _needed; }

        int features() const { return features_; }
        int mode() const { return mode_; }
        const QString& unreadBadgeText() const { return badgeText_; }
        bool isPrevChatButtonVisible() const { return prevChatButtonVisible_; }
        bool isHeaderVisible() const { return headerVisible_; }
        const QStringList& callsForTests() const { return calls_; }
        void clearCallsForTests() { calls_.clear(); }

    public Q_SLOTS:
        void scrollToBottom() { record(QStringLiteral("scrollToBottom")); }
        void onWallpaperChanged(const Utils::ContactKey& _key);

    private:
        void record(const QString& _call) { calls_.push_back(_call); }

        bool open_ = false;
        qint64 scrolledTo_ = -1;
        highlightsV highlights_;
        std::optional<QString> botParameters_;
        bool needsBotStart_ = false;
        QWidget* topWidget_ = nullptr;
        int features_ = 0;
        int mode_ = 0;
        QString badgeText_;
        bool prevChatButtonVisible_ = false;
        bool headerVisible_ = false;
        QStringList calls_;
    };

    // The one place where the chat area makes a chat's history page.
    HistoryControlPage* makeHistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent);
} // namespace Ui
