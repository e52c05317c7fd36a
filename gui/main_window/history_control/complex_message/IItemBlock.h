#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

#include "gui/types/fstring.h"
#include "gui/types/gallery.h"
#include "gui/types/quote.h"

namespace Utils
{
    struct FileSharingId;
}

namespace Ui::ComplexMessage
{
    class ComplexMessageItem;
    class IItemBlockLayout;

    // What a block's text is taken for.
    enum class TextDestination
    {
        selection = 0,
        quote = 1,
    };

    // The link under a point of a block.
    struct LinkInfo
    {
        QString url;
        QString displayText;
        QRect rect;
    };

    // A word under a point, for spell checking.
    struct WordInfo
    {
        QString word;
        int position = 0;
    };

    // What a block of a message is, one bit each, so masks can be tested.
    enum BlockContentType
    {
        blockOther = 0,
        blockText = 2,
        blockFileSharing = 4,
        blockLinkSnippet = 8,
        blockQuote = 16,
        blockSticker = 32,
        blockDebugText = 64,
        blockPoll = 128,
        blockProfile = 256,
        blockTask = 512,
        blockCode = 1024,
        blockAny = 0xFFFF,
    };

    // The entries of a block's context menu, one bit each.
    enum MenuFlags
    {
        MenuFlagNone = 0,
        MenuFlagLinkCopyable = 0x1,
        MenuFlagFileCopyable = 0x2,
        MenuFlagOpenInBrowser = 0x4,
        MenuFlagCopyable = 0x8,
        MenuFlagOpenFolder = 0x10,
        MenuFlagRevokeVote = 0x20,
        MenuFlagStopPoll = 0x40,
        MenuFlagSpellItems = 0x80,
        MenuFlagEditTask = 0x100,
    };

    // One part of a message's content as the item sees it.
    class IItemBlock
    {
    public:
        virtual ~IItemBlock() = default;

        virtual void setParentMessage(ComplexMessageItem* _parent) = 0;
        virtual QSize blockSizeForMaxWidth(int _maxWidth) = 0;
        virtual void clearSelection() = 0;
        virtual void deleteLater() = 0;
        virtual QString formatRecentsText() const = 0;
        virtual int getMediaType() const = 0;
        virtual bool isSharingEnabled() const = 0;
        virtual bool containSharingBlock() const = 0;
        virtual bool isReplyQuote() const = 0;
        virtual void onActivityChanged(bool _isActive) = 0;
        virtual void onVisibleRectChanged(const QRect& _visibleRect) = 0;
        virtual void setMediaPaused(bool _paused) = 0;
        virtual void onDistanceToViewportChanged(const QRect& _widgetAbsGeometry, const QRect& _viewportVisibilityAbsRect) = 0;
        virtual QRect setBlockGeometry(const QRect& _rect) = 0;
        virtual int getMenuFlags(const QPoint& _globalPos) const = 0;
        virtual ComplexMessageItem* getParentComplexMessage() const = 0;
        virtual Data::FString getSelectedText(bool _isFullSelect, TextDestination _dest) const = 0;
        virtual Data::FString getSourceText() const = 0;
        virtual Data::FString getEditableText() const = 0;
        virtual QString getPlaceholderText() const = 0;
        virtual const QString& getLink() const = 0;
        virtual QString getTextForCopy() const = 0;
        virtual bool isBubbleRequired() const = 0;
        virtual bool isMarginRequired() const = 0;
        virtual bool isSelected() const = 0;
        virtual bool isAllSelected() const = 0;
        virtual bool onMenuItemTriggered(const QVariantMap& _params) = 0;
        virtual void selectByPos(const QPoint& _from, const QPoint& _to, bool _topToBottom) = 0;
        virtual void selectAll() = 0;
        virtual void setSelected(bool _selected) = 0;
        virtual bool replaceBlockWithSourceText(IItemBlock* _block) = 0;
        virtual bool removeBlock(IItemBlock* _block) = 0;
        virtual bool canBeStandalone() const = 0;
        virtual bool updateFriendly(const QString& _aimId, const QString& _friendly) = 0;
        virtual Data::Quote getQuote() const = 0;
        virtual bool needFormatQuote() const = 0;
        virtual IItemBlock* findBlockUnder(const QPoint& _pos) const = 0;
        virtual int getContentType() const = 0;
        virtual QString getTrimmedText() const = 0;
        virtual void startQuoteAnimation() = 0;
        virtual void hide() = 0;
        virtual bool isOverLink(const QPoint& _globalPos) const = 0;
        virtual QStringList getLinks() const = 0;
        virtual int getMaxWidth() const = 0;
        virtual QPoint getShareButtonPos(bool _isBubbleRequired, const QRect& _bubbleRect) const = 0;
        virtual bool pressed(const QPoint& _globalPos) = 0;
        virtual bool clicked(const QPoint& _globalPos) = 0;
        virtual void releaseSelection() = 0;
        virtual void doubleClicked(const QPoint& _globalPos, std::function<void(bool)> _callback) = 0;
        virtual LinkInfo getLinkInfoAt(const QPoint& _globalPos) const = 0;
        virtual std::optional<WordInfo> getWordAt(const QPoint& _globalPos) const = 0;
        virtual bool replaceWordAt(const QString& _word, const QString& _replacement, const QPoint& _globalPos) = 0;
        virtual int desiredWidth(int _width) const = 0;
        virtual bool isSizeLimited() const = 0;
        virtual int getPinPreviewType() const = 0;
        virtual void requestPinPreview() = 0;
        virtual bool isLinkMediaPreview() const = 0;
        virtual bool isSmallPreview() const = 0;
        virtual bool isAutoSizeAllowed() const = 0;
        virtual QString getSenderAimid() const = 0;
        virtual QString getStickerId() const = 0;
        virtual void resetClipping() = 0;
        virtual void cancelRequests() = 0;
        virtual bool needsSeparateTimeLine() const = 0;
        virtual void shiftHorizontally(int _dx) = 0;
        virtual void setText(const Data::FString& _text) = 0;
        virtual void startSpellChecking() = 0;
        virtual void updateStyle() = 0;
        virtual void highlight(const highlightsV& _highlights) = 0;
        virtual void removeHighlight() = 0;
        virtual std::map<QString, QString> getFilePlaceholders() const = 0;
        virtual bool isPreviewable() const = 0;
        virtual bool updateWith(IItemBlock* _other) = 0;
        virtual bool isNeedStretchToOthers() const = 0;
        virtual void stretchToWidth(int _width) = 0;
        virtual QRect getBlockGeometry() const = 0;
        virtual bool needsBlockSpacing() const = 0;
        virtual void resetLayoutCache() = 0;
        virtual bool isTimeInsideBlock() const = 0;
        virtual bool isCenterAligned() const = 0;
        virtual void resizeBlock(const QSize& _size) = 0;
        virtual void updateContentSize(const QSize& _size) = 0;
        virtual bool needsQuoteSourceText() const = 0;
        virtual int getMinWidth() const = 0;
        virtual void setSpellCheckOn(bool _on) = 0;
        virtual bool updatePlaybackProgress(const Utils::FileSharingId& _id, int _progress) = 0;
        virtual void updateFileStatus() = 0;
        virtual bool isFileAccessRestricted() const = 0;
        virtual bool isAntivirusCheckDone() const = 0;
        virtual bool isFileAllowed() const = 0;
        virtual bool isCloudActionEnabled() const = 0;
        virtual bool canSaveToCloud() const = 0;
        virtual bool isSavedToCloud() const = 0;
        virtual bool isCodeOrTextOnly() const = 0;
        virtual void hideTooltip() = 0;
        virtual bool isEmptyText() const = 0;
        virtual IItemBlockLayout* getBlockLayout() const = 0;

        // What the item asks besides.
        virtual bool isEmbedded() const { return false; }
        virtual bool singleBlockFlag() const { return true; }
        virtual bool isMediaBlock() const { return false; }
        virtual int getPreferredWidth() const { return 0; }
        virtual void updateShape() {}
        virtual QList<QRect> getBlockEntries() const { return {}; }
        virtual Data::FString getCurrentText() const { return getSourceText(); }

        // Set by the builder for a file or profile link cut out of formatted text.
        bool inlineWithText = false;
    };
} // namespace Ui::ComplexMessage
