#pragma once

#include <functional>
#include <memory>

#include <QLabel>
#include <QWidget>

#include "gui/controls/textrendering/TextRendering.h"

namespace Ui
{
    // One text unit as a widget of its own, sized to its text.
    class TextWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();
        void linkActivated(const QString& _link);

    public:
        TextWidget(QWidget* _parent, const QString& _text);
        ~TextWidget() override;

        void init(const TextRendering::TextUnitParams& _params);
        void setText(const Data::FString& _text, const Styling::ThemeColorKey& _color = {});
        // Adds a piece in a colour of its own after the text, in the same font.
        void appendText(const Data::FString& _text, const Styling::ThemeColorKey& _color);
        void setVerticalPosition(TextRendering::VerticalAnchor _position);
        void setMaxWidth(int _width);
        void setMaxWidthAndResize(int _width);
        void setMaxHeight(int _height);
        void setHorOffset(int _x);
        void setOpacity(double _opacity);
        void setAlignment(TextRendering::HorizontalAlign _align);
        void setColor(const Styling::ThemeColorKey& _color);
        void setLineSpacing(int _spacing);

        void elide(int _width);
        QString getText() const;
        Data::FString getSourceText() const;
        Data::FString getSelectedText(TextRendering::TextWord::TextMode _type = TextRendering::TextWord::TextMode::Visible) const;
        TextRendering::WordUnderPoint getWordAt(int _x, int _y) const;
        bool isAllSelected() const;
        bool isElided() const;
        bool isEmpty() const;
        bool isSelected() const;
        int lastLineWidth() const;
        void selectAll();
        void select(const QPoint& _from, const QPoint& _to);
        void releaseSelection();
        void clearSelection();
        void doubleClicked(const QPoint& _point, bool _fixSelection, const std::function<void(bool)>& _callback = {});
        bool isLinkOptionSet() const;

        int getDesiredWidth() const { return desiredWidth_; }
        int verticalOffset() const { return unit_->verOffset(); }
        TextRendering::VerticalAnchor verticalPosition() const { return verticalPosition_; }
        const TextRendering::TextUnit& unit() const { return *unit_; }

    protected:
        void paintEvent(QPaintEvent*) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;

    private:
        int layoutWidth() const { return maxWidth_ != 0 ? maxWidth_ : desiredWidth_; }
        void placeVertically();

        TextRendering::TextUnitPtr unit_;
        double opacity_ = 1.0;
        int maxWidth_ = 0;
        int desiredWidth_ = 0;
        TextRendering::VerticalAnchor verticalPosition_ = TextRendering::ANCHOR_TOP;
    };

    // A label that draws a ready-made text unit in place of its own text.
    class TextUnitLabel : public QLabel
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();

    public:
        TextUnitLabel(QWidget* _parent, TextRendering::TextUnitPtr _unit, TextRendering::VerticalAnchor _position, int _widthLimit,
                      bool _fitToText = false);
        ~TextUnitLabel() override;

        void setText(const QString& _text, const Styling::ThemeColorKey& _color = {});
        const TextRendering::TextUnit& unit() const { return *unit_; }
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent*) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;

    private:
        TextRendering::TextUnitPtr unit_;
        TextRendering::VerticalAnchor verticalPosition_;
        int widthLimit_;
        QPoint pressPoint_;
        bool fitToText_;
    };
} // namespace Ui
