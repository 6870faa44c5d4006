#pragma once

// The reader's side of the research library: areas, papers, their contents, one chapter's text
// with the member's reading marks, and the author's own list. A present value of the wrong
// JSON type fails the parse; required ids fail it when missing, even where they are not kept.

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// One area of the library.
struct ResearchCategoryRow
{
    QString slug;
    QString name;
    std::optional<QString> description;
    /// Published papers in the area.
    qint64 count = 0;

    [[nodiscard]] static ResearchCategoryRow fromJson(JsonView json);

    friend bool operator==(const ResearchCategoryRow &, const ResearchCategoryRow &) = default;
};

/// One paper in a list.
struct ResearchCard
{
    QString slug;
    QString title;
    std::optional<QString> summary;
    /// The area's name.
    std::optional<QString> category;
    /// The author's display name.
    std::optional<QString> author;
    /// A relative age written by the server.
    std::optional<QString> publishedAgo;
    /// The member's reading progress, 0 to 100; absent when the server did not say.
    std::optional<qint64> percent;

    [[nodiscard]] static ResearchCard fromJson(JsonView json);

    friend bool operator==(const ResearchCard &, const ResearchCard &) = default;
};

/// The library home: the reply object itself, without a "data" envelope.
struct ResearchHome
{
    std::vector<ResearchCategoryRow> categories;
    /// Recently published papers.
    std::vector<ResearchCard> recent;
    /// Papers the member has started.
    std::vector<ResearchCard> continueReading;

    [[nodiscard]] static ResearchHome fromJson(JsonView json);

    friend bool operator==(const ResearchHome &, const ResearchHome &) = default;
};

/// One area's papers: the whole reply, whose "category" object and "data" list are required.
struct ResearchCategoryPage
{
    QString name;
    std::optional<QString> description;
    std::vector<ResearchCard> items;

    [[nodiscard]] static ResearchCategoryPage fromJson(JsonView json);

    friend bool operator==(const ResearchCategoryPage &, const ResearchCategoryPage &) = default;
};

/// A section in a paper's contents; its object must carry a numeric "id", which is not kept.
struct ResearchSectionRef
{
    QString heading;

    [[nodiscard]] static ResearchSectionRef fromJson(JsonView json);

    friend bool operator==(const ResearchSectionRef &, const ResearchSectionRef &) = default;
};

/// A chapter in a paper's contents.
struct ResearchChapterRef
{
    qint64 id = 0;
    QString title;
    std::vector<ResearchSectionRef> sections;

    [[nodiscard]] static ResearchChapterRef fromJson(JsonView json);

    friend bool operator==(const ResearchChapterRef &, const ResearchChapterRef &) = default;
};

/// One published paper.
struct ResearchDetail
{
    QString slug;
    QString title;
    std::optional<QString> summary;
    std::optional<QString> category;
    std::optional<QString> author;
    /// A date the server has formatted already; shown as sent.
    std::optional<QString> publishedAt;
    qint64 views = 0;
    /// The member's reading progress, 0 to 100.
    qint64 percent = 0;
    /// In reading order.
    std::vector<ResearchChapterRef> chapters;

    [[nodiscard]] static ResearchDetail fromJson(JsonView json);

    friend bool operator==(const ResearchDetail &, const ResearchDetail &) = default;
};

/// The chapter before or after the shown one.
struct ChapterRef
{
    qint64 id = 0;
    QString title;

    [[nodiscard]] static ChapterRef fromJson(JsonView json);

    friend bool operator==(const ChapterRef &, const ChapterRef &) = default;
};

/// One section of a chapter, with its Markdown body.
struct ResearchSection
{
    qint64 id = 0;
    QString heading;
    QString body;

    [[nodiscard]] static ResearchSection fromJson(JsonView json);

    friend bool operator==(const ResearchSection &, const ResearchSection &) = default;
};

/// What the reader shows: the whole reply of the chapter endpoint.
struct ResearchChapterContent
{
    /// The paper's title.
    QString researchTitle;
    /// The chapter's title.
    QString title;
    std::vector<ResearchSection> sections;
    std::optional<ChapterRef> prev;
    std::optional<ChapterRef> next;
    /// The sections of this chapter the member has marked as read.
    std::vector<qint64> doneSectionIds;

    [[nodiscard]] static ResearchChapterContent fromJson(JsonView json);

    friend bool operator==(const ResearchChapterContent &, const ResearchChapterContent &)
        = default;
};

/// The reply to a reading mark: "data" with both keys required.
struct ResearchMarkResult
{
    /// The chapter's read sections after the change.
    std::vector<qint64> done;
    /// The member's progress on the whole paper after the change.
    qint64 percent = 0;

    [[nodiscard]] static ResearchMarkResult fromJson(JsonView json);

    friend bool operator==(const ResearchMarkResult &, const ResearchMarkResult &) = default;
};

/// One of the author's own papers, in any review state.
struct MyResearchRow
{
    /// 0 when not sent; such a row cannot be opened.
    qint64 id = 0;
    QString title;
    std::optional<QString> category;
    /// A review status word such as "draft" or "changes_requested".
    QString status;
    qint64 chaptersCount = 0;
    /// The reviewer's request for changes.
    std::optional<QString> reviewNote;
    std::optional<QString> updatedAgo;

    [[nodiscard]] static MyResearchRow fromJson(JsonView json);

    friend bool operator==(const MyResearchRow &, const MyResearchRow &) = default;
};
