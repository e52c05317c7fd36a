#include "gui/controls/WaitingWidget.h"

#include <QVBoxLayout>

#include "gui/controls/TextWidget.h"
#include "gui/fonts.h"
#include "gui/main_window/ProgressAnimation.h"
#include "gui/utils/utils.h"

namespace Ui
{
    WaitingWidget::WaitingWidget(const QString& _text, QWidget* _parent) : StyledWidget(_parent), progress_(new ProgressAnimation(this))
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
        layout->addWidget(progress_, 0, Qt::AlignCenter);
        if (!_text.isEmpty())
        {
            auto text = new TextWidget(this, _text);
            TextRendering::TextUnitParams params;
            params.font_ = Fonts::appFontScaled(16);
            params.color_ = Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY);
            text->init(params);
            layout->addWidget(text, 0, Qt::AlignHCenter);
        }
        layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
        progress_->setProgressWidth(Utils::scaleValue(32));
        progress_->setPenColor(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY));
        setDefaultBackground();
        progress_->adjustSizeToProgress();
    }

    WaitingWidget::~WaitingWidget() = default;

    void WaitingWidget::setPenColor(const Styling::ThemeColorKey& _key)
    {
        progress_->setPenColor(_key);
    }

    void WaitingWidget::setProgressWidth(int _width)
    {
        progress_->setProgressWidth(_width);
        progress_->adjustSizeToProgress();
    }

    void WaitingWidget::start()
    {
        progress_->start();
    }

    void WaitingWidget::stop()
    {
        progress_->stop();
    }
} // namespace Ui
