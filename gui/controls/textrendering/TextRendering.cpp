#include "gui/controls/textrendering/TextRendering.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include "gui/styles/ThemeParameters.h"

namespace Ui::TextRendering
{
    void TextUnit::init(const TextUnitParams& _params)
    {
        params_ = _params;
        size_ = QSize();
    }

    void TextUnit::setText(const Data::FString& _text, const Styling::ThemeColorKey& _color)
    {
        text_ = _text;
        if (_color.isValid())
            params_.color_ = _color;
        size_ = QSize();
        elided_ = false;
        runs_.clear();
        links_.clear();
    }

    void TextUnit::setColor(const Styling::ColorParameter& _color)
    {
        if (_color.isKey())
        {
            params_.color_ = _color.key();
            params_.fixedColor_ = QColor();
        }
        else
        {
            params_.fixedColor_ = _color.fixedColor();
        }
    }

    int TextUnit::lineHeight() const
    {
        return QFontMetrics(params_.font_).height();
    }

    int TextUnit::desiredWidth() const
    {
        // the layout places glyphs at fractional advances: rounding down would wrap the last glyph
        const QFontMetricsF metrics(params_.font_);
        qreal width = 0;
        for (const auto& line : text_.string().split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line));
        return int(std::ceil(width));
    }

    QString TextUnit::visibleText() const
    {
        auto text = elideWidth_ < 0 ? text_.string() : QFontMetrics(params_.font_).elidedText(text_.string(), Qt::ElideRight, elideWidth_);
        // the layout breaks lines only at its own separator; the length, and so every range, stays
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    qreal TextUnit::layoutLines(QTextLayout& _layout, int _width) const
    {
        QTextOption option;
        option.setAlignment(params_.align_ == HorAligment::CENTER  ? Qt::AlignHCenter
                            : params_.align_ == HorAligment::RIGHT ? Qt::AlignRight
                                                                   : Qt::AlignLeft);
        // one line is elided, never wrapped
        option.setWrapMode(params_.maxLinesCount_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        _layout.setTextOption(option);

        QVector<QTextLayout::FormatRange> formats;
        for (const auto& run : runs_)
        {
            QTextLayout::FormatRange range;
            range.start = run.start;
            range.length = run.length;
            range.format.setForeground(run.colour.isKey() ? Styling::getColor(run.colour.key()) : run.colour.fixedColor());
            formats.push_back(range);
        }
        const auto linkColour =
            params_.linkColor_.isValid() ? params_.linkColor_ : Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY);
        for (const auto& link : links_)
        {
            QTextLayout::FormatRange range;
            range.start = link.start;
            range.length = link.length;
            range.format.setForeground(Styling::getColor(linkColour));
            formats.push_back(range);
        }
        _layout.setFormats(formats);

        _layout.beginLayout();
        qreal y = 0;
        int lines = 0;
        // a line beyond the limit is never created: an unplaced line would still be drawn
        while (params_.maxLinesCount_ <= 0 || lines < params_.maxLinesCount_)
        {
            auto line = _layout.createLine();
            if (!line.isValid())
                break;
            if (lines > 0)
                y += lineSpacing_;
            line.setLineWidth(std::max(1, _width));
            line.setPosition(QPointF(0, y));
            y += line.height();
            ++lines;
        }
        _layout.endLayout();
        return y;
    }

    int TextUnit::getHeight(int _width)
    {
        layoutWidth_ = _width;
        QTextLayout layout(visibleText(), params_.font_);
        const qreal height = layoutLines(layout, _width);
        int widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, int(std::ceil(layout.lineAt(i).naturalTextWidth())));
        linesCount_ = layout.lineCount();
        maxLineWidth_ = widest;
        size_ = QSize(std::min(_width, widest), int(std::ceil(height)));
        return size_.height();
    }

    void TextUnit::elide(int _width)
    {
        elideWidth_ = _width;
        elided_ = desiredWidth() > _width;
        getHeight(_width);
    }

    void TextUnit::draw(QPainter& _painter, VerticalAlign _align)
    {
        if (text_.isEmpty())
            return;
        const int width = layoutWidth_ > 0 ? layoutWidth_ : desiredWidth();
        QTextLayout layout(visibleText(), params_.font_);
        const qreal y = layoutLines(layout, width);
        int top = offsets_.y();
        if (_align == VerticalAlign::MIDDLE)
            top -= int(y) / 2;
        else if (_align == VerticalAlign::BOTTOM)
            top -= int(y);
        _painter.save();
        _painter.setPen(params_.fixedColor_.isValid() ? params_.fixedColor_ : Styling::getColor(params_.color_));
        layout.draw(&_painter, QPointF(offsets_.x(), top));
        _painter.restore();
    }

    void TextUnit::append(std::unique_ptr<TextUnit>&& _other)
    {
        if (!_other)
            return;
        const auto start = text_.string().size();
        const auto added = _other->text_.string();
        const Styling::ColorParameter colour = _other->params_.fixedColor_.isValid() ? Styling::ColorParameter(_other->params_.fixedColor_)
                                                                                     : Styling::ColorParameter(_other->params_.color_);
        text_ = Data::FString(text_.string() + added);
        if (!added.isEmpty())
            runs_.push_back({int(start), int(added.size()), colour});
        for (auto run : _other->runs_)
        {
            run.start += int(start);
            runs_.push_back(run);
        }
        for (auto link : _other->links_)
        {
            link.start += int(start);
            links_.push_back(link);
        }
        size_ = QSize();
    }

    void TextUnit::applyLinks(const std::map<QString, QString>& _links)
    {
        const auto text = text_.string();
        for (const auto& [phrase, target] : _links)
        {
            if (phrase.isEmpty() || target.isEmpty())
                continue;
            for (int at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at + phrase.size()))
                links_.push_back({at, int(phrase.size()), target});
        }
        std::sort(links_.begin(), links_.end(), [](const LinkRange& _a, const LinkRange& _b) { return _a.start < _b.start; });
    }

    QStringList TextUnit::linkTargets() const
    {
        QStringList out;
        for (const auto& link : links_)
            out.push_back(link.target);
        return out;
    }

    QString TextUnit::getLink(const QPoint& _point) const
    {
        if (links_.empty() || text_.isEmpty())
            return QString();
        const int width = layoutWidth_ > 0 ? layoutWidth_ : desiredWidth();
        QTextLayout layout(visibleText(), params_.font_);
        layoutLines(layout, width);
        const QPointF p = QPointF(_point) - QPointF(offsets_);
        for (int i = 0; i < layout.lineCount(); ++i)
        {
            const auto line = layout.lineAt(i);
            if (p.y() < line.y() || p.y() >= line.y() + line.height())
                continue;
            // only over the glyphs, not the free room beside a short or centred line
            const qreal left = line.cursorToX(line.textStart());
            const qreal right = line.cursorToX(line.textStart() + line.textLength());
            if (p.x() < std::min(left, right) || p.x() > std::max(left, right))
                return QString();
            // the character under the point, not the nearest gap between two
            int position = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
            for (const auto& link : links_)
            {
                if (position >= link.start && position < link.start + link.length)
                    return link.target;
            }
            return QString();
        }
        return QString();
    }

    TextUnitPtr createTextUnit(const Data::FString& _text, int, int, int)
    {
        return std::make_unique<TextUnit>(_text);
    }
} // namespace Ui::TextRendering

namespace Ui
{
    TextWidget::TextWidget(QWidget* _parent, const QString& _text)
        : QWidget(_parent), unit_(TextRendering::createTextUnit(Data::FString(_text)))
    {
    }

    void TextWidget::init(const TextRendering::TextUnitParams& _params)
    {
        unit_->init(_params);
        const int width = unit_->desiredWidth();
        setFixedSize(width, unit_->getHeight(std::max(width, 1)));
    }

    void TextWidget::setText(const Data::FString& _text, const Styling::ThemeColorKey& _color)
    {
        unit_->setText(_text, _color);
        update();
    }

    void TextWidget::setAlignment(int _align)
    {
        unit_->setAlign((_align & Qt::AlignHCenter) ? TextRendering::HorAligment::CENTER
                        : (_align & Qt::AlignRight) ? TextRendering::HorAligment::RIGHT
                                                    : TextRendering::HorAligment::LEFT);
    }

    void TextWidget::setMaxWidthAndResize(int _width)
    {
        if (_width <= 0)
            return;
        const int width = std::min(_width, unit_->desiredWidth());
        const int height = unit_->getHeight(std::max(width, 1));
        setFixedSize(std::max(width, unit_->cachedSize().width()), height);
    }

    void TextWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        unit_->setOffsets(0, 0);
        unit_->draw(p);
    }

    TextUnitLabel::TextUnitLabel(QWidget* _parent, TextRendering::TextUnitPtr _unit, TextRendering::VerticalAlign _align, int _maxWidth,
                                 bool _fitWidth)
        : QLabel(_parent), unit_(std::move(_unit)), align_(_align), maxWidth_(_maxWidth), fitWidth_(_fitWidth)
    {
        relayout();
    }

    void TextUnitLabel::relayout()
    {
        const int width = fitWidth_ ? std::min(maxWidth_, unit_->desiredWidth()) : maxWidth_;
        unit_->getHeight(std::max(width, 1));
        if (fitWidth_)
            setFixedWidth(width);
        updateGeometry();
        update();
    }

    void TextUnitLabel::setText(const QString& _text, const Styling::ThemeColorKey& _color)
    {
        unit_->setText(_text, _color);
        relayout();
    }

    QSize TextUnitLabel::sizeHint() const
    {
        const int width = fitWidth_ ? std::min(maxWidth_, unit_->desiredWidth()) : maxWidth_;
        return QSize(width, unit_->cachedSize().height());
    }

    void TextUnitLabel::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setClipRect(rect());
        unit_->setOffsets(0, 0);
        unit_->draw(p, align_ == TextRendering::VerticalAlign::MIDDLE ? TextRendering::VerticalAlign::TOP : align_);
    }
} // namespace Ui
