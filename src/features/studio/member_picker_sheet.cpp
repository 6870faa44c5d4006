/*
 * Turns typed text into a list of people and closes the sheet with the one opened. A change or
 * Return in the field calls search(), which sends a numbered request and leaves the waiting to
 * collect(). Replies can come back out of order, so collect() uses a reply only if its number is
 * still the newest. pick() wraps this for callers by opening the sheet, awaiting its result and
 * unpacking it.
 */
#include "features/studio/member_picker_sheet.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "data/studio_extras_api.h"
#include "features/studio/extras_delegates.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/busy_line.h"
#include "widgets/bottom_sheet.h"
#include "widgets/card_list_view.h"
#include "widgets/record_list_model.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace member_picker_sheet {

constexpr int kLeastLength = 2;
constexpr int kListHeight = 320;

} // namespace member_picker_sheet

// The repository is kept by reference and must outlive the sheet.
MemberPickerSheet::MemberPickerSheet(StudioExtrasRepository &repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_field(new QLineEdit)
    , m_bar(new BusyLine)
    , m_list(new CardListView)
    , m_model(new RecordListModel<MemberHit>([](const MemberHit &hit) { return hit.name; }, this))
{
    setObjectName(QStringLiteral("memberPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(8);
    m_field->setObjectName(QStringLiteral("memberSearch"));
    m_field->setPlaceholderText(QStringLiteral("Search name or email"));
    m_field->addAction(Icons::icon(u"search", ThemeColors::secondary, 20), QLineEdit::LeadingPosition);
    m_field->setClearButtonEnabled(true);
    column->addWidget(m_field);
    m_bar->setObjectName(QStringLiteral("memberSearchBar"));
    m_bar->setVisible(false);
    column->addWidget(m_bar);

    m_list->setObjectName(QStringLiteral("memberHits"));
    m_list->setModel(m_model);
    auto *delegate = new PersonDelegate(
        [](const QModelIndex &index) -> std::optional<PersonDelegate::Person> {
            const MemberHit *hit = recordAt<MemberHit>(index);
            if (!hit) {
                return std::nullopt;
            }
            return PersonDelegate::Person { hit->name, hit->email };
        },
        { .avatar = false, .flat = true }, m_list);
    m_list->setItemDelegate(delegate);
    m_list->setOnOpen([this](const QModelIndex &index) {
        if (const MemberHit *hit = recordAt<MemberHit>(index)) {
            // The hit travels as a QVariant, and pick() recognises it by its type.
            BottomSheet::closeSheetOf(this, QVariant::fromValue(*hit));
        }
    });
    // As tall as the most it shows, so the sheet does not jump as hits come and go.
    m_list->setFixedHeight(member_picker_sheet::kListHeight);
    column->addWidget(m_list);
    column->addStretch(1);

    connect(m_field, &QLineEdit::textChanged, this, &MemberPickerSheet::search);
    // Return repeats the search for unchanged text, which allows another try after a failure.
    connect(m_field, &QLineEdit::returnPressed, this, &MemberPickerSheet::search);
}

MemberPickerSheet::~MemberPickerSheet() = default;

QCoro::Task<std::optional<MemberHit>> MemberPickerSheet::pick(
    QWidget *anywhere, StudioExtrasRepository &repository)
{
    auto *sheet = new MemberPickerSheet(repository);
    QCoro::Task<QVariant> opened = BottomSheet::open(anywhere, sheet); // up once this returns
    if (QPointer<QLineEdit> field = sheet->m_field) {
        field->setFocus(Qt::PopupFocusReason);
    }
    const QVariant result = co_await std::move(opened);
    // Without this check, value() would turn any other result into a default MemberHit, and a
    // dismissal would look like a choice.
    if (result.metaType() == QMetaType::fromType<MemberHit>()) {
        co_return result.value<MemberHit>();
    }
    co_return std::nullopt;
}

bool MemberPickerSheet::isSearching() const
{
    // isHidden() looks at the bar's own flag. isVisible() would also be false whenever the sheet
    // itself is not on screen.
    return !m_bar->isHidden();
}

void MemberPickerSheet::search()
{
    const QString text = m_field->text().trimmed();
    // Counted after trimming, so " a " has length 1 and sends nothing.
    if (text.size() < member_picker_sheet::kLeastLength) {
        return;
    }
    const quint64 number = ++m_sent;
    m_bar->setVisible(true);
    QCoro::Task<std::vector<MemberHit>> request = m_repository.searchUsers(text);
    collect(this, std::move(request), number);
}

QCoro::Task<> MemberPickerSheet::collect(
    QPointer<MemberPickerSheet> self, QCoro::Task<std::vector<MemberHit>> request, quint64 number)
{
    // Stays empty on failure. An empty vector is different: a search that found nobody, which
    // clears the list.
    std::optional<std::vector<MemberHit>> hits;
    try {
        hits = co_await std::move(request);
    } catch (const ApiException &) {
        // The sheet shows no message: the hits shown stay.
    } catch (const std::exception &error) {
        zLog() << "member search failed: " << error.what();
    } catch (...) {
        zLog() << "member search failed";
    }
    // With searches 4 and 5 under way, the reply to 4 ends here and the bar stays up until 5 is
    // answered.
    if (!self || number != self->m_sent) {
        co_return;
    }
    if (hits) {
        self->m_model->apply(*hits);
    }
    self->m_bar->setVisible(false);
}
