#pragma once

#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>

#include "gui/styles/ThemeColorKey.h"

namespace Ui
{
    // A label whose text colour follows the theme and the mouse; elides to its width.
    class LabelEx : public QLabel
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();

    public:
        explicit LabelEx(QWidget* _parent);

        void setColor(const Styling::ThemeColorKey& _color);
        void setColor(const QColor& _color);
        void setColors(const Styling::ThemeColorKey& _default, const Styling::ThemeColorKey& _hover, const Styling::ThemeColorKey& _active);
        void setElideMode(Qt::TextElideMode _mode);
        Qt::TextElideMode elideMode() const { return elideMode_; }
        QColor textColor() const { return palette().color(QPalette::WindowText); }

    private Q_SLOTS:
        void updateColor();

    protected:
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        void applyKey(const Styling::ThemeColorKey& _key);

        Qt::TextElideMode elideMode_ = Qt::ElideNone;
        QString cachedText_;
        QString elidedText_;
        QPoint pressPos_;
        Styling::ColorContainer currentColor_;
        Styling::ThemeColorKey defaultColor_;
        Styling::ThemeColorKey hoverColor_;
        Styling::ThemeColorKey activeColor_;
        bool hovered_ = false;
        bool pressed_ = false;
    };

    // One picture, from a resource or a file, aligned in the widget with an offset.
    class PictureWidget : public QWidget
    {
        Q_OBJECT

    public:
        PictureWidget(QWidget* _parent, const QString& _name = QString(), bool _fromFile = false);
        void setImage(const QString& _name, bool _fromFile = false);
        void setImage(const QPixmap& _pixmap, int _radius = -1);
        void setAlignment(Qt::Alignment _alignment);
        void setOffsets(int _x, int _y);
        const QPixmap& pixmap() const { return pixmap_; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        QPixmap pixmap_;
        int offsetX_ = 0;
        int offsetY_ = 0;
        Qt::Alignment alignment_ = Qt::AlignCenter;
    };

    // A two-column tree whose columns take 65 % and 30 % of its width.
    class SizedView : public QTreeView
    {
        Q_OBJECT

    public:
        explicit SizedView(QWidget* _parent = nullptr);

    protected:
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
    };

    class Splitter : public QSplitter
    {
        Q_OBJECT

    Q_SIGNALS:
        void moved(int _desiredPos, int _resultPos, int _index);

    public:
        Splitter(Qt::Orientation _orientation, QWidget* _parent = nullptr) : QSplitter(_orientation, _parent) {}

    protected:
        QSplitterHandle* createHandle() override;
    };

    class SplitterHandle : public QSplitterHandle
    {
        Q_OBJECT

    public:
        SplitterHandle(Qt::Orientation _orientation, QSplitter* _parent);

    private Q_SLOTS:
        void updateColor();

    protected:
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseMoveEvent(QMouseEvent* _e) override;

    private:
        int mouseOffset_ = 0;
    };

    class StackedWidget : public QStackedWidget
    {
        Q_OBJECT

    public:
        explicit StackedWidget(QWidget* _parent = nullptr);
        int addTab(QWidget* _widget);
    };
} // namespace Ui
