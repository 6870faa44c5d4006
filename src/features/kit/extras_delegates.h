#pragma once

// The rows of the class extras page's lists: recordings, materials, people and attendees.

#include "features/kit/extras_cards.h"
#include "widgets/lists/card_delegate.h"

#include <QList>
#include <functional>
#include <optional>
#include <utility>

/// What every card of the page depends on besides its record.
struct ExtrasCardState
{
    bool canManage = false;
    /// A change runs: the buttons that start one are disabled.
    bool busy = false;
};

/// A recording: its title and badge, a small grey line and the buttons it allows.
class RecordingDelegate : public RecordCardDelegate<StudioRecording>
{
public:
    using Action = extras_cards::RecordingAction;
    using OnAction = std::function<void(const StudioRecording &, Action)>;

    /// `state` must outlive the delegate.
    RecordingDelegate(const ExtrasCardState &state, OnAction onAction, QObject *parent = nullptr);

    [[nodiscard]] QList<std::pair<Action, QRect>> buttonRects(
        const StudioRecording &recording, const QRect &rowRect, const QModelIndex &index) const;

protected:
    [[nodiscard]] int recordHeight(const StudioRecording &recording, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const StudioRecording &recording) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    struct Layout;
    [[nodiscard]] Layout layout(const StudioRecording &recording, const QRect &content) const;

    const ExtrasCardState &m_state;
    OnAction m_onAction;
};

/// A row with a name, an optional e-mail under it, an optional initial's disc before it and,
/// when it may be removed, a close icon at its end. Reads any record through `read`.
class PersonDelegate : public CardDelegate
{
public:
    struct Person
    {
        QString name;
        std::optional<QString> email;
    };
    using Read = std::function<std::optional<Person>(const QModelIndex &)>;

    struct Options
    {
        bool avatar = true;
        bool flat = false;
        /// Whether the close icon shows and whether it is enabled; unset: no icon.
        std::function<std::pair<bool, bool>()> removable;
        QString removeTip;
        std::function<void(const QModelIndex &)> onRemove;
    };

    PersonDelegate(Read read, Options options, QObject *parent = nullptr);

    /// Where the close icon of `index`'s row at `rowRect` stands; empty when it is not shown.
    [[nodiscard]] QRect removeRect(const QRect &rowRect, const QModelIndex &index) const;

protected:
    [[nodiscard]] int contentHeight(const QModelIndex &index, int width) const override;
    void paintContent(
        QPainter &painter, const QRect &content, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    Read m_read;
    Options m_options;
};

/// A material: a document icon, its title and size, and a delete icon for who manages.
class MaterialDelegate : public RecordCardDelegate<StudioMaterial>
{
public:
    MaterialDelegate(const ExtrasCardState &state,
        std::function<void(const StudioMaterial &)> onDelete, QObject *parent = nullptr);

    /// Where the delete icon stands; empty when it is not shown.
    [[nodiscard]] QRect deleteRect(const QRect &rowRect, const QModelIndex &index) const;

protected:
    [[nodiscard]] int recordHeight(const StudioMaterial &material, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const StudioMaterial &material) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const ExtrasCardState &m_state;
    std::function<void(const StudioMaterial &)> m_onDelete;
};

/// An attendee: the name (and host mark), the small line, and the time attended at the end.
class AttendeeDelegate : public RecordCardDelegate<AttendanceRow>
{
public:
    explicit AttendeeDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const AttendanceRow &row, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const AttendanceRow &row) const override;
};
