#include "gui/controls/LineEditEx.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>

#include "gui/controls/ContextMenu.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/utils.h"

namespace Ui
{
    LineEditEx::LineEditEx(QWidget* _parent, const Options& _options, bool _permanentTextColor)
        : QLineEdit(_parent), options_(_options), permanentTextColor_(_permanentTextColor)
    {
        setAttribute(Qt::WA_InputMethodEnabled);
        installEventFilter(this);
        setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY, 0.4));
        connect(this, &QLineEdit::textChanged, this, &LineEditEx::updateTextColor);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &LineEditEx::onThemeChaged);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::colorSchemeChanged, this, &LineEditEx::onThemeChaged);
        connect(Utils::getSelectionManager(), &Utils::SelectionManager::selectionCleared, this, &QLineEdit::deselect);
        connect(this, &QLineEdit::textChanged, this, &LineEditEx::onTextEdited);
    }

    void LineEditEx::setCustomPlaceholder(const QString& _text)
    {
        customPlaceholder_ = _text;
        update();
    }

    void LineEditEx::setCustomPlaceholderColor(const Styling::ThemeColorKey& _color)
    {
        customPlaceholderColor_ = Styling::ColorContainer(_color);
        update();
    }

    void LineEditEx::setCustomPlaceholderMargins(int _margins)
    {
        if (placeholderMargins_ == _margins)
            return;
        placeholderMargins_ = _margins;
        update();
    }

    void LineEditEx::setTextColor(const Styling::ThemeColorKey& _color)
    {
        QPalette pal = palette();
        const QColor text = Styling::getColor(_color);
        const QColor highlight = MessageStyle::getSelectionColor();
        const QColor highlighted = MessageStyle::getSelectionFontColor();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        {
            pal.setColor(group, QPalette::Text, text);
            pal.setColor(group, QPalette::Highlight, highlight);
            pal.setColor(group, QPalette::HighlightedText, highlighted);
        }
        setPalette(pal);
    }

    void LineEditEx::updateTextColor()
    {
        if (!isEnabled())
            setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY, 0.4));
        else if (text().isEmpty())
            setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY));
        else
            setTextColor(Styling::ThemeColorKey(permanentTextColor_ ? Styling::StyleVariable::TEXT_SOLID_PERMANENT
                                                                    : Styling::StyleVariable::TEXT_SOLID));
    }

    void LineEditEx::onThemeChaged()
    {
        updateTextColor();
        if (customPlaceholderColor_.key().isValid())
            customPlaceholderColor_.updateIfOutdated();
        update();
    }

    void LineEditEx::onTextEdited(const QString& _text)
    {
        if (options_.excludedSymbols.isEmpty())
            return;
        QString filtered = _text;
        for (int symbol : std::as_const(options_.excludedSymbols))
            filtered.remove(QChar(symbol), Qt::CaseInsensitive);
        if (filtered != _text)
            setText(filtered);
    }

    bool LineEditEx::eventFilter(QObject* _obj, QEvent* _event)
    {
        if (_obj == this)
        {
            if (_event->type() == QEvent::ShortcutOverride)
            {
                auto keyEvent = static_cast<QKeyEvent*>(_event);
                if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
                {
                    _event->accept();
                    return true;
                }
            }
            else if (_event->type() == QEvent::KeyPress)
            {
                auto keyEvent = static_cast<QKeyEvent*>(_event);
                const int key = keyEvent->key();
                if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                {
                    if (key == Qt::Key_Tab)
                        Q_EMIT tab();
                    else
                        Q_EMIT backtab();
                    if (options_.noPropagateKeys.contains(key))
                    {
                        _event->accept();
                        return true;
                    }
                }
            }
        }
        return QLineEdit::eventFilter(_obj, _event);
    }

    void LineEditEx::mousePressEvent(QMouseEvent* _event)
    {
        if (_event->button() == Qt::LeftButton && !Utils::getSelectionManager()->isSelecting())
            Utils::getSelectionManager()->clearSelection();
        Q_EMIT clicked(_event->button());
        QLineEdit::mousePressEvent(_event);
        setFocus(Qt::MouseFocusReason);
    }

    void LineEditEx::wheelEvent(QWheelEvent* _event)
    {
        const int steps = _event->angleDelta().y() / 120 / Utils::scaleBitmap(1);
        Q_EMIT scrolled(steps);
        QWidget::wheelEvent(_event);
    }

    void LineEditEx::keyPressEvent(QKeyEvent* _event)
    {
        const int key = _event->key();
        if (key == Qt::Key_Backspace && text().isEmpty())
            Q_EMIT emptyTextBackspace();
        if (key == Qt::Key_Escape && !_event->isAutoRepeat())
            Q_EMIT escapePressed();
        if (key == Qt::Key_Up)
            Q_EMIT upArrow();
        else if (key == Qt::Key_Down)
            Q_EMIT downArrow();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (_event->modifiers() == Qt::NoModifier || _event->modifiers() == Qt::KeypadModifier))
            Q_EMIT enter();
        if (options_.noPropagateKeys.contains(key))
            return;
        if (_event->matches(QKeySequence::DeleteStartOfWord) && hasSelectedText())
            _event->setModifiers(Qt::NoModifier);
        QLineEdit::keyPressEvent(_event);
    }

    void LineEditEx::focusInEvent(QFocusEvent* _event)
    {
        QLineEdit::focusInEvent(_event);
        Q_EMIT focusIn();
    }

    void LineEditEx::focusOutEvent(QFocusEvent* _event)
    {
        QLineEdit::focusOutEvent(_event);
        if (_event->reason() != Qt::ActiveWindowFocusReason)
            Q_EMIT focusOut();
    }

    void LineEditEx::paintEvent(QPaintEvent* _event)
    {
        if (!customPlaceholder_.isEmpty() && text().isEmpty())
        {
            QStyleOptionFrame option;
            initStyleOption(&option);
            QRect rect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
            const QMargins margins = placeholderMargins_ == 0 ? contentsMargins() : textMargins();
            rect = rect.marginsRemoved(margins);
            const QFontMetrics metrics(font());
            const int top = rect.top() + (rect.height() - metrics.height() + 1) / 2;
            const QRect textRect(rect.left() + 2, top, rect.width() - 4, metrics.height());

            QPainter painter(this);
            painter.setPen(customPlaceholderColor_.actualColor());
            painter.setFont(font());
            painter.drawText(textRect, metrics.elidedText(customPlaceholder_, Qt::ElideRight, textRect.width()), QTextOption());
        }
        QLineEdit::paintEvent(_event);
    }

    void LineEditEx::contextMenuEvent(QContextMenuEvent* _event)
    {
        contextMenu_ = createStandardContextMenu();
        ContextMenu::applyStyle(contextMenu_, false, Utils::scaleValue(15), Utils::scaleValue(36), QSize(20, 20));
        contextMenu_->exec(_event->globalPos());
        if (contextMenu_)
            contextMenu_->deleteLater();
        contextMenu_ = nullptr;
    }

    void LineEditEx::showEvent(QShowEvent* _event)
    {
        QLineEdit::showEvent(_event);
        updateTextColor();
    }

    void LineEditEx::inputMethodEvent(QInputMethodEvent* _event)
    {
        QLineEdit::inputMethodEvent(_event);
    }
} // namespace Ui
