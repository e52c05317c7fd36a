#pragma once

#include <functional>

#include <QObject>

namespace Ui
{
    // One action kept for later, e.g. until the passcode lock opens.
    class DeferredAction : public QObject
    {
        Q_OBJECT

    public:
        explicit DeferredAction(std::function<void()> _func, QObject* _parent = nullptr);

        void execute();

    private:
        std::function<void()> func_;
    };
} // namespace Ui
