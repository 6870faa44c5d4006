/*
 * Builds the finished lines of text for research records by plain joining, with no shared state.
 * An absent optional field becomes a fallback word, an empty string or 0, so a sparse record still
 * gives a line.
 */
#include "features/kit/research_texts.h"

#include "models/member/research.h"

namespace research_texts {

namespace {
const QString kSeparator = QStringLiteral(" · ");
} // namespace

QString counted(qint64 count, const QString &singular)
{
    // The plural is a bare "s", so `singular` has to be a noun that takes one: 3 and "view" give
    // "3 views".
    return QString::number(count) + u' ' + singular
        + (count == 1 ? QString() : QStringLiteral("s"));
}

QString byline(const ResearchCard &card)
{
    return QStringLiteral("by ") + card.author.value_or(QStringLiteral("Contributor")) + kSeparator
        + card.publishedAgo.value_or(QString());
}

QString percentComplete(const ResearchCard &card)
{
    return QString::number(card.percent.value_or(0)) + QStringLiteral("% complete");
}

QString detailMeta(const ResearchDetail &detail)
{
    QString line = QStringLiteral("by ") + detail.author.value_or(QStringLiteral("Contributor"));
    if (detail.publishedAt) {
        line += kSeparator + *detail.publishedAt;
    }
    return line + kSeparator + counted(detail.views, QStringLiteral("view"));
}

bool showsProgress(qint64 percent)
{
    return percent > 0;
}

QString readingButton(qint64 percent)
{
    // For whole numbers this is the same split as in showsProgress: 0 starts without a progress
    // row, 1 continues with one.
    return percent < 1 ? QStringLiteral("Start reading") : QStringLiteral("Continue reading");
}

QString myResearchLine(const MyResearchRow &row)
{
    return row.category.value_or(QStringLiteral("Uncategorised")) + kSeparator
        + counted(row.chaptersCount, QStringLiteral("chapter")) + kSeparator
        + row.updatedAgo.value_or(QString());
}

QString reviewNote(const QString &note)
{
    return QStringLiteral("Changes requested: ") + note;
}

} // namespace research_texts
