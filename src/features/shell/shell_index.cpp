/*
 * Defines the shared provider of the selected position, starting at 0.
 */
#include "features/shell/shell_index.h"

const StateProvider<int> shellIndexProvider(0);
