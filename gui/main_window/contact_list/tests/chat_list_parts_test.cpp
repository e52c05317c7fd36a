#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTransposeProxyModel>
#include <QVBoxLayout>

#include "gui/cache/FriendlyContainer.h"
#include "gui/folders/FolderFilterProxyModel.h"
#include "gui/controls/HorScrollableView.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/folders/FolderListModel.h"
#include "gui/main_window/contact_list/ContactListItemDelegate.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/ContactListWidget.h"
#include "gui/main_window/contact_list/FolderItemDelegate.h"
#include "gui/main_window/contact_list/ItemNamePainting.h"
#include "gui/main_window/contact_list/ItemServiceButton.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/main_window/contact_list/SearchModel.h"
#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/main_window/contact_list/TopPanel.h"
#include "gui/types/contact.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace chat_list_parts_detail
{
    // A chat list as the folder filter sees it: one row per chat id in role 257.
    std::unique_ptr<QStandardItemModel> chatList(const QStringList& _ids)
    {
        auto model = std::make_unique<QStandardItemModel>();
        for (const auto& id : _ids)
        {
            auto item = new QStandardItem(id);
            item->setData(id, Qt::UserRole + 1);
            model->appendRow(item);
        }
        return model;
    }

    QStringList shownIds(const QAbstractItemModel& _model)
    {
        QStringList ids;
        for (int row = 0; row < _model.rowCount(); ++row)
            ids.push_back(_model.index(row, 0).data(Qt::UserRole + 1).toString());
        return ids;
    }

    TEST(FolderFilter, keepsTheFolderChatsOnlyWhileFilteringIsOn)
    {
        const auto source = chatList({"a", "b", "c", "d"});
        Ui::FolderFilterProxyModel filter;
        filter.setSourceModel(source.get());
        filter.setChats({"d", "b", "zz"});
        EXPECT_EQ(shownIds(filter), (QStringList{"a", "b", "c", "d"}));
        EXPECT_TRUE(filter.containsChat("a"));

        filter.setFilterEnabled(true);
        EXPECT_EQ(shownIds(filter), (QStringList{"b", "d"}));
        EXPECT_TRUE(filter.containsChat("d"));
        EXPECT_FALSE(filter.containsChat("a"));
        // the proxy row, not the source row: "d" is source row 3
        EXPECT_EQ(filter.indexOfChat("d").row(), 1);
        EXPECT_EQ(filter.mapToSource(filter.indexOfChat("d")).row(), 3);
        EXPECT_FALSE(filter.indexOfChat("a").isValid());
        EXPECT_FALSE(filter.indexOfChat(QString()).isValid());

        // a new set applies at once while filtering is on
        filter.setChats({"c"});
        EXPECT_EQ(shownIds(filter), (QStringList{"c"}));
        filter.setChats({});
        EXPECT_EQ(filter.rowCount(), 0);

        filter.setFilterEnabled(false);
        EXPECT_EQ(filter.rowCount(), 4);
    }

    TEST(FolderFilter, followsRowsAddedToTheChatList)
    {
        const auto source = chatList({"a"});
        Ui::FolderFilterProxyModel filter;
        filter.setSourceModel(source.get());
        filter.setChats({"new"});
        filter.setFilterEnabled(true);
        EXPECT_EQ(filter.rowCount(), 0);
        auto item = new QStandardItem("new");
        item->setData(QStringLiteral("new"), Qt::UserRole + 1);
        source->insertRow(0, item);
        EXPECT_EQ(shownIds(filter), (QStringList{"new"}));
    }

    TEST(ServiceRows, nameAndDropsByType)
    {
        struct Case
        {
            int type;
            const char* name;
            bool drops;
        };
        for (const auto& c :
             {Case{Ui::ItemServiceButton::Favorites, "Favorites", true}, Case{Ui::ItemServiceButton::Threads, "Threads", false}})
        {
            Ui::ItemServiceButton button(c.type);
            EXPECT_EQ(button.name(), QString::fromLatin1(c.name));
            EXPECT_EQ(button.acceptDrops(), c.drops) << c.name;
            button.setSelected(true);
            EXPECT_TRUE(button.isSelected());
            button.updateState(Data::DlgState());
            EXPECT_TRUE(button.isSelected());
        }
    }

    TEST(RowNames, fromEveryKindOfDisplayValue)
    {
        Data::DlgState named;
        named.aimId = QStringLiteral("named@chat");
        named.friendly = QStringLiteral("Team room");
        Data::DlgState unnamed;
        unnamed.aimId = QStringLiteral("nobody-knows");
        Data::Contact contact;
        contact.aimId = QStringLiteral("c1");
        contact.friendly = QStringLiteral("Carol");

        QStandardItemModel model;
        const QVariant values[] = {QVariant::fromValue(named), QVariant::fromValue(unnamed),
                                   QVariant::fromValue(static_cast<Data::Contact*>(&contact)), QVariant(QStringLiteral("plain-id")),
                                   QVariant()};
        const QString expected[] = {"Team room", "nobody-knows", "Carol", "plain-id", QString()};
        for (size_t i = 0; i < std::size(values); ++i)
        {
            auto item = new QStandardItem();
            item->setData(values[i], Qt::DisplayRole);
            model.appendRow(item);
            EXPECT_EQ(Logic::itemDisplayName(model.index(int(i), 0)), expected[i]) << i;
        }
    }

    TEST(Placeholders, oneLineEach)
    {
        Ui::RecentsPlaceholder recents;
        Ui::FoldersPlaceholder folders;
        EXPECT_EQ(recents.text(), "Chat list is empty");
        EXPECT_EQ(folders.text(), "Folder empty");
    }

    class Search : public ::testing::Test
    {
    protected:
        Ui::SearchWidget widget_;
        QSignalSpy begin_{&widget_, &Ui::SearchWidget::searchBegin};
        QSignalSpy search_{&widget_, &Ui::SearchWidget::search};
        QSignalSpy empty_{&widget_, &Ui::SearchWidget::inputEmpty};
        QSignalSpy active_{&widget_, &Ui::SearchWidget::activeChanged};
    };

    TEST_F(Search, typingBeginsOnceAndClearingReportsEmpty)
    {
        EXPECT_EQ(widget_.placeholder(), "Search");
        QTest::keyClicks(widget_.input(), "ab");
        EXPECT_EQ(begin_.count(), 1);
        ASSERT_EQ(search_.count(), 2);
        EXPECT_EQ(search_.last().at(0).toString(), "ab");
        EXPECT_TRUE(widget_.isActive());
        EXPECT_EQ(widget_.getText(), "ab");

        widget_.clearInput();
        EXPECT_EQ(empty_.count(), 1);
        EXPECT_TRUE(widget_.isEmpty());
        // the field stays active until the search is left
        EXPECT_TRUE(widget_.isActive());
        widget_.setNonActive();
        ASSERT_EQ(active_.count(), 2);
        EXPECT_FALSE(active_.last().at(0).toBool());
    }

    TEST_F(Search, focusActivatesOnce)
    {
        widget_.setFocus();
        widget_.setFocus();
        ASSERT_EQ(active_.count(), 1);
        EXPECT_TRUE(active_.first().at(0).toBool());
    }

    TEST_F(Search, aRaisedResetFlagLeavesTheSearchOnAnyChange)
    {
        widget_.setFocus();
        widget_.setTempPlaceholder("Enter nickname");
        widget_.setResetFlag(true);
        widget_.setText("x");
        EXPECT_FALSE(widget_.isActive());
        EXPECT_EQ(widget_.placeholder(), "Search");
        EXPECT_EQ(begin_.count(), 0);
        EXPECT_EQ(search_.count(), 0);
    }

    TEST_F(Search, temporaryPlaceholderAndReset)
    {
        widget_.setTempPlaceholder("Enter email");
        EXPECT_EQ(widget_.placeholder(), "Enter email");
        widget_.resetPlaceholder();
        EXPECT_EQ(widget_.placeholder(), "Search");
    }

    TEST_F(Search, navigationKeysAreReported)
    {
        QSignalSpy enter(&widget_, &Ui::SearchWidget::enterPressed);
        QSignalSpy up(&widget_, &Ui::SearchWidget::upPressed);
        QSignalSpy down(&widget_, &Ui::SearchWidget::downPressed);
        QTest::keyClick(widget_.input(), Qt::Key_Return);
        QTest::keyClick(widget_.input(), Qt::Key_Up);
        QTest::keyClick(widget_.input(), Qt::Key_Down);
        QTest::keyClick(widget_.input(), Qt::Key_Down);
        EXPECT_EQ(enter.count(), 1);
        EXPECT_EQ(up.count(), 1);
        EXPECT_EQ(down.count(), 2);
    }

    TEST_F(Search, clearSearchEndsTheSearchOnlyWhenAskedToClear)
    {
        QSignalSpy end(&Utils::InterConnector::instance(), &Utils::InterConnector::searchEnd);
        widget_.setText("abc");
        widget_.clearSearch(false);
        EXPECT_EQ(widget_.getText(), "abc");
        EXPECT_EQ(end.count(), 0);
        widget_.clearSearch(true);
        EXPECT_TRUE(widget_.isEmpty());
        EXPECT_FALSE(widget_.isActive());
        EXPECT_EQ(end.count(), 1);
    }

    TEST(TopPanel, modesAndLeavingTheSearch)
    {
        Ui::TopPanelWidget panel;
        QSignalSpy closed(&Utils::InterConnector::instance(), &Utils::InterConnector::searchClosed);
        ASSERT_NE(panel.getSearchWidget(), nullptr);
        EXPECT_EQ(panel.getState(), Ui::TopPanelWidget::Recents);
        struct Step
        {
            int set;
            int state;
            int closedSoFar;
        };
        // out-of-range modes are ignored; only leaving mode 3 closes the search
        const Step steps[] = {{3, 3, 0}, {3, 3, 0}, {0, 3, 0}, {5, 3, 0}, {4, 4, 1}, {2, 2, 1}, {3, 3, 1}, {1, 1, 2}};
        for (const auto& s : steps)
        {
            panel.setState(s.set);
            EXPECT_EQ(panel.getState(), s.state) << s.set;
            EXPECT_EQ(closed.count(), s.closedSoFar) << s.set;
        }
    }

    TEST(ContactList, regimeSelectionAndSearchInDialog)
    {
        Ui::ContactListWidget list(nullptr, 7);
        EXPECT_EQ(list.regime(), 7);
        list.setRegime(21);
        EXPECT_EQ(list.regime(), 21);
        EXPECT_EQ(list.getView()->model(), nullptr);

        QSignalSpy selected(&list, &Ui::ContactListWidget::itemSelected);
        QSignalSpy changed(&list, &Ui::ContactListWidget::changeSelected);
        list.select("a@chat");
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.first().at(0).toString(), "a@chat");
        EXPECT_EQ(selected.first().at(1).toLongLong(), -1);
        EXPECT_EQ(list.getSelectedAimid(), "a@chat");
        // clearing the selection opens nothing
        list.select(QString());
        EXPECT_EQ(selected.count(), 1);
        EXPECT_EQ(changed.count(), 2);

        EXPECT_FALSE(list.isSearchInDialog());
        list.setSearchInDialog("a@chat");
        EXPECT_TRUE(list.isSearchInDialog());
        list.setSearchInDialog("a@chat", false);
        EXPECT_FALSE(list.isSearchInDialog());

        Ui::SearchWidget search;
        list.connectSearchWidget(&search);
        list.connectSearchWidget(&search);
        search.setText("pat");
        EXPECT_EQ(list.getSearchModel()->getSearchPattern(), "pat");
        list.showSearchResults();
        EXPECT_EQ(list.getView()->model(), list.getSearchModel());
        EXPECT_EQ(list.getSearchModel()->rowCount(), 0);
    }
    // How many pixels of the area differ from its first pixel: drawn text and marks.
    int inkIn(const QImage& _image, const QRect& _area)
    {
        const auto background = _image.pixel(_area.topLeft());
        int ink = 0;
        for (int y = _area.top(); y <= _area.bottom(); ++y)
        {
            for (int x = _area.left(); x <= _area.right(); ++x)
            {
                if (_image.pixel(x, y) != background)
                    ++ink;
            }
        }
        return ink;
    }

    using ChatListLook = controls_testing::ControlsTest;

    // The parts as the chat list tab will stack them: search, service rows, folder bar, rows.
    TEST_F(ChatListLook, everyRowDrawsItsName)
    {
        QWidget page;
        page.resize(320, 420);
        auto layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto search = new Ui::SearchWidget(&page);
        layout->addWidget(search);
        auto favorites = new Ui::ItemServiceButton(Ui::ItemServiceButton::Favorites, &page);
        favorites->setSelected(true);
        layout->addWidget(favorites);
        layout->addWidget(new Ui::ItemServiceButton(Ui::ItemServiceButton::Threads, &page));

        Ui::FolderListModel folders;
        QHash<int, Ui::FolderInfo> records;
        records.insert(0, {0, Ui::FolderListModel::All, "All", {}, {}});
        records.insert(3, {3, Ui::FolderListModel::Custom, "Work", {"a"}, {}});
        folders.setFolders({0, 3}, records);
        QTransposeProxyModel transposed;
        transposed.setSourceModel(&folders);
        auto bar = new Ui::HorScrollableView(&page);
        bar->setModel(&transposed);
        bar->setItemDelegate(new Ui::FolderItemDelegate(bar));
        bar->horizontalHeader()->hide();
        bar->verticalHeader()->hide();
        bar->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        bar->setFixedHeight(44);
        bar->setShowGrid(false);
        bar->setCurrentIndex(transposed.index(0, 1));
        layout->addWidget(bar);

        QStandardItemModel chats;
        for (const char* name : {"alpha@chat", "beta@chat", "gamma@chat"})
            chats.appendRow(new QStandardItem(QString::fromLatin1(name)));
        auto list = new QListView(&page);
        list->setModel(&chats);
        list->setItemDelegate(new Logic::ContactListItemDelegate(list, 0));
        list->setCurrentIndex(chats.index(1, 0));
        layout->addWidget(list, 1);

        page.show();
        QCoreApplication::processEvents();
        const auto image = page.grab().toImage();
        testing_support::saveScreenshot(image, QStringLiteral("chat_list_parts"), QStringLiteral("light"));

        const auto rowArea = [&](QWidget* _view, const QRect& _rect)
        { return QRect(_view->mapTo(&page, _rect.topLeft()), _rect.size()).adjusted(1, 1, -1, -1); };
        for (int row = 0; row < chats.rowCount(); ++row)
            EXPECT_GT(inkIn(image, rowArea(list->viewport(), list->visualRect(chats.index(row, 0)))), 20) << row;
        for (int column = 0; column < transposed.columnCount(); ++column)
            EXPECT_GT(inkIn(image, rowArea(bar->viewport(), bar->visualRect(transposed.index(0, column)))), 20) << column;
        EXPECT_GT(inkIn(image, QRect(favorites->pos(), favorites->size()).adjusted(1, 1, -1, -1)), 20);
    }
} // namespace chat_list_parts_detail
