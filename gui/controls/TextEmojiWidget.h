#pragma once

#include <list>
#include <memory>

#include <QFontMetrics>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include "gui/cache/emoji/Emoji.h"
#include "gui/styles/ThemeColorKey.h"

class QPainter;

namespace Ui
{
    // One piece of a caption: a run of text or one emoji, drawn on a baseline.
    class TewLex
    {
    public:
        virtual ~TewLex() = default;
        // Draws with the left edge at _x and the baseline at _y; returns the advance.
        virtual int draw(QPainter& _painter, int _x, int _y) = 0;
        virtual int width(const QFontMetrics& _metrics) = 0;
        virtual int height(const QFontMetrics& _metrics) = 0;
        virtual bool isSpace() const = 0;
        virtual bool isLineFeed() const = 0;

    protected:
        int cachedWidth_ = -1;
        int cachedHeight_ = -1;
    };

    class TewLexText : public TewLex
    {
    public:
        TewLexText() { text_.reserve(50); }

        int draw(QPainter& _painter, int _x, int _y) override;
        int width(const QFontMetrics& _metrics) override;
        int height(const QFontMetrics& _metrics) override;
        bool isSpace() const override { return text_.size() == 1 && text_.at(0) == QChar::Space; }
        bool isLineFeed() const override { return text_.size() == 1 && text_.at(0) == QChar::LineFeed; }

        QString& text() { return text_; }
        const QString& text() const { return text_; }

    private:
        QString text_;
    };

    class TewLexEmoji : public TewLex
    {
    public:
        TewLexEmoji(const Emoji::EmojiCode& _code, const QString& _source) : code_(_code), source_(_source) {}

        int draw(QPainter& _painter, int _x, int _y) override;
        int width(const QFontMetrics& _metrics) override;
        int height(const QFontMetrics& _metrics) override;
        bool isSpace() const override { return false; }
        bool isLineFeed() const override { return false; }

        const Emoji::EmojiCode& code() const { return code_; }
        // the characters of the text it stands for
        const QString& source() const { return source_; }

    private:
        const QImage& image(const QFontMetrics& _metrics);

        // the whole sequence, so that joined families, keycaps and subdivision flags stay one picture
        Emoji::EmojiCode code_;
        QString source_;
        QImage image_;
    };

    // The lexemes of one text, in order; measured with one font.
    class TewLexList
    {
    public:
        void append(std::shared_ptr<TewLex> _lex);
        int width(const QFontMetrics& _metrics);
        int height(const QFontMetrics& _metrics);
        int drawElided(QPainter& _painter, int _x, int _y, int _maxWidth);
        int drawWrapped(QPainter& _painter, int _x, int _y, int _maxWidth, int _descent);

        const std::list<std::shared_ptr<TewLex>>& lexemes() const { return lexemes_; }
        int count() const { return count_; }

    private:
        std::list<std::shared_ptr<TewLex>> lexemes_;
        int count_ = 0;
        int cachedWidth_ = -1;
        int cachedHeight_ = -1;
    };

    // Cuts _text into lexemes: runs of text and single emoji; with _splitAtSpaces every blank and
    // line feed is a lexeme of its own, with _perCharacter every character is.
    void lexText(const QString& _text, TewLexList& _list, bool _splitAtSpaces, bool _perCharacter);

    class TextEmojiWidget;

    // Tells every selectable caption that one of them has just selected its text.
    class TextEmojiWidgetEvents : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void selected(Ui::TextEmojiWidget* _widget);

    public:
        static TextEmojiWidgetEvents& instance();
    };

    // A light one-baseline caption with emoji: plain, elided, faded or wrapped.
    class TextEmojiWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();
        void rightClicked();
        void setSize(int _dw, int _dh);

    public:
        enum Align
        {
            ALIGN_LEFT = 0,
            ALIGN_RIGHT = 1,
            ALIGN_CENTER = 2,
        };

        TextEmojiWidget(QWidget* _parent, const QFont& _font, const Styling::ColorContainer& _color, int _baselineY = -1);
        ~TextEmojiWidget() override;

        void setText(const QString& _text, Align _alignment = ALIGN_LEFT);
        void setText(const QString& _text, const Styling::ThemeColorKey& _key, Align _alignment = ALIGN_LEFT);
        const QString& text() const { return text_; }
        Align alignment() const { return alignment_; }
        void setHoveredColor(const Styling::ThemeColorKey& _key) { hoveredColor_ = _key; }
        void setPressedColor(const Styling::ThemeColorKey& _key) { pressedColor_ = _key; }
        void setElideEnd(bool _on);
        void setFadeOut(bool _on);
        void setWrapLines(bool _on);
        bool elideEnd() const { return elideEnd_; }
        bool fadeOut() const { return fadeOut_; }
        bool wrapLines() const { return wrapLines_; }
        void setSelectable(bool _on);
        bool isSelected() const { return selectionEnd_ > 0; }
        void disableAutoWidth() { autoWidthDisabled_ = true; }
        void setSizePolicy(QSizePolicy::Policy _horizontal, QSizePolicy::Policy _vertical);
        void setSizePolicy(QSizePolicy _policy) { QWidget::setSizePolicy(_policy); }
        QSize sizeHint() const override;
        const TewLexList* lexemes() const { return lexemes_.get(); }
        int baselineY() const { return baselineY_; }

    protected:
        bool event(QEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void mouseDoubleClickEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        void clearSelection();

        QFont font_;
        Styling::ColorContainer color_;
        Styling::ThemeColorKey hoveredColor_;
        Styling::ThemeColorKey pressedColor_;
        QString text_;
        Align alignment_ = ALIGN_LEFT;
        std::unique_ptr<TewLexList> lexemes_;
        int baselineY_ = 0;
        int descent_ = 0;
        bool fadeOut_ = false;
        bool elideEnd_ = false;
        bool wrapLines_ = false;
        bool selectable_ = false;
        bool hovered_ = false;
        bool pressed_ = false;
        int selectionStart_ = 0;
        int selectionEnd_ = 0;
        bool autoWidthDisabled_ = false;
        QMetaObject::Connection selectedConnection_;
    };
} // namespace Ui
