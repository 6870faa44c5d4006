/*
 * Builds the three lists of the class extras page over one provider, studioRoomExtrasProvider,
 * keyed by the room. When the extras load, a tab's selector first calls follow() to take over the
 * right to manage, then returns the part of the extras that the tab lists. That right and the busy
 * flag live together in m_state, which the cards' buttons depend on. Changes leave through the
 * page's run callback as small jobs that start a repository call, so the tabs neither await
 * results nor reload themselves.
 */
#include "features/studio/extras_tabs.h"

#include "core/open_external.h"
#include "data/member/studio_extras_repository.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace extras_tabs {

QWidget *buttonRow(QuibButton *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, 0);
    // Adding the button to the layout makes the row its parent. follow() relies on this when it
    // shows or hides the whole row through parentWidget().
    layout->addWidget(button);
    // The stretch takes the spare width, so the button stays at the left.
    layout->addStretch(1);
    return row;
}

// An empty tab says so in a grey line at the top, not in a card.
QWidget *emptyLine(const QString &text)
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin);
    QLabel *line = labels::styled(text, { 13, QFont::Normal, ThemeColors::secondary });
    line->setObjectName(QStringLiteral("emptyLine"));
    line->setWordWrap(true);
    layout->addWidget(line);
    // Takes the spare height, which would otherwise go to the line of text.
    layout->addStretch(1);
    return area;
}

} // namespace extras_tabs

// The page is moved into m_page before the body runs, so the body and the derived constructors
// read m_page and not their own parameter.
ExtrasListTab::ExtrasListTab(ExtrasPage page, const QString &buttonName, const QString &label,
    const QString &icon, std::function<void()> onPressed)
    : CardListPage(QString())
    , m_page(std::move(page))
    , m_button(new QuibButton(label, std::move(onPressed), QuibVariant::primary, icon))
{
    m_button->setObjectName(buttonName);
    QWidget *row = extras_tabs::buttonRow(m_button);
    // Whether the user may manage the class is unknown until the extras load, so the row starts
    // hidden and follow() decides.
    row->hide();
    addHeader(row);
    // A change may already be running when the tab is made. Without this the button could be
    // pressed until the next setBusy().
    m_state.busy = m_page.busy;
    m_button->setEnabled(!m_state.busy);
}

// Called from inside the tabs' selectors, so the rights are in m_state before the records are
// handed to the list.
void ExtrasListTab::follow(const StudioRoomExtras &extras)
{
    m_state.canManage = extras.canManage;
    m_button->parentWidget()->setVisible(extras.canManage);
    // There may be no list to repaint yet. When there is one it is repainted by hand, because a
    // changed right alters the cards' buttons even if the records stay the same.
    if (CardListView *shown = list()) {
        shown->viewport()->update();
    }
}

// The button is a widget and is switched directly, while the cards' buttons are painted and need a
// repaint to show the new state.
void ExtrasListTab::setBusy(bool busy)
{
    m_state.busy = busy;
    m_button->setEnabled(!busy);
    if (CardListView *shown = list()) {
        shown->viewport()->update();
    }
}

// ---- recordings -----------------------------------------------------------------------------

RecordingsTab::RecordingsTab(ExtrasPage page, std::function<void()> upload,
    std::function<void(const StudioRecording &)> remove)
    : ExtrasListTab(std::move(page), QStringLiteral("uploadRecording"),
        QStringLiteral("Upload a recording"), QStringLiteral("upload"), std::move(upload))
    , m_remove(std::move(remove))
{
    const QString empty = QStringLiteral(
        "No recordings yet. Recordings made during the class appear here when ready.");
    // The selector spells out its reference return type. Left to deduction, the lambda would
    // return a copy of the whole vector.
    watchList(
        studioRoomExtrasProvider(m_page.roomId),
        [this](const StudioRoomExtras &extras) -> const std::vector<StudioRecording> & {
            follow(extras);
            return extras.recordings;
        },
        Cards<StudioRecording> { .name = QStringLiteral("recordingList"),
            .emptyText = empty,
            .emptyState = extras_tabs::emptyLine(empty),
            .delegate = new RecordingDelegate(m_state,
                [this](const StudioRecording &recording, extras_cards::RecordingAction action) {
                    trigger(recording, action);
                }),
            .text = extras_cards::recordingTitle });
}

// Carries out the button pressed on a card. Sharing and making a lesson are changes and go through
// run(). Watching just opens the stream address, and removing is left to the callback given at
// construction.
void RecordingsTab::trigger(const StudioRecording &recording, extras_cards::RecordingAction action)
{
    using extras_cards::RecordingAction;
    // The jobs below capture these locals by value, so they hold neither the tab nor the reference
    // to the recording.
    StudioExtrasRepository *repo = m_page.repo;
    const qint64 roomId = m_page.roomId;
    const qint64 id = recording.id;
    switch (action) {
    case RecordingAction::watch:
        openExternal(QUrl(recording.streamUrl.value_or(QString())), LinkPolicy::web);
        break;
    case RecordingAction::toggleShare:
        // The new state is fixed at the press and not when the job runs: a shared recording sends
        // false, an unshared one true.
        m_page.run([repo, roomId, id, shared = !recording.shared] {
            return repo->shareRecording(roomId, id, shared);
        });
        break;
    case RecordingAction::makeLesson:
        m_page.run([repo, roomId, id] { return repo->publishRecording(roomId, id); });
        break;
    case RecordingAction::remove:
        m_remove(recording);
        break;
    }
}

// ---- materials ------------------------------------------------------------------------------

MaterialsTab::MaterialsTab(ExtrasPage page, std::function<void()> add)
    : ExtrasListTab(std::move(page), QStringLiteral("addMaterial"), QStringLiteral("Add a file"),
        QStringLiteral("attach_file"), std::move(add))
{
    const QString empty
        = QStringLiteral("No materials yet. Learners see them inside the live class.");
    // Copied out of m_page so that the delete callback below can capture plain values and does not
    // need the tab.
    StudioExtrasRepository *repo = m_page.repo;
    const qint64 roomId = m_page.roomId;
    watchList(
        studioRoomExtrasProvider(roomId),
        [this](const StudioRoomExtras &extras) -> const std::vector<StudioMaterial> & {
            follow(extras);
            return extras.materials;
        },
        Cards<StudioMaterial> { .name = QStringLiteral("materialList"),
            .emptyText = empty,
            .emptyState = extras_tabs::emptyLine(empty),
            .delegate = new MaterialDelegate(m_state,
                [run = m_page.run, repo, roomId](const StudioMaterial &material) {
                    // Only the id goes into the job, as the material is a reference that belongs
                    // to the callback's call.
                    run([repo, roomId, id = material.id] {
                        return repo->deleteMaterial(roomId, id);
                    });
                }),
            .text = [](const StudioMaterial &material) { return material.title; },
            // Another address (or none) does nothing.
            .open =
                [](const StudioMaterial &material) {
                    openExternal(QUrl(material.url.value_or(QString())), LinkPolicy::web);
                } });
}

// ---- members --------------------------------------------------------------------------------

MembersTab::MembersTab(ExtrasPage page, std::function<void()> invite)
    : ExtrasListTab(std::move(page), QStringLiteral("inviteMember"),
        QStringLiteral("Invite a member"), QStringLiteral("person_add"), std::move(invite))
{
    const QString empty
        = QStringLiteral("Nobody is invited yet. Only invited members can join this class.");
    StudioExtrasRepository *repo = m_page.repo;
    const qint64 roomId = m_page.roomId;
    PersonDelegate::Options options;
    // Reads m_state when called, so later calls of follow() and setBusy() count without a new
    // delegate. A manager gets {true, false} while a change runs and {true, true} once it has
    // ended.
    options.removable = [this] { return std::pair { m_state.canManage, !m_state.busy }; };
    options.removeTip = QStringLiteral("Remove invitation");
    options.onRemove = [run = m_page.run, repo, roomId](const QModelIndex &index) {
        // An index without a member record gives null, and the press then does nothing.
        if (const StudioMember *member = recordAt<StudioMember>(index)) {
            run([repo, roomId, id = member->id] { return repo->removeMember(roomId, id); });
        }
    };
    watchList(
        studioRoomExtrasProvider(roomId),
        [this](const StudioRoomExtras &extras) -> const std::vector<StudioMember> & {
            follow(extras);
            return extras.members;
        },
        Cards<StudioMember> { .name = QStringLiteral("memberList"),
            .emptyText = empty,
            .emptyState = extras_tabs::emptyLine(empty),
            .delegate = new PersonDelegate(
                [](const QModelIndex &index) -> std::optional<PersonDelegate::Person> {
                    const StudioMember *member = recordAt<StudioMember>(index);
                    // Without a record there is no person to describe, so the delegate gets
                    // nothing instead of a blank name.
                    if (!member) {
                        return std::nullopt;
                    }
                    return PersonDelegate::Person { member->name, member->email };
                },
                std::move(options)),
            .text = [](const StudioMember &member) { return member.name; } });
}
