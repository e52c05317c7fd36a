#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "gui/controls/ClickableWidget.h"
#include "gui/main_window/input_widget/InputWidgetUtils.h"
#include "gui/styles/StyleVariable.h"

class QTextEdit;

// Least forms of the composer's neighbours: each does what the writing panel and its edit read or
// call, until its own part of the messenger is built.
namespace Ui
{
    // Turns typed emoticons into emoji; until the table exists it only keeps its switch and the
    // words it was asked about.
    class EmoticonReplacer
    {
    public:
        bool isEnabled() const { return state_ == 1; }
        void setEnabled(bool _enabled) { state_ = _enabled ? 1 : 0; }
        QVariant getReplacement(QStringView _word);
        const QStringList& requests() const { return requests_; }
        void clearRequests() { requests_.clear(); }

    private:
        int state_ = 1;
        QStringList requests_;
    };

    // The mention list over the composer; the edit hands it navigation keys while it shows.
    class MentionCompleter : public QWidget
    {
        Q_OBJECT

    public:
        explicit MentionCompleter(QWidget* _parent = nullptr);
        const QList<int>& receivedKeys() const { return keys_; }

    protected:
        void keyPressEvent(QKeyEvent* _event) override;
        bool focusNextPrevChild(bool) override { return false; }

    private:
        QList<int> keys_;
    };

    namespace Stickers
    {
        class StickersSuggest : public QWidget
        {
            Q_OBJECT

        public:
            explicit StickersSuggest(QWidget* _parent = nullptr);
            void setTooltipVisible(bool _visible) { tooltipVisible_ = _visible; }
            bool isTooltipVisible() const { return tooltipVisible_; }
            const QList<int>& receivedKeys() const { return keys_; }

        protected:
            void keyPressEvent(QKeyEvent* _event) override;
            bool focusNextPrevChild(bool) override { return false; }

        private:
            bool tooltipVisible_ = false;
            QList<int> keys_;
        };

        // The single sticker cache: only the metadata request so far.
        class Cache
        {
        public:
            void requestMeta();
            bool metaRequested() const { return metaRequested_; }

        private:
            bool metaRequested_ = false;
        };

        Cache& getCache();
    } // namespace Stickers

    namespace Smiles
    {
        class SmilesMenu : public QWidget
        {
            Q_OBJECT

        public:
            explicit SmilesMenu(QWidget* _parent = nullptr);
            void setCurrentHeight(int _height) { currentHeight_ = _height; }
            int currentHeight() const { return currentHeight_; }
            const QList<int>& receivedKeys() const { return keys_; }

        protected:
            void keyPressEvent(QKeyEvent* _event) override;
            bool focusNextPrevChild(bool) override { return false; }

        private:
            int currentHeight_ = 0;
            QList<int> keys_;
        };
    } // namespace Smiles

    // What the attach popup offers.
    enum class AttachMediaType
    {
        photoVideo = 0,
        file,
        camera,
        contact,
        poll,
        ptt,
        geo,
        task,
    };

    // The attach popup: shown and hidden at once, with one item per media type.
    class AttachFilePopup : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void itemClicked(Ui::AttachMediaType _type);
        void visiblityChanged(bool _visible);

    public:
        explicit AttachFilePopup(QWidget* _parent);
        void showAnimated(const QRect& _buttonRect);
        void hideAnimated();
        void selectFirstItem() { selectedItem_ = 0; }
        int selectedItem() const { return selectedItem_; }
        void setOpenedByKeyboard(bool _byKeyboard) { openedByKeyboard_ = _byKeyboard; }
        bool isOpenedByKeyboard() const { return openedByKeyboard_; }
        void setPttEnabled(bool _enabled) { pttEnabled_ = _enabled; }
        void setTasksEnabled(bool _enabled) { tasksEnabled_ = _enabled; }
        const QRect& buttonRect() const { return buttonRect_; }

    protected:
        void keyPressEvent(QKeyEvent* _event) override;
        bool focusNextPrevChild(bool) override { return false; }

    private:
        QRect buttonRect_;
        int selectedItem_ = -1;
        bool openedByKeyboard_ = false;
        bool pttEnabled_ = false;
        bool tasksEnabled_ = false;
    };

    // The round plus button left of the bubble.
    class AttachFileButton : public ClickableWidget, public StyledInputElement
    {
        Q_OBJECT

    public:
        explicit AttachFileButton(QWidget* _parent);
        void setActive(bool _active);
        bool isActive() const { return active_; }

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void updateStyleImpl(InputStyleMode) override { update(); }

    private:
        bool active_ = false;
    };

    // The rounded background of the text box, in a colour role with top and bottom insets.
    class BubbleWidget : public QWidget
    {
    public:
        BubbleWidget(QWidget* _parent, int _topInset, int _bottomInset, Styling::StyleVariable _role);

    protected:
        void paintEvent(QPaintEvent* _event) override;

    private:
        int topInset_;
        int bottomInset_;
        Styling::StyleVariable role_;
    };

    // The bar above the text while a sent message is edited.
    class EditMessageWidget : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    Q_SIGNALS:
        void cancelClicked();
        void messageClicked();

    public:
        explicit EditMessageWidget(QWidget* _parent);

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void updateStyleImpl(InputStyleMode) override { update(); }
    };

    // The bar above the text that offers a newer draft from another device.
    class DraftVersionWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void accept();
        void cancel();

    public:
        explicit DraftVersionWidget(QWidget* _parent);

    protected:
        void paintEvent(QPaintEvent* _event) override;
    };

    // Marks misspelt words of its text widget; the backend reports none yet.
    class SpellCheckController : public QObject
    {
        Q_OBJECT
        Q_PROPERTY(bool enabled MEMBER enabled_)
        Q_PROPERTY(int minPrefixLength MEMBER minPrefixLength_)

    public:
        explicit SpellCheckController(QTextEdit* _edit);

    public Q_SLOTS:
        void rescan() {}
        void update() {}

    private:
        bool enabled_ = true;
        int minPrefixLength_ = 0;
    };
} // namespace Ui

namespace Utils
{
    Ui::SpellCheckController* createSpellCheckController(QTextEdit* _edit);
}

Q_DECLARE_METATYPE(Ui::AttachMediaType)
