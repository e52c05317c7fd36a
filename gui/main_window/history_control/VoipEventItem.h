#pragma once

#include <memory>

#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/VoipEventInfo.h"

namespace Ui
{
    namespace TextRendering
    {
        class TextUnit;
    }

    // The row of a call: the call's label on one line, on the side of whoever called.
    class VoipEventItem : public HistoryControlPageItem
    {
        Q_OBJECT

    public:
        VoipEventItem(QWidget* _parent, const ::HistoryControl::VoipEventInfoSptr& _info);
        ~VoipEventItem() override;

        void setIds(qint64 _id, const QString& _internalId);

        bool isOutgoing() const override;
        QString formatRecentsText() const override;
        MediaType getMediaType(int _mode = 0) const override;
        void startQuoteAnimation() override {}
        void updateStyle() override;
        int32_t getTime() const override;
        qint64 getId() const override { return id_; }
        const QString& getInternalId() const override { return internalId_; }
        void updateSize() override;
        const ::HistoryControl::VoipEventInfoSptr& info() const { return info_; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        void applyTextStyle();

        ::HistoryControl::VoipEventInfoSptr info_;
        qint64 id_ = -1;
        QString internalId_;
        std::unique_ptr<TextRendering::TextUnit> textUnit_;
    };
} // namespace Ui
