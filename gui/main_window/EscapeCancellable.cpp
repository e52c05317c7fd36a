#include "gui/main_window/EscapeCancellable.h"

#include <algorithm>

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace Ui
{
    EscapeCancelItem::EscapeCancelItem(QObject* _context, Callback _callback, int _priority)
        : context_(_context), callback_(std::move(_callback)), priority_(_priority)
    {
    }

    void EscapeCancelItem::dropDeadChildren()
    {
        // a destroyed widget must not keep Escape from its live siblings
        children_.erase(std::remove_if(children_.begin(), children_.end(), [](const auto& _c) { return !_c || !_c->isAlive(); }),
                        children_.end());
    }

    bool EscapeCancelItem::isActive()
    {
        dropDeadChildren();
        if (canCancel())
            return true;
        return !children_.empty() && children_.front()->isActive();
    }

    bool EscapeCancelItem::cancel()
    {
        dropDeadChildren();
        if (!children_.empty() && children_.front()->isActive())
            return children_.front()->cancel();
        if (canCancel())
        {
            auto callback = callback_;
            QMetaObject::invokeMethod(
                context_.data(), [callback] { callback(); }, Qt::AutoConnection);
        }
        return true;
    }

    void EscapeCancelItem::dumpTree(int _depth)
    {
        const QString name = isAlive() ? QString::fromLatin1(context_->metaObject()->className()) : QStringLiteral("NO CONTEXT");
        qDebug().noquote() << QString(_depth, QLatin1Char(' ')) + QLatin1Char('+') + name << (callback_ ? "cb" : "") << priority_
                           << (isActive() ? "<-" : "");
        for (const auto& child : children_)
            child->dumpTree(_depth + 1);
    }

    void EscapeCancelItem::addChild(std::shared_ptr<EscapeCancelItem> _child)
    {
        if (!_child || !_child->isAlive())
            return;
        const auto* context = _child->context();
        children_.erase(std::remove_if(children_.begin(), children_.end(),
                                       [context](const auto& _c) { return !_c->isAlive() || _c->context() == context; }),
                        children_.end());
        const auto at =
            std::find_if(children_.begin(), children_.end(), [&_child](const auto& _c) { return _c->priority() >= _child->priority(); });
        children_.insert(at, std::move(_child));
    }

    void EscapeCancelItem::removeChild(const QObject* _context)
    {
        if (!_context)
            return;
        children_.erase(std::remove_if(children_.begin(), children_.end(),
                                       [_context](const auto& _c) { return !_c->isAlive() || _c->context() == _context; }),
                        children_.end());
    }

    IEscapeCancellable::IEscapeCancellable(QObject* _self, EscapeCancelItem::Callback _callback, int _priority)
        : escCancel_(std::make_shared<EscapeCancelItem>(_self, std::move(_callback), _priority))
    {
    }

    IEscapeCancellable::~IEscapeCancellable() = default;

    void IEscapeCancellable::addChild(const EscapeCancelItemPtr& _child)
    {
        if (_child)
            escCancel_->addChild(_child);
    }

    void IEscapeCancellable::removeChild(QObject* _context)
    {
        escCancel_->removeChild(_context);
    }
} // namespace Ui
