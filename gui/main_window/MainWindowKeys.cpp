// The main window's keyboard: the application-wide event filter, the window's own keys, the menu
// and shortcut commands, and the text-format actions of the rich text edits. What needs the chat
// list, the sidebar, the chat inputs, the gallery, the web apps or the call window waits for them.
#include "gui/main_window/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QKeyEvent>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/TextEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/UserActivity.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/svg_utils.h"

namespace Ui
{
    namespace main_window_keys_detail
    {
        using ft = core::data::format_type;

        struct FormatEntry
        {
            const char* command;
            const char* icon;
            const char* shortcut;
            const char* text;
            ft flag;
        };

        const FormatEntry formatTable[] = {
            {"format/bold", ":/context_menu/bold", "Ctrl+B", QT_TRANSLATE_NOOP("context_menu", "Bold"), ft::bold},
            {"format/italic", ":/context_menu/italic", "Ctrl+I", QT_TRANSLATE_NOOP("context_menu", "Italic"), ft::italic},
            {"format/underline", ":/context_menu/underline", "Ctrl+U", QT_TRANSLATE_NOOP("context_menu", "Underline"), ft::underline},
            {"format/strikethrough", ":/context_menu/strikethrough", "Ctrl+Shift+X", QT_TRANSLATE_NOOP("context_menu", "Strike through"),
             ft::strikethrough},
            {"format/monospace", ":/context_menu/monospace", "Ctrl+Shift+M", QT_TRANSLATE_NOOP("context_menu", "Monospace"),
             ft::inline_code},
            {"format/link", ":/context_menu/link", "Ctrl+Shift+K", QT_TRANSLATE_NOOP("context_menu", "Link"), ft::link},
            {"format/unordered_list", ":/context_menu/unordered_list", "Ctrl+Shift+8", QT_TRANSLATE_NOOP("context_menu", "List"),
             ft::unordered_list},
            {"format/ordered_list", ":/context_menu/ordered_list", "Ctrl+Shift+7", QT_TRANSLATE_NOOP("context_menu", "Ordered list"),
             ft::ordered_list},
            {"format/quote", ":/context_menu/quote", "Ctrl+Shift+9", QT_TRANSLATE_NOOP("context_menu", "Quote"), ft::quote},
            {"format/code", ":/context_menu/code", "Ctrl+Shift+Alt+C", QT_TRANSLATE_NOOP("context_menu", "Code"), ft::pre},
            {"format/clear", ":/context_menu/close", "Ctrl+Shift+N", QT_TRANSLATE_NOOP("context_menu", "Clear format"), ft::none},
        };

        // The modifiers of a shortcut, the keypad's own left out.
        Qt::KeyboardModifiers shortcutModifiers(const QKeyEvent* _event)
        {
            return _event->modifiers() & ~Qt::KeypadModifier;
        }

        bool isExactly(const QKeyEvent* _event, Qt::KeyboardModifiers _modifiers, int _key)
        {
            return _event->key() == _key && shortcutModifiers(_event) == _modifiers;
        }

        QIcon formatIcon(const char* _path)
        {
            const auto& params = Styling::getParameters();
            QIcon icon;
            const auto path = QString::fromLatin1(_path);
            const auto normal = Utils::renderSvgScaled(path, QSize(20, 20), params.getColor(Styling::StyleVariable::BASE_SECONDARY));
            if (!normal.isNull())
                icon.addPixmap(normal, QIcon::Normal);
            const auto disabled = Utils::renderSvgScaled(path, QSize(20, 20), params.getColor(Styling::StyleVariable::BASE_TERTIARY));
            if (!disabled.isNull())
                icon.addPixmap(disabled, QIcon::Disabled);
            return icon;
        }

        void postHideChat(const QString& _contact)
        {
            auto dispatcher = getDispatcher();
            if (!dispatcher)
                return;
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_qstring("contact", _contact);
            dispatcher->postMessageToCore("dialogs/hide", c.get());
        }
    } // namespace main_window_keys_detail

    using namespace main_window_keys_detail;

    void MainWindow::initFormatActions()
    {
        for (const auto& entry : formatTable)
        {
            auto action = new QAction(QCoreApplication::translate("context_menu", entry.text), this);
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::NativeText));
            // each rich text edit holds the actions; only the focused one answers their keys
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
            action->setIcon(formatIcon(entry.icon));
            action->setData(QVariantMap{{QStringLiteral("command"), QString::fromLatin1(entry.command)}});
            formatActions_[entry.flag] = action;
        }
    }

    void MainWindow::disableFormatActions()
    {
        for (const auto& [type, action] : formatActions_)
        {
            if (action)
                action->setEnabled(false);
        }
    }

    void MainWindow::setFormatTarget(TextEditEx* _edit, bool _active)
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
        if (focusedTextEdit())
            updateFormatActions();
        else
            disableFormatActions();
    }

    TextEditEx* MainWindow::focusedTextEdit() const
    {
        return formatTargetGuard_ ? formatTarget_ : nullptr;
    }

    QString MainWindow::currentContact(bool) const
    {
        // threads in the sidebar and the tasks app's chats come with their pages
        return Logic::GetContactListModel()->selectedContact();
    }

    bool MainWindow::isSearchInChatShortcut(const QKeyEvent* _event) const
    {
        const bool shift = _event->modifiers() & Qt::ShiftModifier;
        const bool swapped = getGuiSettings()->getIntValue("shortcuts_search_action", 1) == 2;
        return !shift != swapped;
    }

    bool MainWindow::isWebContentFocused() const
    {
        const auto focus = QApplication::focusWidget();
        return focus &&
               QLatin1String(focus->metaObject()->className()) == QLatin1String("QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget");
    }

    bool MainWindow::copyFeedSelection()
    {
        // the threads feed, whose selection this copies, is not built yet
        return false;
    }

    void MainWindow::focusInputOnTyping(QKeyEvent* _event)
    {
        if (_event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || GeneralDialog::isActive())
            return;
        if (!isMessengerPageCurrent())
            return;
        if (const auto contact = currentContact(false); !contact.isEmpty())
            Q_EMIT Utils::InterConnector::instance().setFocusOnInput(contact);
    }

    bool MainWindow::eventFilter(QObject* _watched, QEvent* _event)
    {
        switch (_event->type())
        {
        case QEvent::MouseButtonPress:
            Q_EMIT mousePressed();
            [[fallthrough]];
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ApplicationActivate:
        case QEvent::TouchBegin:
            if (_event->type() == QEvent::MouseMove)
                Q_EMIT mouseMoved(static_cast<QMouseEvent*>(_event)->pos());
            if (!isMinimized())
                recordActivity();
            break;
        case QEvent::MouseButtonRelease:
            Q_EMIT mouseReleased();
            break;
        case QEvent::FocusOut:
            if (_watched->isWidgetType())
                lastUnfocused_ = static_cast<QWidget*>(_watched);
            break;
        case QEvent::KeyPress:
        {
            auto key = static_cast<QKeyEvent*>(_event);
            if (isExactly(key, Qt::ControlModifier, Qt::Key_C))
                copyFeedSelection();
            if (!isMinimized())
                recordActivity();
            Q_EMIT anyKeyPressed();
            if (isAppsPageCurrent())
            {
                const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier);
                const bool special = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Space || tab;
                const auto focus = QApplication::focusWidget();
                const bool multiselect = Utils::getSelectionManager()->isMultiselect(currentContact(false));
                if (!special && !isWebContentFocused() && !qobject_cast<TextEditEx*>(focus) && !multiselect)
                    focusInputOnTyping(key);
            }
            break;
        }
        default:
            break;
        }
        return QMainWindow::eventFilter(_watched, _event);
    }

    void MainWindow::keyPressEvent(QKeyEvent* _event)
    {
        if (isAppsPageCurrent() && isExactly(_event, Qt::ControlModifier, Qt::Key_L))
        {
            auto pin = LocalPIN::instance();
            if (pin->enabled())
                pin->lock();
        }
        if (isExactly(_event, Qt::ControlModifier, Qt::Key_Q))
            exit();
        QMainWindow::keyPressEvent(_event);
    }

    void MainWindow::enterEvent(QEvent* _event)
    {
        QMainWindow::enterEvent(_event);
        Q_EMIT Utils::InterConnector::instance().historyControlPageFocusIn(Logic::GetContactListModel()->selectedContact());
    }

    void MainWindow::recordActivity()
    {
        UserActivity::markActivity();
    }

    void MainWindow::postEditKey(Qt::Key _key, Qt::KeyboardModifiers _modifiers)
    {
        auto focus = QApplication::focusWidget();
        if (!focus)
            return;
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, _key, _modifiers, QString(), false, 1));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, _key, _modifiers, QString(), false, 1));
    }

    namespace main_window_keys_detail
    {
        // Only a focused input takes a synthesised edit key; no chat input records voice yet.
        bool editKeyTarget()
        {
            const auto focus = QApplication::focusWidget();
            return focus && focus->inputMethodHints() != Qt::ImhNone;
        }
    } // namespace main_window_keys_detail

    void MainWindow::copy()
    {
        // with nothing focused the gallery, once built, copies its item
        if (!QApplication::focusWidget())
            return;
        if (copyFeedSelection())
            return;
        Q_EMIT copyShortcutPressed();
        postEditKey(Qt::Key_C, Qt::ControlModifier);
    }

    void MainWindow::cut()
    {
        if (editKeyTarget())
            postEditKey(Qt::Key_X, Qt::ControlModifier);
    }

    void MainWindow::paste()
    {
        if (editKeyTarget())
            postEditKey(Qt::Key_V, Qt::ControlModifier);
    }

    void MainWindow::undo()
    {
        if (editKeyTarget())
            postEditKey(Qt::Key_Z, Qt::ControlModifier);
    }

    void MainWindow::redo()
    {
        if (editKeyTarget())
            postEditKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The settings pages, the chat list and the sticker picker that these open are not built yet.
    void MainWindow::activateAbout() {}
    void MainWindow::activateSettings() {}
    void MainWindow::activateShortcuts() {}
    void MainWindow::activateNextChat() {}
    void MainWindow::activatePrevChat() {}
    void MainWindow::pasteEmoji() {}

    // the chat list that finds the next unread chat is not built yet
    void MainWindow::activateNextUnread()
    {
        qInfo().noquote() << QStringLiteral("activate next unread asked");
    }

    void MainWindow::activateShortcutsClose()
    {
        runCloseAction();
    }

    void MainWindow::runCloseAction()
    {
        switch (getGuiSettings()->getIntValue("shortcuts_close_action", 1))
        {
        case 1:
            hideWindow();
            break;
        case 2:
            closePopups(-1, 0);
            Utils::InterConnector::instance().closeDialog();
            setFocus();
            hideWindow();
            break;
        case 3:
        {
            closePopups(-1, 0);
            activate();
            const auto contact = currentContact(false);
            if (contact.isEmpty())
                hideWindow();
            else
                postHideChat(contact);
            break;
        }
        default:
            break;
        }
    }

    void MainWindow::closeCurrent()
    {
        activate();
        const auto contact = currentContact(false);
        if (contact.isEmpty())
            hideWindow();
        else
            postHideChat(contact);
    }

} // namespace Ui
