#pragma once

#include <QVariantMap>

namespace Logic
{
    // The chat folders; so far it keeps what the folders file said.
    class FolderManager
    {
    public:
        void setFolders(const QVariantMap& _folders)
        {
            folders_ = _folders;
            ++loads_;
        }
        const QVariantMap& folders() const { return folders_; }
        int loadCount() const { return loads_; }
        // Asks the core for a folder's chats.
        void requestFolderContent(int _folderId);

    private:
        QVariantMap folders_;
        int loads_ = 0;
    };

    FolderManager& getFolderManager();
} // namespace Logic
