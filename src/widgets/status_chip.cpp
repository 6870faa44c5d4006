/*
 * Passes the status word and parent straight on to QuibStatusBadge.
 */
#include "widgets/status_chip.h"

StatusChip::StatusChip(const QString &status, QWidget *parent)
    : QuibStatusBadge(status, parent)
{ }
