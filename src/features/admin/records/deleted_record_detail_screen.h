#pragma once

#include "widgets/page_scaffold.h"

class AsyncValueViewBase;
struct DeletedRecordDetail;

/// "Deleted record": its kind, the reason and who deleted it, and its fields as they were.
/// Read only: nothing is restored from here.
class DeletedRecordDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit DeletedRecordDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    static QWidget *build(const DeletedRecordDetail &record);

    AsyncValueViewBase *m_view = nullptr;
};
