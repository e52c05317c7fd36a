#include "gui/main_window/input_widget/HistoryTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include "gui/cache/emoji/Emoji.h"
#include "gui/fonts.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/text_format_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace history_text_edit_detail
    {
        constexpr int typingPause = 100;
        constexpr int showDuration = 100;
        constexpr int hideDuration = 200;
        // how far back from the cursor an emoji that ends the text may start
        constexpr int emojiLookBack = 9;

        bool isForwardedToPopups(int _key)
        {
            switch (_key)
            {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return true;
            default:
                return false;
            }
        }

        bool isEmptyOrderedListItem(const QTextBlock& _block)
        {
            return Utils::getBlockType(_block.blockFormat()) == core::data::format_type::ordered_list && _block.text().isEmpty();
        }
    } // namespace history_text_edit_detail

    HistoryTextEdit::HistoryTextEdit(QWidget* _parent)
        : TextEditEx(_parent, Fonts::appFontScaledWithFamily(15, Fonts::FontFamily::SOURCE_SANS_PRO, Fonts::FontWeight::Normal),
                     Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, false, true),
          placeholderText_(QCoreApplication::translate("input_widget", "Message")), placeholderAnim_(new QVariantAnimation(this)),
          fadeAnim_(new QVariantAnimation(this)), stack_(new HistoryUndoStack(this)), typingTimer_(new QTimer(this))
    {
        placeholderAnim_->setStartValue(0.0);
        placeholderAnim_->setEndValue(1.0);
        placeholderAnim_->setEasingCurve(QEasingCurve::InOutSine);
        fadeAnim_->setStartValue(0.0);
        fadeAnim_->setEndValue(1.0);
        typingTimer_->setSingleShot(true);

        setAcceptDrops(true);
        setAutoFillBackground(false);
        setTabChangesFocus(true);
        setEnterKeyPolicy(EnterKeyPolicy::FollowSettings);
        setFormattingAllowed(true);
        setDocumentMargin(0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->documentLayout()->setPaintDevice(nullptr);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
        setUndoRedoEnabled(true);

        document()->setDefaultStyleSheet(QStringLiteral("a { color:") +
                                         Styling::getParameters().getColorHex(Styling::StyleVariable::TEXT_PRIMARY) +
                                         QStringLiteral("; text-decoration:none;}"));
        Utils::applyStyle(this, QStringLiteral("Ui--HistoryTextEdit {background: transparent; border: none; margin: 0; padding: 0; "
                                               "line-height: 16dip;}"));
        setCursor(Qt::IBeamCursor);
        viewport()->setCursor(Qt::IBeamCursor);

        connect(document(), &QTextDocument::contentsChanged, this, &HistoryTextEdit::updatePlaceholderState);
        // the placeholder is drawn on the viewport, which a repaint of the frame alone would miss
        const auto repaint = [this]
        {
            update();
            viewport()->update();
        };
        connect(placeholderAnim_, &QVariantAnimation::valueChanged, this, repaint);
        connect(fadeAnim_, &QVariantAnimation::valueChanged, this, repaint);
    }

    HistoryTextEdit::~HistoryTextEdit() = default;

    QObject* HistoryTextEdit::setOwnerPage(QObject* _page)
    {
        QObject* previous = ownerPage_.data();
        ownerPage_ = _page;
        return previous;
    }

    QList<QWidget*> HistoryTextEdit::getPopupReceivers() const
    {
        QList<QWidget*> receivers;
        if (ownerPage_)
        {
            for (auto mentions : ownerPage_->findChildren<MentionCompleter*>())
            {
                if (mentions->isVisible() && mentions->height() > 0)
                {
                    receivers.push_back(mentions);
                    break;
                }
            }
            for (auto suggest : ownerPage_->findChildren<Stickers::StickersSuggest*>())
            {
                if (suggest->isTooltipVisible())
                {
                    receivers.push_back(suggest);
                    break;
                }
            }
            for (auto smiles : ownerPage_->findChildren<Smiles::SmilesMenu*>())
            {
                if (smiles->currentHeight() > 0)
                {
                    receivers.push_back(smiles);
                    break;
                }
            }
        }
        if (auto top = window())
        {
            for (auto popup : top->findChildren<AttachFilePopup*>())
            {
                if (popup->isVisible())
                {
                    receivers.push_back(popup);
                    break;
                }
            }
        }
        return receivers;
    }

    void HistoryTextEdit::keyPressEvent(QKeyEvent* _event)
    {
        typingTimer_->start(history_text_edit_detail::typingPause);

        const int key = _event->key();
        const auto mods = _event->modifiers();

        if (!mods.testFlag(Qt::ShiftModifier) && history_text_edit_detail::isForwardedToPopups(key))
        {
            const auto receivers = getPopupReceivers();
            if (!receivers.isEmpty())
            {
                // straight to the popup: a key it ignores must come back here, not go to its parents
                _event->accept();
                static_cast<QObject*>(receivers.front())->event(_event);
                if (_event->isAccepted())
                    return;
            }
        }

        if (ownerPage_)
        {
            const auto cursor = textCursor();
            const bool atStart = cursor.atStart();
            const bool atEnd = cursor.atEnd();
            const bool noMods = (mods & ~Qt::KeypadModifier) == Qt::NoModifier;
            const bool emptyDoc = document()->isEmpty();
            const bool navigateUp = atStart && (key == Qt::Key_Up || (key == Qt::Key_PageUp && noMods));
            const bool navigateDown = atEnd && (key == Qt::Key_Down || (key == Qt::Key_PageDown && noMods) ||
                                                (emptyDoc && key == Qt::Key_End && (mods & ~Qt::KeypadModifier) == Qt::ControlModifier));
            if (navigateUp || navigateDown)
            {
                Q_EMIT navigationKeyPressed(key, mods);
                _event->accept();
                return;
            }
        }

        if (_event->matches(QKeySequence::Undo) || _event->matches(QKeySequence::Redo))
        {
            const bool undoKey = _event->matches(QKeySequence::Undo);
            if (undoKey ? stack_->canUndo() : stack_->canRedo())
            {
                replacer_.setEnabled(!undoKey);
                performUndoRedo(undoKey);
            }
            _event->accept();
            return;
        }

        if (_event->matches(QKeySequence::Paste) && !isVisible())
        {
            _event->accept();
            return;
        }

        const QTextCursor kept = textCursor();
        if (key == Qt::Key_Enter && isNewLineCombination(mods) && history_text_edit_detail::isEmptyOrderedListItem(kept.block()))
            stack_->undo();

        TextEditEx::keyPressEvent(_event);

        if (textCursor() == kept)
        {
            QTextCursor moved = kept;
            const auto anchor = mods.testFlag(Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
            bool didMove = false;
            if (key == Qt::Key_Up || key == Qt::Key_PageUp)
                didMove = moved.movePosition(QTextCursor::Start, anchor);
            else if (key == Qt::Key_Down || key == Qt::Key_PageDown)
                didMove = moved.movePosition(QTextCursor::End, anchor);
            if (didMove && moved != textCursor())
                setTextCursor(moved);
        }
    }

    bool HistoryTextEdit::focusNextPrevChild(bool _next)
    {
        // Tab then reaches the key handling, which hands it to the popup
        if (!getPopupReceivers().isEmpty())
            return false;
        return TextEditEx::focusNextPrevChild(_next);
    }

    void HistoryTextEdit::undo()
    {
        performUndoRedo(true);
    }

    void HistoryTextEdit::redo()
    {
        performUndoRedo(false);
    }

    void HistoryTextEdit::performUndoRedo(bool _undo)
    {
        if (_undo ? !stack_->canUndo() : !stack_->canRedo())
            return;
        if (_undo)
            stack_->undo();
        else
            stack_->redo();
        checkMentionAtCursor();
    }

    void HistoryTextEdit::checkMentionAtCursor()
    {
        const QString text = getPlainText();
        if (!text.contains(QLatin1Char('@')))
            return;
        auto cursor = textCursor();
        const int from = std::min(cursor.position(), int(text.size()));
        // the walk includes the character right before the cursor, so an '@' typed last is found
        int position = 0;
        for (int i = from - 1; i >= 0; --i)
        {
            if (text.at(i) == QLatin1Char(' '))
                return;
            if (text.at(i) == QLatin1Char('@'))
            {
                position = i;
                break;
            }
        }
        const auto kept = cursor;
        cursor.setPosition(position);
        setTextCursor(cursor);
        Q_EMIT needsMentionComplete(position);
        setTextCursor(kept);
    }

    void HistoryTextEdit::processTextChange()
    {
        const Data::FString current = getText();
        const Data::FString previous = stack_->topText();
        const bool autoFormatted = isFormatChanged();
        const int position = textCursor().position();

        if (!current.isEmpty() && current.string() != QLatin1String(" ") && autoFormatted)
        {
            const QTextBlock block = textCursor().block();
            if (block.text().startsWith(QLatin1Char(' ')))
            {
                QTextCursor space(block);
                space.deleteChar();
                setFormatChanged(false);
            }
        }

        if (current == previous)
        {
            replacer_.setEnabled(true);
            return;
        }

        stack_->pushState(current, position, autoFormatted);

        const QString& plain = current.string();
        if (plain.size() > previous.string().size())
        {
            if (position > 0 && position <= plain.size() && plain.at(position - 1).isSpace())
            {
                for (int k = 0; k <= history_text_edit_detail::emojiLookBack; ++k)
                {
                    qsizetype at = position - k;
                    if (at < 0)
                        break;
                    const auto code = Emoji::getEmojiCodeAt(plain, at);
                    if (code.isNull())
                        continue;
                    if (at == plain.size())
                        return;
                    break;
                }
                replaceEmoticon();
            }
            else if (plain.size() == previous.string().size() + 1)
            {
                replacer_.setEnabled(true);
            }
        }
        else if (plain.size() < previous.string().size() && current.isEmpty())
        {
            replacer_.setEnabled(true);
        }
    }

    bool HistoryTextEdit::replaceEmoticon()
    {
        const QString text = getPlainText();
        const int separator = textCursor().position() - 1;
        if (separator < 0 || separator >= text.size())
            return false;
        int start = separator;
        while (start > 0 && !text.at(start - 1).isSpace())
            --start;
        if (start == separator)
            return false;
        // the table comes with the replacement itself; until then nothing matches
        return !replacer_.getReplacement(QStringView(text).mid(start, separator - start)).isNull();
    }

    void HistoryTextEdit::updatePlaceholderState()
    {
        const bool wasEmpty = documentEmpty_;
        const bool wasPreedit = preeditActive_;
        documentEmpty_ = document()->isEmpty();
        const auto block = textCursor().block();
        preeditActive_ = block.layout() && !block.layout()->preeditAreaText().isEmpty();

        if (!placeholderAnimationEnabled_)
            return;
        const bool preeditEnded = wasPreedit && !preeditActive_;
        if (preeditEnded && !documentEmpty_)
            return;
        if (isInBlockFormat())
            return;

        if ((documentEmpty_ && !wasEmpty) || preeditEnded)
            startPlaceholderTransition(false, history_text_edit_detail::showDuration);
        else if ((!documentEmpty_ && wasEmpty) || (!wasPreedit && preeditActive_))
            startPlaceholderTransition(true, history_text_edit_detail::hideDuration);
    }

    void HistoryTextEdit::startPlaceholderTransition(bool _hiding, int _duration)
    {
        placeholderHiding_ = _hiding;
        placeholderAnim_->stop();
        placeholderAnim_->setDuration(_duration);
        placeholderAnim_->start();
        fadeAnim_->stop();
        if (_hiding)
        {
            fadeAnim_->setDuration(_duration / 2);
            fadeAnim_->start();
        }
    }

    bool HistoryTextEdit::isPlaceholderDrawn() const
    {
        if (placeholderText_.isEmpty())
            return false;
        if (placeholderAnim_->state() != QAbstractAnimation::Stopped)
            return true;
        return document()->isEmpty() && !preeditActive_ && !isInBlockFormat();
    }

    QColor HistoryTextEdit::placeholderColor() const
    {
        QColor color = Styling::getColor(hasFocus() ? Styling::StyleVariable::BASE_PRIMARY : Styling::StyleVariable::BASE_PRIMARY_ACTIVE);
        if (placeholderAnim_->state() != QAbstractAnimation::Stopped)
        {
            const double alpha =
                placeholderHiding_ ? 1.0 - fadeAnim_->currentValue().toDouble() : placeholderAnim_->currentValue().toDouble();
            color.setAlphaF(std::clamp(alpha, 0.0, 1.0) * color.alphaF());
        }
        return color;
    }

    int HistoryTextEdit::placeholderOffset() const
    {
        if (placeholderAnim_->state() == QAbstractAnimation::Stopped || !placeholderHiding_)
            return 0;
        return int(Utils::scaleValue(80) * placeholderAnim_->currentValue().toDouble());
    }

    void HistoryTextEdit::paintEvent(QPaintEvent* _event)
    {
        {
            QPainter p(viewport());
            if (drawOwnCursor_ && hasFocus() && !typingTimer_->isActive())
            {
                const auto cursor = textCursor();
                const auto block = cursor.block();
                if (auto layout = block.layout())
                {
                    const QPointF blockTop = document()->documentLayout()->blockBoundingRect(block).topLeft();
                    const QPointF origin(blockTop.x(), blockTop.y() - verticalScrollBar()->value());
                    p.setPen(Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
                    layout->drawCursor(&p, origin, cursor.positionInBlock(), cursorWidth());
                }
            }
            if (isPlaceholderDrawn())
            {
                const auto frame = document()->rootFrame()->frameFormat();
                const QRect r = viewport()->rect().translated(int(frame.leftMargin() * marginFactor_) + placeholderOffset(),
                                                              int(frame.topMargin() * marginFactor_));
                p.setFont(font());
                p.setPen(placeholderColor());
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholderText_);
            }
        }
        TextEditEx::paintEvent(_event);
    }

    QMenu* HistoryTextEdit::getContextMenu()
    {
        auto menu = TextEditEx::getContextMenu();
        if (!menu)
            return nullptr;

        const auto findAction = [menu](const QString& _name) -> QAction*
        {
            for (auto action : menu->actions())
            {
                if (action->objectName() == _name)
                    return action;
            }
            return nullptr;
        };

        if (auto paste = findAction(QStringLiteral("edit-paste")); paste && !paste->isEnabled())
        {
            const auto mime = QApplication::clipboard()->mimeData();
            if (mime && (mime->hasImage() || mime->hasUrls()))
                paste->setEnabled(true);
        }

        const auto replace = [menu, &findAction](const QString& _name, const char* _text, bool _enabled, int _index, auto _slot)
        {
            auto old = findAction(_name);
            if (!old)
                return;
            menu->removeAction(old);
            old->deleteLater();
            auto action = new QAction(QCoreApplication::translate("QLineEdit", _text), menu);
            action->setEnabled(_enabled);
            menu->insertAction(menu->actions().value(_index), action);
            return _slot(action);
        };
        replace(QStringLiteral("edit-undo"), "&Undo", stack_->canUndo(), 0,
                [this](QAction* _a) { connect(_a, &QAction::triggered, this, &HistoryTextEdit::undo); });
        replace(QStringLiteral("edit-redo"), "&Redo", stack_->canRedo(), 1,
                [this](QAction* _a) { connect(_a, &QAction::triggered, this, &HistoryTextEdit::redo); });
        return menu;
    }

    void HistoryTextEdit::contextMenuEvent(QContextMenuEvent* _event)
    {
        if (auto menu = getContextMenu())
            menu->popup(_event->globalPos());
    }
} // namespace Ui
