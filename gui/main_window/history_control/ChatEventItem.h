#pragma once

#include <memory>

#include "gui/main_window/history_control/ChatEventInfo.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"

namespace Ui
{
    namespace TextRendering
    {
        class TextUnit;
    }

    // The row of a chat event: its text on one centred service line.
    class ChatEventItem : public HistoryControlPageItem
    {
        Q_OBJECT

    public:
        ChatEventItem(QWidget* _parent, const ::HistoryControl::ChatEventInfoSptr& _info, qint64 _id, qint64 _prevId);
        // Only to read the preview of a record: no text is laid out.
        ChatEventItem(const ::HistoryControl::ChatEventInfoSptr& _info, qint64 _id, qint64 _prevId);
        ~ChatEventItem() override;

        bool isOutgoing() const override { return false; }
        QString formatRecentsText() const override;
        MediaType getMediaType(int _mode = 0) const override;
        void startQuoteAnimation() override {}
        void updateStyle() override;
        int32_t getTime() const override { return 0; }
        qint64 getId() const override { return id_; }
        qint64 getPrevId() const override { return prevId_; }
        bool isServiceItem() const override { return true; }
        bool isThreadAllowed() const override { return false; }
        bool supportsThreadsAndReactions() const override { return false; }
        QSize sizeHint() const override;
        void updateSize() override;

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        void applyTextStyle();

        ::HistoryControl::ChatEventInfoSptr info_;
        qint64 id_;
        qint64 prevId_;
        std::unique_ptr<TextRendering::TextUnit> textUnit_;
    };
} // namespace Ui
