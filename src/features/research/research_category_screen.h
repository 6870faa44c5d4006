#pragma once

#include "core/providers/provider_element.h"
#include "widgets/lists/card_list_page.h"

class QLabel;
struct ResearchCategoryPage;

/// The published papers of one area, titled with the name it was opened with.
class ResearchCategoryScreen : public CardListPage
{
    Q_OBJECT

public:
    ResearchCategoryScreen(QString slug, const QString &name, QWidget *parent = nullptr);
    ~ResearchCategoryScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    /// The area's description over the list; hidden when there is none or nothing is listed.
    [[nodiscard]] QLabel *description() const { return m_description; }

private:
    void showDescription(const AsyncValue<ResearchCategoryPage> &value);

    QString m_slug;
    QLabel *m_description;
    ProviderSubscription m_watch;
};
