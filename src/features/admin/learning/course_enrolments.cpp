/*
 * Draws the list of enrolled members from scratch on each show(): it empties the column, then adds
 * the heading and the rows. The widget keeps no enrolments of its own; each remove button carries
 * a copy of its entry, and clicks go out through the two callbacks given at construction.
 */
#include "features/admin/learning/course_enrolments.h"

#include "core/format.h"
#include "models/admin/admin_learning.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

CourseEnrolments::CourseEnrolments(std::function<void()> onEnrol,
    std::function<void(const AdminEnrolment &)> onRemove, QWidget *parent)
    : QWidget(parent)
    , m_onEnrol(std::move(onEnrol))
    , m_onRemove(std::move(onRemove))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("courseEnrolments"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
}

CourseEnrolments::~CourseEnrolments() = default;

// Missing parts leave no stray separator: with only a source "x" and a date it gives "x · 3 Mar
// 2026". With none of them the text is empty, and show() leaves the line out.
QString CourseEnrolments::detailLine(const AdminEnrolment &enrolment)
{
    QStringList parts;
    if (enrolment.email) {
        parts << *enrolment.email;
    }
    if (enrolment.source) {
        parts << *enrolment.source;
    }
    if (enrolment.enrolledAt) {
        parts << format::dateTime(*enrolment.enrolledAt, u"d MMM y");
    }
    return parts.join(QStringLiteral(" · "));
}

void CourseEnrolments::show(const std::vector<AdminEnrolment> &enrolments, bool canManage)
{
    // takeAt() returns null once the column is empty, which ends the loop. Only widgets are ever
    // added to m_column, so there is no nested layout to clear.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater() waits for the event loop, so without hiding, the old rows would stay
            // visible among the new ones. Deleting at once could destroy a button whose click is
            // still being handled.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete its widget.
        delete item;
    }
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 8, 0, 0);
    headRow->addWidget(new QuibSectionLabel(
        QStringLiteral("Enrolled (") + QString::number(qsizetype(enrolments.size())) + u')'));
    headRow->addStretch(1);
    // The buttons are left out rather than disabled, so a change of rights needs another show().
    if (canManage) {
        auto *enrol = new QToolButton;
        enrol->setObjectName(QStringLiteral("enrolMember"));
        enrol->setText(QStringLiteral("Enrol"));
        enrol->setIcon(Icons::icon(u"person_add", ThemeColors::primary));
        enrol->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        enrol->setAutoRaise(true);
        connect(enrol, &QToolButton::clicked, this, [this] {
            if (m_onEnrol) {
                m_onEnrol();
            }
        });
        headRow->addWidget(enrol);
    }
    m_column->addWidget(head);

    // The heading is already in place, so an admin who may manage can still enrol the first
    // member, under "Enrolled (0)".
    if (enrolments.empty()) {
        QLabel *none = labels::styled(QStringLiteral("Nobody is enrolled yet."),
            { 13, QFont::Normal, ThemeColors::secondary });
        none->setObjectName(QStringLiteral("noEnrolments"));
        m_column->addWidget(none);
        return;
    }
    for (const AdminEnrolment &enrolment : enrolments) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("enrolmentRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(
            labels::styled(enrolment.name, { 14, QFont::DemiBold, ThemeColors::onSurface }));
        const QString detail = detailLine(enrolment);
        if (!detail.isEmpty()) {
            text->addWidget(labels::styled(detail, { 12, QFont::Normal, ThemeColors::secondary }));
        }
        // The stretch gives the text the spare width and keeps the remove button at the row's end.
        line->addLayout(text, 1);
        if (canManage) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeEnrolment"));
            remove->setToolTip(QStringLiteral("Remove"));
            // The tooltip is the same on every row; the member's name tells the buttons apart for
            // a screen reader.
            remove->setAccessibleName(QStringLiteral("Remove ") + enrolment.name);
            remove->setIcon(Icons::icon(u"close", ThemeColors::onSurface));
            remove->setAutoRaise(true);
            // `enrolment` refers into the caller's vector, which a reload may replace before the
            // click. The copy lives in the handler as long as the button does.
            const AdminEnrolment removed = enrolment;
            connect(remove, &QToolButton::clicked, this, [this, removed] {
                if (m_onRemove) {
                    m_onRemove(removed);
                }
            });
            line->addWidget(remove);
        }
        m_column->addWidget(row);
    }
}
