#pragma once

#include "widgets/async_value_view.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/pages/page_scaffold.h"

#include <QColor>
#include <functional>
#include <type_traits>
#include <vector>

class CardDelegate;
class QLabel;
class QVBoxLayout;

/// A page of the navigator listing the records of one asynchronous provider as cards, on the
/// light grey page colour, with the refresh button in the app bar (and F5).
///
/// The page keeps one list and one model for its whole life. A reload is applied to the model
/// record by record, matched by id, so the scroll position, the current row and the focus stay.
/// The provider's view (AsyncValueView) shows the first load, an error, and the empty text.
///
/// A screen derives from it and calls watchList() once in its constructor:
///
///     watchList(toolsProvider, {.name = QStringLiteral("toolList"),
///                               .emptyText = QStringLiteral("No tools available yet."),
///                               .delegate = new ToolCardDelegate,
///                               .text = [](const Tool &tool) { return tool.name; },
///                               .open = [](const Tool &tool) { ... }});
class CardListPage : public PageScaffold
{
    Q_OBJECT

public:
    ~CardListPage() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while records are shown, otherwise null.
    [[nodiscard]] CardListView *list() const;
    /// The records on screen; one model for the page's whole life.
    [[nodiscard]] QAbstractItemModel *model() const { return m_model; }
    /// Puts `footer` under the list's area, for a list that loads further pages ("Load more");
    /// it stays in every state, so its owner decides when it shows.
    void setFooter(QWidget *footer);
    /// Puts `header` above the list's area, under the earlier headers (filters, a search
    /// field); it stays in every state.
    void addHeader(QWidget *header);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keepClearOfPrimaryAction(int room) override;
    [[nodiscard]] int endSpaceOf(const QWidget *scrolled) const override;

    template <typename T> struct Cards
    {
        /// The list's object name.
        QString name;
        /// Shown centred when there are no records.
        QString emptyText;
        /// Shown instead of the centred text when there are no records; the page takes it.
        QWidget *emptyState = nullptr;
        /// Paints the rows; the list takes it.
        CardDelegate *delegate = nullptr;
        /// The row's text for assistive tools.
        std::function<QString(const T &)> text;
        /// Runs for the record a click, Enter or Space opened; unset: the cards do not react.
        std::function<void(const T &)> open;
        /// Which records open; unset: all of them. The others show no hover or focus.
        std::function<bool(const T &)> opens;
    };

    explicit CardListPage(const QString &title, QWidget *parent = nullptr);
    /// What a screen reader calls the list; the page's title unless set.
    void setListName(const QString &name);
    /// F5 and the platform's Refresh keys in a header, one added so far or later, refresh the
    /// list as they do inside it: the view's own keys reach only what the view holds.
    void refreshFromHeaders();
    /// Shows the centred empty text `topMargin` pixels below the top of the list's area, in
    /// plain text of `pixelSize` in `color` in place of the theme's body text; nothing for a
    /// list with an empty state.
    void setEmptyTextLook(int topMargin, int pixelSize, const QColor &color);

    /// Lists the records `provider` gives.
    template <typename T>
    void watchList(const AsyncProvider<std::vector<T>> &provider, Cards<T> cards)
    {
        watchList(
            provider,
            [](const std::vector<T> &records) -> const std::vector<T> & { return records; },
            std::move(cards));
    }

    /// Lists the records `select` (a function or a member) takes from the value `provider` gives.
    template <typename V, typename Select,
        typename T = typename std::decay_t<std::invoke_result_t<Select &, const V &>>::value_type>
    void watchList(const AsyncProvider<V> &provider, Select select, Cards<T> cards)
    {
        auto *model = new RecordListModel<T>(std::move(cards.text), this);
        if (cards.open) {
            m_list->setOnOpen([open = std::move(cards.open)](const QModelIndex &index) {
                if (const T *record = recordAt<T>(index)) {
                    const T opened = *record; // the open action may reload the rows
                    open(opened);
                }
            });
        }
        if (cards.opens) {
            m_list->setRowOpens([opens = std::move(cards.opens)](const QModelIndex &index) {
                const T *record = recordAt<T>(index);
                return record && opens(*record);
            });
        }
        setUp(model, cards.name, cards.emptyText, cards.emptyState, cards.delegate);
        install(new AsyncValueView<V>(
            provider,
            [this, model, select](const V &value) {
                model->apply(std::invoke(select, value));
                return shownBody();
            },
            refreshOf(provider)));
    }

    /// Lists what `provider` gives from now on, in place of the provider of the same value
    /// type given to watchList() (another search or filter of the same records), in the same
    /// list and model.
    template <typename V> void rewatchList(const AsyncProvider<V> &provider)
    {
        static_cast<AsyncValueView<V> *>(m_view)->watch(provider, refreshOf(provider));
    }

private:
    void setUp(QAbstractItemModel *model, const QString &name, const QString &emptyText,
        QWidget *emptyState, CardDelegate *delegate);
    void install(AsyncValueViewBase *view);
    /// The list, or the empty state when there are no rows.
    [[nodiscard]] QWidget *shownBody() const;

    void refreshFrom(QWidget *header);

    /// Below the shown footers, the room the primary action asks for.
    void keepFootersClear();
    [[nodiscard]] bool footerShown() const;

    QVBoxLayout *m_layout;
    QVBoxLayout *m_footers;
    int m_headers = 0;
    bool m_refreshFromHeaders = false;
    CardListView *m_list;
    QLabel *m_emptyText;
    QWidget *m_empty;
    QAbstractItemModel *m_model = nullptr;
    AsyncValueViewBase *m_view = nullptr;
};
