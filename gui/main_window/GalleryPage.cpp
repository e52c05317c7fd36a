#include "gui/main_window/GalleryPage.h"

namespace Ui
{
    GalleryPage::GalleryPage(const QString& _aimId, QWidget* _parent) : PageBase(Utils::ContactKey(_aimId), PageKey::Gallery, _parent) {}
} // namespace Ui
