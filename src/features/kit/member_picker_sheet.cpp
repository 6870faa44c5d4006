/*
 * Feeds the shared person search with the repository's user lookup; the layout, the handling of
 * answers and the result come from the base class.
 */
#include "features/kit/member_picker_sheet.h"

#include "data/member/studio_extras_repository.h"

// `repository` is captured by reference, so it must outlive the sheet.
MemberPickerSheet::MemberPickerSheet(StudioExtrasRepository &repository, QWidget *parent)
    : PersonSearchSheet([&repository](QString text) { return repository.searchUsers(text); },
        { .hint = QStringLiteral("Search name or email") }, parent)
{
    setObjectName(QStringLiteral("memberPicker"));
}

MemberPickerSheet::~MemberPickerSheet() = default;

QCoro::Task<std::optional<MemberHit>> MemberPickerSheet::pick(
    QWidget *anywhere, StudioExtrasRepository &repository)
{
    return PersonSearchSheet::pick(anywhere, new MemberPickerSheet(repository));
}
