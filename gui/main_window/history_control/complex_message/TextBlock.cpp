#include "gui/main_window/history_control/complex_message/TextBlock.h"

#include <QPainter>

#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"

namespace Ui::ComplexMessage
{
    QSize TextBlockLayout::setBlockGeometryInternal(const QRect& _geometry)
    {
        return QSize(_geometry.width(), block_->textHeight(_geometry.width()));
    }

    TextBlock::TextBlock(ComplexMessageItem* _parent, const Data::FString& _text)
        : GenericBlock(_parent, _text, MenuFlagCopyable, false), layout_(new TextBlockLayout(this))
    {
        setLayout(layout_);
        makeTextUnit();
    }

    TextBlock::~TextBlock() = default;

    void TextBlock::makeTextUnit()
    {
        text_ = TextRendering::createTextUnitFromFormatted(getSourceText(), {}, TextRendering::LinkDetection::LINKS_OFF);
        if (text_)
            text_->init(TextRendering::TextUnitParams(MessageStyle::getTextFont(), MessageStyle::getTextColorKey()));
    }

    Data::FString TextBlock::getSelectedText(bool, TextDestination) const
    {
        return getSourceText();
    }

    void TextBlock::setText(const Data::FString& _text)
    {
        setSourceText(_text);
        makeTextUnit();
        notifyBlockContentsChanged();
    }

    void TextBlock::updateStyle()
    {
        makeTextUnit();
        notifyBlockContentsChanged();
    }

    int TextBlock::desiredWidth(int _width) const
    {
        return text_ ? std::min(_width, text_->desiredWidth()) : 0;
    }

    int TextBlock::textHeight(int _width)
    {
        return text_ ? text_->getHeight(std::max(1, _width)) : 0;
    }

    void TextBlock::drawBlock(QPainter& _p, const QRect&, const QColor& _quoteColor)
    {
        if (_quoteColor.isValid())
            _p.fillRect(rect(), _quoteColor);
        if (text_)
        {
            text_->setOffsets(0, 0);
            text_->draw(_p);
        }
    }
} // namespace Ui::ComplexMessage
