#pragma once

#include "models/member/scholarship.h"
#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;

/// One scholarship offer: title, country, deadline, description and, while it is open, the
/// way to its application page.
class ScholarshipDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded offer is called.
    ScholarshipDetailScreen(QString slug, QString title, QWidget *parent = nullptr);
    ~ScholarshipDetailScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    /// Whether "Apply now" is offered: an open offer with an address.
    [[nodiscard]] static bool canApply(const Scholarship &scholarship);

private:
    QWidget *buildBody(const Scholarship &scholarship);

    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
};
