#pragma once

#include <vector>

#include "gui/main_window/history_control/complex_message/TextSplitter.h"
#include "gui/types/message.h"

class QWidget;

namespace Ui::ComplexMessage
{
    class ComplexMessageItem;
    class IItemBlock;

    // What a block list is built for: the message's own content, a reply or a forward.
    enum class BuildMode
    {
        own = 0,
        quote = 1,
        forward = 2,
    };

    // The row of a message: its quotes, its text cut into parts and one block per part, with the
    // sender, time and bot buttons. _itemMode 1 builds it only to read its texts.
    ComplexMessageItem* makeComplexItem(QWidget* _parent, const Data::MessageBuddy& _msg, int _itemMode = 0);

    // One block per part; parts that make no block are skipped.
    std::vector<IItemBlock*> makeBlocks(const SplitResult& _split, ComplexMessageItem* _item, int _firstIndex, BuildMode _mode);

    // The media kind a link preview is asked for, from the link's file extension: 1 video,
    // 0 image, 2 GIF, 3 a page.
    int linkMediaKind(const QString& _url);

    // A poll or task question: media links replaced by words.
    QString formatPartsText(const QString& _text);
} // namespace Ui::ComplexMessage
