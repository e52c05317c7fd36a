#pragma once

#include <QObject>
#include <QPointer>

#include "gui/styles/StyleSheetGenerator.h"

class QWidget;

namespace Styling
{
    enum class StyleSheetPolicy
    {
        // the generated text as it is
        Raw = 0,
        // through Utils::applyStyle: dip lengths, images by scale and font tokens
        Scaled = 1,
    };

    // A child of the widget it styles: applies the generated sheet and applies it again when
    // the theme changes (at once for a light/dark switch, else at the widget's next show or
    // deferred update, so hidden pages do not restyle).
    class StyleSheetContainer : public QObject
    {
        Q_OBJECT

    public:
        explicit StyleSheetContainer(QWidget* _widget);
        ~StyleSheetContainer() override;

        void setGenerator(StyleSheetGeneratorPtr _generator);
        void setPolicy(StyleSheetPolicy _policy) { policy_ = _policy; }
        StyleSheetPolicy policy() const { return policy_; }
        bool needsUpdate() const { return needUpdate_; }

        void updateStyle();

    public Q_SLOTS:
        void markNeedUpdateStyle();

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        QWidget* widget_;
        StyleSheetGeneratorPtr generator_;
        StyleSheetPolicy policy_ = StyleSheetPolicy::Scaled;
        bool needUpdate_ = false;
    };

    // Attaches a sheet to a widget. The first sheet attached stays: when the widget already has
    // a container, _generator is dropped.
    void setStyleSheet(QWidget* _widget, StyleSheetGeneratorPtr _generator, StyleSheetPolicy _policy = StyleSheetPolicy::Scaled);
} // namespace Styling
