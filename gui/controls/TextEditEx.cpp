#include "gui/controls/TextEditEx.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

#include "common.shared/utils/testing.h"
#include "gui/controls/ContextMenu.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/misc_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace text_edit_detail
    {
        bool isPlain(Qt::KeyboardModifiers _mods)
        {
            return _mods == Qt::NoModifier || _mods == Qt::KeypadModifier;
        }

        int sendKeySetting()
        {
            return Ui::getGuiSettings()->getIntValue("key1_to_send_message", 0);
        }
    } // namespace text_edit_detail

    using namespace text_edit_detail;

    TextEditEx::TextEditEx(QWidget* _parent, const QFont& _font, const Styling::ThemeColorKey& _color, bool _input, bool _fitToText,
                           bool _formatTarget)
        : QTextBrowser(_parent), font_(_font), textColor_(_color), input_(_input), fitToText_(_fitToText),
          initialDocumentMargin_(document()->documentMargin()), maxHeight_(Utils::scaleValue(250)), formatTarget_(_formatTarget)
    {
        setAttribute(Qt::WA_InputMethodEnabled);
        setInputMethodHints(Qt::ImhMultiLine);
        Utils::requireCustomWheelEvent(verticalScrollBar());
        updatePalette();
        setAcceptRichText(false);
        setReadOnly(!input_);
        setFont(font_);
        document()->setDefaultFont(font_);
        document()->setDocumentMargin(0);

        connect(this, &QTextEdit::textChanged, this, &TextEditEx::onTextChanged);
        connect(this, &QTextEdit::selectionChanged, this, &TextEditEx::onSelectionChanged);
        connect(this, &QTextBrowser::anchorClicked, this, &TextEditEx::onAnchorClicked);
        connect(this, &QTextEdit::cursorPositionChanged, this, &TextEditEx::onCursorPositionChanged);
        connect(
            Utils::getSelectionManager(), &Utils::SelectionManager::selectionCleared, this,
            [this]
            {
                auto cursor = textCursor();
                cursor.clearSelection();
                setTextCursor(cursor);
            },
            Qt::QueuedConnection);
        if (input_)
            connect(document(), &QTextDocument::contentsChange, this, &TextEditEx::onContentsChanged);

        if (auto window = Utils::InterConnector::instance().getMainWindow())
        {
            for (const auto& [type, action] : window->getFormatActions())
            {
                if (!action)
                    continue;
                connect(action, &QAction::triggered, this, [this, type = type] { onFormatUserAction(type); });
                addAction(action);
            }
        }

        onTextChanged();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &TextEditEx::onThemeChange);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::colorSchemeChanged, this, &TextEditEx::onThemeChange);
        Styling::setStyleSheet(verticalScrollBar(), Styling::getParameters().getScrollBarQss(8, 4, false));
    }

    TextEditEx::~TextEditEx()
    {
        if (auto window = Utils::InterConnector::instance().getMainWindow())
            window->setFormatTarget(this, false);
    }

    QSize TextEditEx::sizeHint() const
    {
        return QSize(int(document()->idealWidth()), int(document()->size().height()));
    }

    void TextEditEx::setMaxHeight(int _height)
    {
        if (maxHeight_ == _height)
            return;
        maxHeight_ = _height;
        setMaximumHeight(_height);
        editContentChanged();
    }

    void TextEditEx::setPlaceholderText(const QString& _text)
    {
        QTextEdit::setPlaceholderText(_text);
        placeholder_ = _text;
    }

    void TextEditEx::setDocumentMargin(int _margin)
    {
        initialDocumentMargin_ = _margin;
        document()->setDocumentMargin(_margin);
        document()->adjustSize();
    }

    void TextEditEx::setMargins(int _left, int _top, int _right, int _bottom)
    {
        const QMargins margins(_left, _top, _right, _bottom);
        if (viewportMargins() != margins)
            setViewportMargins(margins);
    }

    int TextEditEx::adjustHeight(int _width)
    {
        if (_width != 0)
        {
            setFixedWidth(_width);
            document()->setTextWidth(_width);
        }
        const int height = std::min(document()->documentLayout()->documentSize().toSize().height() + heightOffset_, maxHeight_);
        setFixedHeight(height);
        Q_EMIT updateHeight();
        return height;
    }

    int TextEditEx::getTextHeight() const
    {
        return getTextSize().height();
    }

    int TextEditEx::getTextWidth() const
    {
        return getTextSize().width();
    }

    QSize TextEditEx::getTextSize() const
    {
        return document()->documentLayout()->documentSize().toSize();
    }

    bool TextEditEx::hasOnlySpaces() const
    {
        const QString text = toPlainText();
        return !text.isEmpty() && text.trimmed().isEmpty();
    }

    bool TextEditEx::isSendCombinationBySettings(Qt::KeyboardModifiers _mods)
    {
        switch (sendKeySetting())
        {
        case 0:
        case 1:
            return isPlain(_mods);
        case Qt::Key_Shift:
            return _mods.testFlag(Qt::ShiftModifier);
        case Qt::Key_Control:
            return _mods.testFlag(Qt::ControlModifier);
        case Qt::Key_Meta:
            return _mods.testFlag(Qt::MetaModifier);
        default:
            return false;
        }
    }

    bool TextEditEx::isNewLineCombinationBySettings(Qt::KeyboardModifiers _mods)
    {
        const bool shift = _mods.testFlag(Qt::ShiftModifier);
        const bool ctrl = _mods.testFlag(Qt::ControlModifier);
        const bool meta = _mods.testFlag(Qt::MetaModifier);
        switch (sendKeySetting())
        {
        case 0:
        case 1:
            return shift || ctrl || meta;
        case Qt::Key_Shift:
            return ctrl || meta || isPlain(_mods);
        case Qt::Key_Control:
            return shift || meta || isPlain(_mods);
        case Qt::Key_Meta:
            return shift || ctrl || isPlain(_mods);
        default:
            return false;
        }
    }

    bool TextEditEx::isSendCombination(Qt::KeyboardModifiers _mods) const
    {
        switch (enterPolicy_)
        {
        case EnterKeyPolicy::Send:
        case EnterKeyPolicy::SendAndNewLine:
            return true;
        case EnterKeyPolicy::FollowSettings:
            return isSendCombinationBySettings(_mods);
        default:
            return false;
        }
    }

    bool TextEditEx::isNewLineCombination(Qt::KeyboardModifiers _mods) const
    {
        switch (enterPolicy_)
        {
        case EnterKeyPolicy::NewLine:
        case EnterKeyPolicy::SendAndNewLine:
            return true;
        case EnterKeyPolicy::FollowSettings:
            return isNewLineCombinationBySettings(_mods);
        default:
            return false;
        }
    }

    void TextEditEx::registerAsFormatTarget(bool _active)
    {
        if (auto window = Utils::InterConnector::instance().getMainWindow())
            window->setFormatTarget(this, _active);
    }

    void TextEditEx::updateFormatActions()
    {
        auto window = Utils::InterConnector::instance().getMainWindow();
        if (!window || !canFormat())
            return;
        for (const auto& [type, action] : window->getFormatActions())
        {
            if (action)
                action->setEnabled(canApplyFormat(type, false));
        }
    }

    void TextEditEx::showContextMenu(const QPoint& _globalPos)
    {
        if (auto menu = getContextMenu())
        {
            menu->exec(_globalPos);
            menu->deleteLater();
        }
    }

    void TextEditEx::mousePressEvent(QMouseEvent* _event)
    {
        if (_event->source() == Qt::MouseEventNotSynthesized)
            Q_EMIT clicked();
        QTextBrowser::mousePressEvent(_event);
    }

    void TextEditEx::keyPressEvent(QKeyEvent* _event)
    {
        if (!hasFocus())
            return;

        const int key = _event->key();
        const bool shift = _event->modifiers().testFlag(Qt::ShiftModifier);
        const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!_event->text().isEmpty())
            settleTypingFormats();
        Q_EMIT keyPressed(key);

        const bool isRemoval = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (isRemoval && textCursor().hasSelection())
        {
            if (key == Qt::Key_Delete && shift)
                cut();
            else
                removeSelectionKeepingGroups();
            return;
        }
        if (isRemoval)
        {
            if (handleBlockKeys(_event) || deleteMentionAt(key == Qt::Key_Backspace))
                return;
            if (document()->isEmpty())
                Q_EMIT emptyTextBackspace();
        }
        else if (key == Qt::Key_Escape)
        {
            Q_EMIT escapePressed();
        }
        else if (key == Qt::Key_Up)
        {
            Q_EMIT upArrow();
        }
        else if (key == Qt::Key_Down)
        {
            Q_EMIT downArrow();
        }
        else if (isEnter)
        {
            const auto mods = _event->modifiers();
            const bool sends = enterPolicy_ == EnterKeyPolicy::Send || enterPolicy_ == EnterKeyPolicy::SendAndNewLine ||
                               (enterPolicy_ == EnterKeyPolicy::FollowSettings && isSendCombinationBySettings(mods));
            if (sends)
            {
                Q_EMIT enter();
                _event->ignore();
                return;
            }
            const bool newLine = enterPolicy_ == EnterKeyPolicy::NewLine ||
                                 (enterPolicy_ == EnterKeyPolicy::FollowSettings && isNewLineCombinationBySettings(mods));
            if (newLine)
            {
                insertNewLine();
                ensureCursorVisible();
            }
            return;
        }
        else if (key == Qt::Key_Space && isFormatEnabled() && startOrderedListBySpace())
        {
            QTextBrowser::keyPressEvent(_event);
            _event->ignore();
            return;
        }

        const int countBefore = document()->characterCount();
        const int positionBefore = textCursor().position();
        const bool overLimit = maxTextLength_ >= 0 && countBefore - 1 >= maxTextLength_ && !_event->text().isEmpty();
        if (key == Qt::Key_V && _event->modifiers().testFlag(Qt::ControlModifier))
            _event->setModifiers(_event->modifiers() & ~Qt::ShiftModifier);
        QTextBrowser::keyPressEvent(_event);
        if (overLimit && document()->characterCount() > countBefore)
            textCursor().deletePreviousChar();
        if (shift && key == Qt::Key_Up && textCursor().position() == positionBefore)
        {
            auto cursor = textCursor();
            cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
        _event->ignore();
    }

    void TextEditEx::focusInEvent(QFocusEvent* _event)
    {
        Q_EMIT focusIn();
        QTextBrowser::focusInEvent(_event);
        contextMenuOpen_ = false;
        onSelectionChanged();
    }

    void TextEditEx::focusOutEvent(QFocusEvent* _event)
    {
        if (_event->reason() != Qt::ActiveWindowFocusReason)
            Q_EMIT focusOut(_event->reason());
        QTextBrowser::focusOutEvent(_event);
        if (!contextMenuOpen_)
            registerAsFormatTarget(false);
    }

    void TextEditEx::paintEvent(QPaintEvent* _event)
    {
        paintBlockDecorations();
        QTextBrowser::paintEvent(_event);
    }

    QMenu* TextEditEx::getContextMenu()
    {
        contextMenuOpen_ = true;
        auto menu = createStandardContextMenu();
        if (!menu)
            return nullptr;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        Testing::markForAutomation(menu, QStringLiteral("AS ChatInput contextMenu"));
        ContextMenu::applyStyle(menu, false, Utils::scaleValue(15), Utils::scaleValue(36), QSize(20, 20));

        if (isFormatEnabled())
        {
            auto formatMenu = new ContextMenu(menu);
            formatMenu->setTitle(QCoreApplication::translate("context_menu", "Format"));
            Testing::markForAutomation(formatMenu, QStringLiteral("AS ChatInput contextMenuFormat"));
            auto window = Utils::InterConnector::instance().getMainWindow();
            const bool can = canFormat();
            if (window && can)
                updateFormatActions();
            formatMenu->setEnabled(can);
            if (can && window)
            {
                using ft = core::data::format_type;
                const auto& actions = window->getFormatActions();
                for (auto type : {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code, ft::link, ft::unordered_list,
                                  ft::ordered_list, ft::quote, ft::pre, ft::none})
                {
                    const auto it = actions.find(type);
                    if (it == actions.end() || !it->second)
                        break;
                    formatMenu->addAction(it->second);
                }
            }
            menu->addSeparator();
            auto entry = menu->addMenu(formatMenu);
            connect(formatMenu, &QMenu::aboutToShow, menu,
                    [menu, entry]
                    {
                        const QRect rect = menu->actionGeometry(entry);
                        ContextMenu::placeSubmenu(QRect(menu->mapToGlobal(rect.topLeft()), rect.size()));
                    });
        }
        menu->setMinimumWidth(Utils::scaleValue(212));
        return menu;
    }

    void TextEditEx::contextMenuEvent(QContextMenuEvent* _event)
    {
        showContextMenu(_event->globalPos());
    }

    void TextEditEx::inputMethodEvent(QInputMethodEvent* _event)
    {
        QTextEdit::setPlaceholderText(_event->preeditString().isEmpty() ? placeholder_ : QString());
        QTextBrowser::inputMethodEvent(_event);
    }

    void TextEditEx::editContentChanged()
    {
        const int height = std::min(document()->documentLayout()->documentSize().toSize().height() + heightOffset_, maxHeight_);
        setFixedHeight(height);
        Q_EMIT updateHeight();
        if (textCursor().atEnd())
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }

    void TextEditEx::fitHeightToDocument()
    {
        if (fitToText_)
            setFixedHeight(std::max(Utils::scaleValue(20), std::min(maxHeight_, qRound(document()->size().height()))) + heightOffset_);
    }

    void TextEditEx::silentEdit(const std::function<bool()>& _change)
    {
        auto layout = document()->documentLayout();
        const QSizeF before = document()->size();
        const bool wasBlocked = layout->blockSignals(true);
        const bool changed = _change();
        layout->blockSignals(wasBlocked);
        if (!changed)
            return;
        const QSizeF after = document()->size();
        if (qFuzzyCompare(before.width(), after.width()) && qFuzzyCompare(before.height(), after.height()))
        {
            update();
            return;
        }
        fitHeightToDocument();
        Q_EMIT layout->documentSizeChanged(after);
        update();
    }

    void TextEditEx::onAnchorClicked(const QUrl& _url)
    {
        QDesktopServices::openUrl(QUrl(_url.toString()));
    }

    void TextEditEx::updatePalette()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Text, Styling::getColor(textColor_));
        pal.setColor(QPalette::Highlight, MessageStyle::getSelectionColor());
        pal.setColor(QPalette::HighlightedText, MessageStyle::getSelectionFontColor());
        setPalette(pal);
    }

    void TextEditEx::onSelectionChanged()
    {
        const bool active = !document()->isEmpty() && !getSelectedPlainText().isEmpty() && formatTarget_ && hasFocus() && canFormat();
        registerAsFormatTarget(active);
    }

    void TextEditEx::onThemeChange()
    {
        const Data::FString text = getText();
        updatePalette();
        setFormattedText(Data::FStringView(text));
    }
} // namespace Ui
