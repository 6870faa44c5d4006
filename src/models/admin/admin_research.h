#pragma once

// The research review: the queue of research on the platform, one research with its whole
// content and history, and the categories research is sorted into. The server decides every
// status, label, count and right; the client only reads them.

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

enum class ReviewStatus {
    Draft,
    Submitted,
    UnderReview,
    ChangesRequested,
    Published,
    Approved,
    Archived,
    Unknown
};

/// One research of the review queue; also the head of a research under review.
struct ReviewResearch
{
    qint64 id = 0;
    QString title;
    /// "draft" when absent; the server may use words the client does not know.
    StatusWord<ReviewStatus> status { ReviewStatus::Draft, QStringLiteral("draft") };
    QString statusLabel;
    qint64 chaptersCount = 0;
    std::optional<QString> category;
    std::optional<QString> author;
    std::optional<QString> reviewer;
    std::optional<QDateTime> updatedAt;

    [[nodiscard]] static ReviewResearch fromJson(JsonView json);
    [[nodiscard]] static StatusWord<ReviewStatus> statusOf(const QString &word);

    friend bool operator==(const ReviewResearch &, const ReviewResearch &) = default;
};

/// One load of the queue, with the number of research waiting for review.
struct ReviewQueue
{
    std::vector<ReviewResearch> data;
    qint64 reviewCount = 0;

    /// From the whole reply: "data" must be a list; "meta" may be absent.
    [[nodiscard]] static ReviewQueue fromReply(JsonView reply);

    friend bool operator==(const ReviewQueue &, const ReviewQueue &) = default;
};

struct ReviewSection
{
    QString heading;
    /// Markdown the author wrote.
    QString body;

    [[nodiscard]] static ReviewSection fromJson(JsonView json);

    friend bool operator==(const ReviewSection &, const ReviewSection &) = default;
};

struct ReviewChapter
{
    QString title;
    std::vector<ReviewSection> sections;

    [[nodiscard]] static ReviewChapter fromJson(JsonView json);

    friend bool operator==(const ReviewChapter &, const ReviewChapter &) = default;
};

/// One step of a research's review: what was done, by whom, when, and what was said.
struct ReviewHistory
{
    QString action;
    std::optional<QString> comment;
    std::optional<QString> reviewer;
    std::optional<QDateTime> createdAt;

    [[nodiscard]] static ReviewHistory fromJson(JsonView json);

    friend bool operator==(const ReviewHistory &, const ReviewHistory &) = default;
};

/// One research with its content, as the reviewer reads it.
struct ReviewResearchDetail
{
    ReviewResearch research;
    bool canManage = false;
    std::vector<ReviewChapter> chapters;
    std::vector<ReviewHistory> history;
    std::optional<QString> summary;
    /// The last note a reviewer left for the author.
    std::optional<QString> reviewNote;
    std::optional<QString> authorEmail;

    [[nodiscard]] static ReviewResearchDetail fromJson(JsonView json);

    friend bool operator==(const ReviewResearchDetail &, const ReviewResearchDetail &) = default;
};

// The member library has a ResearchCategoryRow of its own (models/member/research.h), with other
// fields; the admin one keeps to this namespace.
namespace admin_research {

/// A research category as the admin sees it.
struct ResearchCategoryRow
{
    qint64 id = 0;
    QString name;
    QString slug;
    qint64 position = 0;
    qint64 researchesCount = 0;
    std::optional<QString> description;

    [[nodiscard]] static ResearchCategoryRow fromJson(JsonView json);

    friend bool operator==(const ResearchCategoryRow &, const ResearchCategoryRow &) = default;
};

} // namespace admin_research
