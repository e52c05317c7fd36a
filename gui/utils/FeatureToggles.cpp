#include "gui/utils/FeatureToggles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "common.shared/utils/paths.h"

namespace feature_toggles_detail
{
    struct CatalogueEntry
    {
        const char* name;
        const char* title;
    };
    // The catalogue of known toggles: none defined.
    constexpr CatalogueEntry* catalogue = nullptr;
    constexpr int catalogueSize = 0;
} // namespace feature_toggles_detail

namespace Utils
{
    FeatureToggle::FeatureToggle(int _index, bool _enabled)
    {
        using namespace feature_toggles_detail;
        if (_index >= 0 && _index < catalogueSize)
        {
            name = QString::fromLatin1(catalogue[_index].name);
            title = QString::fromUtf8(catalogue[_index].title);
            available = true;
            enabled = _enabled;
        }
    }

    QVector<FeatureToggle>& getFeatureToggles()
    {
        static QVector<FeatureToggle> toggles;
        return toggles;
    }

    void setFeatureToggle(int _index, bool _enabled)
    {
        auto& toggles = getFeatureToggles();
        if (_index >= 0 && _index < toggles.size())
            toggles[_index].setEnabled(_enabled);
    }

    QString featureTogglesPath()
    {
        return common::utils::getProductDataPath() + QStringLiteral("/settings/features.json");
    }

    bool saveFeatureToggles()
    {
        QJsonArray array;
        for (const auto& toggle : qAsConst(getFeatureToggles()))
        {
            if (toggle.available)
                array.push_back(QJsonObject{{toggle.name, toggle.enabled}});
        }
        const auto path = featureTogglesPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return file.commit();
    }
} // namespace Utils
