#pragma once

#include <vector>

#include <QDate>
#include <QDateTime>
#include <QPainterPath>
#include <QPixmap>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/styles/StyleVariable.h"
#include "gui/types/link_metadata.h"

#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/complex_message/IItemBlock.h"

namespace Ui
{
    class MessageTimeWidget;
}

namespace Ui::ComplexMessage
{
    class ComplexMessageItemLayout;

    // A bot button as the row draws it: the record, the rectangle of its last paint (the mouse
    // tests use it) and its states.
    struct BotButtonState
    {
        Data::ButtonInfo info;
        QRect rect;
        bool hovered = false;
        bool pressed = false;
        bool loading = false;
        // valid while a callback request of the button waits for its answer
        QDateTime requestTime;
        int64_t requestSeq = -1;
        QString requestId;
        QString caption;
        bool isMultiline = false;
        bool isExternalLink = false;
    };

    // A link preview asked of the core, until its answer comes.
    struct SnippetRequest
    {
        QString url;
        // the block that stands for the link meanwhile; none for a link kept as text
        IItemBlock* block = nullptr;
        int blockIndex = 0;
        bool deferred = false;
        int linkKind = 0;
    };

    // The caption colour of a button style and its external-link icon.
    struct ButtonTextStyle
    {
        Styling::StyleVariable role;
        QPixmap icon;
    };

    // The history row of an ordinary message: its content is a list of blocks, stacked in the
    // message's bubble.
    class ComplexMessageItem : public HistoryControlPageItem
    {
        Q_OBJECT

    Q_SIGNALS:
        void hoveredBlockChanged();
        void layoutChanged();
        void leave();
        void removeMe();
        void copy();
        void forward(const Data::QuotesVec& _quotes);
        void avatarMenuRequest(const QString& _aimId);
        void pin(const QString& _chatId, int64_t _msgId, bool _isUnpin = false);
        void pinPreview(const QPixmap& _preview);
        void addToFavorites(const Data::QuotesVec& _quotes);
        void readOnlyUser(const QString& _aimId, bool _isReadOnly);
        void blockUser(const QString& _aimId, bool _isBlock);
        void contextMenuOpened();

    public Q_SLOTS:
        void setQuoteAnimation();
        void onObserveToSize() { observeToSize_ = true; }

    public:
        ComplexMessageItem(QWidget* _parent, const Data::MessageBuddy& _msg);
        ~ComplexMessageItem() override;

        // Adopts the blocks in display order; they become children of the item.
        void setBlocks(std::vector<IItemBlock*> _blocks);
        const std::vector<IItemBlock*>& getBlocks() const { return blocks_; }
        std::vector<IItemBlock*>& getBlocks() { return blocks_; }
        // Replaces a block by a text block of its source or placeholder text.
        bool replaceBlockWithSourceText(IItemBlock* _block, bool _useSourceText = false);
        // Takes over the state of a newly built row of the same message, keeping this row's widgets.
        void updateWith(ComplexMessageItem* _other);
        // Shows as text every block of _item whose link had its preview removed in another row.
        static void dropRemovedSnippets(ComplexMessageItem* _item);
        // From the pinned-message panel: the first block with a preview of that kind opens it.
        void activatePreview(int _previewKind);

        // Whether a row of _other's blocks could be updated in place from this one: the same block
        // kinds in the same order, and the same source text wherever the kind is not plain text.
        static bool isSameContent(const std::vector<IItemBlock*>& _mine, const std::vector<IItemBlock*>& _other);
        void updateButtonsFrom(const std::vector<std::vector<BotButtonState>>& _rows);
        // A block with nothing to show leaves the row (or the quote holding it).
        void removeBlock(IItemBlock* _block);
        // Removes the blocks [_first, _last), the last one first.
        void removeBlocks(size_t _first, size_t _last);
        // Keeps the message-id block in step with "dev/show_message_ids"; runs before each paint.
        void updateMessageIdBlock();
        void setPttProgress(const Utils::FileSharingId& _id, int _progress);
        void setSourceText(const Data::FString& _text) { sourceText_ = _text; }
        const Data::FString& getSourceText() const { return sourceText_; }
        void setQuotesCount(int _count) { quotesCount_ = _count; }
        int getQuotesCount() const { return quotesCount_; }
        void setContentFlag(bool _flag) { contentFlag_ = _flag; }
        bool getContentFlag() const { return contentFlag_; }
        void setButtonsState(int _state) { buttonsState_ = _state; }
        int getButtonsState() const { return buttonsState_; }
        const std::map<int64_t, SnippetRequest>& getSnippetRequests() const { return snippetRequestsBySeq_; }
        void addSnippetRequestForTests(int64_t _seq, const SnippetRequest& _request) { snippetRequestsBySeq_[_seq] = _request; }

        bool isSingleBlockOfType(int _type) const;
        int countBlocks(int _mask) const;
        IItemBlock* blockAt(const QPoint& _pos, int _mode = 0, bool _deep = false) const;
        bool isSingleSticker() const { return isSingleBlockOfType(blockSticker); }
        bool isSingleFile() const { return isSingleBlockOfType(blockFileSharing); }
        bool isPlainTextMessage() const;
        bool hasDebugBlockFirst() const;
        int minBlockMaxWidth() const;
        bool isLastBlock(const IItemBlock* _block) const;
        bool isStandaloneSingleBlock() const;
        bool singleBlockFlag() const;
        bool hasShareableContent() const;
        bool layoutBubbleFlag() const;
        int getSinglePreviewKind() const;
        QString firstLinkText() const;
        QString firstStickerInfo() const;

        const QString& getChatAimId() const { return chatAimId_; }
        const QDate& getDate() const { return date_; }
        const QString& getSenderAimId() const { return senderAimId_; }
        const Data::MentionMap& getMentions() const { return mentions_; }
        IItemBlock* getHoveredBlock() const { return hoveredBlock_; }
        bool isQuoteAnimation() const { return quoteAnimationRequested_; }
        bool isObserveToSize() const { return observeToSize_; }
        void setDescription(const QString& _url, const Data::FString& _description);
        // Width of the share button with its margin; 0 while the item shows none.
        int getShareButtonWidth() const;
        void setHasShareButtonForTests(bool _has) { hasShareButton_ = _has; }
        void setSenderLabelWidthForTests(int _width) { senderLabelWidth_ = _width; }
        int getSenderLabelWidth() const { return senderLabelWidth_; }

        // A block's content size changed.
        void onBlockSizeChanged();
        void onHoveredBlockChanged(IItemBlock* _block);

        bool isOutgoing() const override { return isOutgoing_; }
        QString formatRecentsText() const override;
        MediaType getMediaType(int _mode = 0) const override;
        void startQuoteAnimation() override;
        void updateStyle() override;
        int32_t getTime() const override { return time_; }
        // Makes the time label in the bubble's corner.
        void setTime(int32_t _time);
        void setHideEdited(bool _hide);
        void setEdited(bool _edited) override;
        MessageTimeWidget* getTimeWidget() const { return timeWidget_; }
        // The sender's name above the blocks; group chats, incoming side only.
        void setSenderName(const QString& _name);
        bool isSenderLabelShown() const { return !senderName_.isEmpty() && hasSenderName(); }
        const QString& getSenderName() const { return senderName_; }
        void setButtons(const std::vector<std::vector<Data::ButtonInfo>>& _buttons);
        bool hasButtons() const { return !buttons_.empty(); }
        // The bot buttons' rows under the bubble.
        int getButtonsHeight() const;
        ComplexMessageItemLayout* itemLayout() const { return layout_; }
        void onVisibilityChanged(bool _visible) override;
        qint64 getId() const override { return id_; }
        qint64 getPrevId() const override { return prevId_; }
        const QString& getInternalId() const override { return internalId_; }
        void setLastStatus(LastStatus _status) override;
        int bottomOffset() const override;
        int bottomMargin() const override;
        bool isEditable() const override;
        bool isSingleMediaMessage() const override;
        bool hasSingleMediaBlock() const override;
        bool isSingleMedia() const override;
        void initEditing() override;
        void prepareForRemoval() override;
        void setEditable(bool _editable) override;
        int getPlatesOverlapMode() const override { return isSingleSticker() ? 1 : 0; }
        bool isThreadAllowed() const override { return !isSingleSticker(); }
        QList<QRect> getBlockEntries() const override;
        QRect getAvatarRect() const override;
        QRect getBubbleGeometry() const override;
        void updateSize() override;
        void updateLayout() override;
        void setHighlights(const highlightsV& _highlights) override;
        void resetHighlight() override;
        void startEditing() override {}

        // The width the content asks for at the item's width.
        int desiredWidth() const;

        QSize sizeHint() const override;

        // Drawing: the bubble behind the blocks, the bot buttons under it, avatar and sender name.
        bool needsBubble() const;
        bool drawsSenderHeader() const;
        // The bubble's corner flags for the current chaining.
        int bubbleCornerFlags() const;
        bool hasBubbleBorder() const;
        bool hasBubbleShadow() const;
        const QPainterPath& getBubblePath() const { return bubblePath_; }
        const QRect& getCachedBubbleRect() const { return bubblePathRect_; }
        void drawBubble(QPainter& _p, const QColor& _highlight);
        void drawButtons(QPainter& _p, const QColor& _highlight);
        void drawAvatar(QPainter& _p);
        static QColor buttonColor(const QString& _chatAimId, bool _outgoingPosition, bool _hovered, bool _pressed);
        static ButtonTextStyle buttonTextStyle(Data::ButtonInfo::Style _style, const QString& _chatAimId, bool _outgoingPosition);
        const std::vector<std::vector<BotButtonState>>& getButtons() const { return buttons_; }
        std::vector<std::vector<BotButtonState>>& getButtons() { return buttons_; }

        // The avatar is drawn: the layout asks for one, or the row is a single sticker or media.
        bool isAvatarShown() const;
        void updateAvatar();
        const QPixmap& getAvatar() const { return avatar_; }
        bool isOverAvatar(const QPoint& _pos) const;
        bool isOverSenderLabel(const QPoint& _pos) const;
        QString getDisplayName() const;
        QString getContactForThreads() const;
        const std::map<QString, QString>& getFilesPlaceholders() const { return filesPlaceholders_; }
        void setLinksHidden(bool _hidden) { linksHidden_ = _hidden; }
        bool areLinksHidden() const { return linksHidden_; }

        // Moves the blocks [_first, _last) of _other to the end of this row.
        void takeBlocks(ComplexMessageItem* _other, std::vector<IItemBlock*>::iterator _first, std::vector<IItemBlock*>::iterator _last);
        void updateFileSharingBlocks(ComplexMessageItem* _other);
        int maxPreferredBlockWidth() const;
        void updateBlocksState();
        bool isTextWithEmbedded() const;
        bool hasRestrictedBlock() const;
        bool isAllSelected() const;
        bool hasSharedContact() const;
        bool isSingleMediaBlockFlag() const;

        void selectByPos(const QPoint& _from, const QPoint& _to, const QPoint& _areaFrom, const QPoint& _areaTo) override;
        bool hasMediaContent() const override;
        void clearSelection(bool _keepSingleSelection) override;
        void setSelected(bool _selected) override;
        bool isSelected() const override;
        void onVisibleRectChanged(const QRect& _visibleRect) override;
        void onDistanceToViewportChanged(const QRect& _itemRect, const QRect& _viewportRect) override;
        void setHasAvatar(bool _value) override;
        void setHasSenderName(bool _value) override;
        void updateFriendly(const QString& _aimId, const QString& _friendly) override;
        void setDeliveredToServer(bool _delivered) override;
        bool isDeliveredToServer() const { return hasId_; }
        void onChainsChanged() override;
        void initialize() override;
        QRect getCornerMenuAnchorRect() const override;

    private Q_SLOTS:
        void onLinkMetainfoMetaDownloaded(int64_t _seq, bool _success, Data::LinkMetadata _meta);

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void onAvatarChanged(const QString& _aimId) override;
        void onConfigChanged() override;

    private:
        bool hasProfileBlock() const;
        // A block went away without the item removing it.
        void onBlockDestroyed(IItemBlock* _block);
        void watchBlock(IItemBlock* _block);
        void updateSenderLabel();
        void initButtonTextUnit();
        void drawButton(QPainter& _p, BotButtonState& _button, const QRect& _rect, const QPainterPath& _area);
        void refreshLayout();
        void clearBlockSelections();
        void forgetBlock(IItemBlock* _block);
        void eraseBlock(IItemBlock* _block);
        void updateTimeWidgetMode() {}
        void notifySelectionState(bool) {}
        void collectFilesPlaceholders() {}

        std::vector<IItemBlock*> blocks_;
        QString chatAimId_;
        QDate date_;
        IItemBlock* hoveredBlock_ = nullptr;
        int64_t id_ = -1;
        int64_t prevId_ = -1;
        QString internalId_;
        bool isOutgoing_ = false;
        bool hasId_ = false;
        int senderLabelWidth_ = 0;
        QString senderAimId_;
        QString avatarAimId_;
        QString senderFriendly_;
        Data::FString sourceText_;
        int32_t time_ = -1;
        bool quoteAnimationRequested_ = false;
        bool observeToSize_ = false;
        Data::MentionMap mentions_;
        QString descriptionUrl_;
        Data::FString description_;
        bool hasShareButton_ = false;
        ComplexMessageItemLayout* layout_ = nullptr;
        MessageTimeWidget* timeWidget_ = nullptr;
        bool hideEdited_ = false;
        QString senderName_;
        std::vector<std::vector<BotButtonState>> buttons_;
        std::vector<int> buttonRowHeights_;
        TextRendering::TextUnitPtr buttonTextUnit_;
        TextRendering::TextUnitPtr senderLabel_;
        QPixmap avatar_;
        QPainterPath bubblePath_;
        QRect bubblePathRect_;
        std::map<QString, QString> filesPlaceholders_;
        bool linksHidden_ = false;
        bool contextMenuShown_ = false;
        IItemBlock* contextMenuBlock_ = nullptr;
        int spinnerAngle_ = 0;
        int quotesCount_ = 0;
        bool contentFlag_ = false;
        int buttonsState_ = 0;
        std::map<int64_t, SnippetRequest> snippetRequestsBySeq_;
        QMetaObject::Connection copyShortcutConnection_;
    };
} // namespace Ui::ComplexMessage
