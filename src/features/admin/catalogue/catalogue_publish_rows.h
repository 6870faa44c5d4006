#pragma once

#include <QString>

class AdminFormScaffold;
class FeaturedSwitch;
class StatusDropdown;

namespace catalogue {

/// The "Status" choice (draft, published, archived) and the "Featured" switch that end a
/// catalogue item's form, bound to the form's own values.
struct PublishRows
{
    StatusDropdown *status;
    FeaturedSwitch *featured;
};

PublishRows addPublishRows(AdminFormScaffold &form, QString &status, bool &featured);

} // namespace catalogue
