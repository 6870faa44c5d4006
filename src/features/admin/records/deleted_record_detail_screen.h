#pragma once

#include "features/admin/admin_detail_page.h"

struct DeletedRecordDetail;

/// "Deleted record": its kind, the reason and who deleted it, and its fields as they were.
/// Read only: nothing is restored from here.
class DeletedRecordDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit DeletedRecordDetailScreen(qint64 id, QWidget *parent = nullptr);
};
