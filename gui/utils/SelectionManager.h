#pragma once

#include <QObject>
#include <QString>

#include "gui/types/contact_key.h"

namespace Utils
{
    // Multi-selection of messages: on in at most one chat at a time.
    class SelectionManager : public QObject
    {
        Q_OBJECT

    public:
        bool isMultiselect(const QString& _aimId) const { return active_ && aimId_ == _aimId; }
        // Multiselect is kept per chat; the scheduled view of a chat follows its history.
        bool isMultiselect(const ContactKey& _key) const { return isMultiselect(_key.aimId_); }
        // The switching animation, 0 (off) to 1 (on); it does not run yet, so it stays 0.
        double animationProgress() const { return animationProgress_; }
        void setAnimationProgressForTests(double _progress) { animationProgress_ = _progress; }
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
        double animationProgress_ = 0.0;
    };

    SelectionManager* getSelectionManager();
} // namespace Utils
