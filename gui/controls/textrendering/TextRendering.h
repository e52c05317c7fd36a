#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStringList>
#include <QLabel>
#include <QTextLayout>

#include "gui/styles/ThemeColorKey.h"
#include "gui/types/fstring.h"

class QPainter;

namespace Ui::TextRendering
{
    enum class HorAligment
    {
        LEFT,
        CENTER,
        RIGHT
    };

    enum class VerticalAlign
    {
        TOP,
        MIDDLE,
        BOTTOM
    };

    struct TextUnitParams
    {
        QFont font_;
        QFont monospaceFont_;
        Styling::ThemeColorKey color_;
        Styling::ThemeColorKey linkColor_;
        // wins over the key when valid
        QColor fixedColor_;
        HorAligment align_ = HorAligment::LEFT;
        int maxLinesCount_ = -1;
    };

    // One block of text laid out with QTextLayout: plain text, wrapped at a width, elided at its
    // line limit, painted in a theme colour.
    class TextUnit
    {
    public:
        TextUnit() = default;
        explicit TextUnit(const Data::FString& _text) : text_(_text) {}

        void init(const TextUnitParams& _params);
        const TextUnitParams& getParams() const { return params_; }

        void setText(const Data::FString& _text, const Styling::ThemeColorKey& _color = {});
        void setText(const QString& _text, const Styling::ThemeColorKey& _color = {}) { setText(Data::FString(_text), _color); }
        const Data::FString& getSourceText() const { return text_; }
        QString getText() const { return text_.string(); }
        bool isEmpty() const { return text_.isEmpty(); }

        // a key follows the theme; a fixed colour wins over the key
        void setColor(const Styling::ColorParameter& _color);
        Styling::ThemeColorKey getColorKey() const { return params_.color_; }
        void setAlign(HorAligment _align) { params_.align_ = _align; }
        HorAligment getAlign() const { return params_.align_; }
        void setFont(const QFont& _font) { params_.font_ = _font; }

        void setOffsets(int _x, int _y) { offsets_ = QPoint(_x, _y); }
        QPoint offsets() const { return offsets_; }
        int horOffset() const { return offsets_.x(); }
        // The widest line of the last layout, rounded up.
        int getMaxLineWidth() const { return maxLineWidth_; }

        // The width of the text on one line.
        int desiredWidth() const;
        QSize evaluateDesiredSize() const { return QSize(desiredWidth(), lineHeight()); }
        // Lays the text out for _width and returns its height.
        int getHeight(int _width);
        void elide(int _width);
        QSize cachedSize() const { return size_; }
        bool isElided() const { return elided_; }
        int lineHeight() const;

        void draw(QPainter& _painter, VerticalAlign _align = VerticalAlign::TOP);

        // Appends the other unit's text; that part keeps the other unit's colour.
        void append(std::unique_ptr<TextUnit>&& _other);
        // Every occurrence of a phrase becomes a link to its target.
        void applyLinks(const std::map<QString, QString>& _links);
        // The link under a point given in the painter's coordinates of the last draw (offsets
        // included); empty when there is none.
        QString getLink(const QPoint& _point) const;
        bool isOverLink(const QPoint& _point) const { return !getLink(_point).isEmpty(); }
        // The link targets in text order.
        QStringList linkTargets() const;
        // Extra room between two lines.
        void setLineSpacing(int _spacing) { lineSpacing_ = _spacing; }
        // Lines of the last layout.
        int getLinesCount() const { return linesCount_; }

    private:
        struct ColourRun
        {
            int start = 0;
            int length = 0;
            Styling::ColorParameter colour;
        };
        struct LinkRange
        {
            int start = 0;
            int length = 0;
            QString target;
        };

        QString visibleText() const;
        // Lays the visible text out at _width with lines placed from the top; the height in pixels.
        qreal layoutLines(QTextLayout& _layout, int _width) const;

        Data::FString text_;
        TextUnitParams params_;
        QPoint offsets_;
        QSize size_;
        int elideWidth_ = -1;
        int layoutWidth_ = 0;
        int maxLineWidth_ = 0;
        bool elided_ = false;
        std::vector<ColourRun> runs_;
        std::vector<LinkRange> links_;
        int lineSpacing_ = 0;
        int linesCount_ = 0;
    };
    using TextUnitPtr = std::unique_ptr<TextUnit>;

    TextUnitPtr createTextUnit(const Data::FString& _text, int _links = 0, int _processLineFeeds = 1, int _emojiSizeType = 0);
} // namespace Ui::TextRendering

namespace Ui
{
    // A widget that shows one text unit.
    class TextWidget : public QWidget
    {
        Q_OBJECT

    public:
        TextWidget(QWidget* _parent, const QString& _text);

        void init(const TextRendering::TextUnitParams& _params);
        void setText(const Data::FString& _text, const Styling::ThemeColorKey& _color = {});
        Data::FString getText() const { return unit_->getSourceText(); }
        void setAlignment(int _align);
        // Lays the text out for at most _width and takes the size of the result.
        void setMaxWidthAndResize(int _width);
        int getDesiredWidth() const { return unit_->desiredWidth(); }

    protected:
        void paintEvent(QPaintEvent*) override;

    private:
        TextRendering::TextUnitPtr unit_;
    };

    // A label over a given text unit: at most _maxWidth wide, fitted to the text when asked.
    class TextUnitLabel : public QLabel
    {
        Q_OBJECT

    public:
        TextUnitLabel(QWidget* _parent, TextRendering::TextUnitPtr _unit, TextRendering::VerticalAlign _align, int _maxWidth,
                      bool _fitWidth = false);

        void setText(const QString& _text, const Styling::ThemeColorKey& _color = {});
        QString text() const { return unit_->getText(); }
        const TextRendering::TextUnit& unit() const { return *unit_; }
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent*) override;

    private:
        void relayout();

        TextRendering::TextUnitPtr unit_;
        TextRendering::VerticalAlign align_;
        int maxWidth_;
        bool fitWidth_;
    };
} // namespace Ui
