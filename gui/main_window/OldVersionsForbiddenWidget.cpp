#include "gui/main_window/OldVersionsForbiddenWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    OldVersionsForbiddenWidget::OldVersionsForbiddenWidget(QWidget* _parent, bool _blockApp) : QWidget(_parent), blockApp_(_blockApp)
    {
        Testing::markForAutomation(this, QStringLiteral("AS OldVersionsForbiddenWidget"));
        const auto title = config::get().translation(config::translations::app_title);
        setWindowTitle(QCoreApplication::translate("title", title.data()));
        setAutoFillBackground(true);
        auto pal = palette();
        pal.setColor(QPalette::Window, Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
        setPalette(pal);
        auto layout = new QVBoxLayout(this);
        auto text = new QLabel(tr("This version of the application is no longer supported. Please install the latest version."), this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(Fonts::appFontScaled(15));
        layout->addWidget(text);
        setMinimumSize(Utils::scaleValue(380), Utils::scaleValue(200));
    }
} // namespace Ui
