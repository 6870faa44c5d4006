#include "features/admin/vpn/vpn_card_parts.h"

#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "theme/theme_colors.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vpn_card {

QWidget *titleLine(const QString &title, QWidget *badge)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QLabel *text = labels::styled(title, { 15, QFont::Bold, ThemeColors::onSurface });
    text->setObjectName(QStringLiteral("vpnCardTitle"));
    row->addWidget(text, 1);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    return line;
}

std::function<void(bool)> busyOf(QuibButton *button)
{
    return [guarded = QPointer<QuibButton>(button)](bool busy) {
        if (guarded) {
            guarded->setBusy(busy);
        }
    };
}

void openCustomer(QWidget *from, qint64 id, std::function<void()> onClosed)
{
    openThen(new VpnCustomerScreen(id), vpnPageOf(from), [onClosed](bool) {
        if (onClosed) {
            onClosed();
        }
    });
}

QVBoxLayout *column(QWidget *child)
{
    auto *lines = new QVBoxLayout(child);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    return lines;
}

} // namespace vpn_card

VpnCardButtons::VpnCardButtons(QWidget *parent)
    : QWidget(parent)
{
    new FlowLayout(8, this);
}

QuibButton *VpnCardButtons::add(const QString &label, const char *name,
    std::function<void()> onPressed, QuibVariant variant, const QColor &tint)
{
    auto *button = new QuibButton(label, std::move(onPressed), variant);
    button->setObjectName(QLatin1String(name));
    if (tint.isValid()) {
        button->setTint(tint);
    }
    layout()->addWidget(button);
    m_buttons.append(button);
    return button;
}

void VpnCardButtons::setBusy(QuibButton *acting, bool busy)
{
    for (QuibButton *button : std::as_const(m_buttons)) {
        if (button == acting) {
            button->setBusy(busy);
        } else {
            button->setEnabled(!busy);
        }
    }
}

AdminAction VpnCardButtons::action(QuibButton *acting, std::function<void()> onDone)
{
    // The card may be rebuilt while the action asks or sends; only its buttons are guarded.
    const QPointer<VpnCardButtons> self(this);
    const QPointer<QuibButton> button(acting);
    AdminAction action(vpnPageOf(this));
    action.busy([self, button](bool busy) {
        if (self && button) {
            self->setBusy(button, busy);
        }
    });
    if (onDone) {
        action.reload(std::move(onDone));
    }
    return action;
}

void addOpenCustomer(VpnCardButtons *buttons, const std::optional<VpnCustomerRef> &customer,
    std::function<void()> onClosed)
{
    if (!customer) {
        return;
    }
    const std::optional<qint64> id = customer->id.value;
    QuibButton *open = buttons->add(QStringLiteral("Open customer"), "openCustomer", {});
    if (!id) {
        setFaded(open, true); // no page to open for a customer without a numeric id
        return;
    }
    open->setOnPressed([open, id = *id, onClosed] { vpn_card::openCustomer(open, id, onClosed); });
}
