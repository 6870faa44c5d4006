#pragma once

#include <QWidget>

class QTextBrowser;
class QTextDocument;

namespace markdown_view {
class Browser;
}

/// Markdown that members wrote, shown as untrusted text: raw HTML stays text, no resource is
/// loaded (neither from the network nor from disk; images take no room), and a link opens in
/// the browser only when it is an http or https address; any other address, or none, does
/// nothing. Its height follows its width, so many views stack in one scrolling column; it
/// never scrolls itself.
class MarkdownView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        /// The member can select and copy the text.
        bool selectable = true;
        /// Links are shown as links but do not react.
        bool inertLinks = false;
    };

    explicit MarkdownView(const QString &markdown, QWidget *parent = nullptr);
    MarkdownView(const QString &markdown, Options options, QWidget *parent = nullptr);
    ~MarkdownView() override;

    void setMarkdown(const QString &markdown);
    [[nodiscard]] const QString &markdown() const { return m_markdown; }
    [[nodiscard]] const Options &options() const { return m_options; }

    /// The rendered document and the view showing it, for checks of what is shown.
    [[nodiscard]] QTextDocument *document() const;
    [[nodiscard]] QTextBrowser *browser() const;

private:
    void openLink(const QUrl &url) const;

    QString m_markdown;
    Options m_options;
    markdown_view::Browser *m_browser;
};
