#pragma once

#include <QWidget>

#include "gui/types/gallery.h"

namespace Ui
{
    // A page that shows one contact's content; it registers itself with the event hub while it lives.
    class PageBase : public QWidget
    {
        Q_OBJECT

    public:
        explicit PageBase(const QString& _aimId, QWidget* _parent = nullptr);
        ~PageBase() override;
        const QString& aimId() const { return aimId_; }

    private:
        QString aimId_;
    };

    // A chat's history page; what it shows comes later.
    class HistoryControlPage : public PageBase
    {
        Q_OBJECT

    public:
        using PageBase::PageBase;

        bool isPageOpen() const { return open_; }
        void setPageOpen(bool _open) { open_ = _open; }
        void scrollTo(qint64 _id) { scrolledTo_ = _id; }
        qint64 scrolledTo() const { return scrolledTo_; }
        // The terms highlighted in the page's messages.
        void setMessageHighlights(const highlightsV& _highlights) { highlights_ = _highlights; }
        void resetMessageHighlights() { highlights_.clear(); }
        const highlightsV& messageHighlights() const { return highlights_; }
        bool isRecordingPtt() const { return false; }

    private:
        bool open_ = false;
        qint64 scrolledTo_ = -1;
        highlightsV highlights_;
    };
} // namespace Ui
