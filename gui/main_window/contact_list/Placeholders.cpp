#include "gui/main_window/contact_list/Placeholders.h"

#include <QCoreApplication>

#include "gui/fonts.h"

namespace Logic
{
    void updatePlaceholders(const std::vector<PlaceholderKind>& _kinds)
    {
        placeholderUpdatesForTests().push_back(_kinds);
    }

    std::vector<std::vector<PlaceholderKind>>& placeholderUpdatesForTests()
    {
        static std::vector<std::vector<PlaceholderKind>> updates;
        return updates;
    }
} // namespace Logic

namespace Ui
{
    RecentsPlaceholder::RecentsPlaceholder(QWidget* _parent)
        : QLabel(QCoreApplication::translate("placeholders", "Chat list is empty"), _parent)
    {
        setAlignment(Qt::AlignCenter);
        setFont(Fonts::appFontScaled(20));
    }

    FoldersPlaceholder::FoldersPlaceholder(QWidget* _parent) : QLabel(QCoreApplication::translate("folders", "Folder empty"), _parent)
    {
        setAlignment(Qt::AlignCenter);
        setFont(Fonts::appFontScaled(15));
    }
} // namespace Ui
