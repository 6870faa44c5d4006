#include "theme/icons.h"

#include "core/log.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <QTextLayout>
// Builders (%) only for the cache key, made at every paint, into a named QString.
#include <QStringBuilder>

namespace {

const QString kFontFamily = QStringLiteral("Material Icons");
const QString kFontFile
    = QStringLiteral("fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Style variants the one bundled font does not carry; their plain glyph stands in.
constexpr QStringView kVariantSuffixes[]
    = { u"_two_tone", u"_outlined", u"_outline", u"_rounded", u"_sharp" };

// Colours and sizes callers use are few; the bound only guards against a caller that varies them.
constexpr qsizetype kMaxCachedIcons = 4096;

struct IconRegistry
{
    bool fontTried = false;
    QString family;
    QHash<QString, QString> resolved; // name -> ligature drawn, empty when unknown
    QHash<QString, QIcon> icons;
};

IconRegistry &registry()
{
    static IconRegistry instance;
    return instance;
}

// Ligature names are lower-case words joined by "_". A single character would shape to one
// glyph of its own, which is no icon.
bool looksLikeLigature(QStringView name)
{
    if (name.size() < 2) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'; });
}

// The font has the ligature when shaping the whole name yields exactly one real glyph.
bool fontHasLigature(const QString &name)
{
    if (!looksLikeLigature(name)) {
        return false;
    }
    QTextLayout layout(name, Icons::font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    quint32 index = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const auto indexes = run.glyphIndexes();
        glyphs += indexes.size();
        if (!indexes.isEmpty()) {
            index = indexes.first();
        }
    }
    return glyphs == 1 && index != 0;
}

QPixmap renderGlyph(const QString &ligature, const QColor &color, const QSize &size)
{
    const int side = qMin(size.width(), size.height());
    if (side <= 0) {
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.setFont(Icons::font(side));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, ligature);
    return pixmap;
}

// Draws one glyph at whatever size and pixel ratio a view asks for, keeping what it drew.
class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(QString ligature, QColor off, QColor on, int size)
        : m_ligature(std::move(ligature))
        , m_off(off)
        , m_on(on)
        , m_size(size)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * dpr, mode, state);
        drawn.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const quint64 key = (quint64(quint32(size.width())) << 32)
            | (quint64(quint16(size.height())) << 16) | (quint64(mode) << 1)
            | quint64(state == QIcon::On ? 1 : 0);
        if (const auto it = m_pixmaps.constFind(key); it != m_pixmaps.cend()) {
            return *it;
        }
        QColor color = state == QIcon::On ? m_on : m_off;
        if (mode == QIcon::Disabled) {
            color.setAlphaF(color.alphaF() * 0.38f);
        }
        QPixmap drawn = renderGlyph(m_ligature, color, size);
        m_pixmaps.insert(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return { side, side };
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return { QSize(m_size, m_size) };
    }

    QIconEngine *clone() const override
    {
        return new GlyphIconEngine(m_ligature, m_off, m_on, m_size);
    }

    QString key() const override { return QStringLiteral("ZelqaGlyph"); }

    QString iconName() override { return m_ligature; }

    bool isNull() override { return false; }

private:
    QString m_ligature;
    QColor m_off;
    QColor m_on;
    int m_size;
    QHash<quint64, QPixmap> m_pixmaps;
};

} // namespace

bool Icons::loadFont()
{
    IconRegistry &reg = registry();
    if (reg.fontTried) {
        return !reg.family.isEmpty();
    }
    if (!QGuiApplication::instance()) {
        return false; // no font database yet; try again once the application exists
    }
    reg.fontTried = true;
    // The system's font, where the font cache has it: adding its file again costs a start the
    // reading of it.
    if (QFontDatabase::families().contains(kFontFamily)) {
        reg.family = kFontFamily;
        return true;
    }
    QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kFontFile);
    paths << QStringLiteral("/usr/share/") + kFontFile;
    for (const QString &path : std::as_const(paths)) {
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families
            = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty()) {
            reg.family = families.first();
            return true;
        }
    }
    zLog() << "Icon font \"" << kFontFamily << "\" not found; icons stay blank";
    return false;
}

QFont Icons::font(int pixelSize)
{
    loadFont();
    const QString &family = registry().family;
    QFont font(family.isEmpty() ? kFontFamily : family);
    font.setPixelSize(qMax(1, pixelSize));
    // Merging would draw an unknown name letter by letter from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    return font;
}

QString Icons::resolve(QStringView name)
{
    IconRegistry &reg = registry();
    const QString key = name.toString();
    if (const auto it = reg.resolved.constFind(key); it != reg.resolved.cend()) {
        return *it;
    }
    if (!loadFont()) {
        return {};
    }
    QString ligature;
    if (fontHasLigature(key)) {
        ligature = key;
    } else {
        for (QStringView suffix : kVariantSuffixes) {
            if (name.endsWith(suffix)) {
                const QString plain = name.chopped(suffix.size()).toString();
                if (fontHasLigature(plain)) {
                    ligature = plain;
                }
                break;
            }
        }
    }
    if (ligature.isEmpty()) {
        zLog() << "Icon \"" << key << "\" is not in the icon font";
    }
    reg.resolved.insert(key, ligature);
    return ligature;
}

QIcon Icons::icon(QStringView name, const QColor &color, int size)
{
    return icon(name, color, color, size);
}

QIcon Icons::icon(QStringView name, const QColor &off, const QColor &on, int size)
{
    IconRegistry &reg = registry();
    const QString key = name % u'|' % QString::number(off.rgba(), 16) % u'|'
        % QString::number(on.rgba(), 16) % u'|' % QString::number(size);
    if (const auto it = reg.icons.constFind(key); it != reg.icons.cend()) {
        return *it;
    }
    const QString ligature = resolve(name);
    if (ligature.isEmpty()) {
        return {};
    }
    if (reg.icons.size() >= kMaxCachedIcons) {
        reg.icons.clear();
    }
    QIcon made(new GlyphIconEngine(ligature, off, on, qMax(1, size)));
    reg.icons.insert(key, made);
    return made;
}

QPixmap Icons::pixmap(QStringView name, const QColor &color, int size, qreal dpr)
{
    const QIcon glyph = icon(name, color, size);
    if (glyph.isNull() || size <= 0) {
        return {};
    }
    return glyph.pixmap(QSize(size, size), dpr > 0 ? dpr : 1.0);
}
