#pragma once

#include <QString>
#include <QVector>

namespace Utils
{
    // A developer switch of the feature-toggles page.
    struct FeatureToggle
    {
        FeatureToggle() = default;
        explicit FeatureToggle(const QString& _name) : name(_name) {}
        // The catalogue's entry _index with the given state.
        FeatureToggle(int _index, bool _enabled);

        void setEnabled(bool _enabled)
        {
            if (available)
                enabled = _enabled;
        }

        QString name;
        QString title;
        bool available = false;
        bool enabled = false;
    };

    QVector<FeatureToggle>& getFeatureToggles();
    void setFeatureToggle(int _index, bool _enabled);
    // "settings/features.json" in the product data folder.
    QString featureTogglesPath();
    // Writes every available toggle as {name: state}, in list order.
    bool saveFeatureToggles();
} // namespace Utils
