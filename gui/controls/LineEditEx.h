#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include "gui/styles/ThemeColorKey.h"

namespace Ui
{
    // The single-line input of the GUI: theme colours, its own placeholder, key signals,
    // swallowed keys and stripped characters.
    class LineEditEx : public QLineEdit
    {
        Q_OBJECT

    Q_SIGNALS:
        void focusIn();
        void focusOut();
        void clicked(Qt::MouseButton _button);
        void emptyTextBackspace();
        void escapePressed();
        void upArrow();
        void downArrow();
        void enter();
        void tab();
        void backtab();
        void scrolled(int _steps);

    public:
        struct Options
        {
            // presses not passed on to QLineEdit; Tab and Backtab here keep the focus
            QSet<int> noPropagateKeys;
            // characters removed (ignoring case) whenever the text changes
            QSet<int> excludedSymbols;
        };

        explicit LineEditEx(QWidget* _parent, const Options& _options = Options(), bool _permanentTextColor = false);

        void setOptions(const Options& _options) { options_ = _options; }
        const Options& options() const { return options_; }
        void setCustomPlaceholder(const QString& _text);
        void setCustomPlaceholderColor(const Styling::ThemeColorKey& _color);
        void setCustomPlaceholderMargins(int _margins);
        void setTextColor(const Styling::ThemeColorKey& _color);
        QMenu* contextMenu() const { return contextMenu_; }

    protected:
        bool eventFilter(QObject* _obj, QEvent* _event) override;
        void mousePressEvent(QMouseEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;
        void keyPressEvent(QKeyEvent* _event) override;
        void focusInEvent(QFocusEvent* _event) override;
        void focusOutEvent(QFocusEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;
        void contextMenuEvent(QContextMenuEvent* _event) override;
        void showEvent(QShowEvent* _event) override;
        void inputMethodEvent(QInputMethodEvent* _event) override;

    private Q_SLOTS:
        void updateTextColor();
        void onThemeChaged();
        void onTextEdited(const QString& _text);

    private:
        QString customPlaceholder_;
        Styling::ColorContainer customPlaceholderColor_;
        QPointer<QMenu> contextMenu_;
        Options options_;
        bool permanentTextColor_;
        int placeholderMargins_ = 0;
    };
} // namespace Ui
