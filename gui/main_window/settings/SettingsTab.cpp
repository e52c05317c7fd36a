#include "gui/main_window/settings/SettingsTab.h"

#include <QDebug>

namespace Ui
{
    SettingsTab::SettingsTab(QWidget* _parent) : QWidget(_parent) {}

    bool SettingsTab::insertRow(const QString& _id, const QString& _caption, const QString& _icon)
    {
        if (hasRow(_id))
        {
            qWarning().noquote() << QStringLiteral("settings \"%1\" already exists").arg(_id);
            return false;
        }
        rows_.push_back({_id, _caption, _icon});
        return true;
    }

    bool SettingsTab::removeRow(const QString& _id)
    {
        for (int i = 0; i < rows_.size(); ++i)
        {
            if (rows_[i].id == _id)
            {
                rows_.remove(i);
                if (current_ == _id)
                    current_.clear();
                return true;
            }
        }
        return false;
    }

    bool SettingsTab::hasRow(const QString& _id) const
    {
        for (const auto& row : rows_)
        {
            if (row.id == _id)
                return true;
        }
        return false;
    }

    void SettingsTab::select(const QString& _id)
    {
        current_ = _id;
    }

    void SettingsTab::selectCurrent()
    {
        select(current_.isEmpty() ? QStringLiteral("general") : current_);
    }

    void SettingsTab::setCompactMode(bool _compact, bool _force)
    {
        if (_compact == compact_ && !_force)
            return;
        compact_ = _compact;
    }
} // namespace Ui
