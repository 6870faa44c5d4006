#pragma once

#include "core/providers/provider_element.h"
#include "models/member/research_draft.h"
#include "widgets/pages/page_scaffold.h"

#include <optional>

class FormChoice;
class FormFrame;

/// "Research details": a draft's title, area and summary. Closes with true once saved.
class ResearchDetailsScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr int kSummaryLimit = 1000;

    explicit ResearchDetailsScreen(ResearchDraft draft, QWidget *parent = nullptr);
    ~ResearchDetailsScreen() override;

    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] FormChoice *categoryChoice() const { return m_categories; }
    /// The area that would be saved; nothing for none.
    [[nodiscard]] std::optional<qint64> category() const { return m_category; }

private:
    void showCategories();
    void save();

    ResearchDraft m_draft;
    std::optional<qint64> m_category;
    FormFrame *m_form;
    FormChoice *m_categories;
    ProviderSubscription m_watch;
};
