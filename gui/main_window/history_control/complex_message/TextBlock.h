#pragma once

#include <vector>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"

class QTimer;

namespace Ui::ComplexMessage
{
    class TextBlock;

    // Measures the text for the offered width and makes room for the message time after the last
    // line of the item's last block.
    class TextBlockLayout : public GenericBlockLayout
    {
    public:
        TextBlockLayout() = default;

        void resetCache() override { lastWidth_ = 0; }
        // How many times the text was measured; tests check the width cache with it.
        int measureCount() const { return measureCount_; }

    protected:
        QSize setBlockGeometryInternal(const QRect& _geometry) override;

    private:
        int lastWidth_ = 0;
        QSize size_;
        int measureCount_ = 0;
    };

    // A piece of the message's formatted text: words, emoji, links, mentions, bot commands, code
    // and paragraphs, in one text unit.
    class TextBlock : public GenericBlock
    {
        Q_OBJECT

    public Q_SLOTS:
        void onMisspelled(QObject* _object, const QString& _word, int _offset, bool _needMarkAsMisspelled = true);
        void onSpellCheckCompleted(QObject* _object);

    public:
        TextBlock(ComplexMessageItem* _parent, const QString& _text, bool _allowBigEmoji);
        TextBlock(ComplexMessageItem* _parent, const Data::FStringView& _text, bool _allowBigEmoji, bool _hasText = true);
        // A text that replaces another block: normal-size emoji.
        TextBlock(ComplexMessageItem* _parent, const Data::FString& _text) : TextBlock(_parent, Data::FStringView(_text), false) {}
        ~TextBlock() override;

        void clearSelection() override;
        bool isSharingEnabled() const override { return false; }
        int getMenuFlags(const QPoint& _globalPos) const override;
        Data::FString getSelectedText(bool _isFullSelect, TextDestination _dest) const override;
        Data::FString getEditableText() const override;
        QString getTextForCopy() const override;
        bool isBubbleRequired() const override { return true; }
        bool isSelected() const override;
        bool isAllSelected() const override;
        void selectByPos(const QPoint& _from, const QPoint& _to, bool _topToBottom) override;
        void selectAll() override;
        bool updateFriendly(const QString& _aimId, const QString& _friendly) override;
        int getContentType() const override { return blockText; }
        QString getTrimmedText() const override { return getSourceText().string(); }
        bool isOverLink(const QPoint& _globalPos) const override;
        QStringList getLinks() const override;
        bool pressed(const QPoint& _globalPos) override;
        bool clicked(const QPoint& _globalPos) override;
        void releaseSelection() override;
        void doubleClicked(const QPoint& _globalPos, std::function<void(bool)> _callback) override;
        LinkInfo getLinkInfoAt(const QPoint& _globalPos) const override;
        std::optional<WordInfo> getWordAt(const QPoint& _globalPos) const override;
        bool replaceWordAt(const QString& _word, const QString& _replacement, const QPoint& _globalPos) override;
        int desiredWidth(int _width) const override;
        bool needsSeparateTimeLine() const override { return false; }
        void setText(const Data::FString& _text) override;
        void startSpellChecking() override;
        void updateStyle() override;
        void highlight(const highlightsV& _highlights) override;
        void removeHighlight() override;
        bool updateWith(IItemBlock* _other) override;
        bool isNeedStretchToOthers() const override;
        void stretchToWidth(int _width) override;
        bool isTimeInsideBlock() const override { return !isNeedStretchToOthers(); }
        int getMinWidth() const override { return desiredWidth(0); }
        void setSpellCheckOn(bool _on) override;
        void hideTooltip() override { hidePersonTooltip(); }
        bool isEmptyText() const override { return !hasText_; }
        IItemBlockLayout* getBlockLayout() const override { return layout_; }

        // Big emoji follow the setting; ignored until the text unit exists.
        virtual void setAllowBigEmoji(bool _allow);
        // Where the next part's ordered list starts.
        virtual int getLastListNumber() const;

        const TextRendering::TextUnit* textUnit() const { return textUnit_.get(); }
        TextRendering::TextUnit* textUnit() { return textUnit_.get(); }
        bool isBigEmojiAllowed() const { return allowBigEmoji_; }
        bool isSpellCheckOn() const { return spellCheckOn_; }
        QTimer* tripleClickTimer() const { return tripleClickTimer_; }
        // The last tooltip asked for over a link: 1 a person card with the contact id, 0 a text.
        int lastTooltipKind() const { return lastTooltipKind_; }
        const QString& lastTooltipText() const { return lastTooltipText_; }

    protected:
        void drawBlock(QPainter& _p, const QRect& _updateRect, const QColor& _quoteColor) override;
        void initialize() override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

        // Builds the unit again from the source text; the monospace font for code blocks.
        void rebuildTextUnit();
        QFont textFont() const;
        void refresh();

    private:
        void setUp();
        void onEmojiSizeChanged();
        void onBotCommandsDisabledChanged();
        QPoint toUnit(const QPoint& _globalPos) const;
        void refreshLinkWords();
        void showLinkTooltip(const QString& _url, const QRect& _globalRect);

        TextBlockLayout* layout_;
        TextRendering::TextUnitPtr textUnit_;
        std::vector<const TextRendering::TextWord*> linkWords_;
        QTimer* tripleClickTimer_ = nullptr;
        Utils::PersonTooltip* linkTooltip_ = nullptr;
        QString lastTooltipText_;
        mutable int cachedDesiredWidth_ = -1;
        // the width the cached answer was computed for; a cached answer holds for it only
        mutable int cachedForWidth_ = -1;
        int lastTooltipKind_ = -1;
        bool allowBigEmoji_ = true;
        bool spellCheckOn_ = false;
        bool botCommandsDisabled_ = false;
        bool hasText_ = true;
        QMetaObject::Connection spellCompleted_;
    };
} // namespace Ui::ComplexMessage
