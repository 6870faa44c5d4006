#pragma once

#include "models/scholarship.h"
#include "widgets/page_scaffold.h"

#include <vector>

class AsyncValueViewBase;
class QListView;

/// "Scholarships": the published offers as cards; a card opens its offer.
class ScholarshipsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ScholarshipsScreen(QWidget *parent = nullptr);
    ~ScholarshipsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while offers are shown, otherwise null.
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Scholarship> &scholarships);
    void open(const Scholarship &scholarship);

    AsyncValueViewBase *m_view = nullptr;
};
