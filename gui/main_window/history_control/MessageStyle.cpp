#include "gui/main_window/history_control/MessageStyle.h"

#include <array>
#include <optional>

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>

#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/utils.h"

namespace Ui::MessageStyle
{
    namespace message_style_detail
    {
        using Styling::StyleVariable;

        int s(int _value)
        {
            return Utils::scaleValue(_value);
        }

        QFont font(int _size, Fonts::FontWeight _weight = Fonts::FontWeight::Normal)
        {
            return Fonts::appFont(s(Fonts::adjustFontSize(_size)), Fonts::adjustFontWeight(_weight));
        }

        QColor chatColor(StyleVariable _role, const QString& _aimId = QString())
        {
            return Styling::getParameters(_aimId).getColor(_role);
        }

        Styling::ThemeColorKey byDirection(bool _isOutgoing, StyleVariable _outgoing, StyleVariable _incoming)
        {
            return Styling::ThemeColorKey(_isOutgoing ? _outgoing : _incoming);
        }

        struct MarginBand
        {
            int threshold;
            int base;
            int slope;
        };

        // The bands follow the number of read heads that fit beside an incoming bubble (5, 4, 3).
        constexpr std::array<MarginBand, 4> leftBands = {{{500, 136, 0}, {480, 116, 1}, {460, 96, 1}, {440, 56, 2}}};
        constexpr std::array<MarginBand, 4> rightBands = {{{500, 136, 0}, {480, 116, 1}, {460, 96, 1}, {396, 32, 1}}};

        std::optional<int> marginFromBands(const std::array<MarginBand, 4>& _bands, int _width)
        {
            for (const auto& band : _bands)
            {
                if (s(band.threshold) <= _width)
                    return s(band.base) + band.slope * (_width - s(band.threshold));
            }
            return std::nullopt;
        }

        // A pen made from the global theme, made again once that theme has changed.
        class ThemedPen
        {
        public:
            template <typename Make> QPen get(Make _make)
            {
                if (checker_.checkAndUpdateHash() || !pen_)
                    pen_ = _make();
                return *pen_;
            }

        private:
            Styling::ThemeChecker checker_{QString()};
            std::optional<QPen> pen_;
        };
    } // namespace message_style_detail

    using namespace message_style_detail;

    int getItemBottomMargin(bool _chained)
    {
        return _chained ? s(2) : s(6);
    }

    int getAvatarRightMargin()
    {
        return s(6);
    }

    int getAvatarSize()
    {
        return s(32);
    }

    int getContentBottomPadding()
    {
        return s(16);
    }

    QBrush getBodyBrush(bool _isOutgoing, const QString& _aimId, bool _isScheduled)
    {
        QColor color = getBodyColor(_isOutgoing, _aimId);
        if (Utils::getSelectionManager()->isMultiselect(Utils::ContactKey(_aimId, _isScheduled)))
            color.setAlpha(242);
        return QBrush(color);
    }

    QColor getBodyColor(bool _isOutgoing, const QString& _aimId)
    {
        return chatColor(_isOutgoing ? StyleVariable::CHAT_SECONDARY : StyleVariable::CHAT_PRIMARY, _aimId);
    }

    QColor getBorderColor()
    {
        return chatColor(StyleVariable::GHOST_SECONDARY);
    }

    int getBorderRadius()
    {
        return s(12);
    }

    int getBlockBorderRadius(bool _standalone)
    {
        return _standalone ? s(12) : s(8);
    }

    int getBorderRadiusSmall()
    {
        return s(4);
    }

    int getBorderWidth()
    {
        return s(1);
    }

    int getBubbleHorPadding()
    {
        return s(12);
    }

    int getBubbleVerPadding()
    {
        return s(8);
    }

    int getButtonsRowHeight()
    {
        return s(36);
    }

    int getTextHorPadding()
    {
        return s(12);
    }

    QSize getIconSize()
    {
        return Utils::scaleSize(QSize(20, 20));
    }

    QFont getTextFont()
    {
        return font(14);
    }

    int getSelectionMargin()
    {
        return s(4);
    }

    int getAnimationDuration()
    {
        return 150;
    }

    int getTimeWidgetBottomOffset()
    {
        return s(8);
    }

    int getLastItemBottomSpacing()
    {
        return s(12);
    }

    int getHistoryWidgetMaxWidth()
    {
        return s(1100);
    }

    int getLeftMargin(bool _isOutgoing, int _width)
    {
        if (_isOutgoing)
        {
            if (const auto margin = marginFromBands(leftBands, _width))
                return *margin;
        }
        return s(54);
    }

    int getMessageMaxWidth()
    {
        return s(600);
    }

    int getMinItemHeight()
    {
        return s(36);
    }

    int getBlocksSpacing()
    {
        return s(4);
    }

    QFont getQuoteSenderFont()
    {
        return font(14);
    }

    int getBlockBottomSpacing()
    {
        return s(8);
    }

    int getOutgoingRightMargin(bool _multiselect)
    {
        double margin = s(32);
        if (_multiselect)
            margin += s(8) * Utils::getSelectionManager()->animationProgress();
        return int(margin);
    }

    int getRightMargin(bool _isOutgoing, int _width, bool _multiselect)
    {
        if (!_isOutgoing)
        {
            if (const auto margin = marginFromBands(rightBands, _width))
                return *margin;
        }
        return getOutgoingRightMargin(_multiselect);
    }

    QFont getQuoteTextFont()
    {
        return font(14);
    }

    int getSideButtonSpacing()
    {
        return s(8);
    }

    QSize getSideButtonSize()
    {
        return Utils::scaleSize(QSize(28, 28));
    }

    int getButtonsTopShift()
    {
        return s(-4);
    }

    int getTimeWidgetTopSpacing()
    {
        return s(4);
    }

    int getBlockBottomSpacingSmall()
    {
        return s(4);
    }

    int getWideMessageMaxWidth()
    {
        return s(1100);
    }

    int getTimeWidgetSpacing()
    {
        return s(8);
    }

    int getItemTopMargin()
    {
        return s(2);
    }

    int getButtonsRowHeightLarge()
    {
        return s(48);
    }

    int getCornerIconMargin()
    {
        return s(4);
    }

    int getVoipEventMaxWidth()
    {
        return s(300);
    }

    bool isDebugRectsEnabled()
    {
        return false;
    }

    int getStickerBottomOffset()
    {
        return s(-4);
    }

    int getItemBottomMarginToService()
    {
        return s(10);
    }

    int getPlateHeight()
    {
        return s(24);
    }

    int getPlatesBottomOffset()
    {
        return s(-8);
    }

    int getSenderBaseline()
    {
        return s(18) - s(4);
    }

    int getSenderBottomMarginSmall()
    {
        return s(4);
    }

    int getSenderBottomMargin()
    {
        return s(8);
    }

    int getSenderHeight()
    {
        return s(18);
    }

    int getSenderTopMargin()
    {
        return s(8);
    }

    QSize getAddReactionButtonSize()
    {
        return Utils::scaleSize(QSize(28, 28));
    }

    int getPlateBorderRadius()
    {
        return s(12);
    }

    int getPlateHeightFor(int _overlapMode)
    {
        return _overlapMode != 0 ? s(24) : s(24) + s(2);
    }

    int getPlateHorMargin()
    {
        return s(4);
    }

    int getPlateOverlap(int _overlapMode)
    {
        return _overlapMode != 0 ? s(-4) : s(-8);
    }

    int getHeadsWidthThreshold(int _headsCount)
    {
        return s(400 + 20 * _headsCount);
    }

    int getHeadsBottomMargin()
    {
        return s(2);
    }

    int getHeadsRightMargin()
    {
        return s(12);
    }

    int getHeadsSpacing()
    {
        return s(4);
    }

    int getHeadSize()
    {
        return s(16);
    }

    QSize getStatusIconSize()
    {
        return Utils::scaleSize(QSize(16, 16));
    }

    int getStatusIconShift()
    {
        return s(4);
    }

    int getQuoteTopPadding()
    {
        return s(8);
    }

    QColor getQuoteBackgroundColor(bool _flag)
    {
        return _flag ? QColor(0, 0, 0, 10) : QColor(120, 138, 187, 20);
    }

    int getQuoteLineWidth()
    {
        return s(2);
    }

    int getQuoteMaxWidth()
    {
        return s(108);
    }

    int getQuoteSpacing()
    {
        return s(4);
    }

    int getQuoteTopPaddingNoSender()
    {
        return s(2) + s(10);
    }

    int getQuoteVerPadding()
    {
        return s(8);
    }

    int getQuoteSenderSpacing()
    {
        return s(2);
    }

    int getPttHorPadding()
    {
        return s(12);
    }

    QFont getPttTextFont()
    {
        return font(13);
    }

    int getPttButtonSize()
    {
        return s(40);
    }

    int getPttMaxWidth()
    {
        return s(340) - 2 * s(12);
    }

    int getPttDecodedTextSpacing()
    {
        return s(2);
    }

    int getPttButtonHorOffset()
    {
        return s(40) - s(12);
    }

    int getPttTextSpacing()
    {
        return s(4);
    }

    QSize getFileStatusIconSize()
    {
        return Utils::scaleSize(QSize(12, 12));
    }

    int getFileIconSpacing()
    {
        return s(4);
    }

    Styling::ThemeColorKey getFileSecondaryColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_PASTEL, StyleVariable::BASE_SECONDARY);
    }

    Styling::ThemeColorKey getProgressBarColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_BRIGHT, StyleVariable::GHOST_ULTRALIGHT_INVERSE);
    }

    Styling::ThemeColorKey getProgressTextColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_PASTEL, StyleVariable::BASE_SECONDARY);
    }

    Styling::ThemeColorKey getFileNameColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_PASTEL, StyleVariable::BASE_PRIMARY);
    }

    Styling::ThemeColorKey getFileSizeColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_PASTEL, StyleVariable::BASE_SECONDARY);
    }

    int getFileSharingMaxWidth()
    {
        return s(580);
    }

    QFont getFileSizeFont()
    {
        return font(13);
    }

    QFont getFileNameFont()
    {
        return font(16);
    }

    int getPreviewMaxSide()
    {
        return s(360);
    }

    QBrush getPreviewDimBrush()
    {
        QColor color(Qt::black);
        color.setAlphaF(0.15);
        return QBrush(color);
    }

    int getPreviewMaxWidth()
    {
        return s(360);
    }

    QColor getProgressBarColor(bool _isOutgoing)
    {
        return Styling::getColor(getProgressBarColorKey(_isOutgoing));
    }

    Styling::ThemeColorKey getProgressBarColorKeyB(bool _isOutgoing)
    {
        return getProgressBarColorKey(_isOutgoing);
    }

    QColor getProgressTextColor(bool _isOutgoing)
    {
        return Styling::getColor(getProgressTextColorKey(_isOutgoing));
    }

    Styling::ThemeColorKey getFileLinkColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::PRIMARY);
    }

    QFont getFileStatusFont()
    {
        return font(13);
    }

    int getPreviewMinSide()
    {
        return s(160);
    }

    int getPreviewMinWidth()
    {
        return s(160);
    }

    int getPreviewSmallThreshold()
    {
        return s(286);
    }

    int getPreviewTinyThreshold()
    {
        return s(24);
    }

    int getFileBlockSpacing()
    {
        return s(8);
    }

    QSize getFileStatusDotSize()
    {
        return Utils::scaleSize(QSize(4, 4));
    }

    int getMediaMinHeightForControls()
    {
        return s(168);
    }

    Styling::ThemeColorKey getSnippetDomainColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE);
    }

    QFont getSnippetDomainFont()
    {
        return font(15);
    }

    int getSnippetTitleSpacing()
    {
        return s(4);
    }

    QSize getFaviconSize()
    {
        return Utils::scaleSize(QSize(16, 16));
    }

    int getFileContentSpacing()
    {
        return s(12);
    }

    Styling::ThemeColorKey getSnippetWarningColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::SECONDARY_RAINBOW_WARNING);
    }

    Styling::ThemeColorKey getSnippetDescriptionColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::GHOST_PRIMARY);
    }

    int getArticleHorPadding()
    {
        return s(12);
    }

    int getArticleVerPadding()
    {
        return s(8);
    }

    QSize getSnippetIconSize()
    {
        return Utils::scaleSize(QSize(44, 44));
    }

    QSize getMediaPreloaderSize()
    {
        return Utils::scaleSize(QSize(320, 240));
    }

    int getSnippetTextTopOffset()
    {
        return s(8);
    }

    Styling::ThemeColorKey getSnippetLinkColorKey(bool _isOutgoing)
    {
        return byDirection(_isOutgoing, StyleVariable::PRIMARY_PASTEL, StyleVariable::BASE_PRIMARY);
    }

    QFont getSnippetDescriptionFont()
    {
        return font(13, Fonts::FontWeight::Medium);
    }

    int getSnippetIconSpacing()
    {
        return s(8);
    }

    int getFileContentTextOffset()
    {
        return s(8);
    }

    int getArticleDescriptionSpacing()
    {
        return s(10);
    }

    int getSnippetMaxWidth()
    {
        return s(360);
    }

    int getArticleImageMaxWidth()
    {
        return s(268);
    }

    QBrush getPreloaderBrush()
    {
        QLinearGradient gradient(0, 0, 0.5, 0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        QColor edge(Qt::black);
        edge.setAlphaF(0.07);
        QColor middle(Qt::black);
        middle.setAlphaF(0.12);
        gradient.setColorAt(0, edge);
        gradient.setColorAt(0.5, middle);
        gradient.setColorAt(1, edge);
        return QBrush(gradient);
    }

    int getSnippetPreviewRadius()
    {
        return s(4);
    }

    Styling::ThemeColorKey getSnippetHighlightColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::PRIMARY, 0.3);
    }

    Styling::ThemeColorKey getSnippetTitleColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::TEXT_SOLID);
    }

    QFont getSnippetTitleFont()
    {
        return font(15, Fonts::FontWeight::SemiBold);
    }

    int getSnippetBottomPadding()
    {
        return s(8);
    }

    QColor getPrimaryTextColor()
    {
        return chatColor(StyleVariable::TEXT_PRIMARY);
    }

    Styling::ThemeColorKey getPrimaryTextColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY);
    }

    QColor getSelectionColor()
    {
        return Styling::getParameters().getColor(StyleVariable::PRIMARY, 0.3);
    }

    QColor getTextPaletteColor()
    {
        return chatColor(StyleVariable::TEXT_SOLID);
    }

    QColor getTextColor()
    {
        return chatColor(StyleVariable::TEXT_SOLID);
    }

    Styling::ThemeColorKey getTextColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::TEXT_SOLID);
    }

    QFont getCodeBlockTitleFont()
    {
        return font(15);
    }

    int getZero()
    {
        return 0;
    }

    QFont getMonospaceFont()
    {
        return Fonts::appFont(s(Fonts::adjustFontSize(14)), Fonts::FontFamily::ROBOTO_MONO,
                              Fonts::adjustFontWeight(Fonts::FontWeight::Normal));
    }

    QColor getLinkColor(const QString& _aimId)
    {
        return chatColor(StyleVariable::PRIMARY_BRIGHT_HOVER, _aimId);
    }

    Styling::ThemeColorKey getChatColorKey(const QString& _aimId)
    {
        return Styling::ThemeColorKey(StyleVariable::PRIMARY_BRIGHT_HOVER, _aimId);
    }

    int getActionButtonSpacing()
    {
        return s(4);
    }

    int getActionButtonPadding()
    {
        return s(2);
    }

    QPen getActionButtonFramePen()
    {
        // kept between calls, but a theme switch must not leave the old colour behind
        static ThemedPen pen;
        return pen.get([] { return QPen(chatColor(StyleVariable::PRIMARY), s(3)); });
    }

    int getActionButtonFrameWidth()
    {
        return s(3);
    }

    QFont getActionButtonFont()
    {
        return font(12, Fonts::FontWeight::SemiBold);
    }

    QPen getActionButtonTextPen()
    {
        static ThemedPen pen;
        return pen.get([] { return QPen(chatColor(StyleVariable::TEXT_SOLID_PERMANENT)); });
    }

    int getActionButtonIconSpacing()
    {
        return s(10);
    }

    int getProfileBlockPadding()
    {
        return s(12);
    }

    int getMiniProfileOffset()
    {
        return s(8);
    }

    QColor getSelectionFontColor()
    {
        return Styling::getColor(StyleVariable::TEXT_SOLID);
    }

    QColor getTextSelectionColor()
    {
        return Styling::getParameters().getColor(StyleVariable::PRIMARY, 0.3);
    }
} // namespace Ui::MessageStyle

namespace Ui
{
    QWidget* makeThreadPlate(QWidget* _parent)
    {
        auto label = new QLabel(QCoreApplication::translate("groupchat", "To replies"), _parent);
        label->setEnabled(false);
        return label;
    }
} // namespace Ui
