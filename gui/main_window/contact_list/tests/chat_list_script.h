#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTimer>

#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "tests/gui_support/collection_json.h"

// The chat list as the core sends it in the chat-list runs (the tab alone and the whole window):
// chats c01..cNN, c01 the newest, c07 and c15 pinned, the newest four with unread counts whose marks
// are "1", "42", "999" and "1k".
namespace gui_testing::chat_list_script
{
    constexpr int chatIdRole = Qt::UserRole + 1;
    constexpr qint64 baseTime = 1'700'000'000;
    constexpr int chatCount = 20;

    struct UnreadMark
    {
        int chat;
        qint64 unreads;
        const char* mark;
    };
    constexpr UnreadMark unreadMarks[] = {{1, 1, "1"}, {2, 42, "42"}, {3, 999, "999"}, {4, 1000, "1k"}};

    inline QString chat(int _n)
    {
        return QStringLiteral("c%1@example.org").arg(_n, 2, 10, QLatin1Char('0'));
    }

    inline QString chatName(int _n)
    {
        return QStringLiteral("Chat %1").arg(_n);
    }

    inline QStringList pins()
    {
        return {chat(7), chat(15)};
    }

    using testing_support::i64;

    inline QJsonObject dlgState(const QString& _aimId, qint64 _msgId, qint64 _serverTime, qint64 _unreads = 0)
    {
        return QJsonObject{{"contact", _aimId},
                           {"last_msg_id", i64(_msgId)},
                           {"unreads", i64(_unreads)},
                           {"serialize_message", true},
                           {"message", QJsonObject{{"id", i64(_msgId)},
                                                   {"time", _serverTime},
                                                   {"server_time", _serverTime},
                                                   {"text", QStringLiteral("text of %1").arg(_aimId)}}}};
    }

    // The data of a "dlg_states" message.
    inline QJsonObject statesMessage(const QJsonArray& _states)
    {
        return QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", _states}};
    }

    // Chats 1.._count a minute apart, chat 1 the newest; with _marks the unread counts of the table.
    inline QJsonArray chats(int _count, bool _marks = false)
    {
        QJsonArray states;
        for (int i = 1; i <= _count; ++i)
        {
            qint64 unreads = 0;
            for (const auto& m : unreadMarks)
                unreads = _marks && m.chat == i ? m.unreads : unreads;
            states.push_back(dlgState(chat(i), 100 + i, baseTime - i * 60, unreads));
        }
        return states;
    }

    // The data of a "friendly/update" message naming chats 1.._count.
    inline QJsonObject names(int _count)
    {
        QJsonArray list;
        for (int i = 1; i <= _count; ++i)
            list.push_back(QJsonObject{{"sn", chat(i)}, {"friendly", chatName(i)}});
        return QJsonObject{{"friendly_list", list}};
    }

    // The pins in pin order, then the others newest first.
    inline QStringList expectedOrder(int _count)
    {
        QStringList ids = pins();
        for (int i = 1; i <= _count; ++i)
        {
            if (!ids.contains(chat(i)))
                ids.push_back(chat(i));
        }
        return ids;
    }

    // The chat ids of the view's rows, top down.
    inline QStringList rows(const QAbstractItemView* _view)
    {
        QStringList ids;
        const auto model = _view->model();
        for (int r = 0; model && r < model->rowCount(); ++r)
            ids.push_back(model->index(r, 0).data(chatIdRole).toString());
        return ids;
    }

    // What a chat's row shows: the row is drawn as the view draws it, and its widget returned.
    inline Ui::RecentItemWidget* paintRow(QAbstractItemView* _view, const QString& _aimId)
    {
        auto delegate = qobject_cast<Ui::RecentItemDelegate*>(_view->itemDelegate());
        const int row = rows(_view).indexOf(_aimId);
        if (!delegate || row < 0)
            return nullptr;
        const auto index = _view->model()->index(row, 0);
        // the rows share one widget: without cached pictures it is filled for this row
        delegate->refreshAll();
        QImage image(_view->viewport()->width(), 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, _view->viewport()->width(), delegate->sizeHint(option, index).height());
        option.widget = _view;
        delegate->paint(&p, option, index);
        return dynamic_cast<Ui::RecentItemWidget*>(delegate->rowWidgetFor(_aimId));
    }

    // The dispatcher's once-a-second timer that expires typing indicators; null while it is stopped.
    inline QTimer* typingTimer(QObject* _dispatcher)
    {
        QTimer* found = nullptr;
        for (auto t : _dispatcher->findChildren<QTimer*>())
        {
            if (t->isActive() && t->interval() == 1000)
                found = t;
        }
        return found;
    }
} // namespace gui_testing::chat_list_script
