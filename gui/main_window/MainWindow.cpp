#include "gui/main_window/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "common.shared/config/config.h"
#include "gui/main_window/AppsPage.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    MainWindow::MainWindow(QApplication*, bool, bool, const QString&)
    {
        setObjectName(QStringLiteral("MainWindow"));
        setAccessibleName(QStringLiteral("AS MainWindow"));
        const auto title = config::get().translation(config::translations::app_title);
        setWindowTitle(QString::fromUtf8(title.data(), int(title.size())));
        setMinimumSize(640, 480);
        appsPage_ = new AppsPage(this);
        Utils::InterConnector::instance().setMainWindow(this);
        connect(this, &MainWindow::needActivate, this, &MainWindow::activate);
    }

    MainWindow::~MainWindow()
    {
        auto& hub = Utils::InterConnector::instance();
        if (hub.getMainWindow() == this)
            hub.setMainWindow(nullptr);
    }

    void MainWindow::initWindow(bool _show)
    {
        resize(1000, 700);
        if (_show)
            show();
    }

    void MainWindow::activate()
    {
        show();
        raise();
        activateWindow();
    }

    void MainWindow::showMessengerPage()
    {
        appsPage_->showMessengerPage();
    }

    MainPage* MainWindow::getMessengerPage() const
    {
        return appsPage_->getMessengerPage();
    }

    bool MainWindow::isMessengerPageCurrent() const
    {
        return appsPage_->isMessengerPageCurrent();
    }

    void MainWindow::prepareForExit()
    {
        Utils::InterConnector::instance().setExiting();
        hide();
    }

    QRect MainWindow::screenAvailableGeometry() const
    {
        const auto s = screen();
        return s ? s->availableGeometry() : QRect();
    }

    QRect MainWindow::getScreenGeometry() const
    {
        const auto native = windowHandle();
        if (!native)
            return QRect();
        const auto s = QGuiApplication::screenAt(native->geometry().center());
        return s ? s->geometry() : QRect();
    }
} // namespace Ui
