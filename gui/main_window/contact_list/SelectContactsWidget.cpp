#include "gui/main_window/contact_list/SelectContactsWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/cache/countries.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/CountryListModel.h"
#include "gui/utils/utils.h"

namespace Ui
{
    SelectContactsWidget::SelectContactsWidget(int _mode, const QString& _title, const QString& _cancelText, QWidget* _parent)
        : mode_(_mode), title_(_title), cancelText_(_cancelText), parent_(_parent)
    {
    }

    SelectContactsWidget::SelectContactsWidget(int _mode, const QString& _title, QWidget* _parent)
        : SelectContactsWidget(_mode, _title, QCoreApplication::translate("popup_window", "Cancel"), _parent)
    {
    }

    bool SelectContactsWidget::showEmptyPicker()
    {
        auto content = new QWidget();
        auto layout = new QVBoxLayout(content);
        layout->setContentsMargins(Utils::scaleValue(16), Utils::scaleValue(12), Utils::scaleValue(16), Utils::scaleValue(12));
        auto title = new QLabel(title_, content);
        title->setFont(Fonts::appFontScaled(22));
        layout->addWidget(title);
        layout->addSpacing(Utils::scaleValue(120));

        GeneralDialog dialog(content, parent_);
        dialog.setWindowTitle(title_);
        dialog.addCancelButton(cancelText_, true);
        return dialog.execute();
    }

    bool SelectContactsWidget::show()
    {
        if (mode_ != CountryList)
            return showEmptyPicker();
        auto content = new QWidget();
        auto layout = new QVBoxLayout(content);
        layout->setContentsMargins(Utils::scaleValue(16), Utils::scaleValue(12), Utils::scaleValue(16), 0);
        auto title = new QLabel(title_, content);
        title->setFont(Fonts::appFontScaled(22));
        layout->addWidget(title);
        auto list = new QListWidget(content);
        Testing::markForAutomation(list, QStringLiteral("AS SelectContacts countryList"));
        list->setFont(Fonts::appFontScaled(15));
        list->setFixedHeight(Utils::scaleValue(360));
        for (const auto& country : Utils::getCountryTable())
        {
            auto item = new QListWidgetItem(country.name + QStringLiteral("    +") + QString::number(country.phoneCode), list);
            item->setData(Qt::UserRole, country.name);
            item->setData(Qt::UserRole + 1, QString(QStringLiteral("+") + QString::number(country.phoneCode)));
        }
        layout->addWidget(list);

        GeneralDialog dialog(content, parent_);
        dialog.setWindowTitle(title_);
        dialog.addCancelButton(cancelText_, true);
        QObject::connect(list, &QListWidget::itemActivated, &dialog, [&dialog] { dialog.accept(); });
        if (!dialog.execute() || !list->currentItem())
            return false;
        Logic::getCountryModel()->setSelectedCountry(
            {list->currentItem()->data(Qt::UserRole).toString(), list->currentItem()->data(Qt::UserRole + 1).toString()});
        return true;
    }
} // namespace Ui
