#include "gui/controls/TextWidget.h"

#include <algorithm>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/utils/UrlUtils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    TextWidget::TextWidget(QWidget* _parent, const QString& _text)
        : QWidget(_parent),
          unit_(TextRendering::createTextUnit(_text, {}, TextRendering::LinkDetection::LINKS_ON,
                                              TextRendering::LineFeedHandling::KEEP_BREAKS, TextRendering::EmojiSizing::EMOJI_NORMAL))
    {
        if (isLinkOptionSet())
            setMouseTracking(true);
    }

    TextWidget::~TextWidget() = default;

    void TextWidget::init(const TextRendering::TextUnitParams& _params)
    {
        unit_->init(_params);
        unit_->evaluateDesiredSize();
        desiredWidth_ = unit_->desiredWidth();
        unit_->getHeight(layoutWidth(), TextRendering::MeasureMode::Cached);
        setFixedSize(unit_->cachedSize());
        update();
    }

    void TextWidget::placeVertically()
    {
        const int height = unit_->cachedSize().height();
        int y = 0;
        if (verticalPosition_ == TextRendering::ANCHOR_MIDDLE)
            y = height / 2;
        else if (verticalPosition_ == TextRendering::ANCHOR_BOTTOM)
            y = height;
        unit_->setOffsets(unit_->horOffset(), y);
    }

    void TextWidget::setText(const Data::FString& _text, const Styling::ThemeColorKey& _color)
    {
        unit_->setText(_text, _color, 0);
        desiredWidth_ = unit_->desiredWidth();
        unit_->getHeight(layoutWidth(), TextRendering::MeasureMode::Cached);
        placeVertically();
        setFixedSize(unit_->cachedSize());
        update();
    }

    void TextWidget::appendText(const Data::FString& _text, const Styling::ThemeColorKey& _color)
    {
        if (_text.isEmpty())
            return;
        auto piece = TextRendering::createTextUnitFromFormatted(_text, {}, unit_->linksVisibility());
        TextRendering::TextUnitParams params;
        params.font_ = unit_->getFont();
        params.color_ = _color;
        params.linkColor_ = unit_->getLinkColorKey().isValid() ? unit_->getLinkColorKey() : _color;
        params.maxLinesCount_ = unit_->getMaxLinesCount();
        piece->init(params);
        unit_->append(std::move(piece));
        unit_->evaluateDesiredSize();
        desiredWidth_ = unit_->desiredWidth();
        unit_->getHeight(layoutWidth(), TextRendering::MeasureMode::Again);
        placeVertically();
        setFixedSize(unit_->cachedSize());
        update();
    }

    void TextWidget::setVerticalPosition(TextRendering::VerticalAnchor _position)
    {
        if (_position == TextRendering::ANCHOR_BASELINE || _position == verticalPosition_)
            return;
        verticalPosition_ = _position;
        placeVertically();
    }

    void TextWidget::setMaxWidth(int _width)
    {
        if (_width <= 0)
            return;
        maxWidth_ = _width;
        unit_->getHeight(_width, TextRendering::MeasureMode::Cached);
        update();
    }

    void TextWidget::setMaxWidthAndResize(int _width)
    {
        if (_width <= 0)
            return;
        setMaxWidth(_width);
        setFixedSize(unit_->cachedSize());
    }

    void TextWidget::setMaxHeight(int _height)
    {
        unit_->setMaxHeight(_height);
        setFixedHeight(unit_->cachedSize().height());
    }

    void TextWidget::setHorOffset(int _x)
    {
        unit_->setOffsets(_x, unit_->verOffset());
    }

    void TextWidget::setOpacity(double _opacity)
    {
        opacity_ = _opacity;
        update();
    }

    void TextWidget::setAlignment(TextRendering::HorizontalAlign _align)
    {
        unit_->setAlign(_align);
    }

    void TextWidget::setColor(const Styling::ThemeColorKey& _color)
    {
        unit_->setColor(Styling::ColorParameter(_color));
    }

    void TextWidget::setLineSpacing(int _spacing)
    {
        unit_->setLineSpacing(_spacing);
    }

    void TextWidget::elide(int _width)
    {
        unit_->elide(_width);
    }

    QString TextWidget::getText() const
    {
        return unit_->getText();
    }

    Data::FString TextWidget::getSourceText() const
    {
        return unit_->getSourceText();
    }

    Data::FString TextWidget::getSelectedText(TextRendering::TextWord::TextMode _type) const
    {
        return unit_->getSelectedText(_type);
    }

    TextRendering::WordUnderPoint TextWidget::getWordAt(int _x, int _y) const
    {
        return unit_->getWordAt(QPoint(_x, _y));
    }

    bool TextWidget::isAllSelected() const
    {
        return unit_->isAllSelected();
    }

    bool TextWidget::isElided() const
    {
        return unit_->isElided();
    }

    bool TextWidget::isEmpty() const
    {
        return unit_->isEmpty();
    }

    bool TextWidget::isSelected() const
    {
        return unit_->isSelected();
    }

    int TextWidget::lastLineWidth() const
    {
        return unit_->getLastLineWidth();
    }

    void TextWidget::selectAll()
    {
        unit_->selectAll();
    }

    void TextWidget::select(const QPoint& _from, const QPoint& _to)
    {
        unit_->select(_from, _to);
        update();
    }

    void TextWidget::releaseSelection()
    {
        unit_->releaseSelection();
        update();
    }

    void TextWidget::clearSelection()
    {
        unit_->clearSelection();
        update();
    }

    void TextWidget::doubleClicked(const QPoint& _point, bool _fixSelection, const std::function<void(bool)>& _callback)
    {
        unit_->doubleClicked(_point, _fixSelection, _callback);
    }

    bool TextWidget::isLinkOptionSet() const
    {
        return unit_->linksVisibility() == TextRendering::LinkDetection::LINKS_ON;
    }

    void TextWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setOpacity(opacity_);
        unit_->draw(p, verticalPosition_);
    }

    void TextWidget::mouseMoveEvent(QMouseEvent* _e)
    {
        if (isLinkOptionSet())
            setCursor(unit_->isOverLink(_e->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(_e);
    }

    void TextWidget::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::LeftButton && rect().contains(_e->pos()))
            Q_EMIT clicked();

        if (isLinkOptionSet() && unit_->isOverLink(_e->pos()))
        {
            _e->accept();
            const auto link = unit_->getLink(_e->pos());
            if (link.target.isEmpty())
                return;
            Q_EMIT linkActivated(link.target);
            // a link showing other text than its target (a mention, a linked phrase) is named: it asks
            // first; a written address is read as one and opens as a web address would
            if (!link.text.isEmpty() && link.text != link.target)
            {
                Utils::openUrl(link.target, Utils::OpenUrlConfirm::Yes);
            }
            else if (!link.target.contains(QChar::Space))
            {
                // only what reads as a web address is opened
                const auto url = TextRendering::getUrlFromText(link.target);
                if (!url.isEmpty())
                    Utils::openUrl(url, Utils::OpenUrlConfirm::No);
            }
            return;
        }
        _e->ignore();
    }

    TextUnitLabel::TextUnitLabel(QWidget* _parent, TextRendering::TextUnitPtr _unit, TextRendering::VerticalAnchor _position,
                                 int _widthLimit, bool _fitToText)
        : QLabel(_parent), unit_(std::move(_unit)), verticalPosition_(_position), widthLimit_(_widthLimit), fitToText_(_fitToText)
    {
        setMaximumWidth(widthLimit_);
        if (fitToText_)
            setFixedWidth(std::min(widthLimit_, unit_->desiredWidth()));
        QLabel::setText(unit_->getText());
    }

    TextUnitLabel::~TextUnitLabel() = default;

    void TextUnitLabel::setText(const QString& _text, const Styling::ThemeColorKey& _color)
    {
        unit_->setText(_text, _color, 0);
        QLabel::setText(_text);
        if (fitToText_)
            setFixedWidth(std::min(widthLimit_, unit_->desiredWidth()));
        updateGeometry();
    }

    QSize TextUnitLabel::sizeHint() const
    {
        if (!unit_)
            return QSize(0, 0);
        const int w = std::min(widthLimit_, width());
        const int height = unit_->getText().isEmpty() ? QFontMetrics(unit_->getFont()).height() + Utils::scaleValue(1)
                                                      : unit_->getHeight(w, TextRendering::MeasureMode::Cached);
        return QSize(w, height);
    }

    void TextUnitLabel::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        unit_->draw(p, verticalPosition_);
    }

    void TextUnitLabel::mousePressEvent(QMouseEvent* _e)
    {
        pressPoint_ = _e->pos();
        QLabel::mousePressEvent(_e);
    }

    void TextUnitLabel::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (rect().contains(_e->pos()) && rect().contains(pressPoint_))
            Q_EMIT clicked();
        QLabel::mouseReleaseEvent(_e);
    }
} // namespace Ui
