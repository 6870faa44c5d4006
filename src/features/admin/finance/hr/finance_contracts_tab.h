#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QString>

class AsyncValueViewBase;
struct ContractsPage;
template <typename T> class AsyncValueView;

/// The "Contracts" tab: the contracts of one filter ("all" at first) with the counts on the
/// filter chips, and the way to record a new contract for one of the listed staff.
class FinanceContractsTab : public PageScaffold
{
    Q_OBJECT

public:
    explicit FinanceContractsTab(QWidget *parent = nullptr);

    [[nodiscard]] const QString &filter() const { return m_filter; }
    /// Shows the page of `filter`, also when it is the one shown.
    void showFilter(const QString &filter);
    [[nodiscard]] AsyncValueViewBase *view() const;

private:
    QWidget *body(const ContractsPage &page);

    QString m_filter = QStringLiteral("all");
    AsyncValueView<ContractsPage> *m_view;
};

[[nodiscard]] QWidget *makeFinanceContractsTab();
