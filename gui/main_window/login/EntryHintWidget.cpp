#include "gui/main_window/login/EntryHintWidget.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "common.shared/config/config.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Ui
{
    EntryHintWidget::EntryHintWidget(QWidget* _parent, const QString& _text) : LinkAccessibleWidget(_parent)
    {
        explained_ = config::get().is_on(config::features::explained_forgot_password);
        unit_ = makeUnit(explained_ ? QCoreApplication::translate("login_page", "To login use you corporative account created at") : _text,
                         Styling::StyleVariable::TEXT_SOLID);
        if (explained_)
        {
            const auto link = Utils::getPasswordRecoveryLink();
            appendLink(link, link, false);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        setMouseTracking(true);
        updateHeight();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, qOverload<>(&QWidget::update));
    }

    EntryHintWidget::~EntryHintWidget() = default;

    TextRendering::TextUnitPtr EntryHintWidget::makeUnit(const QString& _text, Styling::StyleVariable _colour) const
    {
        auto unit = TextRendering::createTextUnit(_text);
        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaled(16);
        params.color_ = Styling::ThemeColorKey(_colour);
        params.linkColor_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY);
        params.align_ = TextRendering::HorizontalAlign::CENTER;
        unit->init(params);
        unit->setLineSpacing(Utils::scaleValue(7));
        return unit;
    }

    void EntryHintWidget::setText(const QString& _text)
    {
        unit_->setText(Data::FString(_text));
        updateHeight();
    }

    void EntryHintWidget::appendText(const QString& _text)
    {
        const QString separator = lineCount() < 2 ? QStringLiteral("\n") : QStringLiteral(" ");
        setText(text() + separator + _text);
    }

    void EntryHintWidget::appendLink(const QString& _text, const QString& _link, bool _primary)
    {
        auto piece =
            makeUnit(QLatin1Char(' ') + _text, _primary ? Styling::StyleVariable::TEXT_PRIMARY : Styling::StyleVariable::TEXT_SOLID);
        // the words of this piece only; the blank before them is no part of the link
        if (!_link.isEmpty())
            piece->applyLinks({{_text, _link}});
        unit_->append(std::move(piece));
        updateHeight();
        update();
    }

    QString EntryHintWidget::text() const
    {
        return unit_->getSourceText().string();
    }

    QStringList EntryHintWidget::links() const
    {
        // a link over several words is one link
        QStringList targets;
        for (const auto word : TextRendering::collectLinkWords(*unit_))
        {
            if (targets.isEmpty() || targets.back() != word->link)
                targets.push_back(word->link);
        }
        return targets;
    }

    int EntryHintWidget::layoutWidth() const
    {
        const int limit = Utils::scaleValue(300);
        return parentWidget() ? std::min(limit, parentWidget()->width()) : limit;
    }

    int EntryHintWidget::lineCount() const
    {
        if (text().isEmpty())
            return 0;
        unit_->getHeight(layoutWidth(), TextRendering::MeasureMode::Again);
        return unit_->getLinesCount();
    }

    void EntryHintWidget::updateHeight()
    {
        // appended words leave a block's cached lines as they were
        const int height = unit_->getHeight(layoutWidth(), TextRendering::MeasureMode::Again);
        setFixedHeight(text().isEmpty() ? 0 : height);
        placeUnit();
    }

    void EntryHintWidget::placeUnit()
    {
        unit_->setOffsets((width() - layoutWidth()) / 2, 0);
    }

    QString EntryHintWidget::linkAt(const QPoint& _pos) const
    {
        return unit_->getLink(_pos).target;
    }

    void EntryHintWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        placeUnit();
        unit_->draw(p);
    }

    void EntryHintWidget::resizeEvent(QResizeEvent* _e)
    {
        updateHeight();
        QWidget::resizeEvent(_e);
    }

    void EntryHintWidget::mouseMoveEvent(QMouseEvent* _e)
    {
        setCursor(linkAt(_e->pos()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        QWidget::mouseMoveEvent(_e);
    }

    void EntryHintWidget::mouseReleaseEvent(QMouseEvent* _e)
    {
        const auto link = linkAt(_e->pos());
        if (link == QLatin1String("#"))
        {
            Q_EMIT changeClicked();
        }
        else if (!link.isEmpty())
        {
            if (link == Utils::getPasswordRecoveryLink())
            {
                if (auto dispatcher = getDispatcher())
                    dispatcher->sendStatsEvent(2020, {});
            }
            QDesktopServices::openUrl(QUrl(link));
        }
        QWidget::mouseReleaseEvent(_e);
    }
} // namespace Ui
