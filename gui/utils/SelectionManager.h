#pragma once

#include <QObject>
#include <QString>

namespace Utils
{
    // Multi-selection of messages: on in at most one chat at a time.
    class SelectionManager : public QObject
    {
        Q_OBJECT

    public:
        bool isMultiselect(const QString& _aimId) const { return active_ && aimId_ == _aimId; }
        void setMultiselect(bool _enable, const QString& _aimId);
        // Ends any selection, as at sign-out.
        void clear() { setMultiselect(false, aimId_); }
        // Whether the user is dragging a text selection across widgets; none here yet.
        bool isSelecting() const { return false; }

    public Q_SLOTS:
        // Asks every text selection of the GUI to clear itself.
        void clearSelection() { Q_EMIT selectionCleared(); }

    Q_SIGNALS:
        void multiselectChanged();
        void selectionCleared();

    private:
        bool active_ = false;
        QString aimId_;
    };

    SelectionManager* getSelectionManager();
} // namespace Utils
