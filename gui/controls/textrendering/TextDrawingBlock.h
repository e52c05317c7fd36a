#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include "gui/controls/textrendering/TextWord.h"

class QPainter;

namespace Data
{
    using MentionMap = std::map<QString, QString>;
}

namespace Ui::TextRendering
{
    class WordPainter;

    enum class BlockKind
    {
        Text = 0,
        NewLine = 2,
        Paragraph = 4,
    };

    // How a word that does not fit the rest of a line is treated when the block has a line limit.
    enum class WrapPolicy
    {
        WRAP_WHOLE_WORDS = 0,
        WRAP_SPLIT_WORDS = 1,
    };

    enum VerticalAnchor
    {
        ANCHOR_TOP = 0,
        ANCHOR_MIDDLE = 1,
        ANCHOR_BASELINE = 2,
        ANCHOR_BOTTOM = 3,
    };

    // The word under a point, with its syllable there when asked for.
    struct WordUnderPointValue
    {
        TextWord word;
        std::optional<TextWord::Syllable> syllable;
    };
    using WordUnderPoint = std::optional<WordUnderPointValue>;

    // One block of a text unit: a line of words, a line feed or a paragraph of blocks.
    class BaseDrawingBlock
    {
    public:
        explicit BaseDrawingBlock(BlockKind _type) : type_(_type) {}
        virtual ~BaseDrawingBlock() = default;

        BlockKind getType() const { return type_; }

        virtual void setLinksStyle(LinkUnderlineMode) {}
        virtual void init(const QFont& _font, const QFont& _monospaceFont, const QColor& _color, const QColor& _linkColor,
                          const QColor& _selectionColor, const QColor& _highlightColor, int _align, EmojiSizing _emojiSizeType,
                          LinkUnderlineMode _linksStyle, bool _underline) = 0;
        virtual void draw(QPainter& _painter, QPoint& _point, int _align) = 0;
        virtual void drawCentered(QPainter& _painter, QPoint& _point, int _centerY) = 0;
        virtual int getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks) = 0;
        virtual int cachedHeight() const = 0;
        virtual int cachedWidth() const = 0;
        virtual void select(QPoint _from, QPoint _to) = 0;
        virtual void selectAll() = 0;
        virtual void fixSelection() = 0;
        virtual void clearSelection() = 0;
        virtual void releaseSelection() = 0;
        virtual bool isSelected() const = 0;
        virtual bool isAllSelected() const = 0;
        virtual QString getSelectedText(TextWord::TextMode _type) const = 0;
        virtual Data::FStringView getSelectedFormattedText() const = 0;
        virtual QString getText() const = 0;
        virtual Data::FString getSourceText() const = 0;
        virtual std::function<void()> clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag) const = 0;
        virtual bool doubleClicked(QPoint _point, bool _fixSelection) = 0;
        virtual bool isOverLink(const QPoint& _point) const = 0;
        virtual LinkHit getLink(const QPoint& _point) const = 0;
        virtual void applyMentions(const Data::MentionMap&) {}
        virtual void applyMentionsForView(const Data::MentionMap&) {}
        virtual int desiredWidth() const = 0;
        virtual void elide(int _width, bool _prevElided) = 0;
        virtual bool isElided() const = 0;
        virtual void setMaxLinesCount(int _count, WrapPolicy _lineBreak) = 0;
        virtual void setMaxLinesCount(int _count) = 0;
        virtual void setMargins(const QMargins&) {}
        virtual int getMaxLinesCount() const { return -1; }
        virtual void setLastLineWidth(int _width) = 0;
        virtual int getLinesCount() const = 0;
        virtual void applyLinks(const std::map<QString, QString>& _phraseToLink) = 0;
        virtual void applyLinksFont(const QFont& _font) = 0;
        virtual void setColor(const QColor& _color) = 0;
        virtual void setLinkColor(const QColor& _color) = 0;
        virtual void setSelectionColor(const QColor& _color) = 0;
        virtual void setHighlightedTextColor(const QColor& _color) = 0;
        virtual void setHighlightColor(const QColor& _color) = 0;
        virtual void setColorForAppended(const QColor& _color) = 0;
        virtual void appendWords(const std::vector<TextWord>& _words) = 0;
        virtual const std::vector<TextWord>& getWords() const = 0;
        virtual std::vector<TextWord>& getWords() = 0;
        virtual void setHighlighted(const std::vector<QString>& _terms) = 0;
        virtual void setHighlighted(bool _highlighted) = 0;
        virtual void setUnderline(bool _underline) = 0;
        virtual double getLastLineWidth() const = 0;
        virtual double getFirstLineHeight() const = 0;
        virtual double getMaxLineWidth() const = 0;
        virtual bool isEmpty() const = 0;
        virtual bool needsEmojiMargin() const = 0;
        virtual void disableCommands() = 0;
        virtual bool isPreParagraph() const { return false; }
        virtual std::vector<QRect> getLinkRects() const { return {}; }
        virtual WordUnderPoint getWordAt(QPoint, bool) const { return std::nullopt; }
        virtual void setShadow(int _offsetX, int _offsetY, const QColor& _color) = 0;
        virtual void updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map) = 0;
        virtual int getSelectedStartIndex() const { return 1; }
        virtual int getEndIndex() const { return 1; }

    private:
        BlockKind type_;
    };

    using BlockPtr = std::unique_ptr<BaseDrawingBlock>;
    using BlocksVector = std::vector<BlockPtr>;

    // One line feed of the source.
    class NewLineBlock : public BaseDrawingBlock
    {
    public:
        explicit NewLineBlock(Data::FStringView _view);

        void init(const QFont& _font, const QFont&, const QColor&, const QColor&, const QColor&, const QColor&, int, EmojiSizing,
                  LinkUnderlineMode, bool) override
        {
            font_ = _font;
        }
        void draw(QPainter&, QPoint& _point, int) override { _point.ry() += cachedHeight_; }
        void drawCentered(QPainter&, QPoint& _point, int) override { _point.ry() += cachedHeight_; }
        int getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks) override;
        int cachedHeight() const override { return cachedHeight_; }
        int cachedWidth() const override { return 0; }
        void select(QPoint, QPoint) override {}
        void selectAll() override {}
        void fixSelection() override {}
        void clearSelection() override {}
        void releaseSelection() override {}
        bool isSelected() const override { return false; }
        bool isAllSelected() const override { return true; }
        QString getSelectedText(TextWord::TextMode) const override;
        Data::FStringView getSelectedFormattedText() const override { return view_; }
        QString getText() const override;
        Data::FString getSourceText() const override { return Data::FString(QStringLiteral("\n")); }
        std::function<void()> clicked(const QPoint&, const std::function<void(const QString&)>&) const override { return {}; }
        bool doubleClicked(QPoint, bool) override { return false; }
        bool isOverLink(const QPoint&) const override { return false; }
        LinkHit getLink(const QPoint&) const override { return {}; }
        int desiredWidth() const override { return 0; }
        void elide(int, bool) override {}
        bool isElided() const override { return false; }
        void setMaxLinesCount(int _count, WrapPolicy) override { visible_ = _count != 0; }
        void setMaxLinesCount(int _count) override { visible_ = _count != 0; }
        void setLastLineWidth(int) override {}
        int getLinesCount() const override { return 1; }
        void applyLinks(const std::map<QString, QString>&) override {}
        void applyLinksFont(const QFont&) override {}
        void setColor(const QColor&) override {}
        void setLinkColor(const QColor&) override {}
        void setSelectionColor(const QColor&) override {}
        void setHighlightedTextColor(const QColor&) override {}
        void setHighlightColor(const QColor&) override {}
        void setColorForAppended(const QColor&) override {}
        void appendWords(const std::vector<TextWord>&) override {}
        const std::vector<TextWord>& getWords() const override;
        std::vector<TextWord>& getWords() override;
        void setHighlighted(const std::vector<QString>&) override {}
        void setHighlighted(bool) override {}
        void setUnderline(bool) override {}
        double getLastLineWidth() const override { return 0; }
        double getFirstLineHeight() const override { return cachedHeight_; }
        double getMaxLineWidth() const override { return 0; }
        bool isEmpty() const override { return false; }
        bool needsEmojiMargin() const override { return false; }
        void disableCommands() override {}
        void setShadow(int, int, const QColor&) override {}
        void updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map) override { view_ = _map(view_); }

    private:
        QFont font_;
        int cachedHeight_ = 0;
        Data::FStringView view_;
        bool visible_ = true;
    };

    // A line of source text cut into words and laid out in display lines.
    class TextDrawingBlock : public BaseDrawingBlock
    {
    public:
        TextDrawingBlock(Data::FStringView _view, int _hashtagMode, LinkDetection _linksVisibility, BlockKind _blockType = BlockKind::Text);
        TextDrawingBlock(const std::vector<TextWord>& _words, const BaseDrawingBlock* _like, int _hashtagMode);

        void setLinksStyle(LinkUnderlineMode _style) override;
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
        bool isElided() const override { return elided_ && !words_.empty(); }
        void setMaxLinesCount(int _count, WrapPolicy _lineBreak) override;
        void setMaxLinesCount(int _count) override { maxLinesCount_ = _count; }
        void setMargins(const QMargins& _margins) override { margins_ = _margins; }
        int getMaxLinesCount() const override { return maxLinesCount_; }
        void setLastLineWidth(int _width) override { lastLineWidth_ = _width; }
        int getLinesCount() const override { return int(lines_.size()); }
        void applyLinks(const std::map<QString, QString>& _phraseToLink) override;
        void applyLinksFont(const QFont& _font) override;
        void setColor(const QColor& _color) override;
        void setLinkColor(const QColor& _color) override { linkColor_ = _color; }
        void setSelectionColor(const QColor& _color) override { selectionColor_ = _color; }
        void setHighlightedTextColor(const QColor& _color) override { highlightedTextColor_ = _color; }
        void setHighlightColor(const QColor& _color) override { highlightColor_ = _color; }
        void setColorForAppended(const QColor& _color) override;
        void appendWords(const std::vector<TextWord>& _words) override;
        const std::vector<TextWord>& getWords() const override { return words_; }
        std::vector<TextWord>& getWords() override { return words_; }
        void setHighlighted(const std::vector<QString>& _terms) override;
        void setHighlighted(bool _highlighted) override;
        void setUnderline(bool _underline) override;
        double getLastLineWidth() const override;
        double getFirstLineHeight() const override;
        double getMaxLineWidth() const override;
        bool isEmpty() const override { return words_.empty(); }
        bool needsEmojiMargin() const override { return emojiOnly_; }
        void disableCommands() override;
        std::vector<QRect> getLinkRects() const override;
        WordUnderPoint getWordAt(QPoint _point, bool _withSyllable) const override;
        void setShadow(int _offsetX, int _offsetY, const QColor& _color) override;
        void updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map) override;

        const std::vector<std::vector<TextWord>>& getLines() const { return lines_; }
        const std::map<int, LinkHit>& getLinks() const { return links_; }
        int getHashtagMode() const { return hashtagMode_; }
        int getLineHeight() const { return lineHeight_; }

        // Appends the words of _view: white space, emoji, links and punctuation breaks become words
        // of their own, runs of text are split at nicknames, hashtags, link targets and commands.
        void cutWords(Data::FStringView _view, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                      TextWord::WordKind _wordType = TextWord::WordKind::Text) const;

        // The steps of the cut, usable alone.
        static std::vector<core::data::range> collectLinkRanges(const Data::FStringView& _view, TextWord::WordKind _wordType);
        static bool isPunctuationBreak(QStringView _text, qsizetype _i, qsizetype _runStart);
        static qsizetype findHashtagStart(QStringView _text, int _hashtagMode);
        bool splitNick(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const;
        bool splitHashtag(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const;
        static bool splitLinkWord(const TextWord& _word, std::vector<TextWord>& _words);
        static void splitCommand(const TextWord& _word, std::vector<TextWord>& _words);

        // Distributes the words over lines of _availableWidth; true when the line limit stopped it
        // with words left.
        bool breakIntoLines(int _availableWidth, std::vector<TextWord>& _currentLine, double& _currentLineWidth, int _emojiOnlyCount,
                            QVector<int>& _linkIndexes);

        // drawing: the order in which a line's words are painted, left to right
        static std::vector<size_t> visualOrder(const std::vector<TextWord>& _line);

    private:
        void appendRunWords(const Data::FStringView& _run, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                            TextWord::WordKind _wordType) const;
        void calcDesired();
        std::vector<TextWord> elideWords(const std::vector<TextWord>& _source, int _width, int _desiredWidth, bool _forceEllipsis) const;

        std::vector<TextWord> words_;
        std::vector<TextWord> fullWords_;
        int hashtagMode_ = 0;
        std::vector<std::vector<TextWord>> lines_;
        std::vector<QRect> linkRects_;
        std::map<int, LinkHit> links_;
        QMargins margins_;
        QColor linkColor_;
        QColor selectionColor_;
        QColor highlightColor_;
        QColor highlightedTextColor_;
        int lineHeight_ = 0;
        double desiredWidth_ = 0;
        double fullDesiredWidth_ = 0;
        mutable double maxLineWidth_ = -1.0;
        QSize cachedSize_;
        // the width the last layout was asked for; cachedSize_ holds it less the margins
        int lastLayoutWidth_ = -1;
        bool elided_ = false;
        int align_ = 0;
        int maxLinesCount_ = -1;
        int appendedFrom_ = -1;
        WrapPolicy lineBreak_ = WrapPolicy::WRAP_SPLIT_WORDS;
        int lineSpacing_ = 0;
        int lastLineWidth_ = -1;
        bool emojiOnly_ = false;

        // selection and hit tests
        // how far line _line is drawn right of the block's left edge
        int lineShift(size_t _line) const;
        // the line under _y and the word of it under _x (in block coordinates); false when there is none
        bool wordIndexAt(QPoint _point, size_t& _line, size_t& _word, int& _advance) const;
        bool selectionFixed_ = false;

        // drawing
        // Moves the link rectangles of _line (given in text order) to where the words are drawn.
        void placeLinkRects(const std::vector<TextWord>& _line, const QVector<int>& _linkIndexes);
        void drawLine(WordPainter& _renderer, const std::vector<TextWord>& _line, int _x, int _y, int _width) const;
    };

    // Operations over a unit's block list, in list order.
    void initBlocks(const BlocksVector& _blocks, const QFont& _font, const QFont& _monospaceFont, const QColor& _color,
                    const QColor& _linkColor, const QColor& _selectionColor, const QColor& _highlightColor, int _align,
                    EmojiSizing _emojiSizeType, LinkUnderlineMode _linksStyle, bool _underline);
    void setBlocksColor(const BlocksVector& _blocks, const QColor& _color);
    int setBlocksColorForAppended(const BlocksVector& _blocks, const QColor& _color, int _fromBlock);
    void setBlocksHighlightColor(const BlocksVector& _blocks, const QColor& _color);
    void setBlocksHighlightedTextColor(const BlocksVector& _blocks, const QColor& _color);
    void setBlocksLastLineWidth(const BlocksVector& _blocks, int _width);
    void setBlocksLinkColor(const BlocksVector& _blocks, const QColor& _color);
    void setBlocksMaxLinesCount(const BlocksVector& _blocks, int _count, WrapPolicy _lineBreak);
    void setBlocksSelectionColor(const BlocksVector& _blocks, const QColor& _color);
    void setBlocksShadow(const BlocksVector& _blocks, int _offsetX, int _offsetY, const QColor& _color);
    void highlightBlocks(const BlocksVector& _blocks, const std::vector<QString>& _terms);
    void highlightBlocks(const BlocksVector& _blocks, bool _highlighted);
    void applyBlocksLinks(const BlocksVector& _blocks, const std::map<QString, QString>& _links);
    void clearBlocksSelection(const BlocksVector& _blocks);
    void disableBlocksCommands(const BlocksVector& _blocks);
    void updateBlocksView(const BlocksVector& _blocks, const std::function<Data::FStringView(const Data::FStringView&)>& _map);
    void drawBlocks(const BlocksVector& _blocks, QPainter& _painter, int _x, int _y, int _blockInterval, int _align);
    void drawBlocksCentered(const BlocksVector& _blocks, QPainter& _painter, int _x, int _y, int _centerY, int _blockInterval);
    void trimLineFeeds(Data::FString& _text);
    void elideBlocks(const BlocksVector& _blocks, int _width);
    QString getBlocksText(const BlocksVector& _blocks);

    // selection, hit tests and links over a block list; blocks stand _blockInterval apart, as drawn
    // Whether a word is underlined under a links style: unlike the word's own rule, a live command is when asked.
    bool linkUnderline(const TextWord& _word, LinkUnderlineMode _style);
    void selectAllBlocks(const BlocksVector& _blocks);
    void selectBlocks(const BlocksVector& _blocks, QPoint _from, QPoint _to, int _blockInterval = 0);
    void blocksDoubleClicked(const BlocksVector& _blocks, QPoint _point, bool _fixSelection, std::function<void(bool)> _callback,
                             int _blockInterval = 0);
    QString getBlocksSelectedText(const BlocksVector& _blocks, TextWord::TextMode _type);
    void appendBlocksSelectedFormattedText(Data::FStringView& _out, const BlocksVector& _blocks, int& _startIndex);
    Data::FString getBlocksSelectedFormattedText(const BlocksVector& _blocks);
    void applyLinksFontToBlocks(const BlocksVector& _blocks, const QFont& _font);
    LinkHit getBlocksLink(const BlocksVector& _blocks, const QPoint& _point, int _blockInterval);
    void blocksClicked(const BlocksVector& _blocks, const QPoint& _point, const std::function<void(const QString&)>& _onHashtag,
                       int _blockInterval = 0);
} // namespace Ui::TextRendering
