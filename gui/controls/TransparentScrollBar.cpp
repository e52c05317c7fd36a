#include "gui/controls/TransparentScrollBar.h"

#include <QScrollBar>

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ScrollAreaWithTrScrollBar::ScrollAreaWithTrScrollBar(QWidget* _parent) : QScrollArea(_parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        updateStyle();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this,
                &ScrollAreaWithTrScrollBar::updateStyle);
    }

    void ScrollAreaWithTrScrollBar::setWidget(QWidget* _widget)
    {
        if (_widget)
            _widget->setAttribute(Qt::WA_TranslucentBackground);
        QScrollArea::setWidget(_widget);
    }

    void ScrollAreaWithTrScrollBar::updateStyle()
    {
        const auto handle = Styling::getParameters().getColorHex(Styling::StyleVariable::BASE_TERTIARY);
        Utils::applyStyle(verticalScrollBar(),
                          QStringLiteral("QScrollBar:vertical{background: transparent; width: 4dip; margin: 0;}"
                                         "QScrollBar::handle:vertical{background: %1; min-height: 30dip; border-radius: 2dip;}"
                                         "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0; border: none;}"
                                         "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: transparent;}")
                              .arg(handle));
    }

    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarV(QWidget* _parent)
    {
        return new ScrollAreaWithTrScrollBar(_parent);
    }
} // namespace Ui
