#include "gui/controls/MultipleOptionsWidget.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace multiple_options_detail
{
    // One clickable row: the icon on the left, the text after it, a hover shade.
    class OptionRow : public QWidget
    {
    public:
        OptionRow(QWidget* _parent, const QString& _icon, const QString& _text) : QWidget(_parent), icon_(_icon), text_(_text)
        {
            setFixedHeight(Utils::scaleValue(44));
            setCursor(Qt::PointingHandCursor);
            setAttribute(Qt::WA_Hover);
            setAccessibleName(_text);
        }

        std::function<void()> onClick;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            if (underMouse())
                p.fillRect(rect(), Styling::getColor(Styling::StyleVariable::BASE_BRIGHT_INVERSE));
            const auto iconSize = Utils::scaleValue(20);
            const auto left = Utils::scaleValue(20);
            const auto pixmap = Utils::renderSvgScaled(icon_, QSize(20, 20), Styling::getColor(Styling::StyleVariable::BASE_SECONDARY));
            p.drawPixmap(QRect(left, (height() - iconSize) / 2, iconSize, iconSize), pixmap);
            p.setFont(Fonts::appFontScaled(15));
            p.setPen(Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
            const auto textLeft = left + iconSize + Utils::scaleValue(12);
            p.drawText(QRect(textLeft, 0, width() - textLeft - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
        }

        void enterEvent(QEvent*) override { update(); }
        void leaveEvent(QEvent*) override { update(); }

        void mouseReleaseEvent(QMouseEvent* _e) override
        {
            if (_e->button() == Qt::LeftButton && rect().contains(_e->pos()) && onClick)
                onClick();
        }

    private:
        QString icon_;
        QString text_;
    };
} // namespace multiple_options_detail

namespace Ui
{
    MultipleOptionsWidget::MultipleOptionsWidget(QWidget* _parent, const std::vector<std::pair<QString, QString>>& _options)
        : QWidget(_parent)
    {
        auto layout = Utils::emptyVLayout(this);
        layout->setContentsMargins(0, Utils::scaleValue(8), 0, Utils::scaleValue(8));
        for (size_t i = 0; i < _options.size(); ++i)
        {
            auto row = new multiple_options_detail::OptionRow(this, _options[i].first, _options[i].second);
            row->setObjectName(QStringLiteral("option%1").arg(i));
            row->onClick = [this, index = int(i)]
            {
                selected_ = index;
                Q_EMIT chosen(index);
                // the dialog around it closes as accepted
                for (auto w = parentWidget(); w; w = w->parentWidget())
                {
                    if (auto dialog = qobject_cast<QDialog*>(w))
                    {
                        dialog->accept();
                        break;
                    }
                }
            };
            layout->addWidget(row);
        }
    }
} // namespace Ui
