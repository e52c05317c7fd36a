#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"
#include "gui/main_window/contact_list/Common.h"
#include "gui/types/dlg_state.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace regimes_detail
{
    class PlainDelegate : public Logic::AbstractItemDelegateWithRegim
    {
    public:
        void setRegim(int) override {}
        void setFixedWidth(int) override {}
        void blockState(bool) override {}
        void setDragIndex(const QModelIndex&) override {}
    };

    // Stands for a row that painted its draft mark at a place.
    class MarkedRow : public Logic::IconsDelegate
    {
    public:
        void paintDraftAt(const QRect& _rect) { draftIconRect_ = _rect; }
    };

    TEST(Regimes, setsOverEveryValue)
    {
        struct Case
        {
            const char* name;
            std::function<bool(int)> predicate;
            std::set<int> members;
        };
        const Case cases[] = {
            {"checkbox", Logic::isCheckboxRegim, {1, 10, 11, 17, 22, 26}},
            {"share", Logic::isShareRegim, {5, 19}},
            {"own row disabled", Logic::isOwnRowDisabledRegim, {1, 10, 11, 17, 25, 26}},
            {"selection", Logic::isSelectionRegim, {1, 5, 10, 15, 17, 19, 22, 23, 25, 26}},
            {"remove button", Logic::isRemoveButtonRegim, {2, 3, 21}},
            {"more button", Logic::isMoreButtonRegim, {4}},
            {"checked by model", Logic::isCheckedByModelRegim, {17}},
            {"pick chats", Logic::isPickChatsRegim, {0, 5, 13, 19}},
        };
        for (const auto& c : cases)
        {
            for (int regim = -1; regim <= 27; ++regim)
                EXPECT_EQ(c.predicate(regim), c.members.count(regim) == 1) << c.name << " " << regim;
        }
    }

    TEST(Regimes, delegateBase)
    {
        PlainDelegate delegate;
        EXPECT_FALSE(delegate.isPickChats());
        EXPECT_FALSE(delegate.isKeyboardNavigation());
        EXPECT_FALSE(delegate.isDimUnchecked());
        EXPECT_FALSE(delegate.isOwnRowAllowed());

        // avatar mode: 0 without pick-chats, else 4 for chat rows and 1 for message rows
        EXPECT_EQ(delegate.getAvatarMode(false), 0);
        EXPECT_EQ(delegate.getAvatarMode(true), 0);
        delegate.setPickChats(true);
        EXPECT_EQ(delegate.getAvatarMode(false), 4);
        EXPECT_EQ(delegate.getAvatarMode(true), 1);

        EXPECT_FALSE(delegate.needsTooltip(QStringLiteral("12345"), QModelIndex(), QPoint(5, 5)));
        EXPECT_TRUE(delegate.buttonRect(QModelIndex(), QRect(0, 0, 300, 60), QPoint(10, 10), Logic::MEMBERS_LIST).isNull());

        EXPECT_TRUE(delegate.isOwnRowDisabled(Logic::SELECT_MEMBERS));
        EXPECT_FALSE(delegate.isOwnRowDisabled(Logic::SHARE));
        delegate.setAllowOwnRow(true);
        EXPECT_FALSE(delegate.isOwnRowDisabled(Logic::SELECT_MEMBERS));
    }

    TEST(Regimes, draftMarkPlace)
    {
        MarkedRow row;
        for (const QPoint p : {QPoint(0, 0), QPoint(10, 10), QPoint(-1, -1)})
            EXPECT_FALSE(row.isInDraftIconRect(p));
        // the interface's own queries report nothing and its draws leave the edge alone
        const Data::DlgState state;
        EXPECT_FALSE(row.needsDraftIcon(state, QStringLiteral("12345")));
        EXPECT_FALSE(row.needsUnreadsCounter(state, QStringLiteral("12345")));
        int right = 300;
        row.drawUnreadsCounter(nullptr, state, QStringLiteral("12345"), false, QRect(0, 0, 300, 60), 0, right, 0);
        EXPECT_EQ(right, 300);

        row.paintDraftAt(QRect(200, 20, 16, 16));
        EXPECT_TRUE(row.isInDraftIconRect(QPoint(200, 20)));
        EXPECT_TRUE(row.isInDraftIconRect(QPoint(215, 35)));
        EXPECT_FALSE(row.isInDraftIconRect(QPoint(216, 20)));
        EXPECT_FALSE(row.isInDraftIconRect(QPoint(199, 30)));
    }
} // namespace regimes_detail
