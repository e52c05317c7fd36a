#pragma once

#include <memory>

#include <QFrame>

namespace Ui
{
    namespace TextRendering
    {
        class TextUnit;
    }

    // "If you forgot your passcode, you can log out and authorize again." with "log out" as a link.
    class FooterWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void logOutClicked();

    public:
        explicit FooterWidget(QWidget* _parent = nullptr);
        ~FooterWidget() override;

        QSize sizeHint() const override;
        QString text() const;
        // The link's box in widget coordinates.
        QRect linkRect() const;

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;
        void mouseMoveEvent(QMouseEvent* _event) override;
        void mousePressEvent(QMouseEvent* _event) override;
        void mouseReleaseEvent(QMouseEvent* _event) override;

    private:
        struct Text;
        bool onLink(const QPoint& _pos) const;

        std::unique_ptr<Text> text_;
        bool pressedOnLink_ = false;
    };

    // The passcode screen: creates, changes, removes the passcode, or unlocks the application.
    class LocalPINWidget : public QFrame
    {
        Q_OBJECT

    public:
        enum Mode
        {
            Create = 0,
            Change = 1,
            Unlock = 2,
            Remove = 3
        };

        LocalPINWidget(int _mode, QWidget* _parent);
        ~LocalPINWidget() override;

        int mode() const;
        bool canApply() const;

    protected:
        bool eventFilter(QObject* _obj, QEvent* _event) override;
        void keyPressEvent(QKeyEvent* _event) override;
        void showEvent(QShowEvent* _event) override;

    private Q_SLOTS:
        void onLogOut();
        void onCancel();
        void onOk();
        void onInputChanged(const QString& _text);
        void onPINChecked(qint64 _seq, bool _result);
        void onMyInfoLoaded();

    private:
        void showError(bool _mismatch);

        struct Private;
        std::unique_ptr<Private> d;
    };
} // namespace Ui
