#include "gui/controls/TextEmojiWidget.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOption>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/ThemeParameters.h"

namespace Ui
{
    int TewLexText::draw(QPainter& _painter, int _x, int _y)
    {
        if (isLineFeed())
            return 0;
        const QFontMetrics metrics(_painter.font());
        const int w = width(metrics);
        const int h = height(metrics);
        // the owner's brush paints the selection; without one nothing shows
        _painter.fillRect(QRect(_x, _y - h + 1, w + 1, h + 1), _painter.brush());
        _painter.drawText(QPoint(_x, _y), text_);
        return w;
    }

    int TewLexText::width(const QFontMetrics& _metrics)
    {
        if (cachedWidth_ == -1)
            cachedWidth_ = _metrics.horizontalAdvance(text_);
        return cachedWidth_;
    }

    int TewLexText::height(const QFontMetrics& _metrics)
    {
        if (cachedHeight_ == -1)
            cachedHeight_ = _metrics.height();
        return cachedHeight_;
    }

    const QImage& TewLexEmoji::image(const QFontMetrics& _metrics)
    {
        if (image_.isNull())
            image_ = Emoji::GetEmoji(code_, _metrics.ascent() - _metrics.descent());
        return image_;
    }

    int TewLexEmoji::width(const QFontMetrics& _metrics)
    {
        if (cachedWidth_ == -1)
            cachedWidth_ = std::min(_metrics.ascent(), image(_metrics).height());
        return cachedWidth_;
    }

    int TewLexEmoji::height(const QFontMetrics& _metrics)
    {
        if (cachedHeight_ == -1)
            cachedHeight_ = std::min(_metrics.ascent(), image(_metrics).height());
        return cachedHeight_;
    }

    int TewLexEmoji::draw(QPainter& _painter, int _x, int _y)
    {
        const QFontMetrics metrics(_painter.font());
        const int w = width(metrics);
        const QRect square(_x, _y - w, w, w);
        _painter.fillRect(square, _painter.brush());
        _painter.drawImage(square, image(metrics));
        return w;
    }

    void TewLexList::append(std::shared_ptr<TewLex> _lex)
    {
        lexemes_.push_back(std::move(_lex));
        ++count_;
    }

    int TewLexList::width(const QFontMetrics& _metrics)
    {
        if (lexemes_.empty())
            return 0;
        if (cachedWidth_ == -1)
        {
            int w = 0;
            for (const auto& lex : lexemes_)
                w += lex->width(_metrics);
            cachedWidth_ = w;
        }
        return cachedWidth_;
    }

    int TewLexList::height(const QFontMetrics& _metrics)
    {
        if (lexemes_.empty())
            return 0;
        if (cachedHeight_ == -1)
        {
            int h = 0;
            for (const auto& lex : lexemes_)
                h = std::max(h, lex->height(_metrics));
            cachedHeight_ = h;
        }
        return cachedHeight_ + 1;
    }

    int TewLexList::drawElided(QPainter& _painter, int _x, int _y, int _maxWidth)
    {
        const QFontMetrics metrics(_painter.font());
        const auto& ellipsis = TextRendering::getEllipsis();
        const bool limited = _maxWidth > 0;
        int limit = _x + _maxWidth;
        if (limited && _x + width(metrics) > limit)
            limit = _x + _maxWidth - ellipsis.size() * metrics.averageCharWidth();

        int i = 0;
        for (const auto& lex : lexemes_)
        {
            _x += lex->draw(_painter, _x, _y);
            if (limited && _x >= limit && i < count_ - 1)
            {
                _painter.drawText(QPoint(_x, _y), ellipsis);
                return _x;
            }
            ++i;
        }
        return _x;
    }

    int TewLexList::drawWrapped(QPainter& _painter, int _x, int _y, int _maxWidth, int _descent)
    {
        const QFontMetrics metrics(_painter.font());
        for (const auto& lex : lexemes_)
        {
            const int w = lex->width(metrics);
            if (_x + w >= _maxWidth || lex->isLineFeed())
            {
                _x = 0;
                _y += height(metrics);
            }
            if (!(lex->isSpace() && _x == 0))
                _x += lex->draw(_painter, _x, _y);
        }
        return _y + _descent;
    }

    void lexText(const QString& _text, TewLexList& _list, bool _splitAtSpaces, bool _perCharacter)
    {
        std::shared_ptr<TewLexText> current;
        qsizetype pos = 0;
        const qsizetype size = _text.size();
        while (pos < size)
        {
            // the longest emoji the catalogue knows starts here, or none
            qsizetype after = pos;
            const auto code = Emoji::getEmojiCodeAt(_text, after);
            const bool emoji = !code.isNull() && after > pos;
            qsizetype next = pos + 1;
            if (!emoji && _text.at(pos).isHighSurrogate() && next < size && _text.at(next).isLowSurrogate())
                ++next;
            const QStringView character = QStringView(_text).mid(pos, (emoji ? after : next) - pos);
            const bool null = !emoji && character.size() == 1 && character.at(0).isNull();

            if (_splitAtSpaces)
            {
                if (null)
                {
                    current.reset();
                    pos = next;
                    continue;
                }
                const bool blank = !emoji && character.size() == 1 && character.at(0).isSpace();
                if (blank)
                {
                    auto lex = std::make_shared<TewLexText>();
                    lex->text() = character.toString();
                    _list.append(lex);
                    current.reset();
                    pos = next;
                    continue;
                }
            }

            if (emoji)
            {
                _list.append(std::make_shared<TewLexEmoji>(code, character.toString()));
                current.reset();
                pos = after;
                continue;
            }

            if (!current)
            {
                current = std::make_shared<TewLexText>();
                _list.append(current);
            }
            if (!null)
                current->text() += character;
            if (_perCharacter)
                current.reset();
            pos = next;
        }
    }

    TextEmojiWidgetEvents& TextEmojiWidgetEvents::instance()
    {
        static TextEmojiWidgetEvents events;
        return events;
    }

    TextEmojiWidget::TextEmojiWidget(QWidget* _parent, const QFont& _font, const Styling::ColorContainer& _color, int _baselineY)
        : QWidget(_parent), font_(_font), color_(_color), hoveredColor_(_color.key()), pressedColor_(_color.key())
    {
        QWidget::setFont(font_);
        const QFontMetrics metrics(font_);
        const int ascent = metrics.ascent();
        descent_ = metrics.descent();
        if (_baselineY == -1)
        {
            baselineY_ = ascent;
            setFixedHeight(metrics.height());
        }
        else
        {
            baselineY_ = _baselineY;
            setFixedHeight(_baselineY > ascent ? descent_ + _baselineY : metrics.height());
        }
        QWidget::setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
    }

    TextEmojiWidget::~TextEmojiWidget() = default;

    void TextEmojiWidget::setText(const QString& _text, Align _alignment)
    {
        text_ = _text;
        alignment_ = _alignment;
        lexemes_ = std::make_unique<TewLexList>();
        lexText(text_, *lexemes_, wrapLines_, elideEnd_);
        update();
        updateGeometry();
    }

    void TextEmojiWidget::setText(const QString& _text, const Styling::ThemeColorKey& _key, Align _alignment)
    {
        color_ = Styling::ColorContainer(_key);
        hoveredColor_ = _key;
        pressedColor_ = _key;
        setText(_text, _alignment);
    }

    void TextEmojiWidget::setElideEnd(bool _on)
    {
        if (_on == elideEnd_)
            return;
        if (_on)
            fadeOut_ = false;
        elideEnd_ = _on;
        setText(text_, ALIGN_LEFT);
    }

    void TextEmojiWidget::setFadeOut(bool _on)
    {
        if (_on == fadeOut_)
            return;
        if (_on)
            elideEnd_ = false;
        fadeOut_ = _on;
        setText(text_, ALIGN_LEFT);
    }

    void TextEmojiWidget::setWrapLines(bool _on)
    {
        if (_on == wrapLines_)
            return;
        if (_on)
        {
            fadeOut_ = false;
            elideEnd_ = false;
        }
        wrapLines_ = _on;
        setText(text_, ALIGN_LEFT);
    }

    void TextEmojiWidget::setSelectable(bool _on)
    {
        if (_on == selectable_)
            return;
        if (_on)
        {
            selectedConnection_ = connect(&TextEmojiWidgetEvents::instance(), &TextEmojiWidgetEvents::selected, this,
                                          [this](TextEmojiWidget* _widget)
                                          {
                                              if (_widget != this)
                                              {
                                                  clearSelection();
                                                  update();
                                              }
                                          });
        }
        else
        {
            disconnect(selectedConnection_);
        }
        selectable_ = _on;
        clearSelection();
        update();
    }

    void TextEmojiWidget::clearSelection()
    {
        selectionStart_ = 0;
        selectionEnd_ = 0;
    }

    void TextEmojiWidget::setSizePolicy(QSizePolicy::Policy _horizontal, QSizePolicy::Policy _vertical)
    {
        if (!autoWidthDisabled_ && _horizontal == QSizePolicy::Preferred)
        {
            setFixedWidth(width());
            update();
        }
        QWidget::setSizePolicy(_horizontal, _vertical);
    }

    QSize TextEmojiWidget::sizeHint() const
    {
        if (wrapLines_)
            return QSize(-1, -1);
        const int w = lexemes_ ? lexemes_->width(QFontMetrics(font_)) : width();
        return QSize(w, -1);
    }

    void TextEmojiWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setFont(font_);
        QColor pen;
        if (!isEnabled())
            pen = Styling::getParameters().getColor(Styling::StyleVariable::BASE_PRIMARY);
        else if (hovered_)
            pen = Styling::getColor(hoveredColor_);
        else if (pressed_)
            pen = Styling::getColor(pressedColor_);
        else
            pen = color_.actualColor();
        p.setPen(pen);
        if (selectionEnd_ > 0)
            p.setBrush(QBrush(MessageStyle::getTextSelectionColor()));

        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);

        if (!lexemes_)
            return;
        const int textWidth = lexemes_->width(p.fontMetrics());
        int x0 = 0;
        if (alignment_ == ALIGN_RIGHT)
            x0 = width() - textWidth;
        else if (alignment_ == ALIGN_CENTER)
            x0 = (width() - textWidth) / 2;

        int end = 0;
        if (fadeOut_)
        {
            const QRect r = contentsRect();
            QLinearGradient gradient(r.topLeft(), r.topRight());
            gradient.setColorAt(0.7, color_.actualColor());
            gradient.setColorAt(1.0, palette().color(QPalette::Window));
            p.setPen(QPen(QBrush(gradient), 0));
            end = lexemes_->drawElided(p, x0, baselineY_, width());
        }
        else if (wrapLines_ && !elideEnd_)
        {
            const int h = lexemes_->drawWrapped(p, x0, baselineY_, width(), descent_);
            if (h != height())
                setFixedHeight(std::max(h, QFontMetrics(font_).height()));
            return;
        }
        else if (elideEnd_)
        {
            end = lexemes_->drawElided(p, x0, baselineY_, width());
        }
        else
        {
            end = lexemes_->drawElided(p, x0, baselineY_, -1);
        }

        if (!autoWidthDisabled_ && sizePolicy().horizontalPolicy() == QSizePolicy::Preferred && end != width())
            setFixedWidth(end);
    }

    void TextEmojiWidget::enterEvent(QEvent* _e)
    {
        hovered_ = true;
        update();
        QWidget::enterEvent(_e);
    }

    void TextEmojiWidget::leaveEvent(QEvent* _e)
    {
        hovered_ = false;
        update();
        QWidget::leaveEvent(_e);
    }

    void TextEmojiWidget::mousePressEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::RightButton)
        {
            Q_EMIT rightClicked();
            QWidget::mousePressEvent(_e);
            return;
        }
        if (selectable_)
        {
            clearSelection();
            update();
            return;
        }
        pressed_ = true;
        Q_EMIT clicked();
        QWidget::mousePressEvent(_e);
    }

    void TextEmojiWidget::mouseReleaseEvent(QMouseEvent* _e)
    {
        pressed_ = false;
        QWidget::mouseReleaseEvent(_e);
    }

    void TextEmojiWidget::mouseDoubleClickEvent(QMouseEvent* _e)
    {
        if (!selectable_)
        {
            QWidget::mouseDoubleClickEvent(_e);
            return;
        }
        selectionStart_ = 0;
        selectionEnd_ = text_.size();
        update();
        Q_EMIT TextEmojiWidgetEvents::instance().selected(this);
    }

    bool TextEmojiWidget::event(QEvent* _e)
    {
        // the copy keys reach this caption even where a window shortcut takes them
        if (_e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(_e)->matches(QKeySequence::Copy))
        {
            _e->accept();
            return true;
        }
        return QWidget::event(_e);
    }

    void TextEmojiWidget::keyPressEvent(QKeyEvent* _e)
    {
        if (selectable_ && _e->matches(QKeySequence::Copy))
        {
            QApplication::clipboard()->setText(text_, QClipboard::Clipboard);
            clearSelection();
            update();
            return;
        }
        QWidget::keyPressEvent(_e);
    }

    void TextEmojiWidget::focusOutEvent(QFocusEvent* _e)
    {
        if (selectable_)
        {
            clearSelection();
            update();
        }
        QWidget::focusOutEvent(_e);
    }

    void TextEmojiWidget::resizeEvent(QResizeEvent* _e)
    {
        QWidget::resizeEvent(_e);
        const QSize old = _e->oldSize();
        if (old.width() != -1 && old.height() != -1)
            Q_EMIT setSize(_e->size().width() - old.width(), _e->size().height() - old.height());
    }
} // namespace Ui
