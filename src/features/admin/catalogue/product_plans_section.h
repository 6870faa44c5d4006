#pragma once

#include "models/admin/admin_catalogue.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

/// "Plans" under a stored product's form: a card per plan (name, price and duration, status),
/// which opens it, and "Add plan". Both stay usable while the form saves.
class ProductPlansSection : public QWidget
{
    Q_OBJECT

public:
    /// Opens the plan editor for a plan, or for a new one.
    using Open = std::function<void(std::optional<CatPlan> plan)>;

    explicit ProductPlansSection(Open open, QWidget *parent = nullptr);

    /// Shows `plans` in their order, in place of the cards shown.
    void setPlans(const std::vector<CatPlan> &plans);
    /// The plan cards, in order.
    [[nodiscard]] QList<QWidget *> cards() const { return m_cards; }

private:
    Open m_open;
    QVBoxLayout *m_list;
    QList<QWidget *> m_cards;
};
