#pragma once

#include <memory>
#include <vector>

#include <QApplication>

#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace messages_scroll_testing
{
    inline const QString groupChat = QStringLiteral("42@chat.hollis");
    // 2026-12-17 12:00 UTC, a base for message times
    constexpr int32_t baseTime = 1797508800;

    // A history row of a fixed height that records what the layout tells it.
    class Row : public Ui::HistoryControlPageItem
    {
    public:
        Row(QWidget* _parent, int _height) : HistoryControlPageItem(_parent), rowHeight(_height) {}

        bool isOutgoing() const override { return buddy().isOutgoing(); }
        QString formatRecentsText() const override { return QString(); }
        Ui::MediaType getMediaType(int) const override { return Ui::MediaType::noMedia; }
        void startQuoteAnimation() override {}
        void updateStyle() override {}
        int32_t getTime() const override { return buddy().time; }
        qint64 getId() const override { return buddy().id; }
        bool isSingleMediaMessage() const override { return singleMedia; }
        bool isEditable() const override { return editable; }
        bool isServiceItem() const override { return service; }
        QSize sizeHint() const override { return QSize(10, rowHeight + (width() < narrowBelow ? narrowExtra : 0)); }
        void updateSize() override
        {
            ++relayouts;
            HistoryControlPageItem::updateSize();
        }
        void onVisibilityChanged(bool _active) override { activity.push_back(_active); }
        void onVisibleRectChanged(const QRect& _r) override { visible = _r; }

        int rowHeight;
        // grows by narrowExtra when narrower than narrowBelow
        int narrowBelow = 0;
        int narrowExtra = 0;
        bool singleMedia = false;
        bool editable = true;
        bool service = false;
        int relayouts = 0;
        std::vector<bool> activity;
        QRect visible;
    };

    inline Data::MessageBuddy record(qint64 _id, int32_t _time = baseTime, const QString& _sender = QStringLiteral("ann@uin"),
                                     bool _outgoing = false)
    {
        Data::MessageBuddy m;
        m.id = _id;
        m.prev = _id - 1;
        m.aimId = groupChat;
        m.time = _time;
        m.chatSender = _sender;
        m.outgoing = _outgoing;
        m.type = Data::MessageContentType::base;
        m.date = QDateTime::fromSecsSinceEpoch(_time, Qt::UTC).date();
        return m;
    }

    // An 800 × 600 messages area at scale 1, shown, its window active.
    class ScrollAreaTest : public history_testing::HistoryTest
    {
    protected:
        void SetUp() override
        {
            history_testing::HistoryTest::SetUp();
            QApplication::setWheelScrollLines(3);
            resetArea();
        }

        // A fresh area, for tables whose cases each need their own.
        void resetArea()
        {
            host_.reset();
            host_ = std::make_unique<QWidget>();
            host_->resize(800, 600);
            dates_ = new hist::DateInserter(groupChat, host_.get());
            area_ = new Ui::MessagesScrollArea(host_.get(), nullptr, dates_, Utils::ContactKey(groupChat));
            area_->setGeometry(0, 0, 800, 600);
            // rows stand alone unless a test asks for date separators
            layout()->setDateItemMaker({});
            host_->show();
            QApplication::setActiveWindow(host_.get());
            layout()->activate();
            layout()->setGeometry(area_->rect());
        }

        void TearDown() override
        {
            host_.reset();
            history_testing::HistoryTest::TearDown();
        }

        Ui::MessagesScrollAreaLayout* layout() const { return area_->messagesLayout(); }

        Row* makeRow(const Data::MessageBuddy& _msg, int _height)
        {
            auto row = new Row(area_, _height);
            row->setBuddy(_msg);
            return row;
        }

        Row* add(const Data::MessageBuddy& _msg, int _height = 100)
        {
            auto row = makeRow(_msg, _height);
            Ui::WidgetsInsertion batch;
            batch.widgets.push_back({_msg.toKey(), row});
            // as new messages come: the view stays at the bottom when it was there
            batch.bottomScrollEnabled = true;
            batch.bottomScrollMode = 1;
            area_->insertWidgets(batch);
            return row;
        }

        Row* add(qint64 _id, int _height = 100) { return add(record(_id), _height); }

        // Rows _first.._last, 100 high each, newest at the bottom.
        std::vector<Row*> addRange(qint64 _first, qint64 _last, int _height = 100)
        {
            std::vector<Row*> rows;
            for (auto id = _first; id <= _last; ++id)
                rows.push_back(add(id, _height));
            return rows;
        }

        QRect abs(const QWidget* _w) const { return layout()->absoluteGeometry(_w); }

        // The user just touched the history, so reads may count.
        void userInput()
        {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(area_, &e);
        }

        std::unique_ptr<QWidget> host_;
        hist::DateInserter* dates_ = nullptr;
        Ui::MessagesScrollArea* area_ = nullptr;
    };
} // namespace messages_scroll_testing
