#pragma once

#include "models/payment.h"
#include "widgets/page_scaffold.h"

#include <vector>

class AsyncValueViewBase;
class QListView;

/// The member's payment history, manual and by gateway, with amounts and review status.
class PaymentsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit PaymentsScreen(QWidget *parent = nullptr);
    ~PaymentsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list of cards; null while none is shown (loading, error, no payments).
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Payment> &payments);

    AsyncValueViewBase *m_view = nullptr;
};
