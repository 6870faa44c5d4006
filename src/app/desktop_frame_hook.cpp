/*
 * Builds the frame here, so callers need not include the frame's header.
 */
#include "app/desktop_frame_hook.h"

#include "features/shell/desktop_frame.h"
#include "widgets/pages/navigator.h"

QWidget *frameAroundNavigator(Navigator *navigator, QWidget *parent)
{
    return new DesktopFrame(navigator, parent);
}
