#include "gui/main_window/settings/GeneralSettingsWidget.h"

namespace Ui
{
    GeneralSettingsWidget::GeneralSettingsWidget(QWidget* _parent) : QStackedWidget(_parent), empty_(new QWidget(this))
    {
        addWidget(empty_);
    }

    bool GeneralSettingsWidget::addSettingsWidget(const QString& _id, QWidget* _widget)
    {
        if (!_widget || _id.isEmpty() || pages_.contains(_id))
            return false;
        pages_.insert(_id, _widget);
        addWidget(_widget);
        return true;
    }

    bool GeneralSettingsWidget::removeSettingsWidget(const QString& _id)
    {
        auto widget = pages_.take(_id);
        if (!widget)
            return false;
        removeWidget(widget);
        widget->deleteLater();
        if (currentId_ == _id)
            setSettings(QString());
        return true;
    }

    void GeneralSettingsWidget::setSettings(const QString& _id)
    {
        currentId_ = _id;
        setCurrentWidget(pages_.value(_id, empty_));
    }
} // namespace Ui
