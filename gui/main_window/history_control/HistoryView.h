#pragma once

#include <optional>

#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/history/History.h"

namespace hist
{
    class DateInserter;
    class MessageReader;
} // namespace hist

namespace Heads
{
    class HeadContainer;
}

namespace Ui
{
    class BackgroundWidget;
    class MessagesScrollArea;

    // The history of one chat and nothing else: rows over the chat's wallpaper, fed by the chat's
    // message window. Test builds open it in the chat area until the full chat page exists.
    class HistoryView : public HistoryControlPage
    {
        Q_OBJECT

    public:
        struct TopRow
        {
            qint64 id = -1;
            int y = 0;
        };

        HistoryView(const Utils::ContactKey& _key, QWidget* _parent);
        ~HistoryView() override;

        // Opens the chat at its end.
        void open() override;

        // The row at the top of the viewport (partly hidden or not) and its top in the viewport.
        std::optional<TopRow> topVisibleRow() const;
        // How many rows the area holds, date plates included.
        int rowCount() const;
        // Keeps the view over the whole of its parent, for a parent without a layout slot for it.
        void followParentSize();

        hist::History* history() const { return history_; }
        MessagesScrollArea* scrollArea() const { return area_; }
        hist::MessageReader* reader() const { return reader_; }
        Heads::HeadContainer* heads() const { return heads_; }
        BackgroundWidget* background() const { return background_; }
        hist::DateInserter* dateInserter() const { return dateInserter_; }

    protected:
        void resizeEvent(QResizeEvent* _e) override;
        void showEvent(QShowEvent* _e) override;
        void hideEvent(QHideEvent* _e) override;
        bool eventFilter(QObject* _watched, QEvent* _event) override;

    private:
        enum class Placement
        {
            Init,
            Older,
            Newer,
            Incoming,
        };

        void onReadyInit();
        void fetch(hist::FetchDirection _direction);
        void insertRecords(const Data::MessageBuddies& _records, Placement _placement);
        void unloadFarRows();
        void onItemRead(qlonglong _id, bool _visible);

        hist::History* history_;
        hist::DateInserter* dateInserter_;
        BackgroundWidget* background_;
        MessagesScrollArea* area_;
        hist::MessageReader* reader_;
        Heads::HeadContainer* heads_;
    };
} // namespace Ui
