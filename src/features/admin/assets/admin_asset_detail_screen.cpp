#include "features/admin/assets/admin_asset_detail_screen.h"

#include "app/navigator.h"
#include "core/open_external.h"
#include "data/admin_assets_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/assets/admin_asset_form_screen.h"
#include "features/admin/assets/asset_display.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/async_value_view.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace admin_asset_detail_screen {

constexpr int kMaxWidth = 900;

QString orDash(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("—");
}

QString keeper(const AdminAsset &asset)
{
    if (!asset.responsibleName) {
        return QStringLiteral("Nobody set");
    }
    const QString title = asset.responsibleJobTitle.value_or(QString());
    return title.isEmpty() ? *asset.responsibleName : *asset.responsibleName + u" (" + title + u')';
}

QuibCard *factsCard(const AdminAsset &asset, QWidget *parent)
{
    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addWidget(new AdminRow(QStringLiteral("Category"), asset.categoryLabel));
    rows->addWidget(new AdminRow(QStringLiteral("Bought from"), orDash(asset.vendor)));
    rows->addWidget(new AdminRow(QStringLiteral("Account"), orDash(asset.account)));
    rows->addWidget(
        new AdminRow(QStringLiteral("Bought on"), asset_display::day(asset.purchasedAt)));
    rows->addWidget(new AdminRow(QStringLiteral("Ends on"), asset_display::day(asset.expiresAt)));
    rows->addWidget(new AdminRow(QStringLiteral("Billing"), asset.cycleLabel));
    rows->addWidget(new AdminRow(QStringLiteral("Cost"), asset_display::cost(asset)));
    rows->addWidget(new AdminRow(QStringLiteral("Auto-renews"),
        asset.autoRenew ? QStringLiteral("Yes") : QStringLiteral("No")));
    rows->addWidget(new AdminRow(QStringLiteral("Looked after by"), keeper(asset)));
    auto *card = new QuibCard(facts, 16, {}, false, parent);
    card->setObjectName(QStringLiteral("assetFacts"));
    return card;
}

QuibCard *notesCard(const QString &notes, QWidget *parent)
{
    auto *text = new QLabel(notes);
    text->setObjectName(QStringLiteral("assetNotes"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *card = new QuibCard(text, 16, {}, false, parent);
    card->setObjectName(QStringLiteral("notesCard"));
    return card;
}

} // namespace admin_asset_detail_screen

AdminAssetDetailScreen::AdminAssetDetailScreen(qint64 id, QWidget *parent)
    : PageScaffold(QStringLiteral("Asset"), parent)
    , m_id(id)
    , m_edit(addIconAction(QStringLiteral("edit_outlined"), QStringLiteral("Edit asset")))
    , m_delete(addIconAction(QStringLiteral("delete_outline"), QStringLiteral("Delete asset")))
{
    m_edit->setObjectName(QStringLiteral("editAsset"));
    m_delete->setObjectName(QStringLiteral("deleteAsset"));
    connect(m_edit, &QToolButton::clicked, this, &AdminAssetDetailScreen::edit);
    connect(m_delete, &QToolButton::clicked, this, &AdminAssetDetailScreen::remove);
    m_view = watchAsync(
        this, adminAssetProvider(id), [this](const AdminAsset &asset) { return build(asset); },
        refreshOf(adminAssetProvider(id)));
    showRecordView(*this, m_view);
    ProviderContainer *container = &providers();
    m_listWatch = container->listen(adminAssetsProvider, [this] { showManaging(); });
    m_assetWatch = container->listen(adminAssetProvider(id), [this] { showManaging(); });
    showManaging();
}

AdminAssetDetailScreen::~AdminAssetDetailScreen() = default;

bool AdminAssetDetailScreen::canManage() const
{
    // Unknown counts as no: the buttons come once a list page grants it.
    const AsyncValue<AdminAssetPage> &page = providers().read(adminAssetsProvider);
    return page.hasValue() && page.value().canManage;
}

QWidget *AdminAssetDetailScreen::build(const AdminAsset &asset)
{
    using namespace admin_asset_detail_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *title = new QuibTitle(asset.name);
    title->setObjectName(QStringLiteral("assetName"));
    column->addWidget(title);
    column->addWidget(asset_display::stateBadge(asset, content), 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(factsCard(asset, content));
    if (asset.notes && !asset.notes->isEmpty()) {
        column->addWidget(notesCard(*asset.notes, content));
    }

    m_open = nullptr;
    if (asset.purchaseUrl && !asset.purchaseUrl->isEmpty()) {
        column->addSpacing(12);
        m_open = new QuibButton(
            QStringLiteral("Open where it is bought"), [this] { openPurchasePlace(); },
            QuibVariant::secondary, QStringLiteral("open_in_new"), false, true, content);
        m_open->setObjectName(QStringLiteral("openPurchasePlace"));
        column->addWidget(m_open);
    }
    m_renew = nullptr;
    if (asset.canRenew) {
        column->addSpacing(8);
        m_renew = new QuibButton(
            QStringLiteral("Paid again: renew"), [this] { renew(); }, QuibVariant::primary,
            QStringLiteral("autorenew"), false, true, content);
        m_renew->setObjectName(QStringLiteral("renewAsset"));
        column->addWidget(m_renew);
    }
    column->addStretch(1);
    showManaging();
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}

void AdminAssetDetailScreen::showManaging()
{
    const bool manage = canManage();
    const bool loaded = providers().read(adminAssetProvider(m_id)).hasValue();
    m_edit->setVisible(manage && loaded);
    m_delete->setVisible(manage && loaded);
    m_edit->setEnabled(!m_acting);
    m_delete->setEnabled(!m_acting);
    if (m_renew) {
        m_renew->setVisible(manage);
        m_renew->setEnabled(!m_acting);
    }
}

void AdminAssetDetailScreen::setActing(bool acting)
{
    m_acting = acting;
    if (m_renew) {
        m_renew->setBusy(acting);
    }
    showManaging();
}

void AdminAssetDetailScreen::openPurchasePlace()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (!value.hasValue() || !value.value().purchaseUrl) {
        return;
    }
    const QUrl url(*value.value().purchaseUrl, QUrl::StrictMode);
    if (url.isValid()) {
        openExternal(url, LinkPolicy::web); // anything but a web address opens nothing
    }
}

void AdminAssetDetailScreen::renew()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    const AdminAsset &asset = value.value();
    ProviderContainer *container = &providers();
    run([container, id = m_id] { return container->read(adminAssetsRepositoryProvider).renew(id); },
        false, u"Renew " + asset.name,
        u"Mark it as bought today. The end date moves one billing cycle ("
            + asset.cycleLabel.toLower() + u") later.",
        QStringLiteral("Renew"), false);
}

void AdminAssetDetailScreen::remove()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    ProviderContainer *container = &providers();
    run([container,
            id = m_id] { return container->read(adminAssetsRepositoryProvider).remove(id); },
        true, QStringLiteral("Delete asset"), u"Delete " + value.value().name + u'?',
        QStringLiteral("Delete"), true);
}

void AdminAssetDetailScreen::edit()
{
    const AsyncValue<AdminAsset> &value = providers().read(adminAssetProvider(m_id));
    if (m_acting || !value.hasValue() || !canManage()) {
        return;
    }
    openThenRefresh(new AdminAssetFormScreen(value.value()), adminAssetProvider(m_id));
}

void AdminAssetDetailScreen::run(std::function<QCoro::Task<QString>()> action, bool close,
    QString title, QString message, QString confirmLabel, bool danger)
{
    QPointer<AdminAssetDetailScreen> self(this);
    ProviderContainer *container = &providers();
    runConfirmed(this,
        { .title = std::move(title),
            .message = std::move(message),
            .confirmLabel = std::move(confirmLabel),
            .variant = danger ? QuibVariant::danger : QuibVariant::primary },
        [self, container, action = std::move(action), close, id = m_id]() -> QCoro::Task<> {
            const QString said = co_await action();
            if (!self) {
                co_return;
            }
            showNotice(self, said);
            if (close) {
                if (hasAppNavigator()) {
                    appNavigator().popPage(self);
                }
            } else {
                container->invalidate(adminAssetProvider(id));
            }
        },
        { .setBusy = [this](bool busy) { setActing(busy); } });
}
