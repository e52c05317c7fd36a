#include "gui/cache/ThreadSubContainer.h"

#include <QPointer>

#include "gui/core_dispatcher.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"

namespace Logic
{
    namespace thread_sub_detail
    {
        void postThreadIds(std::string_view _message, const QString& _threadId)
        {
            auto dispatcher = Ui::getDispatcher();
            if (!dispatcher)
                return;
            Ui::gui_coll_helper c(dispatcher->createCollection(), true);
            const auto array = Ui::toArrayOfStrings(QVector<QString>{_threadId}, c);
            c.set_value_as_array("contacts", array.get());
            dispatcher->postMessageToCore(_message, c.get());
        }
    } // namespace thread_sub_detail

    void ThreadSubContainer::subscribe(const QString& _threadId)
    {
        if (_threadId.isEmpty() || !Utils::isThreadsEnabled())
            return;
        if (ids_.insert(_threadId).second)
            thread_sub_detail::postThreadIds("subscribe/thread", _threadId);
    }

    void ThreadSubContainer::unsubscribe(const QString& _threadId)
    {
        if (_threadId.isEmpty())
            return;
        if (ids_.erase(_threadId) > 0)
            thread_sub_detail::postThreadIds("unsubscribe/thread", _threadId);
    }

    ThreadSubContainer* GetThreadSubContainer()
    {
        static QPointer<ThreadSubContainer> container;
        if (!container)
            container = new ThreadSubContainer();
        return container.data();
    }
} // namespace Logic
