#include "gui/main_window/smiles_menu/Store.h"

namespace Ui
{
    namespace Stickers
    {
        Store::Store(QWidget* _parent) : QWidget(_parent) {}
    } // namespace Stickers
} // namespace Ui
