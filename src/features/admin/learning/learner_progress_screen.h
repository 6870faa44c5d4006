#pragma once

#include "features/admin/admin_detail_page.h"

/// One member's progress: totals, each course with its completion, the lessons watched last
/// and the live classes attended. Read once, when it opens.
class LearnerProgressScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    LearnerProgressScreen(qint64 userId, const QString &name, QWidget *parent = nullptr);
    ~LearnerProgressScreen() override;

    [[nodiscard]] AsyncValueViewBase *view() const { return m_view; }

private:
    AsyncValueViewBase *m_view;
};
