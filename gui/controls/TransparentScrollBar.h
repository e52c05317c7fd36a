#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QPropertyAnimation;
class QResizeEvent;
class QScrollBar;
class QTimer;

namespace Utils
{
    class GraphicsOpacityEffect;
}

namespace Ui
{
    // Fades one widget between two opacities; without noAutoHide it fades out by itself 2 s after
    // the last fade-in.
    class TransparentAnimation : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void fadeOutStarted();

    public Q_SLOTS:
        void fadeIn();
        void fadeOut();

    public:
        TransparentAnimation(float _minOpacity, float _maxOpacity, QWidget* _host, bool _noAutoHide = false);
        ~TransparentAnimation() override;

        double opacity() const;
        void setOpacity(double _opacity);

        QPropertyAnimation* animation() const { return animation_; }
        QTimer* hideTimer() const { return hideTimer_; }

    private:
        float minOpacity_;
        float maxOpacity_;
        QWidget* host_;
        QPointer<Utils::GraphicsOpacityEffect> opacityEffect_;
        QPropertyAnimation* animation_;
        QTimer* hideTimer_ = nullptr;
    };

    // The draggable handle of an overlay scroll bar.
    class TransparentScrollButton : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void fadeOutStarted();
        void moved(QPoint _globalPos);

    public Q_SLOTS:
        void fadeIn();
        void fadeOut();

    public:
        TransparentScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark);

        virtual void hoverOn() = 0;
        virtual void hoverOff() = 0;

        bool isHovered() const { return isHovered_; }
        QColor currentColor() const;
        QPoint pressPos() const { return pressPos_; }
        TransparentAnimation* fadeAnimation() const { return fadeAnimation_; }

    protected:
        void mousePressEvent(QMouseEvent* _event) override;
        void mouseMoveEvent(QMouseEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;

        // Both size animations towards the thickness, from the current maximum.
        void animateThickness(int _current, int _target);

        QPropertyAnimation* maxSizeAnimation_;
        QPropertyAnimation* minSizeAnimation_;
        TransparentAnimation* fadeAnimation_;
        QPoint pressPos_;
        bool isHovered_ = false;
        bool isDark_;
    };

    class TransparentScrollButtonV : public TransparentScrollButton
    {
        Q_OBJECT

    public:
        TransparentScrollButtonV(QWidget* _parent, bool _noAutoHide = false, bool _isDark = false);

        void hoverOn() override;
        void hoverOff() override;

        int getNormalWidth() const { return normalThickness_; }
        int getHoverWidth() const { return hoverThickness_; }
        int getMinHeight() const { return minLength_; }

    private:
        int normalThickness_;
        int hoverThickness_;
        int minLength_;
    };

    class TransparentScrollButtonH : public TransparentScrollButton
    {
        Q_OBJECT

    public:
        TransparentScrollButtonH(QWidget* _parent, bool _noAutoHide = false, bool _isDark = false);

        void hoverOn() override;
        void hoverOff() override;

        int getNormalHeight() const { return normalThickness_; }
        int getHoverHeight() const { return hoverThickness_; }
        int getMinWidth() const { return minLength_; }

    private:
        int normalThickness_;
        int hoverThickness_;
        int minLength_;
    };

    // The track of an overlay scroll bar laid over the edge of a view. The view's native bar stays
    // the model of the position (switched off); this bar reads it and sets it on drags and clicks.
    class TransparentScrollBar : public QWidget
    {
        Q_OBJECT

    public Q_SLOTS:
        virtual void updatePos() = 0;

    private Q_SLOTS:
        void onScrollBtnMoved(QPoint _globalPos);

    public:
        TransparentScrollBar(bool _keepButtonVisible = false, bool _isDark = false);
        ~TransparentScrollBar() override;

        void setGetContentSizeFunc(std::function<QSize()> _getContentSize);
        void setScrollArea(QAbstractScrollArea* _area);
        void init();

        void fadeIn();
        void fadeOut();

        QPointer<TransparentScrollButton> getScrollButton() const { return scrollButton_; }
        QScrollBar* getDefaultScrollBar() const { return scrollBar_; }
        TransparentAnimation* fadeAnimation() const { return fadeAnimation_; }
        QWidget* view() const { return view_; }

        virtual double calcButtonHeight() = 0;
        virtual double calcButtonWidth() = 0;
        virtual double calcScrollBarRatio() = 0;
        virtual QPointer<TransparentScrollButton> createScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark) = 0;
        virtual void setDefaultScrollBar(QAbstractScrollArea* _area) = 0;
        virtual void onResize(QResizeEvent* _event) = 0;
        virtual void moveToGlobalPos(QPoint _globalPos) = 0;

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void mousePressEvent(QMouseEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;

        // The content size along one axis; 0 or less is nothing to scroll.
        QSize contentSize() const;
        // The global position of the view's top-left corner.
        QPoint viewGlobalTopLeft() const;

        QPointer<QWidget> view_;
        std::function<QSize()> getContentSize_;
        QScrollBar* scrollBar_ = nullptr;
        TransparentAnimation* fadeAnimation_;
        QPointer<TransparentScrollButton> scrollButton_;
        bool keepButtonVisible_;
        bool isDark_;
    };

    class TransparentScrollBarV : public TransparentScrollBar
    {
        Q_OBJECT

    public Q_SLOTS:
        void updatePos() override;

    public:
        TransparentScrollBarV(bool _keepButtonVisible = false, bool _isDark = false);

        double calcButtonHeight() override;
        double calcButtonWidth() override;
        double calcScrollBarRatio() override;
        QPointer<TransparentScrollButton> createScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark) override;
        void setDefaultScrollBar(QAbstractScrollArea* _area) override;
        void onResize(QResizeEvent* _event) override;
        void moveToGlobalPos(QPoint _globalPos) override;
    };

    class TransparentScrollBarH : public TransparentScrollBar
    {
        Q_OBJECT

    public Q_SLOTS:
        void updatePos() override;

    public:
        TransparentScrollBarH(bool _keepButtonVisible = false, bool _isDark = false);

        double calcButtonHeight() override;
        double calcButtonWidth() override;
        double calcScrollBarRatio() override;
        QPointer<TransparentScrollButton> createScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark) override;
        void setDefaultScrollBar(QAbstractScrollArea* _area) override;
        void onResize(QResizeEvent* _event) override;
        void moveToGlobalPos(QPoint _globalPos) override;
    };
} // namespace Ui
