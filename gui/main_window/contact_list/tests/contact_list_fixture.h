#pragma once

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/tests/dispatcher_fixture.h"

namespace gui_testing
{
    // A fresh contact list model on the fake core for each test, fed "contactlist" messages.
    class ContactListFixture : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Logic::ResetContactListModel();
            model_ = Logic::GetContactListModel();
        }

        void TearDown() override
        {
            Ui::getGuiSettings()->setBoolValue(QStringLiteral("cl_groups_enabled"), false);
            Logic::ResetContactListModel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DispatcherTest::TearDown();
        }

        void deliverList(const QJsonArray& _groups, const char* _type = nullptr)
        {
            QJsonObject data{{"groups", _groups}};
            if (_type)
                data.insert(QStringLiteral("type"), QString::fromUtf8(_type));
            deliver("contactlist", 0, data);
        }

        Logic::ContactListModel* model_ = nullptr;
    };
} // namespace gui_testing
