/*
 * Shows a filter key as a chip's label and turns a click into the choice of another key. A pick,
 * or a click on the delete mark, only reports the key through the callback; m_current changes in
 * setCurrent() alone, so the owner has to hand the accepted key back before the chip shows it.
 * Label, checked state and delete mark are all derived in showCurrent(), which runs after each
 * change of key or options.
 */
#include "features/admin/admin_chip_button.h"

#include "core/action_runner.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPointer>
#include <QToolButton>

namespace admin_chip_button {

constexpr int kMarkSide = 20;
constexpr int kMarkInset = 4;

} // namespace admin_chip_button

AdminChipButton::AdminChipButton(
    Setup setup, std::function<void(const AdminFilterKey &)> onPicked, QWidget *parent)
    : QPushButton(parent)
    , m_setup(std::move(setup))
    , m_onPicked(std::move(onPicked))
{
    setObjectName(m_setup.sheet.name + QStringLiteral("Chip"));
    setProperty("role", QStringLiteral("chip"));
    setCheckable(m_setup.marksChoice);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    if (!m_setup.icon.isEmpty()) {
        setIcon(Icons::icon(m_setup.icon, ThemeColors::chipIcon, 18));
    }
    if (m_setup.deletable) {
        using namespace admin_chip_button;
        m_delete = new QToolButton(this);
        m_delete->setObjectName(m_setup.sheet.name + QStringLiteral("Delete"));
        m_delete->setIcon(Icons::icon(u"close", ThemeColors::chipIcon, 16));
        m_delete->setIconSize(QSize(16, 16));
        m_delete->setFixedSize(kMarkSide, kMarkSide);
        m_delete->setAutoRaise(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setToolTip(QStringLiteral("Remove filter"));
        m_delete->setAccessibleName(QStringLiteral("Remove filter"));
        m_delete->hide();
        connect(m_delete, &QToolButton::clicked, this, [this] {
            if (m_onPicked) {
                m_onPicked(std::nullopt);
            }
        });
    }
    // The look follows the key in force, not the click.
    connect(this, &QPushButton::clicked, this, [this] {
        // A checkable button has already flipped its checked state when clicked arrives. Setting
        // it back before the sheet opens leaves the chip right even when the sheet is dismissed.
        showCurrent();
        pick();
    });
    showCurrent();
}

void AdminChipButton::setCurrent(const AdminFilterKey &key)
{
    setCurrent(key, QString());
}

void AdminChipButton::setCurrent(const AdminFilterKey &key, const QString &label)
{
    m_current = key;
    m_label = label;
    showCurrent();
}

bool AdminChipButton::noneInForce() const
{
    // An absent key and an empty text both count as no filter.
    return !m_current || m_current->isEmpty();
}

void AdminChipButton::setOptions(AdminFilterOptions options)
{
    m_setup.sheet.options = std::move(options);
    showCurrent();
}

void AdminChipButton::showCurrent()
{
    const bool none = noneInForce();
    // From weakest to strongest, the label is the key itself, the text of the matching option,
    // then m_label. For key "7" with an option "Paid" and the label "Anna", the chip reads "Anna".
    // With nothing in force a set noneLabel wins and m_label is ignored.
    QString label
        = none && !m_setup.noneLabel.isEmpty() ? m_setup.noneLabel : m_current.value_or(QString());
    for (const auto &[key, text] : m_setup.sheet.options) {
        if (key == m_current && !(none && !m_setup.noneLabel.isEmpty())) {
            label = text;
            break;
        }
    }
    if (!none && !m_label.isEmpty()) {
        label = m_label;
    }
    setText(label);
    if (m_setup.marksChoice) {
        setChecked(!none);
    }
    // isVisibleTo() answers as if the chip were on screen, so the test also holds before the chip
    // is first shown. The style sheet is replaced only when the mark has to appear or go; its
    // padding is 20 + 2 * 4 = 28 pixels.
    if (m_delete && m_delete->isVisibleTo(this) == none) {
        m_delete->setVisible(!none);
        // The label keeps clear of the mark; the rule is for the chip alone, not the mark.
        setStyleSheet(none
                ? QString()
                : QStringLiteral("AdminChipButton { padding-right: %1px; }")
                      .arg(admin_chip_button::kMarkSide + 2 * admin_chip_button::kMarkInset));
        updateGeometry();
    }
}

void AdminChipButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    if (m_delete) {
        using namespace admin_chip_button;
        m_delete->move(width() - kMarkSide - kMarkInset, (height() - kMarkSide) / 2);
    }
}

void AdminChipButton::pick()
{
    if (m_setup.sheet.options.isEmpty()) {
        return;
    }
    // The chip can be destroyed or given other options while the sheet is open, so the task works
    // on copies and checks `self` before calling back.
    QPointer<AdminChipButton> self(this);
    const AdminOptionSheet sheet = m_setup.sheet;
    const AdminFilterKey current = m_current;
    actions::run(this, [self, sheet, current]() -> QCoro::Task<> {
        const std::optional<AdminFilterKey> picked = co_await pickAdminOption(self, sheet, current);
        // An empty `picked` means the sheet was dismissed; one that holds an absent key is the
        // choice of no filter, and is reported.
        if (self && picked && self->m_onPicked) {
            self->m_onPicked(*picked);
        }
    });
}
