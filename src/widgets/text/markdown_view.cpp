#include "widgets/text/markdown_view.h"

#include "core/open_external.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/text/markdown_style.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace markdown_view {

// GitHub's dialect without its underline extension, so "_text_" is emphasis as authors expect.
constexpr int kUnderline = 0x4000;
const auto kFeatures = QTextDocument::MarkdownFeatures::fromInt(
    (QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML) & ~kUnderline);

// The Markdown reader spaces paragraphs by the font's point size, which a font set in pixels
// does not have.
QFont inPoints(QFont font)
{
    if (font.pixelSize() > 0) {
        font.setPointSizeF(font.pixelSize() * 0.75);
    }
    return font;
}

/// A document that loads nothing. Qt's image handler falls back to reading the named file
/// from disk when a resource comes back empty, so images get a transparent pixel instead.
class InertDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type == QTextDocument::ImageResource) {
            static const QImage nothing = [] {
                QImage pixel(1, 1, QImage::Format_ARGB32);
                pixel.fill(Qt::transparent);
                return pixel;
            }();
            return nothing;
        }
        return {};
    }
};

/// The text view: no frame, no scroll bars, its height measured on a twin document so the
/// shown one is never laid out at a width it is not shown at.
class Browser : public QTextBrowser
{
public:
    explicit Browser(QWidget *parent)
        : QTextBrowser(parent)
        , m_measure(new InertDocument(this))
    {
        setDocument(new InertDocument(this));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setOpenLinks(false);
        setOpenExternalLinks(false);
        viewport()->setAutoFillBackground(false);
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, ThemeColors::body);
        colours.setColor(QPalette::Link, ThemeColors::primary);
        setPalette(colours);
        setFont(AppTheme::textFont(AppTheme::TextRole::bodyLarge));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void showMarkdown(const QString &markdown)
    {
        for (QTextDocument *doc : { document(), m_measure }) {
            doc->setDocumentMargin(0);
            doc->setDefaultFont(inPoints(font()));
            doc->setMarkdown(markdown, kFeatures);
            styleMarkdown(*doc, inPoints(font()));
        }
        m_measuredWidth = -1;
        updateGeometry();
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (width != m_measuredWidth) {
            m_measure->setTextWidth(std::max(1, width));
            m_measuredWidth = width;
            m_measuredHeight = int(std::ceil(m_measure->size().height()));
        }
        return m_measuredHeight;
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int width = this->width() > 0 ? this->width() : 400;
        return { width, heightForWidth(width) };
    }

    [[nodiscard]] QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    // Qt paints a rule in a palette colour that a style sheet leaves empty, and gives the
    // rule no width when the Markdown reader made it: each is drawn here instead.
    void paintEvent(QPaintEvent *event) override
    {
        QTextBrowser::paintEvent(event);
        QPainter painter(viewport());
        painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        painter.setPen(QPen(ThemeColors::outline, 1));
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                const QRectF box = layout->blockBoundingRect(block);
                const qreal y = std::floor(box.center().y()) + 0.5;
                painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
            }
        }
    }

    // The page around it scrolls, never the text.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

    void changeEvent(QEvent *event) override
    {
        QTextBrowser::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            document()->setDefaultFont(inPoints(font()));
            m_measure->setDefaultFont(inPoints(font()));
            m_measuredWidth = -1;
            updateGeometry();
        }
    }

private:
    QTextDocument *m_measure;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

} // namespace markdown_view

MarkdownView::MarkdownView(const QString &markdown, QWidget *parent)
    : MarkdownView(markdown, Options {}, parent)
{ }

MarkdownView::MarkdownView(const QString &markdown, Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_browser(new markdown_view::Browser(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    Qt::TextInteractionFlags flags;
    if (m_options.selectable) {
        flags |= Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    }
    if (!m_options.inertLinks) {
        flags |= Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
    }
    m_browser->setTextInteractionFlags(flags);
    if (flags == Qt::NoTextInteraction) {
        m_browser->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_browser, &QTextBrowser::anchorClicked, this, &MarkdownView::openLink);
    setMarkdown(markdown);
}

MarkdownView::~MarkdownView() = default;

void MarkdownView::setMarkdown(const QString &markdown)
{
    m_markdown = markdown;
    m_browser->showMarkdown(markdown);
}

QTextDocument *MarkdownView::document() const
{
    return m_browser->document();
}

QTextBrowser *MarkdownView::browser() const
{
    return m_browser;
}

void MarkdownView::openLink(const QUrl &url) const
{
    if (m_options.inertLinks) {
        return;
    }
    // Only web addresses leave the application; a file:, javascript: or empty link stays put.
    if (isOpenable(url, LinkPolicy::web)) {
        openExternal(url, LinkPolicy::web);
    }
}
