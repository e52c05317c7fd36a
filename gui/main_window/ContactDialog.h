#pragma once

#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/types/contact_key.h"
#include "gui/types/gallery.h"

class QLabel;

namespace Ui
{
    // The chat area of the messenger page. Chat pages come with the history; for now it shows the
    // name of the chat selected and keeps the selection it was asked for.
    class ContactDialog : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    public:
        struct Selection
        {
            QString aimId;
            qint64 messageId = -1;
            highlightsV highlights;
            bool ignoreScroll = false;
        };

        explicit ContactDialog(QWidget* _parent = nullptr);

        const Selection& lastSelection() const { return selection_; }
        QString shownName() const;

        void notifyApplicationWindowActive(bool _active);
        void notifyUIActive(bool _active) { uiActive_ = _active; }
        bool isUIActive() const { return uiActive_; }
        void setFrameCountMode(int _mode) { frameCountMode_ = _mode; }
        int getFrameCountMode() const { return frameCountMode_; }
        Utils::ContactKey currentContactKey() const;
        // No thread pages yet.
        QString threadOriginChat(const QString&, const QString&) const { return QString(); }
        void setGoBackVisible(bool _visible) { goBackVisible_ = _visible; }
        void hideTopWidget() {}

    public Q_SLOTS:
        void onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, bool _ignoreScroll);
        void onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights);

    private:
        QLabel* name_;
        Selection selection_;
        int frameCountMode_ = 0;
        bool uiActive_ = false;
        bool goBackVisible_ = false;
    };
} // namespace Ui
