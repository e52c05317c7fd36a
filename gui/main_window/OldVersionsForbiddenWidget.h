#pragma once

#include <QWidget>

namespace Ui
{
    // The window that stands in for the whole application while its version is not supported.
    class OldVersionsForbiddenWidget : public QWidget
    {
        Q_OBJECT

    public:
        OldVersionsForbiddenWidget(QWidget* _parent, bool _blockApp);

        // While it blocks, the other windows of the application stay hidden.
        bool isBlockingApp() const { return blockApp_; }
        void clearBlocking() { blockApp_ = false; }

    private:
        bool blockApp_;
    };
} // namespace Ui
