#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "gui/types/dlg_state.h"
#include "gui/utils/svg_utils.h"

class QPainter;
class QTimer;

namespace Ui
{
    // The recents row's marks; each re-renders itself after a theme change.
    Utils::LayeredPixmap makeMarkPixmap(const QString& _path, const QString& _markLayer, bool _selected, const QSize& _size, bool _archive);
    Utils::LayeredPixmap& getUnreadMarkPixmap(bool _selected, const QSize& _size = QSize(20, 20), bool _archive = false);
    Utils::LayeredPixmap& getMentionMarkPixmap(bool _selected, const QSize& _size = QSize(20, 20), bool _archive = false);
    Utils::StyledPixmap& getDraftPencilPixmap(bool _selected);
    Utils::StyledPixmap& getIgnoreMarkPixmap(bool _selected);
    // Empty for a type without an icon.
    QString getMediaTypeIconPath(int _type);
    Utils::StyledPixmap getMediaTypePixmap(int _type, bool _selected);

    // Whether the chat's unread counter is drawn in the accent colour.
    bool isCounterHighlighted(const Data::DlgState& _state);

    // The right end of a chat row's message line: unread counter, attention, mention, draft and
    // ignore marks, or the delivery state of the last outgoing message and who has read it.
    class MessageStateWidget : public QWidget
    {
    public:
        MessageStateWidget(QWidget* _parent, bool _archive);
        ~MessageStateWidget() override;

        void setDlgState(const Data::DlgState& _state);
        void setRowState(int _state);
        void setShowHeads(bool _show);
        void setShowIgnoreMark(bool _show);
        void adjustWidth();

        bool hasContent() const;
        QRect draftMarkRect() const;
        QRect ignoreMarkRect() const { return ignoreMarkRect_; }

        int64_t unreadCount() const { return state_.unreadCount; }
        bool attention() const { return state_.attention; }
        bool hasUnreadMentions() const { return state_.unreadMentionsCount != 0; }
        int options() const { return options_; }
        bool isSelected() const { return (rowState_ & 0x02) != 0; }
        // 0 none, 1 pending, 2 not yet delivered, 3 delivered.
        int lastStatus() const { return lastStatus_; }
        const std::vector<std::pair<QString, QString>>& heads() const { return heads_; }
        bool isDraftMarkShown() const;
        int contentWidth() const;
        // What the last paint drew, left to right: icon paths, the counter's text, "avatar:" and
        // an id for each read mark.
        const QStringList& paintedMarks() const { return paintedMarks_; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        void updateLastStatus();
        bool isGroupChat() const { return (options_ & 0x10) != 0; }
        bool isAttentionDrawn() const;
        bool isMentionDrawn() const;
        bool isCounterDrawn() const;
        void drawUnreadsState(QPainter& _p);
        int drawUnreadCounter(QPainter& _p, const QPoint& _at);
        void drawLastStatus(QPainter& _p);

        Data::DlgState state_;
        int rowState_ = 0;
        int options_ = 0;
        uint8_t lastStatus_ = 0;
        std::vector<std::pair<QString, QString>> heads_;
        QRect ignoreMarkRect_;
        bool archive_ = false;
        bool logArmed_ = true;
        QTimer* logTimer_ = nullptr;
        QStringList paintedMarks_;
    };

    // The kind of the last message as a small icon in front of its text.
    class MediaTypeWidget : public QWidget
    {
    public:
        explicit MediaTypeWidget(QWidget* _parent);
        ~MediaTypeWidget() override;

        void setMediaType(int _type);
        void setSelected(bool _selected);
        bool hasMediaType() const { return mediaType_ != 0; }
        int mediaType() const { return mediaType_; }
        // The icon drawn now: the selected or the normal one.
        QPixmap currentPixmap();

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        int32_t mediaType_ = 0;
        Utils::StyledPixmap normalIcon_;
        Utils::StyledPixmap selectedIcon_;
        bool selected_ = false;
    };
} // namespace Ui
