#include "gui/main_window/contact_list/Common.h"

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/features.h"

namespace Logic
{
    bool isCheckboxRegim(int _regim)
    {
        switch (_regim)
        {
        case SELECT_MEMBERS:
        case ADD_TO_CALL:
        case 11:
        case CHECKED_BY_MODEL:
        case ADD_TO_LIST:
        case MINI_APP_PICK_MANY:
            return true;
        default:
            return false;
        }
    }

    bool isShareRegim(int _regim)
    {
        return _regim == SHARE || _regim == VIDEO_CONFERENCE;
    }

    bool isOwnRowDisabledRegim(int _regim)
    {
        switch (_regim)
        {
        case SELECT_MEMBERS:
        case ADD_TO_CALL:
        case 11:
        case CHECKED_BY_MODEL:
        case MINI_APP_PICK_ONE:
        case MINI_APP_PICK_MANY:
            return true;
        default:
            return false;
        }
    }

    bool isSelectionRegim(int _regim)
    {
        switch (_regim)
        {
        case SELECT_MEMBERS:
        case SHARE:
        case ADD_TO_CALL:
        case SHARE_CONTACT:
        case CHECKED_BY_MODEL:
        case VIDEO_CONFERENCE:
        case ADD_TO_LIST:
        case TASK_ASSIGNEE:
        case MINI_APP_PICK_ONE:
        case MINI_APP_PICK_MANY:
            return true;
        default:
            return false;
        }
    }

    bool isRemoveButtonRegim(int _regim)
    {
        return _regim == MEMBERS_LIST || _regim == IGNORE_LIST || _regim == DISALLOWED_INVITERS;
    }

    bool isMoreButtonRegim(int _regim)
    {
        return _regim == MORE_BUTTON_LIST;
    }

    bool isCheckedByModelRegim(int _regim)
    {
        return _regim == CHECKED_BY_MODEL;
    }

    bool isPickChatsRegim(int _regim)
    {
        return _regim == CONTACT_LIST || _regim == SHARE || _regim == CONTACTS_DIALOG || _regim == VIDEO_CONFERENCE;
    }

    bool isUnreadCounted(const Data::DlgState& _state)
    {
        const auto model = GetContactListModel();
        if (Utils::isMuteCounterSplitEnabled())
            return model->contains(_state.aimId) && model->isCounterEnabled(_state.aimId);
        return !model->isMuted(_state.aimId);
    }
} // namespace Logic
