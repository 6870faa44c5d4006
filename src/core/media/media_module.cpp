/*
 * Both functions reach the same slot, a function-local static built on first use, so they work
 * even during other files' static initialisation.
 */
#include "core/media/media_module.h"

#include "core/loadable_module.h"

namespace {

loadable_module::Slot<MediaModule> &slot()
{
    static loadable_module::Slot<MediaModule> module(
        "libzelqa_media_module.so", "zelqa_media_module", false);
    return module;
}

} // namespace

namespace media_module {

const MediaModule *get()
{
    return slot().get();
}

void useLinked(const MediaModule *linked)
{
    slot().useLinked(linked);
}

} // namespace media_module
