/*
 * Builds the settings page out of one loaded AdminSettings value: the developer switch, the logo
 * and favicon previews, and a row for each app download. The constructor gives build() to
 * watchAsync() as the builder for loaded settings, so the content is made anew from a value and
 * not updated in place. The helpers above build() return widgets without a parent, which the
 * layouts and cards they are put in take over.
 */
#include "features/admin/system/admin_settings_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/system/brand_preview.h"
#include "features/admin/system/dev_toggle.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_settings_screen {

constexpr int kMaxWidth = 900;

// Added spacing comes on top of the column's own 8 from build(): 8 + 12 = 20 between a card and
// the next label, and 8 + 4 = 12 between a label and its card.
void addSection(QVBoxLayout *column, const QString &label, QWidget *card)
{
    column->addSpacing(12);
    column->addWidget(new QuibSectionLabel(label));
    column->addSpacing(4);
    column->addWidget(card);
}

QWidget *branding(const AdminSettings &settings)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *previews = new QHBoxLayout;
    previews->setSpacing(24);
    auto *logo = new BrandPreview(QStringLiteral("Logo"), settings.logoUrl);
    logo->setObjectName(QStringLiteral("logoPreview"));
    auto *favicon = new BrandPreview(QStringLiteral("Favicon"), settings.faviconUrl);
    favicon->setObjectName(QStringLiteral("faviconPreview"));
    previews->addWidget(logo);
    previews->addWidget(favicon);
    // Takes the spare width, so the two previews stay together at the left.
    previews->addStretch(1);
    layout->addLayout(previews);
    if (settings.note) {
        QLabel *note
            = labels::styled(*settings.note, { 12, QFont::Normal, ThemeColors::secondary });
        note->setObjectName(QStringLiteral("brandingNote"));
        layout->addWidget(note);
    }
    return content;
}

QWidget *downloadRow(const DownloadRow &download)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("download"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(download.label, { 14, QFont::Medium, ThemeColors::onSurface }));
    // A download without a version still gets its second line, which keeps the rows equally tall.
    texts->addWidget(labels::styled(download.version.value_or(QStringLiteral("not set")),
        { 12, QFont::Normal, ThemeColors::secondary }));
    // The stretch of 1 gives the texts the spare width and pushes the mark to the right edge.
    layout->addLayout(texts, 1);
    QLabel *mark = download.isAvailable()
        ? labels::icon(QStringLiteral("check_circle"), ThemeColors::success, 20)
        : labels::icon(QStringLiteral("remove_circle_outline"), ThemeColors::hint, 20);
    // The object name follows the same test as the icon, so the two must change together.
    mark->setObjectName(download.isAvailable() ? QStringLiteral("downloadReady")
                                               : QStringLiteral("downloadMissing"));
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    return row;
}

} // namespace admin_settings_screen

AdminSettingsScreen::AdminSettingsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Settings"), parent)
{
    // DevToggle invalidates this same provider after a successful change, so fresh settings can
    // lead to another build(); nothing in build() may count on running just once.
    m_view = watchAsync(
        this, adminSettingsProvider,
        [this](const AdminSettings &settings) { return build(settings); },
        refreshOf(adminSettingsProvider));
    showRecordView(*this, m_view);
}

QWidget *AdminSettingsScreen::build(const AdminSettings &settings)
{
    using namespace admin_settings_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Each build() replaces the pointer. As a QPointer it turns null when its switch is deleted,
    // so devToggle() cannot return a dangling one.
    m_devToggle = new DevToggle(settings.adminDebugEnabled);
    addSection(column, QStringLiteral("Developer tools"), new QuibCard(m_devToggle, 16));
    addSection(column, QStringLiteral("Branding"), new QuibCard(branding(settings), 16));

    QList<QWidget *> rows;
    // With no downloads the list stays empty, and the section is added all the same.
    for (const DownloadRow &download : settings.downloads) {
        rows << downloadRow(download);
    }
    QuibCard *downloads = dividedCard(rows);
    downloads->setObjectName(QStringLiteral("downloads"));
    addSection(column, QStringLiteral("App downloads"), downloads);
    // Keeps the sections at the top when the page is taller than they are.
    column->addStretch(1);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}
