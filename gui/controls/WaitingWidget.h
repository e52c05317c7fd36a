#pragma once

#include "gui/styles/StyledWidget.h"

namespace Ui
{
    class ProgressAnimation;

    // A full-area waiting page: a spinner in the middle of the theme's background, with an
    // optional line of text under it.
    class WaitingWidget : public Styling::StyledWidget
    {
        Q_OBJECT

    public:
        WaitingWidget(const QString& _text, QWidget* _parent);
        ~WaitingWidget() override;

        void setPenColor(const Styling::ThemeColorKey& _key);
        void setProgressWidth(int _width);
        void start();
        void stop();
        ProgressAnimation* progress() const { return progress_; }

    private:
        ProgressAnimation* progress_;
    };
} // namespace Ui
