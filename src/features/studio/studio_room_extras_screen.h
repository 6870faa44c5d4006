#pragma once

#include "widgets/lists/tabbed_lists_page.h"

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class AttendanceTab;
class BusyLine;
struct ExtrasPage;
class StudioExtrasRepository;
struct StudioRecording;

/// "Recordings & more" of a studio class: its recordings, materials, invited members (private
/// classes only) and attendance, a tab each. Every change runs through run(), one at a time.
class StudioRoomExtrasScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    /// Yields the text to show once the change is done.
    using Change = std::function<QCoro::Task<QString>()>;

    StudioRoomExtrasScreen(qint64 roomId, const QString &title, QWidget *parent = nullptr);
    ~StudioRoomExtrasScreen() override;

    [[nodiscard]] qint64 roomId() const { return m_roomId; }
    [[nodiscard]] StudioExtrasRepository &repo() const { return m_repo; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The share of a recording upload sent so far; none outside an upload.
    [[nodiscard]] std::optional<double> progress() const { return m_progress; }
    [[nodiscard]] BusyLine *busyBar() const { return m_bar; }
    /// Null until its tab is first shown.
    [[nodiscard]] AttendanceTab *attendanceTab() const;

    /// Runs one change: busy meanwhile, its text shown, the extras reloaded. A failure shows
    /// the first message of the first field named, else its message (another kind of failure
    /// a fixed text) and reloads nothing. With `outlivesPage` the change's outcome shows in
    /// the main window when the page has closed meanwhile.
    void run(Change change, bool outlivesPage = false);

    void uploadRecording();
    void deleteRecording(const StudioRecording &recording);
    void addMaterial();
    void invite();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);
    void setProgress(std::optional<double> fraction);
    /// Shows the tabs the loaded extras call for, rebuilt when their number changes.
    void followExtras();
    void buildTabs(bool withMembers);
    /// What the tabs take from this page.
    [[nodiscard]] ExtrasPage extrasPage();

    qint64 m_roomId;
    StudioExtrasRepository &m_repo;
    BusyLine *m_bar;
    bool m_busy = false;
    std::optional<double> m_progress;
    int m_tabCount = 0;
    int m_attendanceIndex = 0;
    ProviderSubscription m_extras;
};
