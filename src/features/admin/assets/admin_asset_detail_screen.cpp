/*
 * Shows one asset from two providers: its own, whose values fill() turns into facts and buttons,
 * and the list's, which is asked only for the right to manage. A change in either ends in
 * showManaging(), which sets what is visible and enabled. renew() and remove() run through
 * AdminAction, whose busy callback sets m_acting; edit() opens the form instead and has the asset
 * loaded again afterwards.
 */
#include "features/admin/assets/admin_asset_detail_screen.h"

#include "core/open_external.h"
#include "data/admin/admin_assets_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_detail_column.h"
#include "features/admin/assets/admin_asset_form_screen.h"
#include "features/admin/assets/asset_display.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace admin_asset_detail_screen {

// Only a missing text becomes the dash; one that is present but empty stays blank.
QString orDash(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("—");
}

QString keeper(const AdminAsset &asset)
{
    if (!asset.responsibleName) {
        return QStringLiteral("Nobody set");
    }
    // A missing job title and an empty one are treated alike, so no empty brackets follow the
    // name.
    const QString title = asset.responsibleJobTitle.value_or(QString());
    return title.isEmpty() ? *asset.responsibleName
                           : *asset.responsibleName + QStringLiteral(" (") + title + u')';
}

/// The state badge on a line of its own, at its start.
QWidget *badgeLine(const AdminAsset &asset)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(asset_display::stateBadge(asset, line));
    row->addStretch(1);
    return line;
}

QLabel *notesText(const QString &notes)
{
    auto *text = new QLabel(notes);
    text->setObjectName(QStringLiteral("assetNotes"));
    // Without this QLabel guesses the format, and notes that look like HTML would be rendered
    // instead of shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return text;
}

} // namespace admin_asset_detail_screen

AdminAssetDetailScreen::AdminAssetDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Asset"), parent)
    , m_id(id)
    , m_edit(addTitleAction(
          QStringLiteral("edit_outlined"), QStringLiteral("Edit asset"), [this] { edit(); }))
    , m_delete(addTitleAction(
          QStringLiteral("delete_outline"), QStringLiteral("Delete asset"), [this] { remove(); }))
{
    m_edit->setObjectName(QStringLiteral("editAsset"));
    m_delete->setObjectName(QStringLiteral("deleteAsset"));
    watch(adminAssetProvider(id),
        [this](const AdminAsset &asset, AdminDetailColumn &column) { fill(asset, column); });
    // The right to manage can arrive or change after the asset is shown, so the list has its own
    // subscription; the direct call after it covers what is known already.
    m_listWatch = providers().listen(adminAssetsProvider, [this] { showManaging(); });
    showManaging();
}

AdminAssetDetailScreen::~AdminAssetDetailScreen() = default;

bool AdminAssetDetailScreen::canManage() const
{
    // Unknown (no page yet, or none to be had) counts as yes: the server still decides.
    const AsyncValue<AdminAssetPage> &page = providers().read(adminAssetsProvider);
    return !page.hasValue() || page.value().canManage;
}

void AdminAssetDetailScreen::fill(const AdminAsset &asset, AdminDetailColumn &column)
{
    using namespace admin_asset_detail_screen;
    column.addTitle(asset.name)->setObjectName(QStringLiteral("assetName"));
    column.addWidget(badgeLine(asset));
    column
        .addFacts({ { QStringLiteral("Category"), asset.categoryLabel },
            { QStringLiteral("Bought from"), orDash(asset.vendor) },
            { QStringLiteral("Account"), orDash(asset.account) },
            { QStringLiteral("Bought on"), asset_display::day(asset.purchasedAt) },
            { QStringLiteral("Ends on"), asset_display::day(asset.expiresAt) },
            { QStringLiteral("Billing"), asset.cycleLabel },
            { QStringLiteral("Cost"), asset_display::cost(asset) },
            { QStringLiteral("Auto-renews"),
                asset.autoRenew ? QStringLiteral("Yes") : QStringLiteral("No") },
            { QStringLiteral("Looked after by"), keeper(asset) } })
        ->setObjectName(QStringLiteral("assetFacts"));
    if (asset.notes && !asset.notes->isEmpty()) {
        column.addCard(notesText(*asset.notes))->setObjectName(QStringLiteral("notesCard"));
    }
    // Reset before the condition: after a refill without an address openButton() must be null, not
    // the button of the fill before.
    m_open = nullptr;
    if (asset.purchaseUrl && !asset.purchaseUrl->isEmpty()) {
        m_open = column.addFootButton(
            QStringLiteral("Open where it is bought"), QStringLiteral("open_in_new"),
            [this] { openPurchasePlace(); }, QuibVariant::secondary);
        m_open->setObjectName(QStringLiteral("openPurchasePlace"));
    }
    // Cleared likewise, since showManaging() touches the button whenever the pointer is set.
    m_renew = nullptr;
    if (asset.canRenew) {
        m_renew = column.addFootButton(
            QStringLiteral("Paid again: renew"), QStringLiteral("autorenew"), [this] { renew(); },
            QuibVariant::primary, m_acting);
        m_renew->setObjectName(QStringLiteral("renewAsset"));
    }
    // Comes last because it also sets the renew button just made, and a fill in the middle of an
    // action must leave that button disabled.
    showManaging();
}

void AdminAssetDetailScreen::showManaging()
{
    const bool manage = canManage();
    offerTitleActions(manage);
    m_edit->setEnabled(!m_acting);
    m_delete->setEnabled(!m_acting);
    if (m_renew) {
        m_renew->setVisible(manage);
        m_renew->setEnabled(!m_acting);
    }
}

void AdminAssetDetailScreen::setActing(bool acting)
{
    // Stored first, as showManaging() reads it. The renew button turns busy whichever action runs,
    // a deletion included.
    m_acting = acting;
    if (m_renew) {
        m_renew->setBusy(acting);
    }
    showManaging();
}

void AdminAssetDetailScreen::openPurchasePlace()
{
    // Read at the click instead of captured in fill(), so the address is the current one.
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (!value.hasValue() || !value.value().purchaseUrl) {
        return;
    }
    // Strict parsing refuses a malformed address, where QUrl's tolerant default would try to
    // repair it.
    const QUrl url(*value.value().purchaseUrl, QUrl::StrictMode);
    if (url.isValid()) {
        openExternal(url, LinkPolicy::web); // anything but a web address opens nothing
    }
}

void AdminAssetDetailScreen::renew()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    // Checked here as well as on the buttons, because the method is public and can be called while
    // they are disabled or hidden. A permission not yet known lets it through.
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    const AdminAsset &asset = value.value();
    // The request captures the repository and the id, not the screen, so sending it reads no
    // member. Refreshing the asset's provider lets fill() show the new end date.
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Renew ") + asset.name,
            .message = QStringLiteral("Mark it as bought today. The end date moves one billing "
                                      "cycle (")
                + asset.cycleLabel.toLower() + QStringLiteral(") later."),
            .confirmLabel = QStringLiteral("Renew") })
        .busy([this](bool busy) { setActing(busy); })
        .refresh({ adminAssetProvider(m_id) })
        .send([repository = &providers().read(adminAssetsRepositoryProvider), id = m_id] {
            return repository->renew(id);
        });
}

void AdminAssetDetailScreen::remove()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    // Closes the page where renew() refreshes it: after a deletion there is no asset left to load.
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Delete asset"),
            .message = QStringLiteral("Delete ") + value.value().name + u'?',
            .confirmLabel = QStringLiteral("Delete"),
            .variant = QuibVariant::danger })
        .busy([this](bool busy) { setActing(busy); })
        .closePage()
        .send([repository = &providers().read(adminAssetsRepositoryProvider), id = m_id] {
            return repository->remove(id);
        });
}

void AdminAssetDetailScreen::edit()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    // The form takes its own copy, so a reload behind it does not alter what is being edited.
    openThenRefresh(new AdminAssetFormScreen(value.value()), adminAssetProvider(m_id));
}
