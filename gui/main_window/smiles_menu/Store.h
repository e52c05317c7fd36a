#pragma once

#include <QWidget>

namespace Ui
{
    namespace Stickers
    {
        // The sticker store page; its sticker packs come with the sticker picker.
        class Store : public QWidget
        {
            Q_OBJECT

        Q_SIGNALS:
            void back();

        public:
            explicit Store(QWidget* _parent = nullptr);

            void setBadgeText(const QString& _text) { badgeText_ = _text; }
            const QString& badgeText() const { return badgeText_; }
            // The messenger page's frame count mode (0 one, 1 two, 2 three frames).
            void setFrameCountMode(int _mode) { frameCountMode_ = _mode; }
            int frameCountMode() const { return frameCountMode_; }
            // Nothing to load yet.
            void reload() {}

        private:
            QString badgeText_;
            int frameCountMode_ = 0;
        };
    } // namespace Stickers
} // namespace Ui
