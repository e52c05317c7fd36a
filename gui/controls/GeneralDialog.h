#pragma once

#include <unordered_set>
#include <utility>
#include <vector>

#include <QDialog>
#include <QMargins>

#include "gui/styles/ThemeColorKey.h"
#include "gui/utils/CloseWindowInfo.h"

namespace Styling
{
    class StyledWidget;
}

namespace Ui
{
    class DialogButton;
    class SemitransparentWindowAnimated;

    struct GeneralDialogOptions
    {
        std::vector<Utils::CloseWindowInfo> ignoredInfos_;
        int preferredWidth_ = 0;
        bool ignoreEnterKey_ = false;
        bool fixedWidth_ = true;
        bool rejectable_ = true;
        bool withSemiwindowAnimation_ = true;
        bool withThreadPlate_ = false;
    };

    // The one modal popup: a card with a header, an error area, a body text, the caller's
    // content and buttons, laid inside a dimming overlay over the parent's window.
    class GeneralDialog : public QDialog
    {
        Q_OBJECT

    Q_SIGNALS:
        void leftButtonClicked();
        void rightButtonClicked();
        void shown(QWidget*);
        void hidden(QWidget*);
        void moved(QWidget*);
        void resized(QWidget*);

    public:
        using Options = GeneralDialogOptions;

        enum ButtonsStateFlag
        {
            Normal = 0x0,
            RightButtonDisabled = 0x2,
            KeepOpenOnLeftClick = 0x4,
            KeepOpenOnRightClick = 0x8
        };

        GeneralDialog(QWidget* _mainWidget, QWidget* _parent, const Options& _options = Options());
        ~GeneralDialog() override;

        void addLabel(const QString& _text, Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignTop, int _maxLinesNumber = -1);
        void addLabel(const QString& _text, const QFont& _font, Qt::Alignment _alignment, int _maxLinesNumber);
        void addText(const QString& _text, int _topOffset);
        void addText(const QString& _text, int _topOffset, const QFont& _font, const QColor& _color);
        void addError(const QString& _errorText);
        DialogButton* addAcceptButton(const QString& _buttonText, bool _isEnabled);
        DialogButton* addCancelButton(const QString& _buttonText, bool _isEnabled);
        std::pair<DialogButton*, DialogButton*> addButtonsPair(const QString& _buttonTextLeft, const QString& _buttonTextRight,
                                                               int _flags = Normal, QWidget* _area = nullptr, bool _callColors = false);

        bool execute();
        static bool isActive();
        static GeneralDialog* getVisibleDialog();

        void setIgnoredKeys(const std::unordered_set<int>& _keys) { ignoredKeys_ = _keys; }
        void setButtonsAreaMargins(const QMargins& _margins);
        void setButtonsFocusPolicy(Qt::FocusPolicy _policy);
        DialogButton* detachAcceptButton();
        void setLabelColorKey(const Styling::ThemeColorKey& _key) { labelColorKey_ = _key; }
        void setBackgroundColor(Styling::StyleVariable _role);
        void setTransparentBackground(bool _transparent);
        int getHeaderHeight() const;
        void updateSize();
        static int maximumContentHeight();
        static int verticalMargin();
        static int shadowWidth();
        void rejectDialogAnimated();
        void setAcceptButtonText(const QString& _text);
        void setOverlayClicksDisabled(bool _disabled);

        SemitransparentWindowAnimated* overlay() const { return semiWindow_; }
        QWidget* card() const;
        DialogButton* nextButton() const { return nextButton_; }

    public Q_SLOTS:
        void setButtonActive(bool _active);
        void rejectDialog(const Utils::CloseWindowInfo& _info = Utils::CloseWindowInfo());
        void acceptDialog();
        void done(int _r) override;

    private Q_SLOTS:
        void leftButtonClick();
        void rightButtonClick();

    protected:
        bool eventFilter(QObject* _obj, QEvent* _event) override;
        QSize sizeHint() const override;
        void mousePressEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void moveEvent(QMoveEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;
        void showEvent(QShowEvent* _e) override;
        void hideEvent(QHideEvent* _e) override;

    private:
        QLayout* bottomLayout();
        int availableWidth() const;

        Styling::StyledWidget* mainHost_;
        QWidget* shadowHost_;
        QWidget* mainWidget_;
        DialogButton* nextButton_ = nullptr;
        SemitransparentWindowAnimated* semiWindow_;
        QWidget* bottomWidget_;
        QWidget* textHost_;
        QWidget* errorHost_;
        QWidget* headerLabelHost_;
        QWidget* areaWidget_;
        Styling::ThemeColorKey labelColorKey_;
        bool shadowPending_ = true;
        std::unordered_set<int> ignoredKeys_;
        Options options_;
    };
} // namespace Ui
