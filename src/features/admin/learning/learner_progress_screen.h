#pragma once

#include "core/json_fwd.h"
#include "widgets/page_scaffold.h"

class AsyncValueViewBase;

/// One member's progress: totals, each course with its completion, the lessons watched last
/// and the live classes attended. Read once, when it opens.
class LearnerProgressScreen : public PageScaffold
{
    Q_OBJECT

public:
    LearnerProgressScreen(qint64 userId, const QString &name, QWidget *parent = nullptr);
    ~LearnerProgressScreen() override;

    [[nodiscard]] AsyncValueViewBase *view() const { return m_view; }

private:
    void load();
    void showReply(const Json &reply);

    qint64 m_userId;
    AsyncValueViewBase *m_view;
};
