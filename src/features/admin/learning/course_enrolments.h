#pragma once

#include <QWidget>
#include <functional>
#include <vector>

struct AdminEnrolment;
class QVBoxLayout;

/// "Enrolled (N)" under a course's form: who is enrolled, one row each, with "Enrol" and each
/// row's remove button for admins who may manage.
class CourseEnrolments : public QWidget
{
    Q_OBJECT

public:
    CourseEnrolments(std::function<void()> onEnrol,
        std::function<void(const AdminEnrolment &)> onRemove, QWidget *parent = nullptr);
    ~CourseEnrolments() override;

    void show(const std::vector<AdminEnrolment> &enrolments, bool canManage);

    /// "email · source · 3 Mar 2026": the parts present.
    [[nodiscard]] static QString detailLine(const AdminEnrolment &enrolment);

private:
    std::function<void()> m_onEnrol;
    std::function<void(const AdminEnrolment &)> m_onRemove;
    QVBoxLayout *m_column;
};
