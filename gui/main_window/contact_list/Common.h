#pragma once

namespace Data
{
    class DlgState;
}

namespace Logic
{
    // Which list a view shows, and so which marks, buttons and colours its rows get.
    enum ListRegim
    {
        CONTACT_LIST = 0,
        SELECT_MEMBERS = 1,
        MEMBERS_LIST = 2,
        IGNORE_LIST = 3,
        MORE_BUTTON_LIST = 4,
        SHARE = 5,
        PENDING_MEMBERS = 6,
        UNKNOWNS = 7,
        FIXED_WIDTH_ROWS = 8,
        ADD_TO_CALL = 10,
        NAME_CENTERED = 12,
        CONTACTS_DIALOG = 13,
        MEMBERS_COUNT = 14,
        SHARE_CONTACT = 15,
        COUNTRIES = 16,
        CHECKED_BY_MODEL = 17,
        CALLS = 18,
        VIDEO_CONFERENCE = 19,
        REJECT_ONLY = 20,
        DISALLOWED_INVITERS = 21,
        ADD_TO_LIST = 22,
        TASK_ASSIGNEE = 23,
        MEMBERS_LIST_2 = 24,
        MINI_APP_PICK_ONE = 25,
        MINI_APP_PICK_MANY = 26,
    };

    // Rows with a check mark (together with isShareRegim).
    bool isCheckboxRegim(int _regim);
    bool isShareRegim(int _regim);
    // The user's own row is drawn disabled.
    bool isOwnRowDisabledRegim(int _regim);
    // Picking lists whose search may also ask the server.
    bool isSelectionRegim(int _regim);
    bool isRemoveButtonRegim(int _regim);
    bool isMoreButtonRegim(int _regim);
    // The check state comes from the view's model.
    bool isCheckedByModelRegim(int _regim);
    // The own chat is named and drawn as the favourites chat.
    bool isPickChatsRegim(int _regim);

    // Whether the chat's unread messages add to the unread totals.
    bool isUnreadCounted(const Data::DlgState& _state);
} // namespace Logic
