#include "gui/main_window/history_control/complex_message/TextBlock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "common.shared/utils/testing.h"
#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PersonTooltip.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "libspellcheck/src/SpellCheckEngine.h"

namespace Ui::ComplexMessage
{
    namespace text_block_detail
    {
        using TextRendering::TextWord;

        constexpr int timeSpacing = 8;
        constexpr int timeLineSpacing = 4;

        bool spellCheckAllowed()
        {
            auto settings = Ui::getGuiSettings();
            return Utils::isSpellCheckEnabled() && (!settings || settings->getBoolValue("settings_spell_check", true));
        }

        bool bigEmojiSetting()
        {
            auto settings = Ui::getGuiSettings();
            return !settings || settings->getBoolValue("allow_big_emoji", true);
        }

        bool isGroupChat(const QString& _aimId)
        {
            auto model = Logic::GetContactListModel();
            return model && model->isChat(_aimId);
        }

        bool isBotChat(const QString& _aimId)
        {
            auto model = Logic::GetContactListModel();
            return model && model->isBot(_aimId);
        }

        // Every word of the unit, paragraphs walked into, in text order.
        template <typename F> void forEachWord(const TextRendering::BlocksVector& _blocks, F&& _f)
        {
            for (const auto& b : _blocks)
            {
                if (auto para = dynamic_cast<TextRendering::TextDrawingParagraph*>(b.get()))
                {
                    forEachWord(para->getBlocks(), _f);
                    continue;
                }
                for (auto& w : b->getWords())
                    _f(w);
            }
        }

        bool isSpellCheckable(const TextWord& _w)
        {
            if (_w.type != TextWord::WordKind::Text || !_w.link.isEmpty())
                return false;
            return !_w.view.containsFormat(core::data::format_type::underline) && !_w.view.containsFormat(core::data::format_type::pre);
        }

        std::vector<TextWord::Syllable>& rangesOf(TextWord& _w)
        {
            return _w.getSyllables();
        }
    } // namespace text_block_detail

    QSize TextBlockLayout::setBlockGeometryInternal(const QRect& _geometry)
    {
        QLayout::setGeometry(_geometry);
        const int width = _geometry.width();
        if (width <= 0)
            return _geometry.size();

        auto block = qobject_cast<TextBlock*>(parentWidget());
        if (width != lastWidth_ && block && block->textUnit())
        {
            ++measureCount_;
            auto unit = block->textUnit();
            unit->getHeight(width, TextRendering::MeasureMode::Again);
            QSize size(unit->getMaxLineWidth(), unit->cachedSize().height());

            // only the time changes the unit's own size, and only in the item's last block
            auto item = block->getParentComplexMessage();
            auto time = item ? item->getTimeWidget() : nullptr;
            if (time && item->isLastBlock(block) && unit->getLinesCount() > 0)
            {
                const bool singleLine = unit->getLinesCount() == 1;
                const bool pre = unit->hasPreParagraph();
                if (singleLine && !pre)
                    size.setWidth(unit->desiredWidth());

                const int timeWidth = time->width() + Utils::scaleValue(text_block_detail::timeSpacing);
                const int timeLine = time->height() + Utils::scaleValue(text_block_detail::timeLineSpacing);
                if (pre)
                    size.rheight() += timeLine;
                else if (singleLine && width - size.width() >= timeWidth)
                    size.rwidth() += timeWidth;
                else if (size.width() - unit->getLastLineWidth() < timeWidth)
                    size.rheight() += timeLine;
            }
            size_ = size;
            lastWidth_ = width;
        }
        return size_.expandedTo(QSize(1, 1));
    }

    TextBlock::TextBlock(ComplexMessageItem* _parent, const QString& _text, bool _allowBigEmoji)
        : GenericBlock(_parent, Data::FString(_text), MenuFlagCopyable, false), layout_(new TextBlockLayout()),
          allowBigEmoji_(_allowBigEmoji)
    {
        setUp();
    }

    TextBlock::TextBlock(ComplexMessageItem* _parent, const Data::FStringView& _text, bool _allowBigEmoji, bool _hasText)
        : GenericBlock(_parent, _text.toFString(), MenuFlagCopyable, false), layout_(new TextBlockLayout()), allowBigEmoji_(_allowBigEmoji),
          hasText_(_hasText)
    {
        setUp();
    }

    TextBlock::~TextBlock() = default;

    void TextBlock::setUp()
    {
        auto item = getParentComplexMessage();
        Testing::markForAutomation(this, QStringLiteral("AS HistoryPage messageText ") + QString::number(item ? item->getId() : -1));
        setLayout(layout_);

        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::emojiSizeChanged, this, &TextBlock::onEmojiSizeChanged);
        connect(&hub, &Utils::InterConnector::botCommandsDisabledChatsUpdated, this, &TextBlock::onBotCommandsDisabledChanged);
        if (item)
            connect(item, &ComplexMessageItem::contextMenuOpened, this, &GenericBlock::hidePersonTooltip);

        if (item && item->parentWidget())
            rebuildTextUnit();
        cachedDesiredWidth_ = -1;
    }

    QFont TextBlock::textFont() const
    {
        return Fonts::appFont(Utils::scaleValue(Fonts::adjustFontSize(15)), Fonts::adjustFontWeight(Fonts::FontWeight::Normal));
    }

    void TextBlock::rebuildTextUnit()
    {
        using namespace TextRendering;
        auto item = getParentComplexMessage();
        const auto mentions = item ? item->getMentions() : Data::MentionMap();
        textUnit_ =
            createTextUnitFromFormatted(GenericBlock::getSourceText(), mentions, LinkDetection::LINKS_ON, LineFeedHandling::KEEP_BREAKS,
                                        allowBigEmoji_ ? EmojiSizing::EMOJI_ENLARGED : EmojiSizing::EMOJI_NORMAL, 3);
        linkWords_.clear();
        if (!textUnit_)
            return;

        const auto chat = getChatAimid();
        TextUnitParams params;
        params.font_ = textFont();
        params.monospaceFont_ = Fonts::appFont(Utils::scaleValue(Fonts::adjustFontSize(14)), Fonts::FontFamily::ROBOTO_MONO,
                                               Fonts::adjustFontWeight(Fonts::FontWeight::Normal));
        params.color_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
        params.linkColor_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY);
        params.selectionColor_ = Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY_BRIGHT_HOVER, chat);
        params.highlightColor_ = Styling::ThemeColorKey(Styling::StyleVariable::SECONDARY_RAINBOW_WARNING);
        params.linksStyle_ = LinkUnderlineMode::ByTheme;
        textUnit_->init(params);
        textUnit_->setHighlightedTextColor(Styling::ThemeColorKey(Styling::StyleVariable::GHOST_PRIMARY));
        textUnit_->setLineSpacing(0);

        const bool group = text_block_detail::isGroupChat(chat);
        if (group)
            botCommandsDisabled_ = Utils::InterConnector::instance().isBotCommandsDisabled(chat);
        if (!text_block_detail::isBotChat(chat) && !(group && !botCommandsDisabled_))
            textUnit_->disableCommands();

        refreshLinkWords();
        if (spellCheckOn_)
            startSpellChecking();
    }

    void TextBlock::refreshLinkWords()
    {
        linkWords_ = textUnit_ ? TextRendering::collectLinkWords(*textUnit_) : std::vector<const TextRendering::TextWord*>();
    }

    void TextBlock::refresh()
    {
        cachedDesiredWidth_ = -1;
        layout_->resetCache();
        notifyBlockContentsChanged();
        update();
    }

    QPoint TextBlock::toUnit(const QPoint& _globalPos) const
    {
        return mapFromGlobal(_globalPos);
    }

    void TextBlock::clearSelection()
    {
        if (textUnit_)
            textUnit_->clearSelection();
        update();
    }

    int TextBlock::getMenuFlags(const QPoint& _globalPos) const
    {
        int flags = GenericBlock::getMenuFlags(_globalPos);
        if (!textUnit_ || !text_block_detail::spellCheckAllowed())
            return flags;
        const auto word = textUnit_->getWordAt(toUnit(_globalPos), true);
        if (!word)
            return flags;
        if (!TextRendering::isSpellCheckSkipped(*word) || (word->syllable && word->syllable->misspelled))
            flags |= MenuFlagSpellItems;
        return flags;
    }

    Data::FString TextBlock::getSelectedText(bool, TextDestination _dest) const
    {
        if (!textUnit_)
            return {};
        if (textUnit_->isAllSelected() && _dest == TextDestination::quote)
            return getSourceText();
        return textUnit_->getSelectedText(_dest == TextDestination::quote ? TextRendering::TextWord::TextMode::Source
                                                                          : TextRendering::TextWord::TextMode::Visible);
    }

    Data::FString TextBlock::getEditableText() const
    {
        return textUnit_ ? textUnit_->getSourceText() : GenericBlock::getEditableText();
    }

    QString TextBlock::getTextForCopy() const
    {
        return textUnit_ ? textUnit_->getText() : GenericBlock::getTextForCopy();
    }

    bool TextBlock::isSelected() const
    {
        return textUnit_ && textUnit_->isSelected();
    }

    bool TextBlock::isAllSelected() const
    {
        return textUnit_ && textUnit_->isAllSelected();
    }

    void TextBlock::selectByPos(const QPoint& _from, const QPoint& _to, bool)
    {
        if (!textUnit_)
            return;
        textUnit_->select(toUnit(_from), toUnit(_to));
        update();
    }

    void TextBlock::selectAll()
    {
        if (textUnit_)
            textUnit_->selectAll();
        update();
    }

    bool TextBlock::updateFriendly(const QString& _aimId, const QString& _friendly)
    {
        if (!textUnit_ || _aimId.isEmpty() || _friendly.isEmpty())
            return false;
        const auto& mentions = textUnit_->getMentions();
        const auto it = mentions.find(_aimId);
        if (it == mentions.end() || it->second == _friendly)
            return false;
        auto item = getParentComplexMessage();
        auto updated = item ? item->getMentions() : mentions;
        updated[_aimId] = _friendly;
        textUnit_->setTextAndMentions(GenericBlock::getSourceText(), updated);
        refreshLinkWords();
        refresh();
        if (spellCheckOn_)
            startSpellChecking();
        return true;
    }

    bool TextBlock::isOverLink(const QPoint& _globalPos) const
    {
        return textUnit_ && textUnit_->isOverLink(toUnit(_globalPos));
    }

    QStringList TextBlock::getLinks() const
    {
        QStringList links;
        for (auto w : linkWords_)
            links.push_back(w->getText());
        return links;
    }

    bool TextBlock::pressed(const QPoint& _globalPos)
    {
        if (!textUnit_)
            return false;
        if (tripleClickTimer_ && tripleClickTimer_->isActive())
        {
            tripleClickTimer_->stop();
            textUnit_->selectAll();
            textUnit_->fixSelection();
            update();
            return true;
        }
        return textUnit_->isOverLink(toUnit(_globalPos));
    }

    bool TextBlock::clicked(const QPoint& _globalPos)
    {
        if (!textUnit_)
            return false;
        textUnit_->clicked(toUnit(_globalPos));
        return true;
    }

    void TextBlock::releaseSelection()
    {
        if (textUnit_)
            textUnit_->releaseSelection();
    }

    void TextBlock::doubleClicked(const QPoint& _globalPos, std::function<void(bool)> _callback)
    {
        if (!textUnit_)
            return;
        if (textUnit_->isAllSelected())
        {
            if (_callback)
                _callback(true);
            return;
        }
        textUnit_->doubleClicked(toUnit(_globalPos), true,
                                 [this, _callback](bool _result)
                                 {
                                     if (_callback)
                                         _callback(_result);
                                     if (!_result)
                                         return;
                                     if (!tripleClickTimer_)
                                     {
                                         tripleClickTimer_ = new QTimer(this);
                                         tripleClickTimer_->setSingleShot(true);
                                         tripleClickTimer_->setInterval(QApplication::doubleClickInterval());
                                     }
                                     tripleClickTimer_->start();
                                 });
        update();
    }

    LinkInfo TextBlock::getLinkInfoAt(const QPoint& _globalPos) const
    {
        if (!textUnit_)
            return {};
        const auto hit = textUnit_->getLink(toUnit(_globalPos));
        return {hit.target, hit.text, hit.rect};
    }

    std::optional<WordInfo> TextBlock::getWordAt(const QPoint& _globalPos) const
    {
        if (!textUnit_)
            return std::nullopt;
        const auto word = textUnit_->getWordAt(toUnit(_globalPos), true);
        if (!word)
            return std::nullopt;
        QString text = word->word.getVisibleTextView().toString();
        if (text.isEmpty())
            text = word->word.getText();
        if (word->syllable)
            text = text.mid(word->syllable->offset, word->syllable->length);
        return WordInfo{text, word->syllable ? word->syllable->offset : 0};
    }

    bool TextBlock::replaceWordAt(const QString& _word, const QString& _replacement, const QPoint& _globalPos)
    {
        if (!textUnit_)
            return false;
        const auto p = toUnit(_globalPos);
        return textUnit_->replace(_word, Data::FString(_replacement), p.x(), p.y());
    }

    int TextBlock::desiredWidth(int _width) const
    {
        if (cachedDesiredWidth_ >= 0 && cachedForWidth_ == _width)
            return cachedDesiredWidth_;
        cachedForWidth_ = _width;
        if (!textUnit_)
            return cachedDesiredWidth_ = 0;

        if (textUnit_->cachedSize().isEmpty())
            textUnit_->getHeight(_width);
        int result = textUnit_->desiredWidth();

        auto item = getParentComplexMessage();
        auto time = item ? item->getTimeWidget() : nullptr;
        if (time && isTimeInsideBlock() && item->isLastBlock(this) && !textUnit_->isEmpty())
        {
            const int timeWidth = time->width() + Utils::scaleValue(text_block_detail::timeSpacing);
            if (textUnit_->isBigEmojiOnly())
                result = std::max(result, timeWidth);
            else if (result < _width)
                result += timeWidth;
            else if (result != 0 && result != _width)
                result = _width % result;
        }
        return cachedDesiredWidth_ = result;
    }

    void TextBlock::setText(const Data::FString& _text)
    {
        setSourceText(_text);
        rebuildTextUnit();
        refresh();
    }

    void TextBlock::startSpellChecking()
    {
        const auto me = Ui::getMyInfo() ? Ui::getMyInfo()->aimId() : QString();
        spellCheckOn_ = !me.isEmpty() && getSenderAimid() == me;
        if (!textUnit_ || !spellCheckOn_ || !text_block_detail::spellCheckAllowed())
            return;

        auto engine = SpellChecking::SpellCheckEngine::instance();
        connect(engine, &SpellChecking::SpellCheckEngine::misspelled, this, &TextBlock::onMisspelled, Qt::UniqueConnection);
        if (spellCompleted_)
            disconnect(spellCompleted_);
        spellCompleted_ = connect(engine, &SpellChecking::SpellCheckEngine::completed, this, &TextBlock::onSpellCheckCompleted);

        int n = 0;
        text_block_detail::forEachWord(textUnit_->getBlocks(),
                                       [&n, engine, this](TextRendering::TextWord& _w)
                                       {
                                           _w.setHasSpellErrors(false);
                                           const auto text = _w.getText();
                                           const bool checkable = text_block_detail::isSpellCheckable(_w);
                                           for (auto& r : text_block_detail::rangesOf(_w))
                                           {
                                               r.misspelled = false;
                                               if (checkable)
                                                   engine->spellCheck(text.mid(r.offset, r.length), n, this);
                                               ++n;
                                           }
                                       });
        engine->spellCheck(QString(), -1, this);
    }

    void TextBlock::onMisspelled(QObject* _object, const QString& _word, int _offset, bool _needMarkAsMisspelled)
    {
        if (_object != this || !textUnit_)
            return;
        int n = 0;
        bool done = false;
        text_block_detail::forEachWord(textUnit_->getBlocks(),
                                       [&](TextRendering::TextWord& _w)
                                       {
                                           if (done)
                                               return;
                                           const auto text = _w.getText();
                                           for (const auto r : text_block_detail::rangesOf(_w))
                                           {
                                               if (n++ != _offset || text.mid(r.offset, r.length) != _word)
                                                   continue;
                                               if (_w.markAsMisspelled(r.offset, r.length))
                                               {
                                                   _w.setHasSpellErrors(_needMarkAsMisspelled);
                                                   done = true;
                                                   return;
                                               }
                                           }
                                       });
    }

    void TextBlock::onSpellCheckCompleted(QObject* _object)
    {
        if (_object != this || !textUnit_)
            return;
        textUnit_->getHeight(textUnit_->cachedSize().width(), TextRendering::MeasureMode::Again);
        refresh();
        if (spellCompleted_)
            disconnect(spellCompleted_);
    }

    void TextBlock::updateStyle()
    {
        rebuildTextUnit();
        refresh();
    }

    void TextBlock::highlight(const highlightsV& _highlights)
    {
        if (!textUnit_)
            return;
        textUnit_->setHighlighted(std::vector<QString>(_highlights.begin(), _highlights.end()));
        update();
    }

    void TextBlock::removeHighlight()
    {
        if (!textUnit_)
            return;
        textUnit_->setHighlighted(false);
        update();
    }

    bool TextBlock::updateWith(IItemBlock* _other)
    {
        auto item = getParentComplexMessage();
        Testing::markForAutomation(this, QStringLiteral("AS HistoryPage messageText ") + QString::number(item ? item->getId() : -1));
        return GenericBlock::updateWith(_other);
    }

    bool TextBlock::isNeedStretchToOthers() const
    {
        return textUnit_ && textUnit_->hasPreParagraph();
    }

    void TextBlock::stretchToWidth(int _width)
    {
        if (_width == width())
            return;
        cachedDesiredWidth_ = -1;
        setGeometry(QRect(geometry().topLeft(), QSize(_width, height())));
        if (textUnit_)
            textUnit_->getHeight(_width, TextRendering::MeasureMode::Again);
    }

    void TextBlock::setSpellCheckOn(bool _on)
    {
        if (spellCheckOn_ == _on)
            return;
        spellCheckOn_ = _on;
        rebuildTextUnit();
        refresh();
    }

    void TextBlock::setAllowBigEmoji(bool _allow)
    {
        if (!textUnit_ || _allow == allowBigEmoji_)
            return;
        allowBigEmoji_ = _allow;
        if (textUnit_->hasEmoji())
        {
            rebuildTextUnit();
            refresh();
        }
    }

    int TextBlock::getLastListNumber() const
    {
        return textUnit_ ? textUnit_->getLastListNumber() : 1;
    }

    void TextBlock::onEmojiSizeChanged()
    {
        if (isInsideForward() || isInsideQuote())
            return;
        setAllowBigEmoji(text_block_detail::bigEmojiSetting());
    }

    void TextBlock::onBotCommandsDisabledChanged()
    {
        const auto chat = getChatAimid();
        if (!text_block_detail::isGroupChat(chat))
            return;
        if (Utils::InterConnector::instance().isBotCommandsDisabled(chat) == botCommandsDisabled_)
            return;
        rebuildTextUnit();
        refresh();
    }

    void TextBlock::drawBlock(QPainter& _p, const QRect&, const QColor& _quoteColor)
    {
        if (_quoteColor.isValid())
            _p.fillRect(rect(), _quoteColor);
        if (!textUnit_ || !size().isValid())
            return;
        textUnit_->setOffsets(rect().left(), rect().top());
        textUnit_->draw(_p, TextRendering::ANCHOR_TOP);
    }

    void TextBlock::initialize()
    {
        setMouseTracking(true);
        // a block made before its item had a parent widget gets its text now
        if (!textUnit_)
        {
            rebuildTextUnit();
            refresh();
        }
    }

    void TextBlock::showLinkTooltip(const QString& _url, const QRect& _globalRect)
    {
        const bool mention = _url.startsWith(u"@[") && _url.endsWith(u']');
        if (mention)
        {
            lastTooltipKind_ = 1;
            lastTooltipText_ = _url.mid(2, _url.size() - 3);
            showPersonTooltip(lastTooltipText_, _globalRect);
            return;
        }
        lastTooltipKind_ = 0;
        lastTooltipText_ = _url;
        if (!linkTooltip_)
            linkTooltip_ = new Utils::PersonTooltip(this);
        linkTooltip_->show(0, Data::FString(_url), _globalRect, 2, 0);
    }

    void TextBlock::mouseMoveEvent(QMouseEvent* _e)
    {
        const bool multiselect = Utils::getSelectionManager() && Utils::getSelectionManager()->isMultiselect(getChatKey());
        if (multiselect)
        {
            setCursor(Qt::PointingHandCursor);
        }
        else
        {
            const auto global = _e->globalPos();
            const auto link = getLinkInfoAt(global);
            if (!link.url.isEmpty())
            {
                setCursor(Qt::PointingHandCursor);
                if (!isTooltipActive() && !link.displayText.isEmpty())
                    showLinkTooltip(link.url, QRect(link.rect.topLeft() + mapToGlobal(QPoint(0, 0)), link.rect.size()));
            }
            else
            {
                setCursor(getWordAt(global) ? Qt::IBeamCursor : Qt::ArrowCursor);
                hidePersonTooltip();
                if (linkTooltip_)
                    linkTooltip_->hide();
            }
        }
        GenericBlock::mouseMoveEvent(_e);
    }

    void TextBlock::leaveEvent(QEvent* _e)
    {
        Q_EMIT Utils::InterConnector::instance().stopTooltipTimer();
        if (isTooltipActive())
            hidePersonTooltip();
        if (linkTooltip_)
            linkTooltip_->hide();
        QGuiApplication::restoreOverrideCursor();
        GenericBlock::leaveEvent(_e);
    }

    void TextBlock::resizeEvent(QResizeEvent* _e)
    {
        GenericBlock::resizeEvent(_e);
        cachedDesiredWidth_ = -1;
        update();
    }
} // namespace Ui::ComplexMessage
