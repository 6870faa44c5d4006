#pragma once

#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;
struct ResearchDetail;

/// One published paper: its byline, the member's progress, the way into the reader and the
/// contents, chapter by chapter.
class ResearchDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ResearchDetailScreen(QString slug, QWidget *parent = nullptr);
    ~ResearchDetailScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
};
