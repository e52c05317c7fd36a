#pragma once

#include <set>

#include <QAbstractButton>
#include <QObject>
#include <QPoint>
#include <QTimer>

class QLabel;

namespace Ui
{
    class MainWindow;

    // A title-bar button: a flat background of the hover and pressed colours with an SVG icon.
    class TitleBarButton : public QAbstractButton
    {
        Q_OBJECT

    public:
        TitleBarButton(QWidget* _parent, const QString& _iconPath);

        void setDefaultImage(const QString& _iconPath);
        const QString& defaultImage() const { return iconPath_; }
        void setBackgroundRoles(int _normal, int _hover, int _pressed);
        void setIconHoverRole(int _role) { iconHover_ = _role; }

    protected:
        void paintEvent(QPaintEvent*) override;
        void enterEvent(QEvent*) override;
        void leaveEvent(QEvent*) override;

    private:
        QString iconPath_;
        int normal_ = 0;
        int hover_ = 0;
        int pressed_ = 0;
        int iconHover_ = -1;
        bool hovered_ = false;
    };

    // Watches the title widget: drags move the window, the logo opens the window menu.
    class TitleWidgetEventFilter : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void doubleClick();
        void logoDoubleClick();
        void moveRequest(QPoint);
        void checkPosition();

    public:
        TitleWidgetEventFilter(MainWindow* _parent, QLabel* _logo);

        void addIgnoredWidget(QWidget* _widget);
        bool eventFilter(QObject* _obj, QEvent* _event) override;
        void showSystemMenu(int _x, int _y);
        bool isSystemMenuPending() const { return menuTimer_.isActive(); }

    private:
        bool dragging_ = false;
        QPoint pressPos_;
        MainWindow* mainWindow_;
        QLabel* logo_;
        std::set<QObject*> ignored_;
        QTimer menuTimer_;
    };
} // namespace Ui
