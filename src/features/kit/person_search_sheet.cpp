/*
 * Searches people by typed text and ends with the one tapped. search() numbers each request and
 * hands it to collect(), which waits for the answer, drops it if the sheet is gone or a newer
 * search has started, and otherwise puts it in the list. pick() opens the sheet and turns its
 * result into a MemberHit or nothing. The busy bar doubles as the record of a running search:
 * showNobody() reads it through isSearching(), so the bar must be switched before that call.
 */
#include "features/kit/person_search_sheet.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "features/kit/extras_delegates.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/busy_line.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/text/labels.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace person_search_sheet {

// Counted after trimming, so " a " is one character and starts no search.
constexpr int kLeastLength = 2;
constexpr int kListHeight = 320;

} // namespace person_search_sheet

// `options` has been moved from by the time the labels are built, so they read `m_options`, which
// must therefore be declared before `m_nobody`. The field and the list get their parent when they
// are added to the column.
PersonSearchSheet::PersonSearchSheet(Search search, Options options, QWidget *parent)
    : QWidget(parent)
    , m_search(std::move(search))
    , m_options(std::move(options))
    , m_field(new QLineEdit)
    , m_bar(new BusyLine)
    , m_error(labels::styled({}, { 12, QFont::Normal, ThemeColors::dangerText }))
    , m_list(new CardListView)
    , m_nobody(labels::styled(m_options.nobodyText, { 12, QFont::Normal, ThemeColors::secondary }))
    , m_model(new RecordListModel<MemberHit>([](const MemberHit &hit) { return hit.name; }, this))
{
    auto *column = new QVBoxLayout(this);
    if (m_options.heading.isEmpty()) {
        column->setContentsMargins(16, 4, 16, 16);
    } else {
        column->setContentsMargins(20, 4, 20, 16);
        QLabel *heading
            = labels::styled(m_options.heading, { 18, QFont::ExtraBold, ThemeColors::onSurface });
        heading->setObjectName(QStringLiteral("personSearchHeading"));
        column->addWidget(heading);
        column->addSpacing(4);
    }
    column->setSpacing(8);
    m_field->setObjectName(QStringLiteral("memberSearch"));
    m_field->setPlaceholderText(m_options.hint);
    if (m_options.searchAsYouType) {
        m_field->addAction(
            Icons::icon(u"search", ThemeColors::secondary, 20), QLineEdit::LeadingPosition);
        m_field->setClearButtonEnabled(true);
        connect(m_field, &QLineEdit::textChanged, this, &PersonSearchSheet::search);
    } else {
        QAction *run = m_field->addAction(
            Icons::icon(u"search", ThemeColors::secondary, 20), QLineEdit::TrailingPosition);
        run->setObjectName(QStringLiteral("personSearchRun"));
        run->setToolTip(QStringLiteral("Search"));
        connect(run, &QAction::triggered, this, &PersonSearchSheet::search);
        // Editing alone starts no search in this mode, so the note is checked separately: it goes
        // as soon as the text falls below two characters.
        connect(m_field, &QLineEdit::textChanged, this, &PersonSearchSheet::showNobody);
    }
    connect(m_field, &QLineEdit::returnPressed, this, &PersonSearchSheet::search);
    column->addWidget(m_field);
    m_bar->setObjectName(QStringLiteral("memberSearchBar"));
    m_bar->setVisible(false);
    column->addWidget(m_bar);
    m_error->setObjectName(QStringLiteral("personSearchError"));
    m_error->setVisible(false);
    column->addWidget(m_error);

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
            // The hit travels as a copy inside a QVariant; pick() tests for exactly this type.
            BottomSheet::closeSheetOf(this, QVariant::fromValue(*hit));
        }
    });
    // As tall as the most it shows, so the sheet does not jump as hits come and go.
    m_list->setFixedHeight(person_search_sheet::kListHeight);
    column->addWidget(m_list);
    m_nobody->setObjectName(QStringLiteral("personSearchNobody"));
    m_nobody->setContentsMargins(12, 12, 12, 12);
    m_nobody->setVisible(false);
    column->addWidget(m_nobody);
    column->addStretch(1);
}

PersonSearchSheet::~PersonSearchSheet() = default;

QCoro::Task<std::optional<MemberHit>> PersonSearchSheet::pick(
    QWidget *anywhere, PersonSearchSheet *sheet)
{
    QCoro::Task<QVariant> opened = BottomSheet::open(anywhere, sheet); // up once this returns
    if (QPointer<QLineEdit> field = sheet->m_field) {
        field->setFocus(Qt::PopupFocusReason);
    }
    const QVariant result = co_await std::move(opened);
    // A sheet dismissed without a tap brings no MemberHit, and the caller gets nullopt.
    if (result.metaType() == QMetaType::fromType<MemberHit>()) {
        co_return result.value<MemberHit>();
    }
    co_return std::nullopt;
}

QString PersonSearchSheet::errorText() const
{
    // isHidden() tells what was set on the label itself; isVisible() would also be false while the
    // sheet is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

bool PersonSearchSheet::isSearching() const
{
    return !m_bar->isHidden();
}

void PersonSearchSheet::search()
{
    const QString text = m_field->text().trimmed();
    if (text.size() < person_search_sheet::kLeastLength) {
        return;
    }
    // Taking a new number makes the answers still under way stale.
    const quint64 number = ++m_sent;
    m_bar->setVisible(true);
    m_error->setVisible(false);
    // With the bar already up, this hides the note and brings the list back while the search runs.
    showNobody();
    QCoro::Task<std::vector<MemberHit>> request = m_search(text);
    // The task is not awaited here; collect runs on by itself and catches what awaiting the
    // request throws.
    collect(this, std::move(request), number);
}

// Note and list take turns, one shown and the other hidden. Without a `nobodyText` the list stays.
void PersonSearchSheet::showNobody()
{
    const bool nobody = !m_options.nobodyText.isEmpty() && !isSearching()
        && m_model->rowCount() == 0
        && m_field->text().trimmed().size() >= person_search_sheet::kLeastLength;
    m_nobody->setVisible(nobody);
    m_list->setVisible(!nobody);
}

// Holds the sheet by QPointer, since it may be deleted during the wait; nothing of it is touched
// before the check that follows.
QCoro::Task<> PersonSearchSheet::collect(
    QPointer<PersonSearchSheet> self, QCoro::Task<std::vector<MemberHit>> request, quint64 number)
{
    // Stays unset after a failure, which leaves the rows alone; an empty vector is an answer and
    // is applied.
    std::optional<std::vector<MemberHit>> hits;
    QString refusal;
    try {
        hits = co_await std::move(request);
    } catch (const ApiException &error) {
        // Only an ApiException can yield a text for the user; other failures just go to the log.
        refusal = strictFieldError(error);
    } catch (const std::exception &error) {
        zLog() << "member search failed: " << error.what();
    } catch (...) {
        zLog() << "member search failed";
    }
    // With "an" sent as 1 and "ann" as 2, answer 1 is dropped whenever it comes, and the bar is
    // left to search 2.
    if (!self || number != self->m_sent) {
        co_return;
    }
    if (hits) {
        self->m_model->apply(*hits);
    }
    if (self->m_options.showErrors && !refusal.isEmpty()) {
        self->m_error->setText(refusal);
        self->m_error->setVisible(true);
    }
    self->m_bar->setVisible(false);
    self->showNobody();
}
