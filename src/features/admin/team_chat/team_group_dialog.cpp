/*
 * Collects a group's name and members and leaves the request to the caller. Ticking a box updates
 * m_members through its toggled signal, and restore() works by ticking boxes, so the list and the
 * boxes agree. "Create" accepts without checking anything, so the caller must judge an empty name
 * or member list.
 */
#include "features/admin/team_chat/team_group_dialog.h"

#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// m_name is taken from m_nameBlock, so m_nameBlock must stay declared first in the class.
TeamGroupDialog::TeamGroupDialog(const std::vector<TeamColleague> &admins, QWidget *parent)
    : QDialog(parent)
    , m_nameBlock(new FormField(QStringLiteral("Group name")))
    , m_name(m_nameBlock->input())
{
    setObjectName(QStringLiteral("newGroup"));
    setWindowTitle(QStringLiteral("New group"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(labels::bold(QStringLiteral("New group"), AppTheme::TextRole::titleMedium));

    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setAccessibleName(QStringLiteral("Group name"));
    column->addWidget(m_nameBlock);

    auto *people = new QWidget;
    auto *peopleColumn = new QVBoxLayout(people);
    peopleColumn->setContentsMargins(0, 0, 0, 0);
    peopleColumn->setSpacing(4);
    for (const TeamColleague &admin : admins) {
        auto *box = new QCheckBox(admin.name, people);
        const qint64 id = admin.id;
        // Lets restore() find the box that belongs to an id.
        box->setProperty("colleague", id);
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) {
            // Removing first keeps an id from being listed twice. Ticking 4 and 9, then unticking
            // and ticking 4 again, gives 9, 4.
            m_members.removeAll(id);
            if (ticked) {
                m_members.append(id);
            }
        });
        peopleColumn->addWidget(box);
        m_boxes.append(box);
    }
    peopleColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(people);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A long list of colleagues scrolls inside this height and does not push the buttons down.
    scroll->setMaximumHeight(320);
    column->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *create
        = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("createGroup"));
    create->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    setFixedWidth(kWidth);
}

void TeamGroupDialog::restore(const QString &name, const QList<qint64> &members)
{
    m_name->setText(name);
    // The outer loop follows `members`, so the boxes are ticked in that order and m_members is
    // rebuilt in it. This holds for a fresh dialog, as a box already ticked sends no signal. An id
    // without a box is left out.
    for (const qint64 id : members) {
        for (QCheckBox *box : std::as_const(m_boxes)) {
            if (box->property("colleague").toLongLong() == id) {
                box->setChecked(true);
            }
        }
    }
}

QString TeamGroupDialog::name() const
{
    return m_name->text().trimmed();
}
