/*
 * Shows the feed's materials as a list of two-line rows and emits openRequested() with the
 * material when a row is opened. setFeed() fills the model and switches between the empty note and
 * the list; the delegate measures and paints each row from the record. Opening the file is left to
 * whoever receives the signal.
 */
#include "features/learning/live/live_materials_panel.h"

#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/card_list_view.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace live_materials_panel {

constexpr int kIcon = 22;

// Used for measuring as well as painting; a font changed in only one of the two would make the
// text miss its row.
QFont titleFont()
{
    return live_look::font(14, QFont::DemiBold);
}

QFont detailFont()
{
    return live_look::font(12);
}

/// A file icon, the name and its detail on one line each, and an "open" icon at the end.
class MaterialDelegate : public RecordCardDelegate<LiveMaterial>
{
public:
    explicit MaterialDelegate(QObject *parent)
        : RecordCardDelegate(
            { .gap = 1, .padX = 16, .padY = 10, .flat = true, .onDark = true }, parent)
    { }

protected:
    // Title line, a gap of 2 and detail line. paintRecord() places the lines with the same
    // numbers, so both have to change together.
    [[nodiscard]] int recordHeight(const LiveMaterial &, int) const override
    {
        return QFontMetrics(titleFont()).height() + 2 + QFontMetrics(detailFont()).height();
    }

    void paintRecord(
        QPainter &painter, const QRect &content, const LiveMaterial &material) const override
    {
        // The icons are placed first and the text gets what lies between. For content from x = 16,
        // 300 wide, the file icon covers 16 to 37 and the open icon starts at 294, so the text
        // starts at 51 and is 294 - 14 - 51 = 229 wide.
        const QRect file(content.left(), content.center().y() - kIcon / 2, kIcon, kIcon);
        Icons::icon(u"insert_drive_file", ThemeColors::liveMuted, kIcon).paint(&painter, file);
        const QRect open(content.right() - kIcon + 1, file.top(), kIcon, kIcon);
        Icons::icon(u"open_in_new", ThemeColors::liveMuted, kIcon).paint(&painter, open);
        const int left = file.right() + 14;
        const int width = open.left() - 14 - left;
        const int titleHeight = QFontMetrics(titleFont()).height();
        drawElided(painter, QRect(left, content.top(), width, titleHeight), titleFont(),
            ThemeColors::onLive, material.displayName());
        drawElided(painter,
            QRect(
                left, content.top() + titleHeight + 2, width, QFontMetrics(detailFont()).height()),
            detailFont(), ThemeColors::hint, LiveMaterialsPanel::detailOf(material));
    }
};

} // namespace live_materials_panel

LiveMaterialsPanel::LiveMaterialsPanel(QWidget *parent)
    : LivePanel(parent)
    , m_model([](const LiveMaterial &material) { return material.displayName(); })
    , m_list(new CardListView)
{
    setObjectName(QStringLiteral("liveMaterialsPanel"));
    m_list->setObjectName(QStringLiteral("liveMaterialsList"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new live_materials_panel::MaterialDelegate(m_list));
    m_list->setOnOpen([this](const QModelIndex &index) {
        // An index without a material gives null and emits nothing.
        if (const LiveMaterial *material = recordAt<LiveMaterial>(index)) {
            Q_EMIT openRequested(*material);
        }
    });
    m_pages = live_look::listPages(this, QStringLiteral("No materials shared yet."), m_list);
}

void LiveMaterialsPanel::setFeed(const LiveRoomFeed &feed)
{
    m_model.apply(feed.materials);
    // Page 0 is the empty note, page 1 the list.
    m_pages->setCurrentIndex(feed.materials.empty() ? 0 : 1);
}

QString LiveMaterialsPanel::detailOf(const LiveMaterial &material)
{
    // Falls through only when a value is absent; a name that is present but empty is shown as it
    // is.
    return material.originalName.value_or(material.mime.value_or(QStringLiteral("Class material")));
}
