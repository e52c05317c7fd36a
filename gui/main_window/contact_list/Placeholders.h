#pragma once

#include <vector>

#include <QLabel>

namespace Logic
{
    enum class PlaceholderKind
    {
        ContactList = 0,
        Recents = 1,
    };

    // Shows or hides the placeholders of the listed kinds: each one is shown while its list is
    // empty. The lists are not built yet, so there is no placeholder to show.
    void updatePlaceholders(const std::vector<PlaceholderKind>& _kinds);

    // The kinds of every update so far, for tests until the lists exist.
    std::vector<std::vector<PlaceholderKind>>& placeholderUpdatesForTests();
} // namespace Logic

namespace Ui
{
    // Stands in for the chat list while the user has no chats.
    class RecentsPlaceholder : public QLabel
    {
        Q_OBJECT

    public:
        explicit RecentsPlaceholder(QWidget* _parent = nullptr);
    };

    // Stands in for the list while the selected folder holds none of the listed chats.
    class FoldersPlaceholder : public QLabel
    {
        Q_OBJECT

    Q_SIGNALS:
        // The user asked for the folder settings, to add chats.
        void foldersPageRequested();

    public:
        explicit FoldersPlaceholder(QWidget* _parent = nullptr);
    };
} // namespace Ui
