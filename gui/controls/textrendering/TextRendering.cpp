#include "gui/controls/textrendering/TextRendering.h"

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
        if (elideWidth_ < 0)
            return text_.string();
        return QFontMetrics(params_.font_).elidedText(text_.string(), Qt::ElideRight, elideWidth_);
    }

    int TextUnit::getHeight(int _width)
    {
        layoutWidth_ = _width;
        QTextLayout layout(visibleText(), params_.font_);
        QTextOption option;
        option.setWrapMode(params_.maxLinesCount_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        int lines = 0;
        int widest = 0;
        // a line beyond the limit is never created: an unplaced line would still be drawn
        while (params_.maxLinesCount_ <= 0 || lines < params_.maxLinesCount_)
        {
            auto line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1, _width));
            height += line.height();
            widest = std::max(widest, int(std::ceil(line.naturalTextWidth())));
            ++lines;
        }
        layout.endLayout();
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
        QTextOption option;
        option.setAlignment(params_.align_ == HorAligment::CENTER  ? Qt::AlignHCenter
                            : params_.align_ == HorAligment::RIGHT ? Qt::AlignRight
                                                                   : Qt::AlignLeft);
        // one line is elided, never wrapped
        option.setWrapMode(params_.maxLinesCount_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        int lines = 0;
        while (params_.maxLinesCount_ <= 0 || lines < params_.maxLinesCount_)
        {
            auto line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
            ++lines;
        }
        layout.endLayout();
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
