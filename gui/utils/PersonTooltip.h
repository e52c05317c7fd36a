#pragma once

#include <QObject>
#include <QRect>

#include "gui/types/fstring.h"

class QTimer;

namespace Utils
{
    // The delayed card of a person under the pointer. For now it only keeps the delay: the card
    // itself is not drawn yet.
    class PersonTooltip : public QObject
    {
        Q_OBJECT

    public:
        explicit PersonTooltip(QObject* _parent);

        void show(int _kind, const Data::FString& _text, const QRect& _globalRect, int _arrowPosition, int _arrowDirection, int _x = 0,
                  int _y = 0);
        void hide();

        QTimer* delayTimer() const { return timer_; }
        // What was last asked for, so a caller can tell which person the card is for.
        const Data::FString& lastText() const { return lastText_; }
        int showCount() const { return showCount_; }
        int hideCount() const { return hideCount_; }

    private:
        QTimer* timer_;
        Data::FString lastText_;
        int showCount_ = 0;
        int hideCount_ = 0;
    };
} // namespace Utils
