#pragma once

#include "models/member/learning.h"
#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;

/// "Learning": shortcuts to every learning screen and the member's current learning (classes
/// live now, lessons to continue, courses, upcoming classes, completed lessons).
class LearningHomeScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit LearningHomeScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    AsyncValueViewBase *m_view;
};

/// The learning categories; each opens its own page.
class CategoriesScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit CategoriesScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    AsyncValueViewBase *m_view;
};

/// One category: its description, courses, lessons and classes.
class CategoryDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// Titled with the card's name whatever the loaded category is called.
    explicit CategoryDetailScreen(const LearningCategoryCard &category, QWidget *parent = nullptr);

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    QString m_slug;
    AsyncValueViewBase *m_view;
};

/// One instructor: their counts, courses, lessons and classes.
class InstructorDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// Titled with the card's name whatever the loaded instructor is called.
    explicit InstructorDetailScreen(const InstructorCard &instructor, QWidget *parent = nullptr);

    [[nodiscard]] qint64 instructorId() const { return m_id; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    qint64 m_id;
    AsyncValueViewBase *m_view;
};

/// "My progress": counts, live time, course progress, completed lessons and attended classes.
class LearningProgressScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit LearningProgressScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    AsyncValueViewBase *m_view;
};
