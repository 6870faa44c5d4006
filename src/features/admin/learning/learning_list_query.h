#pragma once

#include "core/providers/provider_container.h"
#include "models/admin/admin_learning.h"

#include <QString>
#include <optional>
#include <vector>

/// What a list of the course administration asks for: the chosen chip (none: the server's
/// choice) and the search.
struct LearningListQuery
{
    std::optional<QString> filter;
    QString search;

    friend bool operator==(const LearningListQuery &, const LearningListQuery &) = default;
};

/// The courses tab's query: its search; each new tab starts it empty.
extern const StateProvider<LearningListQuery> adminCourseQueryProvider;
/// The courses of the search in adminCourseQueryProvider; refreshed with adminCoursesProvider.
extern const FutureProvider<std::vector<AdminCourse>> adminCourseListProvider;

/// The trash tab's query: its type chip; each new tab starts without one.
extern const StateProvider<LearningListQuery> adminTrashQueryProvider;
/// The trash page of the type in adminTrashQueryProvider; refreshed with
/// adminLearningTrashProvider.
extern const FutureProvider<TrashPage> adminTrashListProvider;
