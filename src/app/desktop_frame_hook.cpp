#include "app/desktop_frame_hook.h"

#include "app/navigator.h"

QWidget *frameAroundNavigator(Navigator *navigator, QWidget *)
{
    return navigator;
}
