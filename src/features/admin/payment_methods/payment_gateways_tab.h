#pragma once

#include "data/admin/payment_gateways_repository.h"
#include "widgets/lists/card_list_page.h"

/// The server names a gateway by its key; it has no numeric id.
template <> struct RecordKey<GatewaySetting>
{
    [[nodiscard]] static const QString &of(const GatewaySetting &gateway) { return gateway.key; }
};

/// The online payment gateways, each with how ready it is; a gateway opens its editor, and the
/// list loads again once the editor is closed, saved or not.
class PaymentGatewaysTab : public CardListPage
{
    Q_OBJECT

public:
    explicit PaymentGatewaysTab(QWidget *parent = nullptr);

    static const QString kExplanation;
};
