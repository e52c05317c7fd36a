#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

namespace Ui
{
    // The list of settings pages in the messenger's left column. Its rows are kept but not drawn
    // yet; selecting one tells which settings page to show.
    class SettingsTab : public QWidget
    {
        Q_OBJECT

    public:
        explicit SettingsTab(QWidget* _parent = nullptr);

        // Adds a row; an existing id is refused (and logged).
        bool insertRow(const QString& _id, const QString& _caption, const QString& _icon);
        bool removeRow(const QString& _id);
        bool hasRow(const QString& _id) const;

        void select(const QString& _id);
        // Selects the current row again, or "general" when none is current.
        void selectCurrent();
        QString currentSettingsId() const { return current_; }

        void setCompactMode(bool _compact, bool _force = false);
        bool isCompactMode() const { return compact_; }

    private:
        struct Row
        {
            QString id;
            QString caption;
            QString icon;
        };
        QVector<Row> rows_;
        QString current_;
        bool compact_ = false;
    };
} // namespace Ui
