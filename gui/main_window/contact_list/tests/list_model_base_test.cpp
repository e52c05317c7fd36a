#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <QStringListModel>

#include "gui/main_window/contact_list/AbstractSearchModel.h"
#include "gui/main_window/contact_list/CustomAbstractListModel.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace list_model_base_detail
{
    // A list that overrides nothing of the base: only what Qt requires.
    class PlainList : public Logic::CustomAbstractListModel
    {
    public:
        explicit PlainList(int _rows) : rows_(_rows) {}
        int rowCount(const QModelIndex& _parent = QModelIndex()) const override { return _parent.isValid() ? 0 : rows_; }
        QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    private:
        int rows_;
    };

    // Row 0 is a header; every full refresh is counted, so virtual dispatch shows.
    class ListWithHeader : public PlainList
    {
    public:
        using PlainList::PlainList;
        bool isServiceItem(const QModelIndex& _index) const override { return _index.row() == 0; }
        void refreshList() override
        {
            ++refreshes;
            PlainList::refreshList();
        }
        int refreshes = 0;
    };

    class RecordingSearch : public Logic::AbstractSearchModel
    {
    public:
        int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
        QVariant data(const QModelIndex&, int) const override { return QVariant(); }
        void setSearchPattern(const QString& _pattern) override
        {
            searchPattern_ = _pattern.trimmed();
            asked << _pattern;
        }
        QStringList asked;
    };

    void forceRefresh(Logic::CustomAbstractListModel& _target, QAbstractItemModel* _model, bool _value)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&_target, "forceRefreshList", Qt::DirectConnection, Q_ARG(QAbstractItemModel*, _model),
                                              Q_ARG(bool, _value)));
    }

    TEST(ListModelBase, aModelThatOverridesNothing)
    {
        PlainList model(3);
        const QModelIndex indexes[] = {model.index(0, 0), model.index(2, 0), QModelIndex()};
        for (const auto& index : indexes)
        {
            SCOPED_TRACE(index.row());
            EXPECT_FALSE(model.isServiceItem(index));
            EXPECT_TRUE(model.isClickableItem(index));
            EXPECT_TRUE(model.isDropableItem(index));
            EXPECT_EQ(int(model.flags(index)), 33);
        }
        for (const QString& id : {QString(), QStringLiteral("12345"), QStringLiteral("7@chat.agent")})
        {
            EXPECT_FALSE(model.contains(id)) << qPrintable(id);
            EXPECT_FALSE(model.isCheckedItem(id)) << qPrintable(id);
        }
        model.setCheckedItem(QStringLiteral("12345"), true);
        EXPECT_FALSE(model.isCheckedItem(QStringLiteral("12345")));
        EXPECT_EQ(model.getCheckedItemsCount(), -1);

        model.setSelectEnabled(false);
        EXPECT_FALSE(model.isSelectEnabled());
        for (const auto& index : indexes)
            EXPECT_EQ(int(model.flags(index)), 32);
        model.setSelectEnabled(true);
        EXPECT_EQ(int(model.flags(QModelIndex())), 33);
    }

    TEST(ListModelBase, headersRefuseDrops)
    {
        ListWithHeader model(2);
        EXPECT_FALSE(model.isDropableItem(model.index(0, 0)));
        EXPECT_TRUE(model.isDropableItem(model.index(1, 0)));
        EXPECT_TRUE(model.isClickableItem(model.index(0, 0)));
    }

    TEST(ListModelBase, forceRefreshReachesOnlyTheModelItNames)
    {
        ListWithHeader model(4);
        QStringListModel other;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        forceRefresh(model, &other, true);
        forceRefresh(model, nullptr, true);
        EXPECT_EQ(model.getFlags(), 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(model.refreshes, 0);

        forceRefresh(model, &model, true);
        EXPECT_EQ(model.getFlags(), 1);
        EXPECT_EQ(model.refreshes, 1) << "the subclass's refresh runs";
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
        EXPECT_EQ(changed[0][1].toModelIndex(), model.index(3, 0));
        EXPECT_TRUE(changed[0][2].value<QVector<int>>().isEmpty());

        // false clears bit 0 and leaves the others
        model.setFlag(4);
        forceRefresh(model, &model, false);
        EXPECT_EQ(model.getFlags(), 4);
        EXPECT_EQ(changed.count(), 2);
        model.unsetFlag(4);
        EXPECT_EQ(model.getFlags(), 0);
    }

    TEST(ListModelBase, refreshNoticesStayInsideTheRows)
    {
        struct Case
        {
            int rows;
            int first; // -1: refreshList
            int last;
            int expectedFirst; // -1: no notice
            int expectedLast;
        };
        const Case cases[] = {
            {1, -1, -1, 0, 0}, {5, -1, -1, 0, 4},  {0, -1, -1, -1, -1}, {5, 1, 3, 1, 3},   {5, 2, 2, 2, 2},
            {5, 3, 1, -1, -1}, {5, -1, 2, -1, -1}, {5, 2, 5, -1, -1},   {0, 0, 0, -1, -1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.first << ".." << c.last);
            PlainList model(c.rows);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            if (c.first == -1 && c.last == -1)
                model.refreshList();
            else
                model.refreshItems(c.first, c.last);
            if (c.expectedFirst < 0)
            {
                EXPECT_EQ(changed.count(), 0);
                continue;
            }
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed[0][0].toModelIndex(), model.index(c.expectedFirst, 0));
            EXPECT_EQ(changed[0][1].toModelIndex(), model.index(c.expectedLast, 0));
        }
    }

    TEST(ListModelBase, repeatSearchHandsOverTheStoredPattern)
    {
        RecordingSearch model;
        EXPECT_TRUE(model.getSearchPattern().isEmpty());
        EXPECT_FALSE(model.isServerSearchEnabled());

        model.repeatSearch();
        model.setSearchPattern(QStringLiteral("  ann "));
        model.repeatSearch();
        EXPECT_EQ(model.asked, (QStringList{QString(), QStringLiteral("  ann "), QStringLiteral("ann")}));
        EXPECT_EQ(model.getSearchPattern(), QStringLiteral("ann"));
    }
} // namespace list_model_base_detail
