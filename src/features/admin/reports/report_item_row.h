#pragma once

#include <QWidget>

struct AdminProductStat;

/// A dense row of the reports' product and tool tables: the name over a summary line, and the
/// revenue in bold at the end.
class ReportItemRow : public QWidget
{
    Q_OBJECT

public:
    ReportItemRow(const AdminProductStat &item, const QString &summary, QWidget *parent = nullptr);

    /// `summary`, then " · " and the status when there is one other than "published".
    [[nodiscard]] static QString subtitleOf(const AdminProductStat &item, const QString &summary);
};
