#pragma once

#include "gui/controls/textrendering/TextDrawingBlock.h"

namespace Ui::TextRendering
{
    enum class ParagraphKind
    {
        Regular = 0,
        Quote = 1,
        Pre = 2,
        OrderedList = 3,
        UnorderedList = 4,
    };

    // A quote, a code block or a list: inner blocks placed inside margins, with the paragraph's decoration.
    class TextDrawingParagraph : public BaseDrawingBlock
    {
    public:
        TextDrawingParagraph(BlocksVector&& _blocks, ParagraphKind _type, bool _needsTopMargin, int _startIndex);

        void setLinksStyle(LinkUnderlineMode) override {}
        void init(const QFont& _font, const QFont& _monospaceFont, const QColor& _color, const QColor& _linkColor,
                  const QColor& _selectionColor, const QColor& _highlightColor, int _align, EmojiSizing _emojiSizeType,
                  LinkUnderlineMode _linksStyle, bool _underline) override;
        void draw(QPainter& _painter, QPoint& _point, int _align) override;
        void drawCentered(QPainter& _painter, QPoint& _point, int _centerY) override;
        int getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks) override;
        int cachedHeight() const override { return cachedSize_.height(); }
        int cachedWidth() const override { return cachedSize_.width(); }
        void select(QPoint _from, QPoint _to) override;
        void selectAll() override;
        void fixSelection() override;
        void clearSelection() override;
        void releaseSelection() override;
        bool isSelected() const override;
        bool isAllSelected() const override;
        QString getSelectedText(TextWord::TextMode _type) const override;
        Data::FStringView getSelectedFormattedText() const override;
        QString getText() const override;
        Data::FString getSourceText() const override;
        std::function<void()> clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag) const override;
        bool doubleClicked(QPoint _point, bool _fixSelection) override;
        bool isOverLink(const QPoint& _point) const override;
        LinkHit getLink(const QPoint& _point) const override;
        void applyMentions(const Data::MentionMap& _mentions) override;
        void applyMentionsForView(const Data::MentionMap& _mentions) override;
        int desiredWidth() const override;
        void elide(int _width, bool _prevElided) override;
        bool isElided() const override;
        void setMaxLinesCount(int _count, WrapPolicy _lineBreak) override;
        void setMaxLinesCount(int _count) override;
        void setMargins(const QMargins&) override {}
        int getMaxLinesCount() const override { return -1; }
        void setLastLineWidth(int _width) override;
        int getLinesCount() const override;
        void applyLinks(const std::map<QString, QString>& _phraseToLink) override;
        void applyLinksFont(const QFont& _font) override;
        void setColor(const QColor& _color) override;
        void setLinkColor(const QColor& _color) override;
        void setSelectionColor(const QColor& _color) override;
        void setHighlightedTextColor(const QColor& _color) override;
        void setHighlightColor(const QColor& _color) override;
        void setColorForAppended(const QColor& _color) override;
        void appendWords(const std::vector<TextWord>& _words) override;
        const std::vector<TextWord>& getWords() const override;
        std::vector<TextWord>& getWords() override;
        void setHighlighted(const std::vector<QString>& _terms) override;
        void setHighlighted(bool _highlighted) override;
        void setUnderline(bool _underline) override;
        double getLastLineWidth() const override;
        double getFirstLineHeight() const override;
        double getMaxLineWidth() const override;
        bool isEmpty() const override { return false; }
        bool needsEmojiMargin() const override { return false; }
        void disableCommands() override;
        bool isPreParagraph() const override { return type_ == ParagraphKind::Pre; }
        WordUnderPoint getWordAt(QPoint _point, bool _withSyllable) const override;
        void setShadow(int _offsetX, int _offsetY, const QColor& _color) override;
        void updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map) override;
        int getSelectedStartIndex() const override;
        int getEndIndex() const override;

        ParagraphKind getParagraphKind() const { return type_; }
        int getStartIndex() const { return startIndex_; }
        const BlocksVector& getBlocks() const { return blocks_; }
        const QMargins& getMargins() const { return margins_; }
        int getTopSpacing() const { return topSpacing_; }

    private:
        // the point moved into the content area
        QPoint innerPoint(const QPoint& _point) const;

        BlocksVector blocks_;
        QMargins margins_;
        int topSpacing_ = 0;
        ParagraphKind type_ = ParagraphKind::Regular;
        QSize cachedSize_;
        QFont font_;
        QColor color_;
        int startIndex_ = 1;
    };

    // Sizes of a unit's block list.
    int getBlocksDesiredWidth(const BlocksVector& _blocks);
    // The height of the blocks stacked _blockInterval apart; when _maxHeight (-1: none) stops the walk, the
    // block that did not fit loses a line and the height is that of the blocks above it (never below 0).
    int getBlocksHeight(const BlocksVector& _blocks, int _width, int _maxHeight, int _lineSpacing, int _blockInterval,
                        MeasureMode _callType);
    int getBlocksLastLineWidth(const BlocksVector& _blocks);
    int getBlocksMaxLineWidth(const BlocksVector& _blocks);
} // namespace Ui::TextRendering
