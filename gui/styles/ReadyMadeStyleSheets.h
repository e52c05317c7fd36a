#pragma once

#include <QString>

// The ready-made sheets themselves are operations of Styling::ThemeParameters.
namespace Styling
{
    // The context-menu sheet with its sizes and arrow filled in; its colour tokens are left.
    QString makeContextMenuQss(int _itemHeight, int _paddingLeft, int _paddingRight, int _iconPadding, const QString& _arrowPath);
} // namespace Styling
