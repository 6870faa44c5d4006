#pragma once

#include "core/providers/provider_container.h"

#include <QList>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QLayout;

/// A filter's key: absent stands for "no filter" (the chip usually labelled "All").
using AdminFilterKey = std::optional<QString>;
/// The chips of a filter bar, in the order shown: each key with its label.
using AdminFilterOptions = QList<std::pair<AdminFilterKey, QString>>;

/// How a chip's count follows its label.
enum class AdminCountForm {
    /// "All 3"
    spaced,
    /// "All (3)"
    bracketed,
};

/// How a filter bar reads the first page of its list: the chips' counts and which chips show.
template <typename Page> struct AdminFilterPageRules
{
    /// A chip's count in the page; absent: the chip reads its label alone.
    std::function<std::optional<qint64>(const Page &page, const AdminFilterKey &key)> count;
    AdminCountForm form = AdminCountForm::spaced;
    /// Whether a chip shows, given the page at hand (null while there is none); none: all do.
    std::function<bool(const Page *page, const AdminFilterKey &key)> shows;
    /// While a new first page loads, the chips stay as the page before left them.
    bool keepWhileLoading = false;
};

/// A row of chips over a list, scrolling sideways when it is wider than the page (also with
/// an ordinary mouse wheel, and to a chip reached with the keyboard), or wrapping onto
/// further rows.
class AdminChipStrip : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    explicit AdminChipStrip(QWidget *parent = nullptr);

    /// Puts `chip` at the row's end.
    void addChip(QWidget *chip);
    /// Takes `chip` out of the row; the caller disposes of it.
    void removeChip(QWidget *chip);

    /// Wraps the chips onto further rows at the strip's width instead of scrolling sideways.
    void setWrapping(bool wrapping);
    [[nodiscard]] bool isWrapping() const { return m_wrapping; }
    /// No margin at the sides, for a strip set in a column that has its own: the first chip
    /// lines up with the column's cards. By default the strip keeps a list page's side margin.
    void setFlush(bool flush);

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layChips();

    QList<QWidget *> m_stripChips;
    QLayout *m_row = nullptr;
    bool m_wrapping = false;
    bool m_flush = false;
};

/// One row of choice chips over a list (see AdminChipStrip). The chip whose key equals the
/// selected one is shown chosen (an absent key equals an absent selection). A click, or Space
/// on the focused chip, calls `onSelected` with the chip's key, also for the chip already
/// chosen; the bar keeps no choice of its own: the caller stores the key and passes it back
/// through setSelected().
class AdminFilterBar : public AdminChipStrip
{
    Q_OBJECT

public:
    using CountOf = std::function<std::optional<qint64>(const AdminFilterKey &key)>;
    using ShowsChip = std::function<bool(const AdminFilterKey &key)>;

    AdminFilterBar(AdminFilterOptions options, AdminFilterKey selected,
        std::function<void(const AdminFilterKey &)> onSelected, QWidget *parent = nullptr);

    /// New chips in place of the old, as the list's page names them; the choice stays.
    void setOptions(AdminFilterOptions options);
    [[nodiscard]] const AdminFilterOptions &options() const { return m_options; }
    void setSelected(const AdminFilterKey &selected);
    [[nodiscard]] const AdminFilterKey &selected() const { return m_selected; }
    /// The chips in the order of the options.
    [[nodiscard]] const QList<QAbstractButton *> &chips() const { return m_chips; }

    /// Follows each chip's label with its count in `form`; with no hook, or for a chip whose
    /// count is absent, the label stands alone.
    void showCounts(CountOf countOf, AdminCountForm form = AdminCountForm::spaced);
    /// Shows only the chips `rule` lets through; with no rule, every chip.
    void showChipsWhere(ShowsChip rule);

    /// Counts and shows the chips by `rules` from what `provider` holds, whenever it changes.
    /// Another call follows another provider in its place.
    template <typename Page>
    void followPage(const AsyncProvider<Page> &provider, AdminFilterPageRules<Page> rules)
    {
        ProviderContainer *container = &providers();
        auto sync
            = [this, container, provider, rules = std::move(rules), started = false]() mutable {
                  const AsyncValue<Page> &value = container->read(provider);
                  if (started && rules.keepWhileLoading && !value.hasValue() && !value.hasError()) {
                      return;
                  }
                  started = true;
                  const AsyncValue<Page> held = value; // shares the page, so the hooks may keep it
                  showChipsWhere(rules.shows
                          ? ShowsChip([held, shows = rules.shows](const AdminFilterKey &key) {
                                return shows(held.valueOrNull(), key);
                            })
                          : ShowsChip());
                  showCounts(held.hasValue() && rules.count
                          ? CountOf([held, count = rules.count](const AdminFilterKey &key) {
                                return count(held.value(), key);
                            })
                          : CountOf(),
                      rules.form);
              };
        sync();
        m_pageWatch = container->listen(provider, std::move(sync));
    }

    /// `label` followed by `count` in `form`; the label alone without a count.
    [[nodiscard]] static QString countedLabel(
        const QString &label, std::optional<qint64> count, AdminCountForm form);

private:
    QAbstractButton *makeChip(qsizetype index);
    void showSelected();
    void relabel();

    AdminFilterOptions m_options;
    AdminFilterKey m_selected;
    std::function<void(const AdminFilterKey &)> m_onSelected;
    QList<QAbstractButton *> m_chips;
    CountOf m_countOf;
    AdminCountForm m_form = AdminCountForm::spaced;
    ShowsChip m_shows;
    ProviderSubscription m_pageWatch;
};
