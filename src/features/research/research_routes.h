#pragma once

// The one place that opens a research screen.

#include <QString>

class QWidget;

namespace research_routes {

/// An area's papers, titled with the name it was opened with.
void openCategory(const QString &slug, const QString &name);
void openDetail(const QString &slug);
/// The reader at one chapter of the paper.
void openReader(const QString &slug, qint64 chapterId);
/// The editor of one of the author's own papers.
void openEditor(qint64 researchId);
/// Asks for a title, creates the draft and opens its editor; `anywhere` places any prompt.
void startNewResearch(QWidget *anywhere);

} // namespace research_routes
