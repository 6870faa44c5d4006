#pragma once

#include "models/admin/team_chat.h"

#include <QDialog>
#include <QList>
#include <vector>

class FormField;
class QCheckBox;
class QLineEdit;

/// "New group": the field "Group name" and a tick box per colleague. The members come in the order
/// they were ticked (one ticked again after unticking goes last).
class TeamGroupDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;

    explicit TeamGroupDialog(const std::vector<TeamColleague> &admins, QWidget *parent = nullptr);

    /// Fills the dialog as it was left: the name as typed, and `members` ticked in their order.
    void restore(const QString &name, const QList<qint64> &members);

    /// Without the blanks around it.
    [[nodiscard]] QString name() const;
    [[nodiscard]] const QList<qint64> &members() const { return m_members; }

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    /// The name's field with its caption.
    [[nodiscard]] FormField *nameBlock() const { return m_nameBlock; }
    /// In the order of the colleagues given.
    [[nodiscard]] const QList<QCheckBox *> &boxes() const { return m_boxes; }

private:
    FormField *m_nameBlock;
    QLineEdit *m_name;
    QList<QCheckBox *> m_boxes;
    QList<qint64> m_members;
};
