/*
 * Asks a manager what to do with one participant and returns the answer as a value; it sends
 * nothing itself. askPersonAction() builds the sheet, a click on a switch or row closes it with an
 * encoded choice, and that text is decoded once the sheet has ended. confirmRemoval() is a
 * separate question, which the caller has to ask after a choice to remove.
 */
#include "features/learning/live/live_person_sheet.h"

#include "models/member/live_class.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/forms/sheet_row.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace live_person_sheet {

// `right` is the key that travels in the choice and names the switch; `label` is the text beside
// it. Both point at string literals, which last for the whole program, so a click handler may keep
// the pointer.
struct RightSwitch
{
    const char *right;
    const char *label;
};

constexpr RightSwitch kRights[] = { { "audio", "May use microphone" },
    { "video", "May use camera" }, { "screen", "May share screen" } };

// Any key other than audio or video is read as screen, so a new entry in kRights needs a branch of
// its own here.
bool holds(const LiveRights &rights, const QString &right)
{
    if (right == u"audio") {
        return rights.audio;
    }
    return right == u"video" ? rights.video : rights.screen;
}

// A sheet hands its choice back as text: the kind, and for a switch its right and value.
QString encode(const LivePersonChoice &choice)
{
    // Video switched on gives "0|video|1" and muting gives "1||0". The number follows the order of
    // Kind, and a right must not contain the separator.
    return QString::number(int(choice.kind)) + u'|' + choice.right + u'|'
        + (choice.value ? u'1' : u'0');
}

std::optional<LivePersonChoice> decode(const QVariant &result)
{
    // split() keeps empty parts, so "1||0" still has three. An empty result has one part and means
    // that nothing was chosen.
    const QStringList parts = result.toString().split(u'|');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    return LivePersonChoice { LivePersonChoice::Kind(parts[0].toInt()), parts[1],
        parts[2] == u"1" };
}

QWidget *switchRow(const RightSwitch &entry, bool on, QWidget *sheet)
{
    auto *row = new QWidget(sheet);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 6, 16, 6);
    auto *label
        = labels::text(QString::fromLatin1(entry.label), AppTheme::TextRole::bodyLarge, row);
    auto *toggle = new QCheckBox(row);
    toggle->setObjectName(QStringLiteral("personRight:") + QLatin1String(entry.right));
    toggle->setProperty("variant", QStringLiteral("switch"));
    toggle->setAccessibleName(label->text());
    toggle->setChecked(on);
    layout->addWidget(label, 1);
    layout->addWidget(toggle);
    // clicked fires for the user's click but not for setChecked(), so showing the present right
    // does not close the sheet. The first click ends the sheet, so one visit changes one right at
    // most.
    QObject::connect(
        toggle, &QCheckBox::clicked, toggle, [toggle, right = entry.right](bool value) {
            BottomSheet::closeSheetOf(toggle,
                encode({ LivePersonChoice::Kind::right, QString::fromLatin1(right), value }));
        });
    return row;
}

void addRow(QVBoxLayout *layout, const char *name, const QString &icon, const QString &title,
    LivePersonChoice::Kind kind, const QString &subtitle = {},
    std::optional<QColor> accent = std::nullopt)
{
    // Made without a parent; adding it to the layout gives it to the sheet.
    auto *row = new SheetRow(icon, title, subtitle, accent);
    row->setObjectName(QLatin1String(name));
    QObject::connect(row, &QAbstractButton::clicked, row, [row, kind] {
        BottomSheet::closeSheetOf(row, encode({ kind, {}, false }));
    });
    layout->addWidget(row);
}

QWidget *makeSheet(const LiveParticipant &person)
{
    using Kind = LivePersonChoice::Kind;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("livePersonSheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 4, 0, 12);
    layout->setSpacing(0);

    auto *name = labels::bold(person.name, AppTheme::TextRole::titleLarge, sheet);
    name->setObjectName(QStringLiteral("livePersonName"));
    name->setContentsMargins(16, 0, 16, 8);
    layout->addWidget(name);

    // For a participant without permissions the switches show the defaults of LiveRights.
    const LiveRights rights = person.permissions.value_or(LiveRights {});
    for (const RightSwitch &entry : kRights) {
        layout->addWidget(switchRow(entry, holds(rights, QString::fromLatin1(entry.right)), sheet));
    }
    addRow(layout, "personMute", QStringLiteral("mic_off"), QStringLiteral("Mute microphone"),
        Kind::muteMicrophone);
    addRow(layout, "personCameraOff", QStringLiteral("videocam_off"),
        QStringLiteral("Turn camera off"), Kind::cameraOff);
    if (person.handRaised()) {
        addRow(layout, "personLowerHand", QStringLiteral("pan_tool"), QStringLiteral("Lower hand"),
            Kind::lowerHand);
    }
    addRow(layout, "personRemove", QStringLiteral("person_remove"),
        QStringLiteral("Remove from class"), Kind::remove,
        QStringLiteral("They cannot rejoin this session."), ThemeColors::danger);
    return sheet;
}

} // namespace live_person_sheet

QCoro::Task<std::optional<LivePersonChoice>> askPersonAction(
    QWidget *anywhere, const LiveParticipant &person)
{
    if (!anywhere) {
        co_return std::nullopt;
    }
    // makeSheet() reads `person` before the first suspension and nothing reads it afterwards, so
    // the caller's reference need not last until the sheet closes.
    const QVariant result
        = co_await BottomSheet::open(anywhere, live_person_sheet::makeSheet(person));
    co_return live_person_sheet::decode(result);
}

QCoro::Task<bool> confirmRemoval(QWidget *anywhere, const QString &name)
{
    if (!anywhere) {
        co_return false;
    }
    // As a named local the question stays in the coroutine's frame for as long as the dialog is
    // open.
    const prompts::Question question { .title = QStringLiteral("Remove ") + name + u'?',
        .message = QStringLiteral("They will be disconnected and cannot rejoin this session."),
        .confirmLabel = QStringLiteral("Remove"),
        .variant = QuibVariant::danger };
    const bool sure = co_await prompts::confirm(anywhere, question);
    co_return sure;
}
