#pragma once

#include <QMap>

#include "gui/controls/BackgroundWidget.h"
#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/history_control/PageKey.h"
#include "gui/types/contact_key.h"
#include "gui/types/gallery.h"

class QStackedWidget;
class QVBoxLayout;

namespace Ui
{
    class HistoryControl;

    // The chat view of the messenger page: the chat's wallpaper behind the history control, and
    // above it the top widget (the header) of the page shown.
    class ContactDialog : public BackgroundWidget, public IEscapeCancellable
    {
        Q_OBJECT

    public:
        // The last chat the dialog was asked to show.
        struct Selection
        {
            QString aimId;
            qint64 messageId = -1;
            highlightsV highlights;
            bool ignoreScroll = false;
        };

        explicit ContactDialog(QWidget* _parent = nullptr);

        const Selection& lastSelection() const { return selection_; }
        // The display name of the chat shown; empty without one.
        QString shownName() const;

        void notifyApplicationWindowActive(bool _active);
        void notifyUIActive(bool _active);
        void setFrameCountMode(int _mode);
        int getFrameCountMode() const;
        Utils::ContactKey currentContactKey() const;
        QString threadOriginChat(const QString& _feedId, const QString& _threadId) const;
        void setGoBackVisible(bool _visible);
        void hideTopWidget();

        QStackedWidget* topWidgetStack() const { return topWidgetStack_; }

    public Q_SLOTS:
        void onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, bool _ignoreScroll);
        void onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights);
        HistoryControl* historyControl() const { return historyControl_; }

    private Q_SLOTS:
        void onGlobalThemeChanged();

    private:
        void onSetTopWidget(const Ui::PageKey& _key, QWidget* _widget);
        void onRemoveTopWidget(const Ui::PageKey& _key, bool _isHistoryPage, bool _isCurrent);

        HistoryControl* historyControl_;
        QStackedWidget* topWidgetStack_ = nullptr;
        QMap<PageKey, QWidget*> topWidgets_;
        QVBoxLayout* layout_;
        Selection selection_;
    };
} // namespace Ui
