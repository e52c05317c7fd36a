#include "gui/main_window/history_control/complex_message/QuoteBlock.h"

#include <QPainter>

#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui::ComplexMessage
{
    QSize QuoteBlockLayout::setBlockGeometryInternal(const QRect& _geometry)
    {
        const int left = QuoteBlock::barWidth();
        const int width = std::max(1, _geometry.width() - left);
        int y = 0;
        int widest = 0;
        for (auto b : block_->getInnerBlocks())
        {
            const auto r = b->setBlockGeometry(QRect(left, y, width, 0));
            y += r.height();
            widest = std::max(widest, r.width());
        }
        return QSize(_geometry.width(), std::max(y, 1));
    }

    QuoteBlock::QuoteBlock(ComplexMessageItem* _parent, const Data::Quote& _quote)
        : GenericBlock(_parent, _quote.text, MenuFlagCopyable, false), layout_(new QuoteBlockLayout(this)), quote_(_quote)
    {
        setLayout(layout_);
    }

    QuoteBlock::~QuoteBlock() = default;

    int QuoteBlock::barWidth()
    {
        return Utils::scaleValue(12);
    }

    void QuoteBlock::addBlock(GenericBlock* _block)
    {
        if (!_block)
            return;
        _block->setParent(this);
        _block->setBubbleRequired(false);
        _block->setInsideQuote(!quote_.isForward);
        _block->setInsideForward(quote_.isForward);
        if (!quote_.isForward)
            _block->setMessageId(quote_.msgId);
        _block->show();
        blocks_.push_back(_block);
    }

    bool QuoteBlock::removeInnerBlock(IItemBlock* _block)
    {
        const auto it = std::find(blocks_.begin(), blocks_.end(), _block);
        if (it == blocks_.end())
            return false;
        (*it)->deleteLater();
        blocks_.erase(it);
        notifyBlockContentsChanged();
        return true;
    }

    bool QuoteBlock::replaceInnerBlockWithText(IItemBlock* _block, bool _useSourceText)
    {
        const auto it = std::find(blocks_.begin(), blocks_.end(), _block);
        if (it == blocks_.end())
            return false;
        const auto text = _useSourceText ? _block->getSourceText() : Data::FString(_block->getPlaceholderText());
        auto block = new TextBlock(getParentComplexMessage(), Data::FStringView(text), false);
        (*it)->deleteLater();
        *it = block;
        block->setParent(this);
        block->setBubbleRequired(false);
        block->setInsideQuote(!quote_.isForward);
        block->setInsideForward(quote_.isForward);
        block->onActivityChanged(true);
        block->show();
        notifyBlockContentsChanged();
        return true;
    }

    QString QuoteBlock::formatRecentsText() const
    {
        // a reply reads as the replying text
        if (isReplyQuote())
            return replyBlock_->formatRecentsText();
        return getSourceText().string();
    }

    Data::FString QuoteBlock::getSourceText() const
    {
        Data::FString text;
        for (auto b : blocks_)
            text += b->getSourceText();
        return blocks_.empty() ? GenericBlock::getSourceText() : text;
    }

    Data::FString QuoteBlock::getSelectedText(bool _isFullSelect, TextDestination _dest) const
    {
        Data::FString text;
        for (auto b : blocks_)
        {
            if (b->isSelected())
                text += b->getSelectedText(_isFullSelect, _dest);
        }
        return text;
    }

    bool QuoteBlock::isAllSelected() const
    {
        return !blocks_.empty() && std::all_of(blocks_.begin(), blocks_.end(), [](auto _b) { return _b->isAllSelected(); });
    }

    void QuoteBlock::selectAll()
    {
        for (auto b : blocks_)
            b->selectAll();
    }

    void QuoteBlock::clearSelection()
    {
        for (auto b : blocks_)
            b->clearSelection();
    }

    void QuoteBlock::updateStyle()
    {
        for (auto b : blocks_)
            b->updateStyle();
        update();
    }

    IItemBlock* QuoteBlock::findBlockUnder(const QPoint& _pos) const
    {
        for (auto b : blocks_)
        {
            if (b->geometry().contains(mapFromParent(_pos)))
                return b;
        }
        return nullptr;
    }

    int QuoteBlock::desiredWidth(int _width) const
    {
        int widest = 0;
        for (auto b : blocks_)
            widest = std::max(widest, b->desiredWidth(std::max(0, _width - barWidth())));
        return widest + barWidth();
    }

    void QuoteBlock::drawBlock(QPainter& _p, const QRect&, const QColor& _quoteColor)
    {
        if (_quoteColor.isValid())
            _p.fillRect(rect(), _quoteColor);
        _p.fillRect(QRect(0, 0, Utils::scaleValue(2), height()), Styling::getParameters().getColor(Styling::StyleVariable::PRIMARY));
    }

    void QuoteBlock::initialize()
    {
        for (auto b : blocks_)
            b->onActivityChanged(true);
    }
} // namespace Ui::ComplexMessage
