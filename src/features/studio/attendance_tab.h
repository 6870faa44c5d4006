#pragma once

#include "data/member/studio_extras_repository.h"
#include "widgets/lists/card_list_page.h"

#include <optional>
#include <vector>

class FlowLayout;
class QComboBox;
class QLabel;

/// The Attendance tab of the class extras page: who attended one session and its totals. The
/// server picks the session first; with two or more sessions the user may pick another.
class AttendanceTab : public CardListPage
{
    Q_OBJECT

public:
    explicit AttendanceTab(qint64 roomId, QWidget *parent = nullptr);

    /// The class's sessions, the dropdown's entries in their order.
    void setSessions(std::vector<StudioSession> sessions);

    /// The session chosen in the dropdown; none until one is.
    [[nodiscard]] std::optional<qint64> chosenSession() const { return m_key.sessionId; }
    [[nodiscard]] QComboBox *sessionBox() const { return m_sessions; }
    /// The figure tiles shown, as label and value.
    [[nodiscard]] QList<std::pair<QString, QString>> figures() const;

private:
    void showSessionChoice();
    const std::vector<AttendanceRow> &show(const std::optional<AttendanceReport> &report);
    void choose(int index);
    void followHead();
    /// A tile of one figure: its label small and grey over its value large and bold.
    [[nodiscard]] static QWidget *figure(const QString &label, const QString &value);

    AttendanceKey m_key;
    std::optional<qint64> m_shownSession;
    std::vector<StudioSession> m_sessionList;
    QWidget *m_head;
    QWidget *m_picker;
    QComboBox *m_sessions;
    QWidget *m_tiles;
    FlowLayout *m_flow;
    QLabel *m_emptyText;
    ProviderSubscription m_follow;
};
