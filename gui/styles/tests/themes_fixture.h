#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/collection_json.h"

namespace styles_testing
{
    inline QJsonObject stream(const QByteArray& _bytes)
    {
        return {{"$stream", QString::fromLatin1(_bytes.toBase64())}};
    }

    // One stored theme setting as the core hands it over.
    inline QJsonObject storedValue(const QString& _name, const QByteArray& _value)
    {
        return {{"name", _name}, {"value", stream(_value)}};
    }

    // A fresh container over the fake core, the desktop's dark mode answered by the test.
    class ThemesTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Styling::setSystemDarkModeProvider([this] { return systemDark_; });
            setShowHiddenThemes(false);
            Ui::getGuiSettings()->clear();
            Styling::resetThemesContainerForTests();
        }

        void TearDown() override
        {
            Styling::resetThemesContainerForTests();
            Styling::setSystemDarkModeProvider({});
            DispatcherTest::TearDown();
        }

        static void setShowHiddenThemes(bool _on)
        {
            core::coll_helper c(testing_support::collection_from_json({{"show_hidden_themes", _on}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(c));
        }

        Styling::ThemesContainer& themes() const { return Styling::getThemesContainer(); }

        // The core's "themes/settings"; an empty meta stands for a missing one.
        void applySettings(const QByteArray& _meta, const QJsonArray& _values = {}, const QStringList& _userFolders = {})
        {
            QJsonObject data;
            if (!_meta.isNull())
                data.insert("meta", stream(_meta));
            data.insert("values", _values);
            if (!_userFolders.isEmpty())
                data.insert("user_folders", QJsonArray::fromStringList(_userFolders));
            deliver("themes/settings", 0, data);
        }

        // The texts of one field of every message _name sent to the core.
        std::vector<QString> sent(const std::string& _name, const QString& _field) const
        {
            std::vector<QString> texts;
            for (const auto& m : core_->received(_name))
                texts.push_back(m.collection.value(_field).toString());
            return texts;
        }

        // The stored settings posted with "themes/settings/set", by name, as text.
        std::vector<QString> savedSettings(const QString& _name) const
        {
            std::vector<QString> texts;
            for (const auto& m : core_->received("themes/settings/set"))
            {
                if (m.collection.value("name").toString() != _name)
                    continue;
                const auto value = m.collection.value("value").toObject().value("$stream").toString();
                texts.push_back(QString::fromUtf8(QByteArray::fromBase64(value.toLatin1())));
            }
            return texts;
        }

        bool systemDark_ = false;
    };
    // A page for screenshots: the shipped fonts, the scale of the display's DPI and the built-in themes.
    class ScreenPageTest : public ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            // as the shell does before the first window
            Fonts::initFontResources();
            static const bool fontsAdded = []
            {
                for (const auto& resource : Fonts::fontResources())
                    QFontDatabase::addApplicationFont(resource);
                return true;
            }();
            (void)fontsAdded;
            const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
            Utils::setBasicScaleCoefficient(Utils::basicScaleCoefficientForDpi(dpi));
            Utils::setScaleCoefficient(Utils::getBasicScaleCoefficient());
            prepareBeforeThemes();
            applySettings(QByteArray());
        }

        void TearDown() override
        {
            Utils::setScaleCoefficient(1);
            Utils::setBasicScaleCoefficient(1);
            ThemesTest::TearDown();
        }

        // What a page sets once the scale is known and before the themes arrive.
        virtual void prepareBeforeThemes() {}
    };
} // namespace styles_testing
