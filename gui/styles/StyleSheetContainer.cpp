#include "gui/styles/StyleSheetContainer.h"

#include <QEvent>
#include <QWidget>

#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"

namespace Styling
{
    StyleSheetContainer::StyleSheetContainer(QWidget* _widget) : QObject(_widget), widget_(_widget)
    {
        auto& themes = getThemesContainer();
        connect(&themes, &ThemesContainer::globalThemeChanged, this, &StyleSheetContainer::markNeedUpdateStyle);
        connect(&themes, &ThemesContainer::colorSchemeChanged, this, &StyleSheetContainer::updateStyle);
        if (widget_)
            widget_->installEventFilter(this);
    }

    StyleSheetContainer::~StyleSheetContainer() = default;

    void StyleSheetContainer::setGenerator(StyleSheetGeneratorPtr _generator)
    {
        generator_ = std::move(_generator);
        updateStyle();
    }

    void StyleSheetContainer::markNeedUpdateStyle()
    {
        needUpdate_ = true;
    }

    void StyleSheetContainer::updateStyle()
    {
        if (!generator_ || !widget_)
            return;
        const auto style = generator_->generate();
        if (policy_ == StyleSheetPolicy::Scaled)
            Utils::applyStyle(widget_, style);
        else
            widget_->setStyleSheet(style);
    }

    bool StyleSheetContainer::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_object == widget_ && needUpdate_ && (_event->type() == QEvent::Show || _event->type() == QEvent::UpdateLater))
        {
            updateStyle();
            needUpdate_ = false;
        }
        return false;
    }

    void setStyleSheet(QWidget* _widget, StyleSheetGeneratorPtr _generator, StyleSheetPolicy _policy)
    {
        if (!_widget)
            return;
        if (_widget->findChild<StyleSheetContainer*>(QString(), Qt::FindDirectChildrenOnly))
            return;
        auto container = new StyleSheetContainer(_widget);
        container->setPolicy(_policy);
        container->setGenerator(std::move(_generator));
    }
} // namespace Styling
