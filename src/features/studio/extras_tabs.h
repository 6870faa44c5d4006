#pragma once

// The Recordings, Materials and Members tabs of the class extras page: each lists one part
// of the class's extras, with the button that adds to it for who manages the class.

#include "features/studio/extras_delegates.h"
#include "widgets/card_list_page.h"

class QuibButton;
class StudioRoomExtrasScreen;

/// A tab over the class's extras; its action button shows for who manages the class and, like
/// the cards' buttons, waits while a change runs.
class ExtrasListTab : public CardListPage
{
    Q_OBJECT

public:
    [[nodiscard]] QuibButton *actionButton() const { return m_button; }

protected:
    ExtrasListTab(StudioRoomExtrasScreen *page, const QString &buttonName, const QString &label,
        const QString &icon, std::function<void()> onPressed);

    /// Takes what the loaded extras say about the user's rights.
    void follow(const StudioRoomExtras &extras);

    StudioRoomExtrasScreen *m_page;
    ExtrasCardState m_state;

private:
    void setBusy(bool busy);

    QuibButton *m_button;
};

class RecordingsTab : public ExtrasListTab
{
    Q_OBJECT

public:
    explicit RecordingsTab(StudioRoomExtrasScreen *page);

private:
    void trigger(const StudioRecording &recording, extras_cards::RecordingAction action);
};

class MaterialsTab : public ExtrasListTab
{
    Q_OBJECT

public:
    explicit MaterialsTab(StudioRoomExtrasScreen *page);
};

class MembersTab : public ExtrasListTab
{
    Q_OBJECT

public:
    explicit MembersTab(StudioRoomExtrasScreen *page);
};
