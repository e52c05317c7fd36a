#pragma once

#include "gui/accessibility/LinkAccessibleWidget.h"

namespace Ui
{
    // The centred text under the sign-in page's title; some of its words are links.
    class EntryHintWidget : public LinkAccessibleWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void changeClicked();

    public:
        EntryHintWidget(QWidget* _parent, const QString& _text);
        ~EntryHintWidget() override;

        void setText(const QString& _text);
        void appendText(const QString& _text);
        void appendLink(const QString& _text, const QString& _link, bool _primary = false);
        void updateHeight();

        // The whole text as shown, links included.
        QString text() const;
        // The targets of the links, in order.
        QStringList links() const;
        int lineCount() const;
        int layoutWidth() const;
        // The link under a point of the widget, or empty.
        QString linkAt(const QPoint& _pos) const;

        const TextRendering::TextUnitPtr& getTextUnit() const override { return unit_; }

    protected:
        void paintEvent(QPaintEvent*) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        TextRendering::TextUnitPtr makeUnit(const QString& _text, Styling::StyleVariable _colour) const;
        void placeUnit();

        TextRendering::TextUnitPtr unit_;
        bool explained_ = false;
    };
} // namespace Ui
