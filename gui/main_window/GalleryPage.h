#pragma once

#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/types/gallery.h"

namespace Ui
{
    // The media gallery of a chat; empty until its content comes.
    class GalleryPage : public PageBase
    {
        Q_OBJECT

    public:
        explicit GalleryPage(const QString& _aimId, QWidget* _parent = nullptr);

        void setContentType(MediaContentType _type) { contentType_ = _type; }
        MediaContentType contentType() const { return contentType_; }

        void pageOpen() override { ++opened_; }
        int openCountForTests() const { return opened_; }

    private:
        MediaContentType contentType_ = MediaContentType::Undefined;
        int opened_ = 0;
    };
} // namespace Ui
