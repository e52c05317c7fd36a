#pragma once

#include <QWidget>

#include "gui/controls/textrendering/TextRendering.h"

namespace Ui
{
    // A widget whose text holds links; the accessibility objects of those links read them from
    // the widget's laid-out text.
    class LinkAccessibleWidget : public QWidget
    {
        Q_OBJECT

    public:
        using QWidget::QWidget;

        virtual const TextRendering::TextUnitPtr& getTextUnit() const = 0;
    };
} // namespace Ui
