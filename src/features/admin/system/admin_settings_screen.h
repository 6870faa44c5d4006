#pragma once

#include "features/admin/system/dev_toggle.h"
#include "widgets/pages/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class BrandPreview;
struct AdminSettings;

/// "Settings": the switch for admins' error details, the branding images and the state of
/// the app downloads. Only the switch changes anything.
class AdminSettingsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminSettingsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until the settings have loaded.
    [[nodiscard]] DevToggle *devToggle() const { return m_devToggle; }

private:
    QWidget *build(const AdminSettings &settings);

    AsyncValueViewBase *m_view = nullptr;
    QPointer<DevToggle> m_devToggle;
};
