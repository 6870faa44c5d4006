/*
 * Holds the queries of the course and trash lists. Each list's provider watches its query, so
 * storing a changed one makes that list read again.
 */
#include "features/admin/learning/learning_list_query.h"

#include "data/admin/admin_learning_repository.h"

const StateProvider<LearningListQuery> adminCourseQueryProvider { LearningListQuery() };

const FutureProvider<std::vector<AdminCourse>> adminCourseListProvider([](Ref ref) {
    const QString search = ref.watch(adminCourseQueryProvider).search;
    return ref.read(adminLearningRepositoryProvider).courses(search);
});

const StateProvider<LearningListQuery> adminTrashQueryProvider { LearningListQuery() };

const FutureProvider<TrashPage> adminTrashListProvider([](Ref ref) {
    // The chip's type alone shapes this request, as the search alone shapes the one above.
    const TrashTypeKey type = ref.watch(adminTrashQueryProvider).filter;
    return ref.read(adminLearningRepositoryProvider).trash(type);
});
