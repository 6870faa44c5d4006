#pragma once

#include "models/studio_extras.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class CardListView;
class QLineEdit;
class BusyLine;
class StudioExtrasRepository;
template <typename T> class RecordListModel;

/// The one user picker: a search by name or e-mail on a bottom sheet, ending with the person
/// tapped. It calls nothing but the repository's searchUsers and shows no message; a search
/// that fails keeps the hits shown.
class MemberPickerSheet : public QWidget
{
    Q_OBJECT

public:
    explicit MemberPickerSheet(StudioExtrasRepository &repository, QWidget *parent = nullptr);
    ~MemberPickerSheet() override;

    /// Opens the picker over `anywhere`'s window; ends with the person tapped, or nothing when
    /// the sheet was dismissed.
    static QCoro::Task<std::optional<MemberHit>> pick(
        QWidget *anywhere, StudioExtrasRepository &repository);

    [[nodiscard]] QLineEdit *searchField() const { return m_field; }
    [[nodiscard]] CardListView *hitList() const { return m_list; }
    /// Whether the newest search is under way.
    [[nodiscard]] bool isSearching() const;

private:
    void search();
    static QCoro::Task<> collect(QPointer<MemberPickerSheet> self,
        QCoro::Task<std::vector<MemberHit>> request, quint64 number);

    StudioExtrasRepository &m_repository;
    QLineEdit *m_field;
    BusyLine *m_bar;
    CardListView *m_list;
    RecordListModel<MemberHit> *m_model;
    /// The number of the newest search sent; older replies are dropped.
    quint64 m_sent = 0;
};
