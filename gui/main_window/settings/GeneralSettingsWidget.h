#pragma once

#include <QMap>
#include <QStackedWidget>

namespace Ui
{
    // The stack of settings pages, each under its id. The built-in pages come later; pages added
    // by id (a plug-in's, say) are shown.
    class GeneralSettingsWidget : public QStackedWidget
    {
        Q_OBJECT

    public:
        explicit GeneralSettingsWidget(QWidget* _parent = nullptr);

        // Refuses a null widget and an id in use.
        bool addSettingsWidget(const QString& _id, QWidget* _widget);
        // Removes and deletes the page; false for an unknown id.
        bool removeSettingsWidget(const QString& _id);

        // Shows the page of the id; an id without a page shows the empty page.
        void setSettings(const QString& _id);
        QString currentSettingsId() const { return currentId_; }

        // No page has inner steps yet.
        bool goBack() { return false; }
        bool isWebAppPageCurrent() const { return false; }
        void openFolderSettings(int _folderId) { folderId_ = _folderId; }
        int openedFolderId() const { return folderId_; }
        void showMessengerSettingsPage(int _index) { messengerPage_ = _index; }
        int messengerSettingsPage() const { return messengerPage_; }
        void onHeaderRightButtonClicked() {}

    private:
        QWidget* empty_;
        QMap<QString, QWidget*> pages_;
        QString currentId_;
        int folderId_ = -1;
        int messengerPage_ = 0;
    };
} // namespace Ui
