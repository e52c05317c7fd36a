#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/types/fstring.h"

class QPainter;

namespace Ui::TextRendering
{
    enum class HorizontalAlign
    {
        LEFT = 0,
        CENTER = 1,
        RIGHT = 2,
    };

    enum class LineFeedHandling
    {
        KEEP_BREAKS = 0,
        BREAKS_TO_SPACES = 1,
    };

    // What a unit is initialised with; fields are set directly after construction.
    struct TextUnitParams
    {
        TextUnitParams() = default;
        TextUnitParams(const QFont& _font, const Styling::ColorParameter& _color);

        QFont font_;
        QFont monospaceFont_;
        Styling::ColorParameter color_;
        Styling::ThemeColorKey linkColor_;
        Styling::ThemeColorKey selectionColor_;
        Styling::ThemeColorKey highlightColor_;
        HorizontalAlign align_ = HorizontalAlign::LEFT;
        WrapPolicy lineBreak_ = WrapPolicy::WRAP_SPLIT_WORDS;
        LinkUnderlineMode linksStyle_ = LinkUnderlineMode::Plain;
        bool underline_ = false;
        int maxLinesCount_ = -1;
        int blocksInterval_ = 0;
    };

    // A laid-out piece of formatted text: the blocks built from its source, stacked vertically.
    class TextUnit
    {
    public:
        TextUnit(const Data::FString& _text, const Data::MentionMap& _mentions, LinkDetection _linksVisibility,
                 LineFeedHandling _processLineFeeds, EmojiSizing _emojiSizeType);
        TextUnit(const TextUnit&) = delete;
        TextUnit& operator=(const TextUnit&) = delete;
        ~TextUnit();

        // content
        int setText(const Data::FString& _text, const Styling::ThemeColorKey& _color = {}, int _parseOption = 0);
        int setText(const QString& _text, const Styling::ThemeColorKey& _color = {}, int _parseOption = 0);
        int setTextAndMentions(const Data::FString& _text, const Data::MentionMap& _mentions, int _parseOption = 0);
        int setTextAndMentions(const QString& _text, const Data::MentionMap& _mentions, int _parseOption = 0);
        void setMentions(const Data::MentionMap& _mentions);
        const Data::MentionMap& getMentions() const { return mentions_; }
        void append(std::unique_ptr<TextUnit> _other);
        void appendBlocks(std::unique_ptr<TextUnit> _other);
        bool replace(const QString& _what, const Data::FString& _with, int _x, int _y);

        Data::FString getSourceText() const;
        QString getText() const;
        Data::FString getSelectedText(TextWord::TextMode _type = TextWord::TextMode::Visible) const;
        bool isEmpty() const { return blocks_.empty(); }
        bool hasEmoji() const;
        int getEmojiCount() const;
        int getEndIndex() const;
        const BlocksVector& getBlocks() const { return blocks_; }

        // configuration
        void init(const TextUnitParams& _params);
        void setAlign(HorizontalAlign _align);
        HorizontalAlign getAlign() const { return align_; }
        void setLineSpacing(int _spacing) { lineSpacing_ = _spacing; }
        void setMaxHeight(int _height);
        void setLastLineWidth(int _width);
        void setEmojiSizeType(EmojiSizing _type);
        void setUnderline(bool _underline);
        void setShadow(int _offsetX, int _offsetY, const QColor& _color);
        void setHighlighted(const std::vector<QString>& _terms);
        void setHighlighted(bool _highlighted);
        void applyLinks(const std::map<QString, QString>& _links);
        void applyFontToLinks(const QFont& _font);
        void disableCommands();

        void setColor(const Styling::ColorParameter& _color);
        void setColor(const QColor& _color);
        void setLinkColor(const Styling::ThemeColorKey& _color);
        void setSelectionColor(const Styling::ThemeColorKey& _color);
        void setHighlightColor(const Styling::ThemeColorKey& _color);
        void setHighlightedTextColor(const Styling::ThemeColorKey& _color);
        void setColorForAppended(const Styling::ThemeColorKey& _color);
        QColor getColor() const { return textColor_.cachedColor(); }
        Styling::ThemeColorKey getColorKey() const { return textColor_.key(); }
        Styling::ThemeColorKey getLinkColorKey() const { return linkColor_.key(); }
        const QFont& getFont() const { return font_; }
        LinkDetection linksVisibility() const { return linksVisibility_; }
        int getMaxLinesCount() const { return maxLinesCount_; }
        int getBlocksInterval() const { return blocksInterval_; }

        // layout
        int getHeight(int _width, MeasureMode _callType = MeasureMode::Cached);
        int evaluateDesiredSize();
        int desiredWidth() const;
        QSize cachedSize() const { return cachedSize_; }
        int getLinesCount() const;
        int getLastLineWidth() const;
        int getMaxLineWidth() const;
        void elide(int _width);
        bool isElided() const;
        bool needsEmojiMargin() const { return needsEmojiMargin_; }
        // Set by a layout of one to three emoji alone drawn big; stays set.
        bool isBigEmojiOnly() const { return needsEmojiMargin_; }
        // The number of the last item when the text ends in an ordered list, else 1.
        int getLastListNumber() const;
        bool hasPreParagraph() const;
        int sourceTextWidth() const;
        int textWidth() const;

        // placement and drawing
        void setOffsets(int _x, int _y);
        QPoint offsets() const { return QPoint(horOffset_, verOffset_); }
        int horOffset() const { return horOffset_; }
        int verOffset() const { return verOffset_; }
        bool contains(const QPoint& _point) const;
        void draw(QPainter& _painter, VerticalAnchor _pos = ANCHOR_TOP);
        void drawCentered(QPainter& _painter, int _center);

        // hit tests and selection, points in widget coordinates
        bool isOverLink(const QPoint& _point) const;
        LinkHit getLink(const QPoint& _point) const;
        std::vector<QRect> getLinkRects() const;
        WordUnderPoint getWordAt(const QPoint& _point, bool _withSyllable = false) const;
        void clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag = {}) const;
        void doubleClicked(const QPoint& _point, bool _fixSelection, const std::function<void(bool)>& _callback = {});
        void select(const QPoint& _from, const QPoint& _to);
        void selectAll();
        void clearSelection();
        void fixSelection();
        void releaseSelection();
        bool isSelected() const;
        bool isAllSelected() const;
        QPoint mapPoint(const QPoint& _point) const;

    private:
        void prepareSource(const Data::FString& _text);
        void rebuild(int _parseOption);
        void initBlocks();
        void forwardHighlightedTextColor();
        void refreshColors();

        Data::FString sourceText_;
        BlocksVector blocks_;
        int horOffset_ = 0;
        int verOffset_ = 0;
        Data::MentionMap mentions_;
        LinkDetection linksVisibility_;
        LineFeedHandling processLineFeeds_;
        EmojiSizing emojiSizeType_;
        QFont font_;
        QFont monospaceFont_;
        Styling::ColorContainer textColor_;
        Styling::ColorContainer linkColor_;
        Styling::ColorContainer selectionColor_;
        Styling::ColorContainer highlightColor_;
        Styling::ColorContainer highlightedTextColor_;
        QSize cachedSize_;
        HorizontalAlign align_ = HorizontalAlign::LEFT;
        int maxHeight_ = -1;
        int maxLinesCount_ = -1;
        int blocksInterval_ = 0;
        int appendedFrom_ = -1;
        WrapPolicy lineBreak_ = WrapPolicy::WRAP_SPLIT_WORDS;
        LinkUnderlineMode linksStyle_ = LinkUnderlineMode::ByTheme;
        int lineSpacing_ = 0;
        bool needsEmojiMargin_ = false;
        bool underline_ = false;
        bool linksUnderlined_ = false;
        bool linksStyleApplied_ = false;
        bool underlineApplied_ = false;
        VerticalAnchor lastVerPosition_ = ANCHOR_TOP;
    };
    using TextUnitPtr = std::unique_ptr<TextUnit>;

    TextUnitPtr createTextUnit(const QString& _text, const Data::MentionMap& _mentions = {},
                               LinkDetection _links = LinkDetection::LINKS_OFF, LineFeedHandling _lineFeeds = LineFeedHandling::KEEP_BREAKS,
                               EmojiSizing _emojiSizeType = EmojiSizing::EMOJI_NORMAL);
    TextUnitPtr createTextUnitFromFormatted(const Data::FString& _text, const Data::MentionMap& _mentions = {},
                                            LinkDetection _links = LinkDetection::LINKS_OFF,
                                            LineFeedHandling _lineFeeds = LineFeedHandling::KEEP_BREAKS,
                                            EmojiSizing _emojiSizeType = EmojiSizing::EMOJI_NORMAL, int _codeMarkers = 0);

    // The shared "..." of elided texts.
    const QString& getEllipsis();

    // Whether a clicked word is left out of spell checking: links, underlined words, code, empty
    // words and words that mix writing systems.
    bool isSpellCheckSkipped(const WordUnderPointValue& _word);

    // Every word that leads somewhere, in text order; valid until the unit changes.
    std::vector<const TextWord*> collectLinkWords(const TextUnit& _unit);

    // Building a unit's blocks from its formatted source.
    BlocksVector buildBlocks(const Data::FString& _text, int _hashtagMode, const Data::MentionMap& _mentions,
                             LinkDetection _linksVisibility);
    std::vector<core::data::range_format> splitIntoParagraphRanges(const core::data::format& _formats, int _textLength);
    BlocksVector splitIntoLineBlocks(const Data::FStringView& _view, int _hashtagMode, const Data::MentionMap* _mentions,
                                     LinkDetection _linksVisibility);
} // namespace Ui::TextRendering
