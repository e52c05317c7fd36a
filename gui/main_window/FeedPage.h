#pragma once

#include "gui/main_window/history_control/HistoryControlPage.h"

namespace Ui
{
    // The threads feed; empty until its feed comes.
    class FeedPage : public PageBase
    {
        Q_OBJECT

    public:
        explicit FeedPage(const QString& _aimId, QWidget* _parent = nullptr);

        void feedSelected() override { ++selected_; }
        int selectedCountForTests() const { return selected_; }

        // The chat a thread of the feed belongs to; empty when it is not known.
        QString getThreadParent(const QString& _threadId) const;

    private:
        int selected_ = 0;
    };
} // namespace Ui
