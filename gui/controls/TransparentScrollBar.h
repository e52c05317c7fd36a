#pragma once

#include <QScrollArea>

namespace Ui
{
    // A scroll area whose vertical bar is a thin handle over a transparent track.
    class ScrollAreaWithTrScrollBar : public QScrollArea
    {
        Q_OBJECT

    public:
        explicit ScrollAreaWithTrScrollBar(QWidget* _parent);

        // The content keeps the page's background: it is made transparent.
        void setWidget(QWidget* _widget);

    private:
        void updateStyle();
    };

    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarV(QWidget* _parent);
} // namespace Ui
