/*
 * Shows one live class, loaded by its slug, as a card of facts followed by the actions and
 * recordings that apply to it. The constructor watches the class's provider, and buildBody() turns
 * a loaded value into a new widget tree. Parts with no data are left out, not shown empty.
 * Recordings are painted by hand on a canvas inside a card, while the other facts are ordinary
 * labels. Clicks go to the routes for the live class and the player, or to addToCalendar().
 */
#include "features/learning/rooms/room_detail_screen.h"

#include "core/format.h"
#include "core/open_external.h"
#include "data/member/learning_repository.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_tile_painters.h"
#include "features/learning/learning_widgets.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace room_detail_screen {

const labels::Look kGrey { 13, QFont::Normal, ThemeColors::secondary };

// A small grey icon before a text: one fact about the class.
QWidget *infoLine(const QString &icon, const QString &text, const QString &name)
{
    // Made without a parent: the layout the caller adds it to provides one.
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(labels::icon(icon, ThemeColors::secondary, 16, row), 0, Qt::AlignTop);
    auto *label = labels::styled(text, kGrey, row);
    label->setObjectName(QStringLiteral("infoText"));
    layout->addWidget(label, 1);
    return row;
}

QString recordingLine(const RoomRecording &recording)
{
    // A missing start time or size goes in as an empty string, so the list has two entries
    // whatever the recording holds.
    return learning_tiles::joinPresent(
        { recording.startedAt ? format::dateTime(*recording.startedAt, u"d MMM yyyy, HH:mm")
                              : QString(),
            recording.sizeLabel.value_or(QString()) });
}

// A recording's row: play icon, title and its grey line, chevron.
struct RecordingRow
{
    static constexpr int kIcon = 24;
    static constexpr int kChevron = 20;

    static QFont titleFont()
    {
        QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
        font.setWeight(QFont::DemiBold);
        return font;
    }

    static QFont smallFont() { return AppTheme::textFont(AppTheme::TextRole::tileSubtitle); }

    // The taller of the icon and the two text lines with their 2 px gap. Lines of 20 and 16 px
    // give 38, so the 24 px icon decides only for very small fonts. paint() stacks the lines by
    // the same sum, so change the two together.
    static int height()
    {
        return std::max(
            kIcon, QFontMetrics(titleFont()).height() + 2 + QFontMetrics(smallFont()).height());
    }

    static void paint(QPainter &painter, const QRect &content, const RoomRecording &recording)
    {
        // The icons are asked for at the device's pixel ratio, to stay sharp on high-density
        // screens; without a device the ratio is 1.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const int middle = content.center().y();
        painter.drawPixmap(QRect(content.left(), middle - kIcon / 2, kIcon, kIcon),
            Icons::pixmap(u"play_circle_filled", ThemeColors::primary, kIcon, dpr));
        // QRect::right() is one less than the true edge, hence the + 1: in a row 300 px wide
        // starting at 0 the chevron begins at 280.
        painter.drawPixmap(
            QRect(content.right() + 1 - kChevron, middle - kChevron / 2, kChevron, kChevron),
            Icons::pixmap(u"chevron_right", ThemeColors::hint, kChevron, dpr));
        const int left = content.left() + kIcon + 12;
        // What is left between the icon and the chevron, with 12 px clear on both sides. A row 300
        // px wide starting at 0 has its text at 36 and a width of 232. At 68 px or less nothing
        // would remain, so the width is held at 1.
        const int width = std::max(1, content.right() + 1 - kChevron - 12 - left);
        const int titleHeight = QFontMetrics(titleFont()).height();
        const int smallHeight = QFontMetrics(smallFont()).height();
        const int top = middle - (titleHeight + 2 + smallHeight) / 2;
        // Draws one line of text, cut with an ellipsis. The text is measured in the same font that
        // draws it, or the cut would fall in the wrong place.
        const auto line
            = [&](const QRect &area, const QFont &font, const QColor &color, const QString &text) {
                  painter.setFont(font);
                  painter.setPen(color);
                  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
              };
        line(QRect(left, top, width, titleHeight), titleFont(),
            AppTheme::textColor(AppTheme::TextRole::tileTitle), recording.title);
        line(QRect(left, top + titleHeight + 2, width, smallHeight), smallFont(),
            AppTheme::textColor(AppTheme::TextRole::tileSubtitle), recordingLine(recording));
    }
};

} // namespace room_detail_screen

RoomDetailScreen::RoomDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    // Built from m_slug, as the parameter has been moved from. The same provider serves both the
    // watching and the refresh, so a refresh reloads the class on show.
    const AsyncProvider<RoomDetail> detail = roomDetailProvider(m_slug);
    m_view = watchAsync(
        this, detail, [this](const RoomDetail &room) { return buildBody(room); },
        refreshOf(detail));
    showRecordView(*this, m_view);
}

RoomDetailScreen::~RoomDetailScreen() = default;

// Builds the whole body from one loaded value and keeps no pointer to it in the members. `room`
// and `detail` are references, so the click handlers and the painter below copy what they need;
// they run long after this method has returned.
QWidget *RoomDetailScreen::buildBody(const RoomDetail &detail)
{
    using namespace room_detail_screen;
    const RoomCard &room = detail.room;
    // Decides both the note in place of the join button and the calendar button.
    const bool scheduled = room.status == u"scheduled";

    auto *facts = new QWidget;
    auto *inner = new QVBoxLayout(facts);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    // The live flag wins over the status label, so a live class reads the same whatever its label
    // says.
    QuibBadge *badge = room.isLive
        ? new QuibBadge(QStringLiteral("Live now"), QuibAppearance::danger, facts)
        : new QuibBadge(room.statusLabel, QuibAppearance::info, facts);
    badge->setObjectName(QStringLiteral("roomBadge"));
    inner->addWidget(badge, 0, Qt::AlignLeft);
    QLabel *title = labels::bold(room.title, AppTheme::TextRole::titleLarge, facts);
    title->setObjectName(QStringLiteral("roomTitle"));
    inner->addWidget(title);
    if (room.scheduledAt) {
        inner->addWidget(infoLine(QStringLiteral("event"),
            format::dateTime(*room.scheduledAt, u"EEEE d MMMM yyyy, HH:mm"),
            QStringLiteral("roomStart")));
    }
    // Zero or less means no known length and gives no line; 90 gives "90 minutes".
    if (room.durationMinutes > 0) {
        inner->addWidget(infoLine(QStringLiteral("schedule"),
            QString::number(room.durationMinutes) + QStringLiteral(" minutes"),
            QStringLiteral("roomLength")));
    }
    if (room.host) {
        inner->addWidget(infoLine(QStringLiteral("person_outline"),
            QStringLiteral("Host: ") + room.host->name, QStringLiteral("roomHost")));
    }
    if (room.course) {
        inner->addWidget(
            infoLine(QStringLiteral("school"), room.course->name, QStringLiteral("roomCourse")));
    }
    // A description of nothing but spaces counts as absent, as it would leave a blank gap in the
    // card.
    if (detail.description && !detail.description->trimmed().isEmpty()) {
        QLabel *description
            = labels::text(*detail.description, AppTheme::TextRole::bodyMedium, facts);
        description->setObjectName(QStringLiteral("roomDescription"));
        inner->addSpacing(4);
        inner->addWidget(description);
    }
    // Depends on the reason alone, not on the status.
    if (detail.cancelReason && !detail.cancelReason->isEmpty()) {
        QLabel *reason = labels::styled(QStringLiteral("Cancelled: ") + *detail.cancelReason,
            { 14, QFont::Normal, ThemeColors::error }, facts);
        reason->setObjectName(QStringLiteral("roomCancelReason"));
        inner->addWidget(reason);
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // No spacing of its own: each optional block adds its gap before itself, so a block left out
    // leaves no hole.
    column->setSpacing(0);
    column->addWidget(new QuibCard(facts, 16, {}, false, content));

    // canJoin alone decides on the button, whatever the status. The note is for a scheduled class
    // that cannot be joined yet; a past class that cannot be joined gets neither.
    if (detail.canJoin) {
        column->addSpacing(16);
        auto *join = new QuibButton(
            QStringLiteral("Join live class"),
            [slug = room.slug, name = room.title] { learning_routes::openLiveClass(slug, name); },
            QuibVariant::primary, QStringLiteral("sensors"), false, true, content);
        join->setObjectName(QStringLiteral("joinLiveClass"));
        column->addWidget(join);
    } else if (scheduled) {
        column->addSpacing(16);
        QLabel *note = labels::styled(
            QStringLiteral("You can join here as soon as the host starts the class."), kGrey,
            content);
        note->setObjectName(QStringLiteral("joinNote"));
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
    }

    // Needs an address as well as the scheduled status. It stands apart from the choice above, so
    // it can follow the join button or the note.
    if (detail.calendarUrl && scheduled) {
        column->addSpacing(12);
        auto *calendar = new QuibButton(
            QStringLiteral("Add to my calendar"),
            [this, address = *detail.calendarUrl] { addToCalendar(address); },
            QuibVariant::secondary, QStringLiteral("event"), false, true, content);
        calendar->setObjectName(QStringLiteral("addToCalendar"));
        column->addWidget(calendar);
    }

    if (!detail.recordings.empty()) {
        column->addSpacing(20);
        column->addWidget(new QuibSectionLabel(QStringLiteral("Recordings"), content));
        for (const RoomRecording &recording : detail.recordings) {
            column->addSpacing(8);
            // The height callback ignores the width it is given, since both lines are elided
            // instead of wrapped.
            auto *row = new LearningTileCanvas([](int) { return RecordingRow::height(); },
                [recording](QPainter &painter, const QRect &area) {
                    RecordingRow::paint(painter, area, recording);
                });
            auto *card = new QuibCard(
                row, 12,
                [recording, name = room.title] { learning_routes::openRecording(recording, name); },
                false, content);
            card->setObjectName(QStringLiteral("recording"));
            // The title is painted, not held in a label, so a screen reader has to be given it
            // here.
            card->setAccessibleName(recording.title);
            column->addWidget(card);
        }
    }

    auto *scroll
        = new ScrollColumn(content, ScrollColumn::kFullWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("roomDetailScroll"));
    return scroll;
}

void RoomDetailScreen::addToCalendar(const QString &address)
{
    // A calendar entry may be a webcal: address; anything but that or the web is refused.
    if (!openExternal(QUrl(address), LinkPolicy::webOrCalendar)) {
        showNotice(this, QStringLiteral("Could not open your calendar app."));
    }
}
