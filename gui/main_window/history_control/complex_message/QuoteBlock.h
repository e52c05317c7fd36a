#pragma once

#include <vector>

#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"

namespace Ui::ComplexMessage
{
    class QuoteBlock;

    // Stacks the quote's blocks right of its bar.
    class QuoteBlockLayout : public GenericBlockLayout
    {
    public:
        explicit QuoteBlockLayout(QuoteBlock* _block) : block_(_block) {}

    protected:
        QSize setBlockGeometryInternal(const QRect& _geometry) override;

    private:
        QuoteBlock* block_;
    };

    // A reply or a forwarded message inside a message: the quoted content as blocks of its own.
    class QuoteBlock : public GenericBlock
    {
        Q_OBJECT

    public:
        QuoteBlock(ComplexMessageItem* _parent, const Data::Quote& _quote);
        ~QuoteBlock() override;

        // Takes the block in; it is drawn without a bubble of its own.
        void addBlock(GenericBlock* _block);
        const std::vector<GenericBlock*>& getInnerBlocks() const { return blocks_; }
        bool removeInnerBlock(IItemBlock* _block);
        bool replaceInnerBlockWithText(IItemBlock* _block, bool _useSourceText);

        void setReplyBlock(IItemBlock* _block) { replyBlock_ = _block; }
        IItemBlock* getReplyBlock() const { return replyBlock_; }
        void setQuotesCount(int _count) { quotesCount_ = _count; }
        void setQuoteIndex(int _index) { quoteIndex_ = _index; }
        int getQuotesCount() const { return quotesCount_; }
        int getQuoteIndex() const { return quoteIndex_; }

        int getContentType() const override { return blockQuote; }
        Data::Quote getQuote() const override { return quote_; }
        bool isReplyQuote() const override { return !quote_.isForward && replyBlock_ != nullptr; }
        QString formatRecentsText() const override;
        Data::FString getSourceText() const override;
        Data::FString getSelectedText(bool _isFullSelect, TextDestination _dest) const override;
        bool isAllSelected() const override;
        void selectAll() override;
        void clearSelection() override;
        QString getTrimmedText() const override { return getSourceText().string().trimmed(); }
        void updateStyle() override;
        bool removeBlock(IItemBlock* _block) override { return removeInnerBlock(_block); }
        bool replaceBlockWithSourceText(IItemBlock* _block) override { return replaceInnerBlockWithText(_block, true); }
        IItemBlock* findBlockUnder(const QPoint& _pos) const override;
        int desiredWidth(int _width) const override;
        IItemBlockLayout* getBlockLayout() const override { return layout_; }

        static int barWidth();

    protected:
        void drawBlock(QPainter& _p, const QRect& _updateRect, const QColor& _quoteColor) override;
        void initialize() override;

    private:
        QuoteBlockLayout* layout_;
        Data::Quote quote_;
        std::vector<GenericBlock*> blocks_;
        IItemBlock* replyBlock_ = nullptr;
        int quotesCount_ = 0;
        int quoteIndex_ = 0;
    };
} // namespace Ui::ComplexMessage
