#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The flash of a row or block the user jumped to: a tint in the chat's primary colour fades in,
// holds and fades out. The owner paints its bubble over with getQuoteColor while it is valid.
class QuoteColorAnimation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor quoteColor READ getQuoteColor WRITE setQuoteColor)

public:
    // The steps of one flash, in ms.
    struct Steps
    {
        int delay = 250;
        int fadeIn = 300;
        int hold = 150;
        int fadeOut = 300;
    };
    // Shared by every flash; tests shorten it.
    static Steps& steps();

    // _parent is the widget to repaint.
    explicit QuoteColorAnimation(QObject* _parent);

    void setAimId(const QString& _aimId);
    // For blocks over media: the tint stays see-through.
    void setSemiTransparent();
    // Later starts do nothing; a running flash ends as usual.
    void deactivate();
    bool isActive() const { return running_; }

    QColor getQuoteColor() const { return quoteColor_; }
    void setQuoteColor(const QColor& _color);

    // Ignored while a flash runs, so a second jump does not restart it.
    void startQuoteAnimation();

private:
    QColor primaryWithAlpha(int _alpha) const;
    void fadeIn();
    void hold();
    void fadeOut();
    void finish();
    void repaintParent();

    QString aimId_;
    QColor quoteColor_;
    int maxAlpha_ = 255;
    bool enabled_ = true;
    bool running_ = false;
};
