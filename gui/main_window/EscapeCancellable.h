#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

class QObject;

namespace Ui
{
    // One node of the tree that Escape walks: it follows the first child down to the deepest
    // entry that can close something.
    class EscapeCancelItem
    {
    public:
        using Callback = std::function<void()>;

        EscapeCancelItem(QObject* _context, Callback _callback = {}, int _priority = 100);

        bool isActive();
        // Cancels the deepest active entry; true whether or not anything happened.
        bool cancel();
        void dumpTree(int _depth = 0);

        void addChild(std::shared_ptr<EscapeCancelItem> _child);
        void removeChild(const QObject* _context);
        void setCallback(Callback _callback) { callback_ = std::move(_callback); }

        bool isAlive() const { return !context_.isNull(); }
        bool canCancel() const { return isAlive() && callback_ != nullptr; }
        int priority() const { return priority_; }
        QObject* context() const { return context_.data(); }
        const std::vector<std::shared_ptr<EscapeCancelItem>>& children() const { return children_; }

    private:
        void dropDeadChildren();

        std::vector<std::shared_ptr<EscapeCancelItem>> children_;
        QPointer<QObject> context_;
        Callback callback_;
        int priority_;
    };

    using EscapeCancelItemPtr = std::shared_ptr<EscapeCancelItem>;

    // Base of the widgets that take part in the Escape tree; each owns one entry.
    class IEscapeCancellable
    {
    public:
        explicit IEscapeCancellable(QObject* _self, EscapeCancelItem::Callback _callback = {}, int _priority = 100);
        virtual ~IEscapeCancellable();

        const EscapeCancelItemPtr& escCancel() const { return escCancel_; }

        void addChild(const EscapeCancelItemPtr& _child);
        void removeChild(QObject* _context);

    private:
        EscapeCancelItemPtr escCancel_;
    };
} // namespace Ui
