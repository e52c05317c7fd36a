// Search and suggestion messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_search_messages() {}
} // namespace core
