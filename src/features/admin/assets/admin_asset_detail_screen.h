#pragma once

#include "core/providers/provider_container.h"
#include "features/admin/admin_detail_page.h"

#include <QPointer>

class AdminDetailColumn;
class QToolButton;
class QuibButton;
struct AdminAsset;

/// "Asset": one asset's facts, a way to where it is bought, and for managers renew, edit and
/// delete. Managing is offered unless a list page said the viewer may not; the server still
/// decides. One action at a time: the others wait, disabled, until it ends.
class AdminAssetDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminAssetDetailScreen(qint64 id, QWidget *parent = nullptr);
    ~AdminAssetDetailScreen() override;

    [[nodiscard]] qint64 assetId() const { return m_id; }
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
    /// Null while the asset is not shown or may not be renewed here.
    [[nodiscard]] QuibButton *renewButton() const { return m_renew; }
    /// Null while the asset is not shown or has no purchase address.
    [[nodiscard]] QuibButton *openButton() const { return m_open; }
    /// Whether the list's page lets the viewer manage assets; yes while no page is known.
    [[nodiscard]] bool canManage() const;

    void renew();
    void remove();
    void edit();
    /// Opens the purchase address in the browser when it is a web address.
    void openPurchasePlace();

private:
    void fill(const AdminAsset &asset, AdminDetailColumn &column);
    void showManaging();
    void setActing(bool acting);

    qint64 m_id;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QPointer<QuibButton> m_renew;
    QPointer<QuibButton> m_open;
    bool m_acting = false;
    ProviderSubscription m_listWatch;
};
