#pragma once

// The author's side of research: one of their own papers as they edit it, with its chapters
// and sections, and the areas a paper can be filed under. What the author may do (edit,
// submit) is the server's verdict, never worked out from the status here.

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// One section of a draft; the draft's own reply leaves out the body.
struct DraftSection
{
    qint64 id = 0;
    QString heading;
    /// The server's word count of the body.
    qint64 words = 0;
    /// Markdown; only the single section's reply carries it.
    std::optional<QString> body;

    [[nodiscard]] static DraftSection fromJson(JsonView json);

    friend bool operator==(const DraftSection &, const DraftSection &) = default;
};

struct DraftChapter
{
    qint64 id = 0;
    QString title;
    /// In the server's order.
    std::vector<DraftSection> sections;

    [[nodiscard]] static DraftChapter fromJson(JsonView json);

    friend bool operator==(const DraftChapter &, const DraftChapter &) = default;
};

/// One of the author's papers as the editor shows it.
struct ResearchDraft
{
    qint64 id = 0;
    QString title;
    std::optional<QString> summary;
    std::optional<qint64> categoryId;
    /// The area's display name.
    std::optional<QString> category;
    /// "draft" and "changes_requested" mean the paper is with its author.
    QString status;
    /// The reviewers' note to the author.
    std::optional<QString> reviewNote;
    bool canEdit = false;
    bool canSubmit = false;
    /// In the server's order.
    std::vector<DraftChapter> chapters;

    /// Whether the paper is with its author (so it may be submitted or deleted).
    [[nodiscard]] bool isWithAuthor() const;

    [[nodiscard]] static ResearchDraft fromJson(JsonView json);

    friend bool operator==(const ResearchDraft &, const ResearchDraft &) = default;
};

/// An area a paper can be filed under; a row without a text "name" fails the parse.
struct ResearchCategoryChoice
{
    qint64 id = 0;
    QString name;

    [[nodiscard]] static ResearchCategoryChoice fromJson(JsonView json);

    friend bool operator==(const ResearchCategoryChoice &, const ResearchCategoryChoice &)
        = default;
};
