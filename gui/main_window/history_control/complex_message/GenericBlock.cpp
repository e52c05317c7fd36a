#include "gui/main_window/history_control/complex_message/GenericBlock.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "gui/main_window/history_control/QuoteColorAnimation.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PersonTooltip.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/utils.h"

namespace Ui::ComplexMessage
{
    namespace generic_block_detail
    {
        constexpr int resourcesUnloadDelayMs = 5000;
        // The card of a person, as the person tooltip knows it.
        constexpr int personTooltipKind = 1;
    } // namespace generic_block_detail

    GenericBlock::GenericBlock(ComplexMessageItem* _parent, const Data::FString& _sourceText, int _menuFlags,
                               bool _isResourcesUnloadingEnabled)
        : QWidget(_parent), quoteAnimation_(new QuoteColorAnimation(this)), menuFlags_(_menuFlags), parent_(_parent),
          personTooltip_(new Utils::PersonTooltip(this)), sourceText_(_sourceText),
          isResourcesUnloadingEnabled_(_isResourcesUnloadingEnabled)
    {
        if (_parent)
        {
            quoteAnimation_->setAimId(_parent->getChatAimId());
            connect(this, &GenericBlock::setQuoteAnimation, _parent, &ComplexMessageItem::setQuoteAnimation);
        }
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::stopTooltipTimer, this, &GenericBlock::hidePersonTooltip);
    }

    GenericBlock::GenericBlock(ComplexMessageItem* _parent, const QString& _sourceText, int _menuFlags, bool _isResourcesUnloadingEnabled)
        : GenericBlock(_parent, Data::FString(_sourceText), _menuFlags, _isResourcesUnloadingEnabled)
    {
    }

    GenericBlock::~GenericBlock() = default;

    void GenericBlock::onResourceUnloadingTimeout()
    {
        releaseResources();
    }

    void GenericBlock::setParentMessage(ComplexMessageItem* _parent)
    {
        if (!_parent)
            return;
        parent_ = _parent;
        setParent(_parent);
    }

    GenericBlockLayout* GenericBlock::genericLayout() const
    {
        return dynamic_cast<GenericBlockLayout*>(getBlockLayout());
    }

    QSize GenericBlock::blockSizeForMaxWidth(int _maxWidth)
    {
        if (auto layout = getBlockLayout())
            return layout->blockSizeForMaxWidth(_maxWidth);
        return QSize();
    }

    void GenericBlock::onActivityChanged(bool _isActive)
    {
        if (_isActive)
        {
            if (resourcesUnloadingTimer_)
                resourcesUnloadingTimer_->stop();
            restoreResources();
            if (!initialized_)
            {
                initialized_ = true;
                initialize();
            }
            return;
        }
        if (!isResourcesUnloadingEnabled_)
            return;
        if (!resourcesUnloadingTimer_)
        {
            resourcesUnloadingTimer_ = new QTimer(this);
            resourcesUnloadingTimer_->setObjectName(QStringLiteral("resourcesUnloadingTimer"));
            resourcesUnloadingTimer_->setSingleShot(true);
            resourcesUnloadingTimer_->setInterval(generic_block_detail::resourcesUnloadDelayMs);
            connect(resourcesUnloadingTimer_, &QTimer::timeout, this, &GenericBlock::onResourceUnloadingTimeout);
        }
        resourcesUnloadingTimer_->start();
    }

    QRect GenericBlock::setBlockGeometry(const QRect& _rect)
    {
        auto layout = getBlockLayout();
        if (!layout)
            return _rect;
        const auto geometry = layout->setBlockGeometry(_rect);
        setGeometry(geometry);
        return geometry;
    }

    const QString& GenericBlock::getLink() const
    {
        static const QString empty;
        return empty;
    }

    bool GenericBlock::onMenuItemTriggered(const QVariantMap& _params)
    {
        const auto command = _params.value(QStringLiteral("command")).toString();
        const auto arg = _params.value(QStringLiteral("arg")).toString();

        if (command == u"copy_link")
        {
            if (arg.isEmpty())
            {
                onMenuCopyLink();
            }
            else
            {
                QApplication::clipboard()->setText(arg);
                Utils::showCopiedToast();
            }
            return true;
        }
        if (command == u"copy_email")
        {
            if (!arg.isEmpty())
            {
                QApplication::clipboard()->setText(arg);
                Utils::showToastOverMainWindow(QCoreApplication::translate("toast", "Email copied"), 0);
            }
            return true;
        }
        if (command == u"copy_file")
        {
            onMenuCopyFile();
            return true;
        }
        if (command == u"save_as")
        {
            onMenuSaveFileAs();
            return true;
        }
        if (command == u"open_in_browser")
        {
            onMenuOpenInBrowser();
            return false;
        }
        if (command == u"save_to_cloud" || command == u"open_in_cloud")
        {
            onMenuCloudAction();
            return true;
        }
        if (command == u"open_folder")
        {
            onMenuOpenFolder();
            return false;
        }
        if (command == u"open_profile")
        {
            if (!arg.isEmpty())
                Q_EMIT Utils::InterConnector::instance().openDialogOrProfileById(arg, false, std::nullopt);
            return false;
        }
        return false;
    }

    void GenericBlock::selectByPos(const QPoint& _from, const QPoint& _to, bool _topToBottom)
    {
        const QRect globalRect(mapToGlobal(QPoint(0, 0)), size());
        const int top = std::min(_from.y(), _to.y());
        const int bottom = std::max(_from.y(), _to.y());
        const QRect band(globalRect.left(), top, globalRect.width(), bottom - top);
        const auto overlap = globalRect.intersected(band);
        const int ratio = overlap.height() * 100 / std::max(1, globalRect.height());
        const bool select = ratio > 50;
        if (select && parent_)
        {
            if (auto selection = Utils::getSelectionManager())
                selection->setMultiselect(true, parent_->getChatAimId());
            const int edge = _topToBottom ? parent_->mapFromGlobal(_to).y() - 2 : parent_->mapFromGlobal(_from).y() + 2;
            parent_->setMultiselectTestY(edge);
        }
        setSelected(select);
    }

    void GenericBlock::setSelected(bool _selected)
    {
        if (std::exchange(selected_, _selected) != _selected)
            update();
    }

    void GenericBlock::startQuoteAnimation()
    {
        // the colour animation waits its own pause before the flash
        if (quoteAnimation_)
            quoteAnimation_->startQuoteAnimation();
    }

    QPoint GenericBlock::getShareButtonPos(bool _isBubbleRequired, const QRect& _bubbleRect) const
    {
        const QRect r = _isBubbleRequired ? _bubbleRect : getBlockGeometry();
        int x = 0;
        if (isOutgoing())
            x = r.left() - (parent_ ? parent_->getShareButtonWidth() : 0);
        else
            x = r.right() + Utils::scaleValue(8);
        int y = getBlockGeometry().top();
        if (_isBubbleRequired)
            y += Utils::scaleValue(-4);
        return QPoint(x, y);
    }

    void GenericBlock::doubleClicked(const QPoint&, std::function<void(bool)> _callback)
    {
        if (_callback)
            _callback(true);
    }

    QString GenericBlock::getSenderAimid() const
    {
        return parent_ ? parent_->getSenderAimId() : QString();
    }

    void GenericBlock::shiftHorizontally(int _dx)
    {
        move(x() + _dx, y());
        if (auto layout = getBlockLayout())
            layout->shiftHorizontally(_dx);
    }

    bool GenericBlock::updateWith(IItemBlock* _other)
    {
        if (!_other)
            return false;
        const auto text = _other->getSourceText();
        if (text == getSourceText())
            return false;
        setText(text);
        return true;
    }

    void GenericBlock::stretchToWidth(int _width)
    {
        auto geometry = getBlockGeometry();
        if (isCenterAligned())
        {
            shiftHorizontally((_width - geometry.width()) / 2);
            return;
        }
        geometry.setWidth(_width);
        resizeBlock(geometry.size());
        setGeometry(geometry);
    }

    QRect GenericBlock::getBlockGeometry() const
    {
        if (auto layout = getBlockLayout())
            return layout->getBlockGeometry();
        return QRect();
    }

    void GenericBlock::resetLayoutCache()
    {
        if (auto layout = getBlockLayout())
            layout->resetCache();
    }

    void GenericBlock::resizeBlock(const QSize& _size)
    {
        if (auto layout = getBlockLayout())
            layout->resizeBlock(_size);
        updateContentSize(_size);
    }

    void GenericBlock::updateContentSize(const QSize& _size)
    {
        if (auto layout = getBlockLayout())
            layout->updateContentSize(_size);
    }

    QSize GenericBlock::sizeHint() const
    {
        if (auto layout = getBlockLayout())
            return layout->blockSizeHint();
        return QSize(-1, 0);
    }

    int64_t GenericBlock::getMessageId() const
    {
        return messageId_ != -1 ? messageId_ : getParentMessageId();
    }

    int64_t GenericBlock::getParentMessageId() const
    {
        return parent_ ? parent_->getId() : -1;
    }

    QString GenericBlock::getChatAimid() const
    {
        return parent_ ? parent_->getChatAimId() : QString();
    }

    Utils::ContactKey GenericBlock::getChatKey() const
    {
        return parent_ ? parent_->getContactKey() : Utils::ContactKey();
    }

    bool GenericBlock::isOutgoing() const
    {
        return parent_ && parent_->isOutgoing();
    }

    bool GenericBlock::isStandalone() const
    {
        return parent_ && parent_->getBlocks().size() == 1 && parent_->getBlocks().front()->canBeStandalone();
    }

    void GenericBlock::notifyBlockContentsChanged()
    {
        if (auto layout = getBlockLayout())
            layout->onBlockContentChanged();
        if (parent_)
            parent_->onBlockSizeChanged();
        updateGeometry();
        update();
    }

    void GenericBlock::showPersonTooltip(const QString& _aimId, const QRect& _globalRect)
    {
        personTooltip_->show(generic_block_detail::personTooltipKind, Data::FString(_aimId), _globalRect, 0, 0);
        tooltipShown_ = true;
    }

    void GenericBlock::hidePersonTooltip()
    {
        personTooltip_->hide();
        tooltipShown_ = false;
    }

    void GenericBlock::mousePressEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::LeftButton)
            mousePressPos_ = _e->pos();
        QWidget::mousePressEvent(_e);
    }

    void GenericBlock::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->pos() == mousePressPos_)
            Q_EMIT clicked();
        QWidget::mouseReleaseEvent(_e);
    }

    void GenericBlock::wheelEvent(QWheelEvent* _e)
    {
        if (_e->pixelDelta().isNull() && _e->angleDelta().isNull())
        {
            _e->accept();
            return;
        }
        QWidget::wheelEvent(_e);
    }

    void GenericBlock::enterEvent(QEvent* _e)
    {
        if (parent_)
            parent_->onHoveredBlockChanged(this);
        QWidget::enterEvent(_e);
    }

    void GenericBlock::paintEvent(QPaintEvent* _e)
    {
        if (!initialized_)
            return;
        {
            QPainter p(this);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::NoBrush);
            drawBlock(p, _e->rect(), quoteAnimation_ ? quoteAnimation_->getQuoteColor() : QColor());
        }
        QWidget::paintEvent(_e);
    }

    bool replaceBlockWithText(ComplexMessageItem* _owner, std::vector<IItemBlock*>& _blocks, IItemBlock* _block, bool _useSourceText)
    {
        auto it = std::find(_blocks.begin(), _blocks.end(), _block);
        if (it == _blocks.end())
            return false;

        const auto text = _useSourceText ? _block->getSourceText() : Data::FString(_block->getPlaceholderText());
        auto textBlock = new TextBlock(_owner, text);
        *it = textBlock;
        textBlock->onActivityChanged(true);
        textBlock->show();
        _block->deleteLater();

        // neighbouring texts read as one text
        for (size_t i = 0; i < _blocks.size(); ++i)
        {
            if (_blocks[i]->getContentType() != blockText)
                continue;
            size_t j = i + 1;
            while (j < _blocks.size() && _blocks[j]->getContentType() == blockText)
                ++j;
            if (j - i > 1)
            {
                Data::FString joined = _blocks[i]->getSourceText();
                for (size_t k = i + 1; k < j; ++k)
                {
                    joined += _blocks[k]->getSourceText();
                    _blocks[k]->deleteLater();
                }
                _blocks.erase(_blocks.begin() + i + 1, _blocks.begin() + j);
                _blocks[i]->setText(joined);
            }
        }
        return true;
    }
} // namespace Ui::ComplexMessage
