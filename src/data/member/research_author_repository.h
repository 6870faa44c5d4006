#pragma once

// The author's own papers under "/my-research": a draft with its chapters and sections, the
// changes an author makes to them, the import of a document or pasted text, the hand-over to
// the reviewers, and the areas a paper can be filed under.

#include "core/api_client.h"
#include "core/providers/provider_container.h"
#include "models/member/research_draft.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

/// Which level of a draft a new order is for.
enum class DraftLevel { chapter, section };

/// What an import sends: a local file as the part "document", a pasted text as the field
/// "text" (as it is, blank lines included; an empty text is left out).
struct DraftImport
{
    std::optional<QString> filePath;
    std::optional<QString> text;
    /// Follows the upload.
    MultipartForm::Progress progress;
};

/// One endpoint per method; keeps nothing between calls. Replies without the expected "data"
/// object fail as malformed.
class ResearchAuthorRepository
{
public:
    explicit ResearchAuthorRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ResearchDraft> get(qint64 id);
    QCoro::Task<ResearchDraft> create(QString title);
    /// No category is sent as null, so the server clears it.
    QCoro::Task<ResearchDraft> updateDetails(
        qint64 id, QString title, std::optional<qint64> categoryId, QString summary);
    QCoro::Task<> deleteDraft(qint64 id);
    /// The server's "message", or "Submitted.".
    QCoro::Task<QString> submit(qint64 id);

    QCoro::Task<> addChapter(qint64 researchId, QString title);
    QCoro::Task<> renameChapter(qint64 chapterId, QString title);
    QCoro::Task<> deleteChapter(qint64 chapterId);

    /// The new, empty section.
    QCoro::Task<DraftSection> addSection(qint64 chapterId, QString heading);
    /// One section with its body.
    QCoro::Task<DraftSection> section(qint64 sectionId);
    QCoro::Task<> saveSection(qint64 sectionId, QString heading, QString body);
    QCoro::Task<> deleteSection(qint64 sectionId);

    /// The whole level in its new order: every chapter, or every section of one chapter.
    QCoro::Task<> reorder(qint64 researchId, DraftLevel level, std::vector<qint64> ids);
    /// The server's "message", or "Imported.".
    QCoro::Task<QString> importContent(qint64 researchId, DraftImport source);

    /// In the server's order; none when the reply has no "data".
    QCoro::Task<std::vector<ResearchCategoryChoice>> categories();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ResearchAuthorRepository> researchAuthorRepositoryProvider;
/// Keyed by the research id.
extern const FutureFamily<ResearchDraft, qint64> researchDraftProvider;
extern const FutureProvider<std::vector<ResearchCategoryChoice>> researchCategoriesProvider;
