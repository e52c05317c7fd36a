#include "gui/main_window/login/EntryHintWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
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
    EntryHintWidget::EntryHintWidget(QWidget* _parent, const QString& _text) : QWidget(_parent), doc_(std::make_unique<QTextDocument>())
    {
        explained_ = config::get().is_on(config::features::explained_forgot_password);
        pieces_.push_back(
            {explained_ ? QCoreApplication::translate("login_page", "To login use you corporative account created at") : _text});
        doc_->setDocumentMargin(0);
        doc_->setDefaultFont(Fonts::appFontScaled(16));
        if (explained_)
        {
            const auto link = Utils::getPasswordRecoveryLink();
            appendLink(link, link, false);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        setMouseTracking(true);
        relayout();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this,
                [this]
                {
                    updateHeight();
                    update();
                });
    }

    EntryHintWidget::~EntryHintWidget() = default;

    void EntryHintWidget::setText(const QString& _text)
    {
        pieces_.clear();
        pieces_.push_back({_text});
        updateHeight();
    }

    void EntryHintWidget::appendText(const QString& _text)
    {
        const QString separator = lineCount() < 2 ? QStringLiteral("\n") : QStringLiteral(" ");
        setText(text() + separator + _text);
    }

    void EntryHintWidget::appendLink(const QString& _text, const QString& _link, bool _primary)
    {
        pieces_.push_back({QLatin1Char(' ') + _text, _link, _primary});
        updateHeight();
        update();
    }

    QString EntryHintWidget::text() const
    {
        QString all;
        for (const auto& p : pieces_)
            all += p.text;
        return all;
    }

    QStringList EntryHintWidget::links() const
    {
        QStringList out;
        for (const auto& p : pieces_)
        {
            if (!p.link.isEmpty())
                out.push_back(p.link);
        }
        return out;
    }

    int EntryHintWidget::layoutWidth() const
    {
        const int limit = Utils::scaleValue(300);
        return parentWidget() ? std::min(limit, parentWidget()->width()) : limit;
    }

    void EntryHintWidget::relayout()
    {
        const auto params = Styling::getParameters();
        const auto solid = params.getColorHex(Styling::StyleVariable::TEXT_SOLID);
        const auto primary = params.getColorHex(Styling::StyleVariable::TEXT_PRIMARY);
        QString html;
        for (const auto& p : pieces_)
        {
            auto escaped = p.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            const auto colour = p.primary ? primary : solid;
            if (p.link.isEmpty())
            {
                html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, escaped);
            }
            else
            {
                // the blank before a link is no part of it
                const bool blank = escaped.startsWith(QLatin1Char(' '));
                html +=
                    QStringLiteral("%1<a href=\"%2\" style=\"color:%3;text-decoration:none\">%4</a>")
                        .arg(blank ? QStringLiteral(" ") : QString(), p.link.toHtmlEscaped(), primary, blank ? escaped.mid(1) : escaped);
            }
        }
        doc_->setDefaultFont(Fonts::appFontScaled(16));
        doc_->setHtml(QStringLiteral("<div align=\"center\">%1</div>").arg(html));
        QTextCursor cursor(doc_.get());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        format.setLineHeight(Utils::scaleValue(7), QTextBlockFormat::LineDistanceHeight);
        cursor.mergeBlockFormat(format);
        doc_->setTextWidth(layoutWidth());
    }

    int EntryHintWidget::lineCount() const
    {
        if (text().isEmpty())
            return 0;
        doc_->size(); // lays the text out
        int lines = 0;
        for (auto block = doc_->begin(); block != doc_->end(); block = block.next())
            lines += block.layout() ? block.layout()->lineCount() : 0;
        return lines;
    }

    void EntryHintWidget::updateHeight()
    {
        relayout();
        setFixedHeight(text().isEmpty() ? 0 : int(std::ceil(doc_->size().height())));
    }

    QPointF EntryHintWidget::origin() const
    {
        return QPointF((width() - doc_->textWidth()) / 2, 0);
    }

    QString EntryHintWidget::linkAt(const QPoint& _pos) const
    {
        return doc_->documentLayout()->anchorAt(QPointF(_pos) - origin());
    }

    void EntryHintWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.translate(origin());
        doc_->drawContents(&p);
    }

    void EntryHintWidget::resizeEvent(QResizeEvent* _e)
    {
        if (int(doc_->textWidth()) != layoutWidth())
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
