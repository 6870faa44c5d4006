/*
 * Adds two inputs to a form and ties them to variables of the caller. Each starts from the
 * variable's current value and writes a change straight back through a reference, so those
 * variables hold the latest choice when the form is saved.
 */
#include "features/admin/catalogue/catalogue_publish_rows.h"

#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_form_scaffold.h"

namespace catalogue {

PublishRows addPublishRows(AdminFormScaffold &form, QString &status, bool &featured)
{
    // The values belong to the form, which outlives the rows it holds.
    auto *statusBox
        = new StatusDropdown(status, [&status](const QString &chosen) { status = chosen; },
            { QStringLiteral("draft"), QStringLiteral("published"), QStringLiteral("archived") });
    statusBox->setObjectName(QStringLiteral("status"));
    form.addInput(QStringLiteral("Status"), statusBox);
    auto *featuredSwitch = new FeaturedSwitch(featured, [&featured](bool on) { featured = on; });
    form.addWidget(featuredSwitch);
    // The callbacks only carry changes from a widget to its variable; these pointers give the
    // caller access to the widgets themselves.
    return { statusBox, featuredSwitch };
}

} // namespace catalogue
