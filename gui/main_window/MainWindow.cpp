#include "gui/main_window/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "common.shared/config/config.h"
#include "gui/controls/TextEditEx.h"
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
        Utils::InterConnector::instance().setMainWindow(this);
        connect(this, &MainWindow::needActivate, this, &MainWindow::activate);

        using ft = core::data::format_type;
        const std::tuple<ft, const char*, QKeySequence> formats[] = {
            {ft::bold, QT_TRANSLATE_NOOP("context_menu", "Bold"), QKeySequence(Qt::CTRL | Qt::Key_B)},
            {ft::italic, QT_TRANSLATE_NOOP("context_menu", "Italic"), QKeySequence(Qt::CTRL | Qt::Key_I)},
            {ft::underline, QT_TRANSLATE_NOOP("context_menu", "Underline"), QKeySequence(Qt::CTRL | Qt::Key_U)},
            {ft::strikethrough, QT_TRANSLATE_NOOP("context_menu", "Strikethrough"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)},
            {ft::inline_code, QT_TRANSLATE_NOOP("context_menu", "Monospace"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
            {ft::link, QT_TRANSLATE_NOOP("context_menu", "Link"), QKeySequence(Qt::CTRL | Qt::Key_K)},
            {ft::unordered_list, QT_TRANSLATE_NOOP("context_menu", "Unordered list"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_8)},
            {ft::ordered_list, QT_TRANSLATE_NOOP("context_menu", "Ordered list"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_7)},
            {ft::quote, QT_TRANSLATE_NOOP("context_menu", "Quote"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_9)},
            {ft::pre, QT_TRANSLATE_NOOP("context_menu", "Code block"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
            {ft::none, QT_TRANSLATE_NOOP("context_menu", "Clear format"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        };
        for (const auto& [type, text, shortcut] : formats)
        {
            auto action = new QAction(QCoreApplication::translate("context_menu", text), this);
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setEnabled(false);
            formatActions_[type] = action;
        }
    }

    void MainWindow::setFocusedTextEdit(TextEditEx* _edit, bool _active)
    {
        if (_active)
        {
            formatTarget_ = _edit;
            formatTargetGuard_ = _edit;
        }
        else if (focusedTextEdit() == _edit)
        {
            formatTarget_ = nullptr;
            formatTargetGuard_ = nullptr;
        }
        updateFormatActions();
    }

    TextEditEx* MainWindow::focusedTextEdit() const
    {
        return formatTargetGuard_ ? formatTarget_ : nullptr;
    }

    void MainWindow::updateFormatActions()
    {
        for (const auto& [type, action] : formatActions_)
        {
            if (action)
                action->setEnabled(focusedTextEdit() && focusedTextEdit()->canApplyFormat(type, false));
        }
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
