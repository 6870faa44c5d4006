#pragma once

#include "features/kit/person_search_sheet.h"

class StudioExtrasRepository;

/// The one user picker: a search by name or e-mail as one types, ending with the person
/// tapped. It calls nothing but the repository's searchUsers and shows no message; a search
/// that fails keeps the hits shown.
class MemberPickerSheet : public PersonSearchSheet
{
    Q_OBJECT

public:
    explicit MemberPickerSheet(StudioExtrasRepository &repository, QWidget *parent = nullptr);
    ~MemberPickerSheet() override;

    /// Opens the picker over `anywhere`'s window; ends with the person tapped, or nothing when
    /// the sheet was dismissed.
    static QCoro::Task<std::optional<MemberHit>> pick(
        QWidget *anywhere, StudioExtrasRepository &repository);
};
