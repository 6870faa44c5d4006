#pragma once

#include "models/member/studio_extras.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class BusyLine;
class CardListView;
class QLabel;
class QLineEdit;
template <typename T> class RecordListModel;

/// A search for one person by name or e-mail on a bottom sheet: a field, a thin bar while the
/// newest search runs, and up to 320 pixels of hits; a tapped hit closes the sheet with it.
/// Searches need 2+ letters; a reply older than the newest search is dropped.
class PersonSearchSheet : public QWidget
{
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<std::vector<MemberHit>>(QString text)>;

    struct Options
    {
        /// Above the field; none when empty.
        QString heading;
        QString hint;
        /// Each change of the text searches; otherwise only Enter or the search icon.
        bool searchAsYouType = true;
        /// A refusal shows its text in red; otherwise the sheet says nothing and the hits stay.
        bool showErrors = false;
        /// Shown in place of the hits when there are none for 2+ letters; none when empty.
        QString nobodyText;
    };

    PersonSearchSheet(Search search, Options options, QWidget *parent = nullptr);
    ~PersonSearchSheet() override;

    /// Opens `sheet` over `anywhere`'s window with the field focused; ends with the person
    /// tapped, or nothing when the sheet was dismissed.
    static QCoro::Task<std::optional<MemberHit>> pick(QWidget *anywhere, PersonSearchSheet *sheet);

    [[nodiscard]] QLineEdit *searchField() const { return m_field; }
    [[nodiscard]] CardListView *hitList() const { return m_list; }
    /// The refusal shown; empty when none.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QLabel *nobodyLine() const { return m_nobody; }
    /// Whether the newest search is under way.
    [[nodiscard]] bool isSearching() const;
    /// Searches the trimmed text, when it has 2+ letters.
    void search();

private:
    static QCoro::Task<> collect(QPointer<PersonSearchSheet> self,
        QCoro::Task<std::vector<MemberHit>> request, quint64 number);
    void showNobody();

    Search m_search;
    Options m_options;
    QLineEdit *m_field;
    BusyLine *m_bar;
    QLabel *m_error;
    CardListView *m_list;
    QLabel *m_nobody;
    RecordListModel<MemberHit> *m_model;
    /// The number of the newest search sent; older replies are dropped.
    quint64 m_sent = 0;
};
