/*
 * Runs the tabbed page for a class's extras and the changes made from it. The provider's extras
 * decide which tabs exist and feed the attendance tab. The upload, delete, add and invite methods
 * first ask the user in dialogs and then pass a Change to run(), which holds the busy state, shows
 * the outcome and invalidates the provider, so that the new extras come back through
 * followExtras(). Since the page can close during any wait, the coroutines reach it through a
 * QPointer and check it after each dialog.
 */
#include "features/studio/studio_room_extras_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "data/member/studio_extras_repository.h"
#include "features/kit/member_picker_sheet.h"
#include "features/studio/attendance_tab.h"
#include "features/studio/extras_dialogs.h"
#include "features/studio/extras_tabs.h"
#include "features/studio/studio_pickers.h"
#include "widgets/busy_line.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QPointer>

namespace studio_room_extras_screen {

// While the page is shown, on it; afterwards, when asked, in the main window.
void tell(const QPointer<StudioRoomExtrasScreen> &page, bool outlivesPage, const QString &text)
{
    if (page) {
        showNotice(page, text);
    } else if (outlivesPage && hasAppNavigator()) {
        showNotice(&appNavigator(), text);
    }
}

} // namespace studio_room_extras_screen

StudioRoomExtrasScreen::StudioRoomExtrasScreen(qint64 roomId, const QString &title, QWidget *parent)
    : TabbedListsPage(title, QStringLiteral("roomExtras"), parent)
    , m_roomId(roomId)
    , m_repo(providers().read(studioExtrasRepositoryProvider))
    , m_bar(new BusyLine)
{
    setObjectName(QStringLiteral("roomExtras"));
    m_bar->setObjectName(QStringLiteral("extrasBusyBar"));
    m_bar->hide();
    addAboveTabs(m_bar);
    // The three common tabs exist before the extras have loaded, so m_attendanceIndex is valid
    // when followExtras() starts; Members joins once the loaded class proves private.
    buildTabs(false);
    followExtras();
}

StudioRoomExtrasScreen::~StudioRoomExtrasScreen() = default;

AttendanceTab *StudioRoomExtrasScreen::attendanceTab() const
{
    // The cast relies on buildTabs() keeping m_attendanceIndex on the Attendance tab; a null list
    // stays null.
    return static_cast<AttendanceTab *>(tabList(m_attendanceIndex));
}

void StudioRoomExtrasScreen::followExtras()
{
    ProviderContainer *container = &providers();
    const auto provider = studioRoomExtrasProvider(m_roomId);
    m_extras = container->listen(provider, [this, container, provider] {
        const StudioRoomExtras *extras = container->read(provider).valueOrNull();
        // Without a loaded value the tabs and sessions stay as they are.
        if (!extras) {
            return;
        }
        const bool withMembers = extras->isPrivate;
        // buildTabs() clears the tabs and goes back to the first, so it runs only when the count
        // differs. A private class goes from 3 to 4 tabs on its first load; later reloads find 4
        // and leave the user on the current tab.
        if ((withMembers ? 4 : 3) != m_tabCount) {
            buildTabs(withMembers);
        }
        // While the attendance tab has not been made there is nothing to update; its factory in
        // buildTabs() reads the sessions itself.
        if (AttendanceTab *attendance = attendanceTab()) {
            attendance->setSessions(extras->sessions);
        }
    });
}

void StudioRoomExtrasScreen::buildTabs(bool withMembers)
{
    clearTabs();
    // Each tab follows the page's busy state from its making on.
    const auto followed = [this](ExtrasListTab *tab) {
        connect(this, &StudioRoomExtrasScreen::busyChanged, tab, &ExtrasListTab::setBusy);
        return tab;
    };
    addTab(QStringLiteral("Recordings"), [this, followed] {
        return followed(new RecordingsTab(
            extrasPage(), [this] { uploadRecording(); },
            [this](const StudioRecording &recording) { deleteRecording(recording); }));
    });
    addTab(QStringLiteral("Materials"), [this, followed] {
        return followed(new MaterialsTab(extrasPage(), [this] { addMaterial(); }));
    });
    if (withMembers) {
        addTab(QStringLiteral("Members"), [this, followed] {
            return followed(new MembersTab(extrasPage(), [this] { invite(); }));
        });
    }
    m_tabCount = withMembers ? 4 : 3;
    // Attendance is added last, so its index is 2 without Members and 3 with it. A tab added after
    // it would break this.
    m_attendanceIndex = m_tabCount - 1;
    addTab(QStringLiteral("Attendance"), [this] {
        auto *tab = new AttendanceTab(m_roomId);
        const auto provider = studioRoomExtrasProvider(m_roomId);
        // The tab is made when first shown, which may be after the extras arrived, so it takes the
        // present sessions here and does not wait for the next change.
        if (const StudioRoomExtras *extras = providers().read(provider).valueOrNull()) {
            tab->setSessions(extras->sessions);
        }
        return tab;
    });
    showTab(0);
}

// `busy` is the state at the moment a tab is made; later changes reach the tab through
// busyChanged. The `run` closure holds this page, so a tab must not use it after the page is gone.
ExtrasPage StudioRoomExtrasScreen::extrasPage()
{
    return ExtrasPage { .roomId = m_roomId,
        .repo = &m_repo,
        .busy = m_busy,
        .run = [this](Change change) { run(std::move(change)); } };
}

void StudioRoomExtrasScreen::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    if (!busy) {
        // Progress is cleared only when the busy state ends. uploadRecording() sets 0.0 before
        // run() makes the page busy, and clearing at the start as well would wipe that.
        setProgress(std::nullopt);
    }
    m_bar->setVisible(busy);
    Q_EMIT busyChanged(busy);
}

void StudioRoomExtrasScreen::setProgress(std::optional<double> fraction)
{
    m_progress = fraction;
    m_bar->setFraction(fraction);
}

void StudioRoomExtrasScreen::run(Change change, bool outlivesPage)
{
    // A change requested while another runs is dropped, not queued.
    if (m_busy) {
        return;
    }
    // The container, room id and guarded page are captured apart from `this`, because the work can
    // finish after the page has closed.
    ProviderContainer *container = &providers();
    const QPointer<StudioRoomExtrasScreen> self(this);
    const qint64 roomId = m_roomId;
    actions::run(this,
        [change = std::move(change), container, self, roomId, outlivesPage]() -> QCoro::Task<> {
            using studio_room_extras_screen::tell;
            // Made in its own statement: g++ 12 destroys a closure made inside a co_await twice.
            QCoro::Task<QString> work = change();
            QString failure;
            try {
                const QString text = co_await std::move(work);
                tell(self, outlivesPage, text);
                // This goes through the container and not the page, so the extras are refreshed
                // after a success even when the page is gone.
                container->invalidate(studioRoomExtrasProvider(roomId));
                co_return;
            } catch (const ApiException &error) {
                failure = strictFieldError(error);
            } catch (const std::exception &error) {
                // The exception's own text goes to the log; the user sees the general form error.
                zLog() << "a class extras change failed: " << error.what();
                failure = formErrorText(nullptr);
            }
            tell(self, outlivesPage, failure);
        },
        { .setBusy = [this](bool busy) { setBusy(busy); } });
}

void StudioRoomExtrasScreen::uploadRecording()
{
    if (m_busy) {
        return;
    }
    const QPointer<StudioRoomExtrasScreen> self(this);
    // This outer action gets no setBusy, so the page stays idle while the dialogs are open.
    // Marking it busy here would make the run() call below return without uploading.
    actions::run(this, [self]() -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> picking
            = studio_pickers::pickFile(self, QStringLiteral("recordingChooser"),
                QStringLiteral("Upload a recording"), studio_pickers::videoFilter());
        const std::optional<QString> path = co_await std::move(picking);
        if (!path || path->isEmpty() || !self) {
            co_return;
        }
        QCoro::Task<std::optional<bool>> asking = extras_dialogs::askWhoCanWatch(self);
        const std::optional<bool> shared = co_await std::move(asking);
        // Another change may have started during the dialogs. run() would drop this upload, and
        // the progress set below would then appear on the other change.
        if (!shared || !self || self->m_busy) {
            co_return;
        }
        self->setProgress(0.0);
        // m_repo is a reference, so this pointer leads to the repository itself and not into the
        // page, and the upload can use it after the page closes.
        StudioExtrasRepository *repo = &self->m_repo;
        // The progress reaches the page only while it is shown; the upload goes on without it.
        StudioRepository::Progress onProgress = [self](double fraction) {
            // A report that arrives after the busy state has ended is ignored; it would otherwise
            // leave a fraction behind with no upload running.
            if (self && self->m_busy) {
                self->setProgress(fraction);
            }
        };
        self->run(
            [repo, roomId = self->m_roomId, file = *path, onProgress, shared = *shared] {
                return repo->uploadRecording(roomId, file, onProgress, shared);
            },
            true);
    });
}

void StudioRoomExtrasScreen::deleteRecording(const StudioRecording &recording)
{
    if (m_busy) {
        return;
    }
    const QPointer<StudioRoomExtrasScreen> self(this);
    // Only the id is copied from `recording`; the reference may no longer be valid when the reason
    // dialog is answered.
    actions::run(this, [self, id = recording.id]() -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> asking = extras_dialogs::askDeleteReason(self);
        const std::optional<QString> reason = co_await std::move(asking);
        // A missing reason stops the deletion, while an empty text still goes on to the
        // repository.
        if (!reason || !self) {
            co_return;
        }
        StudioExtrasRepository *repo = &self->m_repo;
        self->run([repo, roomId = self->m_roomId, id, text = *reason] {
            return repo->deleteRecording(roomId, id, text);
        });
    });
}

void StudioRoomExtrasScreen::addMaterial()
{
    if (m_busy) {
        return;
    }
    const QPointer<StudioRoomExtrasScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        // No filter is passed, so unlike a recording, a material is not limited to video files.
        QCoro::Task<std::optional<QString>> picking = studio_pickers::pickFile(
            self, QStringLiteral("materialChooser"), QStringLiteral("Add a file"));
        const std::optional<QString> path = co_await std::move(picking);
        if (!path || path->isEmpty() || !self) {
            co_return;
        }
        StudioExtrasRepository *repo = &self->m_repo;
        self->run([repo, roomId = self->m_roomId, file = *path] {
            return repo->addMaterial(roomId, file);
        });
    });
}

void StudioRoomExtrasScreen::invite()
{
    if (m_busy) {
        return;
    }
    const QPointer<StudioRoomExtrasScreen> self(this);
    // The picker works with the repository while it is open, so the pointer is taken up front and
    // does not depend on the page.
    StudioExtrasRepository *repo = &m_repo;
    actions::run(this, [self, repo]() -> QCoro::Task<> {
        QCoro::Task<std::optional<MemberHit>> picking = MemberPickerSheet::pick(self, *repo);
        const std::optional<MemberHit> hit = co_await std::move(picking);
        if (!hit || !self) {
            co_return;
        }
        self->run(
            [repo, roomId = self->m_roomId, id = hit->id] { return repo->invite(roomId, { id }); });
    });
}
