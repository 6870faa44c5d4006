/*
 * Feeds, draws and acts on a filtered, searchable list of VPN devices. The query bar and both page
 * loaders share one query provider: page 1 watches it and reloads on a change, and the page
 * callback reads it when called. The delegate paints cards from titleOf() and linesOf(), and
 * spokenOf() puts the same content into one string. Button presses arrive in press(), which opens
 * the customer or starts a row action under the device's id text, the same key the delegate checks
 * to disable the buttons of a busy row.
 */
#include "features/admin/vpn/vpn_devices_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_device_row.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_badge.h"

const StateProvider<VpnListQuery> adminVpnDeviceQueryProvider { VpnListQuery() };

const FutureProvider<AdminList<VpnDevice>> adminVpnDevicesProvider([](Ref ref) {
    const VpnListQuery query = ref.watch(adminVpnDeviceQueryProvider);
    return ref.read(adminVpnRepositoryProvider).devices(query.filter, 1, query.search);
});

namespace vpn_devices_tab {

// These words are both the labels and the keys of the buttons: press() compares the key it
// receives with them, so the three must differ from one another.
const QString kOpenCustomer = QStringLiteral("Open customer");
const QString kRemove = QStringLiteral("Remove");
const QString kAllow = QStringLiteral("Allow again");

/// The card's title: the device's customer, else the device.
QString titleOf(const VpnDevice &device)
{
    return device.customer ? device.customer->title() : vpn_device_row::nameOf(device);
}

QList<admin_person_card::Line> linesOf(const VpnDevice &device)
{
    QList<admin_person_card::Line> lines;
    // The device's name gets a line of its own only when the customer has taken the title;
    // otherwise it would appear twice.
    if (device.customer) {
        lines.append({ vpn_device_row::nameOf(device), CardDelegate::smallColor() });
    }
    lines.append({ vpn_device_row::detailOf(device), CardDelegate::smallColor() });
    if (const std::optional<QString> error = vpn_device_row::errorOf(device)) {
        lines.append({ *error, ThemeColors::dangerText });
    }
    return lines;
}

QString spokenOf(const VpnDevice &device)
{
    QStringList parts { titleOf(device), vpnCap(device.state.text) };
    // Reusing linesOf() keeps this text in step with the painted card, including the error line
    // when there is one.
    for (const admin_person_card::Line &line : linesOf(device)) {
        parts << line.text.trimmed();
    }
    // Blank parts are dropped so that the joined text has no doubled commas.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace vpn_devices_tab

using namespace vpn_devices_tab;

VpnDevicesTab::VpnDevicesTab(QWidget *parent)
    : VpnListPage(QStringLiteral("Devices"), parent)
    , m_delegate(nullptr)
{
    using Delegate = AdminCardDelegate<VpnDevice>;
    setObjectName(QStringLiteral("vpnDevices"));
    setAccessibleName(QStringLiteral("Devices"));
    // The first word of a pair is the chip's value, which reaches the repository as query.filter;
    // the second is the label. The last argument names the starting chip.
    addQueryBar(adminVpnDeviceQueryProvider, QStringLiteral("Customer email, phone or device"),
        { { QStringLiteral("all"), QStringLiteral("All") },
            { QStringLiteral("online"), QStringLiteral("Online now") },
            { QStringLiteral("removed"), QStringLiteral("Removed") },
            { QStringLiteral("errors"), QStringLiteral("With errors") } },
        QStringLiteral("all"));
    m_delegate = new Delegate({ .title = &titleOf,
        .cornerBadge =
            [](const VpnDevice &device) {
                return Delegate::Badge::of(
                    vpnCap(device.state.text), vpn_device_row::appearanceOf(device.state));
            },
        .subtitle = &linesOf,
        .buttons = [this](const VpnDevice &device) -> QList<Delegate::Button> {
            // The key must match the one press() gives to rowAction(). If they differed, the
            // buttons would stay enabled during a request.
            const bool free = !isRowBusy(device.id.text);
            QList<Delegate::Button> buttons;
            if (device.customer) {
                // A customer without a numeric id has no page to open.
                buttons.append({ kOpenCustomer,
                    { kOpenCustomer, {}, card_buttons::Style::outlined,
                        free && device.customer->id.value.has_value() } });
            }
            // Remove and Allow again exclude each other, so a removed device offers the second and
            // a device in any other state the first.
            if (device.state.is(VpnDeviceState::Removed)) {
                buttons.append({ kAllow, { kAllow, {}, card_buttons::Style::outlined, free } });
            } else {
                buttons.append({ kRemove, { kRemove, {}, card_buttons::Style::dangerText, free } });
            }
            return buttons;
        },
        .onButton
        = [this](const VpnDevice &device, const QString &button) { press(device, button); } });
    // No open handler is passed, unlike in the customers list: the customer's page is reached
    // through the card's button.
    watchPages<VpnDevice>(adminVpnDevicesProvider,
        [](ProviderContainer &c, qint64 page) {
            const VpnListQuery query = c.read(adminVpnDeviceQueryProvider);
            return c.read(adminVpnRepositoryProvider).devices(query.filter, page, query.search);
        },
        { .name = QStringLiteral("vpnDeviceList"),
            .emptyText = QStringLiteral("No devices."),
            .delegate = m_delegate,
            .text = &spokenOf });
}

VpnDevicesTab::~VpnDevicesTab() = default;

admin_person_card::Layout VpnDevicesTab::rowLayout(int row) const
{
    const QModelIndex index = model()->index(row, 0);
    const VpnDevice *device = recordAt<VpnDevice>(index);
    // A row without a record, or a list that is not there yet, gives an empty layout. Otherwise
    // the rectangle comes from visualRect(), so the positions depend on how far the list is
    // scrolled.
    if (!device || !list()) {
        return {};
    }
    return m_delegate->layoutAt(*device, list()->visualRect(index), index);
}

void VpnDevicesTab::press(const VpnDevice &device, const QString &button)
{
    // The customer can be dereferenced because the delegate gives this button only to devices that
    // have one. Its numeric id may still be absent, so that is checked before a screen is created.
    if (button == kOpenCustomer) {
        if (const std::optional<qint64> id = device.customer->id.value) {
            openThenRefresh(new VpnCustomerScreen(*id), adminVpnDevicesProvider);
        }
    } else if (button == kRemove) {
        const ReasonPrompt prompt {
            .hint = vpn_device_row::removeHint(), .required = false, .variant = QuibVariant::danger
        };
        // The steps chain in order: the reason prompt supplies the text that sendText() passes on,
        // and the page 1 provider is named for the refresh. The lambda copies the id, as the
        // device is only a reference here.
        rowAction(device.id.text)
            .refresh({ adminVpnDevicesProvider })
            .reason(QStringLiteral("Remove device"), QStringLiteral("Remove device"), prompt)
            .sendText([id = device.id](QString reason) {
                return vpn_device_row::removeDevice(id, std::move(reason));
            });
    } else if (button == kAllow) {
        rowAction(device.id.text).refresh({ adminVpnDevicesProvider }).send([id = device.id] {
            return vpn_device_row::allowDevice(id);
        });
    }
}
