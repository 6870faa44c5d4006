#pragma once

class QFont;
class QTextDocument;

/// Gives a document just read from Markdown the client's look where Qt's reader leaves gaps:
/// code in a smaller fixed font on a grey ground, and tables with single thin borders.
void styleMarkdown(QTextDocument &document, const QFont &body);
