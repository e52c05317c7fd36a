#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QSize>
#include <QString>

#include "gui/styles/ThemeColorKey.h"

class QWidget;

// The sizes, colours and fonts shared by history rows, message blocks and a few related widgets.
// Each getter computes its value on every call from the interface scale, the theme and the font
// settings.
namespace Ui::MessageStyle
{
    // bubbles and the row layout
    int getItemBottomMargin(bool _chained);
    int getAvatarRightMargin();
    int getAvatarSize();
    int getContentBottomPadding();
    QBrush getBodyBrush(bool _isOutgoing, const QString& _aimId, bool _isScheduled = false);
    QColor getBodyColor(bool _isOutgoing, const QString& _aimId);
    QColor getBorderColor();
    int getBorderRadius();
    int getBlockBorderRadius(bool _standalone);
    int getBorderRadiusSmall();
    int getBorderWidth();
    int getBubbleHorPadding();
    int getBubbleVerPadding();
    int getButtonsRowHeight();
    int getTextHorPadding();
    QSize getIconSize();
    QFont getTextFont();
    int getSelectionMargin();
    int getAnimationDuration();
    int getTimeWidgetBottomOffset();
    int getLastItemBottomSpacing();
    int getHistoryWidgetMaxWidth();
    int getLeftMargin(bool _isOutgoing, int _width);
    int getMessageMaxWidth();
    int getMinItemHeight();
    int getBlocksSpacing();
    QFont getQuoteSenderFont();
    int getBlockBottomSpacing();
    int getOutgoingRightMargin(bool _multiselect);
    int getRightMargin(bool _isOutgoing, int _width, bool _multiselect);
    QFont getQuoteTextFont();
    int getSideButtonSpacing();
    QSize getSideButtonSize();
    int getButtonsTopShift();
    int getTimeWidgetTopSpacing();
    int getBlockBottomSpacingSmall();
    int getWideMessageMaxWidth();
    int getTimeWidgetSpacing();
    int getItemTopMargin();
    int getButtonsRowHeightLarge();
    int getCornerIconMargin();
    int getVoipEventMaxWidth();
    bool isDebugRectsEnabled();
    int getStickerBottomOffset();
    int getItemBottomMarginToService();
    int getPlateHeight();
    int getPlatesBottomOffset();

    // the sender's name
    int getSenderBaseline();
    int getSenderBottomMarginSmall();
    int getSenderBottomMargin();
    int getSenderHeight();
    int getSenderTopMargin();

    // thread and reactions plates
    QSize getAddReactionButtonSize();
    int getPlateBorderRadius();
    int getPlateHeightFor(int _overlapMode);
    int getPlateHorMargin();
    int getPlateOverlap(int _overlapMode);

    // read heads and the delivery status icon
    int getHeadsWidthThreshold(int _headsCount);
    int getHeadsBottomMargin();
    int getHeadsRightMargin();
    int getHeadsSpacing();
    int getHeadSize();
    QSize getStatusIconSize();
    int getStatusIconShift();

    // quotes
    int getQuoteTopPadding();
    QColor getQuoteBackgroundColor(bool _flag);
    int getQuoteLineWidth();
    int getQuoteMaxWidth();
    int getQuoteSpacing();
    int getQuoteTopPaddingNoSender();
    int getQuoteVerPadding();
    int getQuoteSenderSpacing();

    // voice messages
    int getPttHorPadding();
    QFont getPttTextFont();
    int getPttButtonSize();
    int getPttMaxWidth();
    int getPttDecodedTextSpacing();
    int getPttButtonHorOffset();
    int getPttTextSpacing();

    // files, previews and progress
    QSize getFileStatusIconSize();
    int getFileIconSpacing();
    Styling::ThemeColorKey getFileSecondaryColorKey(bool _isOutgoing);
    Styling::ThemeColorKey getProgressBarColorKey(bool _isOutgoing);
    Styling::ThemeColorKey getProgressTextColorKey(bool _isOutgoing);
    Styling::ThemeColorKey getFileNameColorKey(bool _isOutgoing);
    Styling::ThemeColorKey getFileSizeColorKey(bool _isOutgoing);
    int getFileSharingMaxWidth();
    QFont getFileSizeFont();
    QFont getFileNameFont();
    int getPreviewMaxSide();
    QBrush getPreviewDimBrush();
    int getPreviewMaxWidth();
    QColor getProgressBarColor(bool _isOutgoing);
    Styling::ThemeColorKey getProgressBarColorKeyB(bool _isOutgoing);
    QColor getProgressTextColor(bool _isOutgoing);
    Styling::ThemeColorKey getFileLinkColorKey();
    QFont getFileStatusFont();
    int getPreviewMinSide();
    int getPreviewMinWidth();
    int getPreviewSmallThreshold();
    int getPreviewTinyThreshold();
    int getFileBlockSpacing();
    QSize getFileStatusDotSize();
    int getMediaMinHeightForControls();

    // link snippets
    Styling::ThemeColorKey getSnippetDomainColorKey();
    QFont getSnippetDomainFont();
    int getSnippetTitleSpacing();
    QSize getFaviconSize();
    int getFileContentSpacing();
    Styling::ThemeColorKey getSnippetWarningColorKey();
    Styling::ThemeColorKey getSnippetDescriptionColorKey();
    int getArticleHorPadding();
    int getArticleVerPadding();
    QSize getSnippetIconSize();
    QSize getMediaPreloaderSize();
    int getSnippetTextTopOffset();
    Styling::ThemeColorKey getSnippetLinkColorKey(bool _isOutgoing);
    QFont getSnippetDescriptionFont();
    int getSnippetIconSpacing();
    int getFileContentTextOffset();
    int getArticleDescriptionSpacing();
    int getSnippetMaxWidth();
    int getArticleImageMaxWidth();
    QBrush getPreloaderBrush();
    int getSnippetPreviewRadius();
    Styling::ThemeColorKey getSnippetHighlightColorKey();
    Styling::ThemeColorKey getSnippetTitleColorKey();
    QFont getSnippetTitleFont();
    int getSnippetBottomPadding();

    // text colours and fonts
    QColor getPrimaryTextColor();
    Styling::ThemeColorKey getPrimaryTextColorKey();
    QColor getSelectionColor();
    QColor getTextPaletteColor();
    QColor getTextColor();
    Styling::ThemeColorKey getTextColorKey();
    QFont getCodeBlockTitleFont();
    int getZero();
    QFont getMonospaceFont();
    QColor getLinkColor(const QString& _aimId = QString());
    Styling::ThemeColorKey getChatColorKey(const QString& _aimId);

    // the history's action buttons
    int getActionButtonSpacing();
    int getActionButtonPadding();
    QPen getActionButtonFramePen();
    int getActionButtonFrameWidth();
    QFont getActionButtonFont();
    QPen getActionButtonTextPen();
    int getActionButtonIconSpacing();

    // other users
    int getProfileBlockPadding();
    int getMiniProfileOffset();

    // The font colour of selected text: TEXT_SOLID.
    QColor getSelectionFontColor();
    // Selected whole captions: PRIMARY at opacity 0.3.
    QColor getTextSelectionColor();
} // namespace Ui::MessageStyle

namespace Ui
{
    // The plate that leads to a message's replies; a disabled "To replies" label for now.
    QWidget* makeThreadPlate(QWidget* _parent);
} // namespace Ui
