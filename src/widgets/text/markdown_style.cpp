/*
 * Restyles a document that has already been filled from Markdown. A first pass over the blocks
 * makes code smaller and gives code blocks a background; a second gives the tables borders,
 * padding and top alignment. Tables come last because styling them can remove blocks, which would
 * disturb the walk over the blocks.
 */
#include "widgets/text/markdown_style.h"

#include "theme/theme_colors.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace markdown_style {

// The reader sets code in the system's fixed font.
bool isCode(const QTextCharFormat &format)
{
    static const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return format.fontFixedPitch() || format.fontFamilies().toStringList().contains(fixed);
}

// After a code block the reader leaves an empty line at the top of the table's first cell.
void dropLeadingEmptyBlock(const QTextTableCell &cell)
{
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock next = first.next();
    // A length of 1 is a block with nothing but its separator. The next block must lie in the same
    // cell, so a cell that is just one empty block is left alone.
    if (first.length() != 1 || !next.isValid() || next.position() > cell.lastPosition()) {
        return;
    }
    const QTextBlockFormat kept = next.blockFormat();
    QTextCursor cursor(first);
    cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The merged block can keep the removed line's format, so the format of the block with the
    // text is put back.
    cursor.setBlockFormat(kept);
}

void styleTable(QTextTable &table)
{
    QTextTableFormat format = table.format();
    // Neighbouring cells share one line instead of drawing two side by side.
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(ThemeColors::outline);
    format.setCellPadding(6);
    format.setCellSpacing(0);
    table.setFormat(format);
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setBorder(1);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cellFormat.setBorderBrush(ThemeColors::outline);
            cellFormat.setVerticalAlignment(QTextCharFormat::AlignTop);
            cell.setFormat(cellFormat);
            dropLeadingEmptyBlock(cell);
        }
    }
}

} // namespace markdown_style

void styleMarkdown(QTextDocument &document, const QFont &body)
{
    using namespace markdown_style;
    QTextCursor cursor(&document);
    // Groups the changes into a single edit, and so a single undo step.
    cursor.beginEditBlock();
    // The body font needs a size in points, as pointSizeF() is -1 for one set in pixels; 10 pt
    // gives code of 9 pt.
    const qreal codeSize = body.pointSizeF() * 0.9;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        bool blockChanged = false;
        bool allCode = block.length() > 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isCode(fragment.charFormat())) {
                allCode = false;
                continue;
            }
            QTextCharFormat smaller;
            smaller.setFontPointSize(codeSize);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Merging changes the size alone and leaves the fragment's family, weight and links as
            // they are.
            cursor.mergeCharFormat(smaller);
        }
        // Unbreakable lines tell a code block from a paragraph that merely consists of inline
        // code, which gets no background.
        if (allCode && blockFormat.nonBreakableLines()) {
            blockFormat.setBackground(ThemeColors::chip);
            blockChanged = true;
        }
        if (blockChanged) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(blockFormat);
        }
    }
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            styleTable(*table);
        }
    }
    cursor.endEditBlock();
}
