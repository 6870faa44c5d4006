#pragma once

#include "core/providers/provider_container.h"
#include "widgets/pages/page_scaffold.h"

#include <QString>
#include <functional>
#include <vector>

class CountPill;
class QuibCard;

/// One tile of the system hub: its label, its icon, and the page it opens.
struct SysTile
{
    QString label;
    QString icon;
    std::function<QWidget *()> open;
};

/// The hub behind the admin "Settings" destination: one card per tile (systemTiles()), the
/// first, "Error logs", with a red count of the unresolved logs under the error-log filter
/// chosen last.
class AdminSystemScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminSystemScreen(std::vector<SysTile> tiles, QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<QuibCard *> &tiles() const { return m_tiles; }
    /// The count on "Error logs"; hidden below 1.
    [[nodiscard]] CountPill *errorBadge() const { return m_errorBadge; }

private:
    void showErrorCount();

    std::vector<QuibCard *> m_tiles;
    CountPill *m_errorBadge = nullptr;
    ProviderContainer *m_container;
    ProviderSubscription m_errorLogs;
};
