#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QTextBrowser>

#include "common.shared/message_processing/text_formatting.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/types/fstring.h"

class QTextFragment;
class QTimer;

namespace Ui
{
    // The multi-line rich text edit: formatted text with mentions, a fitted height, the Enter-key
    // policy and the text formats of the "Format" menu.
    class TextEditEx : public QTextBrowser
    {
        Q_OBJECT

    Q_SIGNALS:
        void focusIn();
        void focusOut(Qt::FocusReason _reason);
        void clicked();
        void emptyTextBackspace();
        void escapePressed();
        void upArrow();
        void downArrow();
        void enter();
        void keyPressed(int);
        void nickInserted(int _atSignPos, const QString& _nick);
        void insertFiles();
        void updateHeight();

    public:
        enum class EnterKeyPolicy
        {
            None = 0,
            NewLine = 1,
            Send = 2,
            SendAndNewLine = 3,
            FollowSettings = 4,
        };

        TextEditEx(QWidget* _parent, const QFont& _font, const Styling::ThemeColorKey& _color, bool _input, bool _fitToText,
                   bool _formatTarget = false);
        ~TextEditEx() override;

        QSize sizeHint() const override;

        void setEnterKeyPolicy(EnterKeyPolicy _policy) { enterPolicy_ = _policy; }
        EnterKeyPolicy enterKeyPolicy() const { return enterPolicy_; }
        void setMaxTextLength(int _length) { maxTextLength_ = _length; }
        void setHeightOffset(int _offset) { heightOffset_ = _offset; }
        void setMaxHeight(int _height);
        int maxHeight() const { return maxHeight_; }
        void setPlaceholderText(const QString& _text);
        void setDocumentMargin(int _margin);
        void setMargins(int _left, int _top, int _right, int _bottom);
        int adjustHeight(int _width);
        int getTextHeight() const;
        int getTextWidth() const;
        QSize getTextSize() const;
        bool hasOnlySpaces() const;

        bool isSendCombination(Qt::KeyboardModifiers _mods) const;
        bool isNewLineCombination(Qt::KeyboardModifiers _mods) const;
        static bool isSendCombinationBySettings(Qt::KeyboardModifiers _mods);
        static bool isNewLineCombinationBySettings(Qt::KeyboardModifiers _mods);

        bool isFormatChanged() const { return formatChangedByKey_; }
        void setFormatChanged(bool _changed) { formatChangedByKey_ = _changed; }
        void registerAsFormatTarget(bool _active);
        void updateFormatActions();
        void showContextMenu(const QPoint& _globalPos);

        // content
        QString getPlainText(int _from = 0, int _to = -1) const;
        Data::FString getText(int _from, int _to) const;
        Data::FString getText() const;
        QString getSelectedPlainText() const;
        void clearContent();
        void setPlainText(const QString& _text, bool _convertLinks = true, int _mode = 0);
        void setFormattedText(const Data::FStringView& _text, int _mode = 0);
        void insertFormattedText(const Data::FStringView& _text, int _mode = 0, bool _keepBlocks = false);
        void insertText(const QString& _text, bool _convertLinks = false, int _mode = 0);
        void insertMention(const QString& _id, const QString& _name, bool _addSpace = true);
        // Lines of "<image name>\t<source text>" added to the resource index.
        void mergeResources(const QString& _resources);
        const std::map<QString, QString>& getMentions() const { return mentions_; }
        void setMentions(std::map<QString, QString> _mentions) { mentions_ = std::move(_mentions); }
        const std::map<QString, QString>& getFiles() const { return files_; }
        void setFiles(std::map<QString, QString> _files) { files_ = std::move(_files); }
        void resetCachedText() { cachedText_.clear(); }
        void resetFormatAfterMention(int _pos, int _count);
        // Writes the document's frames and blocks to the debug log.
        void printDebugInfo();

        // formats
        bool isFormatEnabled() const;
        bool canApplyFormat(core::data::format_type _type, bool _any) const;
        bool canFormat() const { return canApplyFormat(core::data::format_type::none, true); }
        int getCurrentFormats() const;
        bool isInBlockFormat() const;
        bool isInCodeBlock() const;
        core::data::range applyFormat(const core::data::range_format& _format, bool _keepBlocks);
        void setLink(const QString& _url, core::data::range _range);
        void clearFormatting();
        void exitBlockFormatAt(int _pos);

    protected:
        void mousePressEvent(QMouseEvent* _event) override;
        void keyPressEvent(QKeyEvent* _event) override;
        void focusInEvent(QFocusEvent* _event) override;
        void focusOutEvent(QFocusEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;
        void contextMenuEvent(QContextMenuEvent* _event) override;
        void inputMethodEvent(QInputMethodEvent* _event) override;
        virtual QMenu* getContextMenu();

        // Only the message input takes formats.
        void setFormattingAllowed(bool _allowed) { formattingAllowed_ = _allowed; }

    private Q_SLOTS:
        void editContentChanged();
        void onAnchorClicked(const QUrl& _url);
        void onCursorPositionChanged();
        void onContentsChanged(int _pos, int _removed, int _added);
        void onTextChanged();
        void onFormatUserAction(core::data::format_type _type);
        void updatePalette();
        void onSelectionChanged();
        void onThemeChange();

    private:
        // Runs a programmatic change with the layout's signals blocked and refits once after it.
        void silentEdit(const std::function<bool()>& _change);
        void fitHeightToDocument();

        // content helpers
        QString fragmentText(const QTextFragment& _fragment, int _from, int _to) const;
        bool deleteMentionAt(bool _backspace);

        // format helpers
        void runSelectionAction(core::data::format_type _type);
        void runLinkDialog(core::data::range _range);
        void applyInline(core::data::range _range, core::data::format_type _type, const QString& _data);
        void modifyCharFormat(core::data::range _range, const std::function<void(QTextCharFormat&)>& _change, bool _skipCodeBlocks);
        void blockToggle(core::data::format_type _type, core::data::range _range, bool _keepBlocks);
        core::data::range splitOff(core::data::range _range, bool _onlyFormatted);
        void insertContinuedBlock(QTextCursor& _cursor);
        void exitBlockFormatsIn(core::data::range _range);
        void exitBlockFormat(int _blockNumber);
        void setBlockFormatOf(const QTextBlock& _block, const QTextBlockFormat& _format);
        void removeSelectionKeepingGroups();
        bool handleBlockKeys(QKeyEvent* _event);
        void insertNewLine();
        bool startOrderedListBySpace();
        void applyBoundaryRule(core::data::format_type _type, bool _a, bool _b);
        void settleTypingFormats();
        void removeInlineTypingFormats();
        void paintBlockDecorations();

        bool formatChangedByKey_ = false;
        std::map<QString, QString> resourceIndex_;
        std::map<QString, QString> mentions_;
        std::map<QString, QString> files_;
        QFont font_;
        Styling::ThemeColorKey textColor_;
        int mouseSelectionAnchor_ = -1;
        bool input_;
        bool fitToText_;
        int heightOffset_ = 0;
        int maxTextLength_ = -1;
        int lastCursorPosition_ = 0;
        bool formattingAllowed_ = false;
        double initialDocumentMargin_ = 0;
        mutable Data::FString cachedText_;
        QString placeholder_;
        int maxHeight_;
        EnterKeyPolicy enterPolicy_ = EnterKeyPolicy::None;
        bool keepBlockFormatOnce_ = false;
        std::vector<int> emojiOnlyListBlocks_;
        QTimer* tripleClickTimer_ = nullptr;
        int wordSelectionAnchor_ = -1;
        bool wordSelectionMode_ = false;
        bool formatTarget_;
        bool contextMenuOpen_ = false;
    };
} // namespace Ui
