#pragma once

#include "features/admin/catalogue/catalogue_card.h"
#include "widgets/lists/card_list_page.h"

#include <functional>
#include <optional>
#include <vector>

class QuibButton;

/// One tab of the catalogue: the items of one kind as cards, in the server's order, with
/// "New" floating over them. A card opens its item's form, "New" a blank one; the list
/// reloads only when a form's write invalidates it.
class CatalogueListPage : public CardListPage
{
    Q_OBJECT

public:
    /// Opens the form of the item with an id, or a blank one without.
    using OpenForm = std::function<void(std::optional<qint64> id)>;

    template <typename T> struct Tab
    {
        AsyncProvider<std::vector<T>> list;
        /// The list's object name.
        QString name;
        QString emptyText;
        std::function<CatalogueCard(const T &)> card;
        OpenForm open;
    };

    template <typename T>
    explicit CatalogueListPage(Tab<T> tab, QWidget *parent = nullptr)
        : CardListPage(QString(), parent)
    {
        const std::function<CatalogueCard(const T &)> card = tab.card;
        const OpenForm open = tab.open;
        watchList(tab.list,
            Cards<T> { .name = tab.name,
                .emptyText = tab.emptyText,
                .delegate
                = new AdminCardDelegate<T>(catalogue_card::shape<T>(card), catalogue_card::kFrame),
                .text = [card](const T &item) { return spoken(card(item)); },
                .open = [open](const T &item) { open(item.id); } });
        addNewButton(open);
    }
    ~CatalogueListPage() override;

    [[nodiscard]] QuibButton *newButton() const { return m_new; }

private:
    void addNewButton(const OpenForm &open);
    [[nodiscard]] static QString spoken(const CatalogueCard &card);

    QuibButton *m_new = nullptr;
};
