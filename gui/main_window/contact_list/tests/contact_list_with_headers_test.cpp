#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>

#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/ContactListWithHeaders.h"
#include "gui/main_window/contact_list/tests/contact_list_fixture.h"
#include "gui/types/contact.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace contact_list_with_headers_detail
{
    QJsonObject contact(const char* _id)
    {
        return {{"aimId", QString::fromUtf8(_id)}, {"friendly", QString::fromUtf8(_id).toUpper()}};
    }

    QJsonObject group(int _id, const QJsonArray& _contacts)
    {
        return {{"group_id", _id}, {"group_name", QStringLiteral("G%1").arg(_id)}, {"contacts", _contacts}};
    }

    class WithHeaders : public gui_testing::ContactListFixture
    {
    protected:
        static QStringList ids(const QAbstractItemModel& _model)
        {
            QStringList result;
            for (int row = 0; row < _model.rowCount(); ++row)
            {
                const auto record = _model.index(row, 0).data(Qt::DisplayRole).value<Data::Contact*>();
                result.push_back(record ? record->aimId : QStringLiteral("?"));
            }
            return result;
        }
    };

    // Every change of the contact list reaches the views of the headed list, row for row.
    TEST_F(WithHeaders, mirrorsTheContactListThroughEveryChange)
    {
        Logic::ContactListWithHeaders model(nullptr, model_, true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto inStep = [&](const char* _step) { EXPECT_EQ(ids(model), ids(*model_)) << _step; };

        deliverList({group(1, {contact("zed"), contact("ann")}), group(2, {contact("bob")})});
        inStep("first list");
        EXPECT_EQ(model.rowCount(), 3);
        deliverList({group(2, {contact("cid"), contact("abe")})});
        inStep("second list");
        model_->forceSort();
        inStep("sort");
        deliverList({group(1, {contact("ann")})}, "deleted");
        inStep("deleted");
        model_->setContactVisible(QStringLiteral("bob"), false);
        inStep("hidden");
        model_->addTemporaryContact(QStringLiteral("tmp"), QStringLiteral("Temp"));
        inStep("temporary");
        model_->onContactRemoved(QStringLiteral("zed"));
        inStep("removed");

        EXPECT_FALSE(model.data(model.index(model.rowCount()), Qt::DisplayRole).isValid());
        EXPECT_FALSE(model.mapFromSource(QModelIndex()).isValid());
        EXPECT_EQ(model.mapFromSource(model_->index(1)).row(), 1);
    }

    TEST(WithHeadersAlone, withoutASourceIsEmpty)
    {
        Logic::ContactListWithHeaders model(nullptr, nullptr);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    }
} // namespace contact_list_with_headers_detail
