#pragma once

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"

namespace Ui::ComplexMessage
{
    class TextBlock;

    // Places the text at the block's width.
    class TextBlockLayout : public GenericBlockLayout
    {
    public:
        explicit TextBlockLayout(TextBlock* _block) : block_(_block) {}

    protected:
        QSize setBlockGeometryInternal(const QRect& _geometry) override;

    private:
        TextBlock* block_;
    };

    // A message's plain text, wrapped at the block's width.
    class TextBlock : public GenericBlock
    {
        Q_OBJECT

    public:
        TextBlock(ComplexMessageItem* _parent, const Data::FString& _text);
        ~TextBlock() override;

        int getContentType() const override { return blockText; }
        int getMenuFlags(const QPoint&) const override { return MenuFlagCopyable; }
        Data::FString getSelectedText(bool _isFullSelect, TextDestination _dest) const override;
        bool isAllSelected() const override { return isSelected(); }
        QString getTrimmedText() const override { return getSourceText().string().trimmed(); }
        void setText(const Data::FString& _text) override;
        void updateStyle() override;
        int desiredWidth(int _width) const override;
        bool isEmptyText() const override { return getSourceText().string().trimmed().isEmpty(); }
        IItemBlockLayout* getBlockLayout() const override { return layout_; }

        // The text's height at _width.
        int textHeight(int _width);

    protected:
        void drawBlock(QPainter& _p, const QRect& _updateRect, const QColor& _quoteColor) override;
        void initialize() override {}

    private:
        void makeTextUnit();

        TextBlockLayout* layout_;
        TextRendering::TextUnitPtr text_;
    };
} // namespace Ui::ComplexMessage
