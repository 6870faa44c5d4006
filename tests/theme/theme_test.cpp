/*
 * Checks that the theme reaches real widgets, icons and fonts, mostly by reading back what was
 * drawn. The light theme is applied once to the whole application, and the later tests build their
 * widgets on top of it. Table tests come as pairs, where the _data slot supplies the rows and the
 * slot of the same name runs once per row. Qt Test runs the slots in the order they are declared,
 * which is why the test that alters the process's fonts stands at the end.
 */
#include "support/test_registry.h"
#include "theme/app_theme.h"
#include "theme/font_files.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "theme/theme_style.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <fontconfig/fontconfig.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry a capture.
QStringList g_messages;

void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Compares red, green and blue one by one and ignores alpha. With the default tolerance a red of
// 79 matches 81 but not 82, which leaves room for rounding when colours are blended.
bool sameColor(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Renders the widget afresh for each call, so it shows the widget's present state. `at` counts
// image pixels, which equal widget coordinates at a device pixel ratio of 1.
QColor pixelOf(QWidget *widget, const QPoint &at)
{
    return QColor(widget->grab().toImage().pixel(at));
}

// The most opaque pixel of an icon: its ink colour.
QColor inkOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts fully transparent, so a blank picture yields alpha 0. The comparison is strict: among
    // equally opaque pixels the first in reading order is kept.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > qAlpha(best)) {
                best = image.pixel(x, y);
            }
        }
    }
    // fromRgba() keeps the alpha, which iconRendering() checks; the plain QColor constructor for a
    // QRgb would make it 255.
    return QColor::fromRgba(best);
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots, so the style sheet, palette and fonts are in
    // place when they create widgets.
    void initTestCase() { AppTheme::apply(*qApp, AppTheme::light()); }

    void fontsAndPalette()
    {
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(QStringLiteral("Roboto")));
        QVERIFY(families.contains(QStringLiteral("Material Icons")));
        // QFontInfo tells which family was really matched, while the font itself would only repeat
        // the family asked for. A missing font therefore shows here as its substitute.
        QCOMPARE(QFontInfo(qApp->font()).family(), QStringLiteral("Roboto"));
        QCOMPARE(qApp->font().pixelSize(), 14);

        const QPalette palette = qApp->palette();
        QCOMPARE(palette.color(QPalette::Window), ThemeColors::background);
        QCOMPARE(palette.color(QPalette::WindowText), ThemeColors::body);
        QCOMPARE(palette.color(QPalette::Text), ThemeColors::onSurface);
        QCOMPARE(palette.color(QPalette::PlaceholderText), ThemeColors::hint);
        QCOMPARE(palette.color(QPalette::Link), ThemeColors::primary);
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), ThemeColors::hint);
        // The palette checks above compare against the theme's own constants and would still pass
        // if those changed. These two lines pin the values themselves: primary is red 79, green
        // 70, blue 229.
        QCOMPARE(ThemeColors::primary, QColor(0x4F, 0x46, 0xE5));
        QCOMPARE(ThemeColors::focus, QColor(0x63, 0x66, 0xF1));
    }

    // The mask of a password field is in the theme's own font: a character Roboto lacks makes
    // Qt open a fallback font, and keep it, at the first typed letter of the sign-in.
    void passwordMaskIsInTheThemeFont()
    {
        QLineEdit field;
        field.setEchoMode(QLineEdit::Password);
        // The style answers with the mask's Unicode code point. The field is passed along so that
        // a rule for this very widget is taken into account.
        const int mask
            = field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field);
        // QRawFont stands for one physical font, so a glyph that only a fallback font could supply
        // counts as missing.
        QVERIFY(QRawFont::fromFont(field.font()).supportsCharacter(char32_t(mask)));
    }

    // Every styled widget kind with every style property: the sheet must parse without a
    // warning (Qt only reports a broken sheet when a widget first uses it).
    void styleSheetParses()
    {
        g_messages.clear();
        // The previous handler is kept for putting back afterwards; until then messages are
        // collected instead of printed.
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        {
            // The inner scope destroys the page and the menu while the collecting handler is still
            // installed, so warnings given during their destruction are caught too.
            QWidget page;
            auto *layout = new QVBoxLayout(&page);
            for (const char *role : { "card", "divider", "appBar", "navBar", "navRail" }) {
                auto *frame = new QFrame;
                // Set before the widget is first shown: style sheet rules that select on a
                // property are matched when the widget is polished, and a later plain
                // setProperty() would not match them again.
                frame->setProperty("role", role);
                // Adding to the page's layout makes the widget a child of the page, which deletes
                // it at the end of the scope. The same holds for the widgets below.
                layout->addWidget(frame);
            }
            for (const char *variant : { "", "outlined", "text" }) {
                auto *button = new QPushButton(QStringLiteral("Go"));
                button->setProperty("variant", variant);
                layout->addWidget(button);
            }
            auto *chip = new QPushButton(QStringLiteral("Chip"));
            chip->setProperty("role", "chip");
            chip->setCheckable(true);
            layout->addWidget(chip);
            auto *nav = new QToolButton;
            nav->setProperty("role", "navItem");
            layout->addWidget(nav);
            auto *edit = new QLineEdit;
            edit->setProperty("error", true);
            layout->addWidget(edit);
            auto *toggle = new QCheckBox(QStringLiteral("On"));
            toggle->setProperty("variant", "switch");
            layout->addWidget(toggle);
            layout->addWidget(new QPlainTextEdit);
            layout->addWidget(new QComboBox);
            layout->addWidget(new QSpinBox);
            layout->addWidget(new QDateEdit);
            layout->addWidget(new QProgressBar);
            layout->addWidget(new QSlider(Qt::Horizontal));
            layout->addWidget(new QTabBar);
            layout->addWidget(new QListWidget);
            auto *label = new QLabel(QStringLiteral("Title"));
            AppTheme::setTextRole(label, AppTheme::TextRole::titleLarge);
            layout->addWidget(label);
            // Showing polishes the widgets and the grabs below force them to paint, so the rules
            // are really used. The menu is grabbed without being popped up.
            page.show();
            QMenu menu;
            menu.addAction(QStringLiteral("Edit"));
            (void)menu.grab();
            (void)page.grab();
        }
        // Restored before the checks, because a failing QVERIFY2 returns from the function at once
        // and would leave the collecting handler installed for later tests.
        qInstallMessageHandler(previous);
        for (const QString &message : std::as_const(g_messages)) {
            // Only complaints about the sheet count, such as Qt's "Could not parse application
            // stylesheet"; an unrelated warning from the platform does not fail the test.
            QVERIFY2(!message.contains(QLatin1String("parse"), Qt::CaseInsensitive)
                    && !message.contains(QLatin1String("Unknown property")),
                qPrintable(message));
        }
    }

    // Labels styled by role and delegates painting with textFont() must look the same.
    void textRoles_data()
    {
        // The column names and types must match the QFETCH lines of textRoles(), since Qt Test
        // pairs them by name at run time and not when compiling.
        QTest::addColumn<AppTheme::TextRole>("role");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QColor>("color");
        QTest::newRow("titleLarge")
            << AppTheme::TextRole::titleLarge << 22 << 700 << ThemeColors::onSurface;
        QTest::newRow("titleMedium")
            << AppTheme::TextRole::titleMedium << 16 << 600 << ThemeColors::onSurface;
        QTest::newRow("bodyMedium")
            << AppTheme::TextRole::bodyMedium << 14 << 400 << ThemeColors::body;
        QTest::newRow("bodySmall")
            << AppTheme::TextRole::bodySmall << 12 << 400 << ThemeColors::secondary;
        QTest::newRow("labelLarge")
            << AppTheme::TextRole::labelLarge << 14 << 600 << ThemeColors::onSurface;
        QTest::newRow("tileTitle")
            << AppTheme::TextRole::tileTitle << 15 << 500 << ThemeColors::onSurface;
        QTest::newRow("tileSubtitle")
            << AppTheme::TextRole::tileSubtitle << 13 << 400 << ThemeColors::secondary;
        QTest::newRow("appBarTitle")
            << AppTheme::TextRole::appBarTitle << 18 << 600 << ThemeColors::onSurface;
    }

    void textRoles()
    {
        QFETCH(AppTheme::TextRole, role);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(QColor, color);

        QLabel label(QStringLiteral("Text"));
        AppTheme::setTextRole(&label, role);
        // The label is never shown, so it has to be polished by hand; before that its font and
        // palette need not hold what the style sheet sets.
        label.ensurePolished();
        const QFont painted = AppTheme::textFont(role);
        QCOMPARE(label.font().pixelSize(), pixelSize);
        QCOMPARE(int(label.font().weight()), weight);
        QCOMPARE(label.palette().color(QPalette::WindowText), color);
        QCOMPARE(painted.pixelSize(), pixelSize);
        QCOMPARE(int(painted.weight()), weight);
        // No number is given for most roles here: it is enough that the label and textFont()
        // agree, so that both kinds of text take the same width.
        QCOMPARE(painted.letterSpacing(), label.font().letterSpacing());
        QCOMPARE(AppTheme::textColor(role), color);
        // This role's spacing is also pinned to a number. Asked for -0.3, a font can hold -19/64,
        // about -0.297, which is well within the 0.02 allowed.
        if (role == AppTheme::TextRole::titleLarge) {
            // Fonts keep spacing in 1/64 pixel steps.
            QVERIFY(qAbs(label.font().letterSpacing() + 0.3) < 0.02);
        }
    }

    // The rules reach the screen: colours sampled from rendered widgets.
    void componentColors()
    {
        QWidget page;
        page.setAttribute(Qt::WA_StyledBackground);
        auto *layout = new QVBoxLayout(&page);
        auto *filled = new QPushButton(QStringLiteral("Sign in"));
        auto *disabled = new QPushButton(QStringLiteral("Sign in"));
        disabled->setEnabled(false);
        auto *outlined = new QPushButton(QStringLiteral("Cancel"));
        outlined->setProperty("variant", "outlined");
        auto *card = new QFrame;
        card->setProperty("role", "card");
        // An empty frame has little height of its own; this gives it a body, so that the sample at
        // half height meets its side border and its fill.
        card->setFixedHeight(60);
        auto *plain = new QLineEdit;
        auto *invalid = new QLineEdit;
        invalid->setProperty("error", true);
        auto *focused = new QLineEdit;
        for (QWidget *widget : { static_cast<QWidget *>(filled), static_cast<QWidget *>(disabled),
                 static_cast<QWidget *>(outlined), static_cast<QWidget *>(card),
                 static_cast<QWidget *>(plain), static_cast<QWidget *>(invalid),
                 static_cast<QWidget *>(focused) }) {
            layout->addWidget(widget);
        }
        page.show();
        page.activateWindow();
        // A widget gets keyboard focus only in the active window, so the focus colours below
        // cannot be sampled before this.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        focused->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused->hasFocus());

        QCOMPARE(filled->height(), 44);
        // Samples at half height, away from the corners. In the checks below x = 0 hits the
        // border, and x = 4 lies past it in the fill, before any text.
        const auto left = [](QWidget *w, int x) { return pixelOf(w, QPoint(x, w->height() / 2)); };
        QVERIFY(sameColor(left(filled, 4), ThemeColors::primary));
        // Read from the page's picture, not the button's own, because the expected colour is
        // primary at half strength over the page background. The point lies 30 pixels left of the
        // centre, beside the label.
        QVERIFY(sameColor(pixelOf(&page, disabled->geometry().center() - QPoint(30, 0)),
            ThemeColors::overlay(ThemeColors::background, ThemeColors::primary, 0.5)));
        QVERIFY(sameColor(left(outlined, 0), ThemeColors::outline));
        QVERIFY(sameColor(left(outlined, 4), ThemeColors::background));
        QVERIFY(sameColor(left(card, 0), ThemeColors::outlineVariant));
        QVERIFY(sameColor(left(card, 4), ThemeColors::background));
        QVERIFY(sameColor(left(plain, 0), ThemeColors::outline));
        QVERIFY(sameColor(left(plain, 4), ThemeColors::surface));
        QVERIFY(sameColor(left(invalid, 0), ThemeColors::error));
        // Pixels 0 and 1 both have the focus colour, so the focused border is at least two pixels
        // wide.
        QVERIFY(sameColor(left(focused, 0), ThemeColors::focus));
        QVERIFY(sameColor(left(focused, 1), ThemeColors::focus));
        // A changed property restyles a widget that is already shown.
        AppTheme::setStyleProperty(plain, "error", true);
        // This is the pixel that read as outline above. A bare setProperty() would leave it so,
        // since Qt does not match the rules again for a widget that is already polished.
        QVERIFY(sameColor(left(plain, 0), ThemeColors::error));
    }

    // A tab bar too narrow for its tabs shows scroll arrows at its end, over the tabs. They paint
    // their own opaque fill, at rest and under the pointer, so no tab text can read through
    // them: drawn alone over red, no red may show around the chevron.
    void tabScrollButtonsAreOpaque()
    {
        QTabBar bar;
        // Tabs that neither stretch nor shorten their labels keep their full width. Five of them
        // overflow the 220 pixels set below, which brings up the scroll buttons.
        bar.setExpanding(false);
        bar.setElideMode(Qt::ElideNone);
        bar.setUsesScrollButtons(true);
        for (const char *label : { "Overview", "Money", "Audit", "Payroll", "Contracts" }) {
            bar.addTab(QString::fromLatin1(label));
        }
        bar.resize(220, bar.sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QList<QToolButton *> arrows;
        // The tab bar has its scroll buttons as children even while they are hidden, so only
        // visible ones are collected.
        for (QToolButton *button : bar.findChildren<QToolButton *>()) {
            if (button->isVisible()) {
                arrows << button;
            }
        }
        // One arrow for each direction. The check also guards arrows.last() below, which needs a
        // list that is not empty.
        QCOMPARE(arrows.size(), 2);
        bar.setFocus(); // no focus ring on an arrow
        QTRY_VERIFY(bar.hasFocus());
        const auto filledWith = [](QToolButton *button, const QColor &fill) {
            QImage image(button->size(), QImage::Format_RGB32);
            image.fill(Qt::red);
            // With no render flags neither the window background nor child widgets are drawn, so
            // whatever the button itself leaves unpainted stays red.
            button->render(&image, {}, {}, QWidget::RenderFlags());
            // A 15 by 15 square around the centre is left out of the comparison. In a button 24
            // pixels wide the centre is 11, so columns 4 to 18 are skipped.
            const QRect chevron(button->rect().center() - QPoint(7, 7), QSize(15, 15));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor seen(image.pixel(x, y));
                    if (!chevron.contains(x, y) && !sameColor(seen, fill)) {
                        // Names the first wrong pixel, since the QVERIFY around the call would
                        // only report false.
                        qWarning() << button->objectName() << x << y << seen << fill;
                        return false;
                    }
                }
            }
            return true;
        };
        for (QToolButton *button : arrows) {
            QVERIFY(filledWith(button, ThemeColors::background));
        }
        QTest::mouseMove(arrows.last());
        // The hover state arrives with an event, so the test waits for it; rendering at once could
        // still show the resting fill.
        QTRY_VERIFY(arrows.last()->underMouse());
        // Under the pointer the expected fill is the background with onSurface laid over it at 6
        // percent, again without any red.
        QVERIFY(filledWith(arrows.last(),
            ThemeColors::overlay(ThemeColors::background, ThemeColors::onSurface, 0.06)));
    }

    // Keyboard focus on a tab rings the tab, clear of its label: a ring around the label alone
    // would cross its letters, the style sheet having taken its padding away. The ring is what
    // focus changes on the picture.
    void tabFocusRingGoesRoundTheTab()
    {
        QTabBar bar;
        bar.setExpanding(false);
        bar.addTab(QStringLiteral("Overview"));
        bar.addTab(QStringLiteral("Money"));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.clearFocus(); // the window's one widget took it when shown
        QTRY_VERIFY(!bar.hasFocus());
        // The reference picture must be taken without focus, as the ring is found by comparing the
        // two pictures pixel by pixel.
        const QImage unfocused = bar.grab().toImage();
        bar.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bar.hasFocus());
        const QImage focused = bar.grab().toImage();
        const QRect tab = bar.tabRect(0);
        // The area the ring must stay out of: the tab less 10 pixels at each side and 9 at top and
        // bottom. A tab of 100 by 44 leaves 80 by 26.
        const QRect label = tab.adjusted(10, 9, -10, -9);
        QRect ring;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                    QVERIFY2(
                        !label.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    // Uniting with each changed pixel grows `ring` into the box that bounds all of
                    // them; the first pixel replaces the null rectangle.
                    ring |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY(ring.left() <= tab.left() + 4);
        // If focus changed nothing, `ring` is still null with right() at -1, and this line fails
        // instead of the test passing on an empty result.
        QVERIFY(ring.right() >= tab.right() - 4);
        // The height tells a ring from a mere underline, which could span the tab's width and pass
        // the two checks above.
        QVERIFY(ring.height() >= tab.height() / 2);
    }

    // The days of the months before and after read as out of the month shown.
    void calendarGreysTheNeighbouringMonths()
    {
        QCalendarWidget calendar;
        // Without the week numbers column 0 is a day column. Together with the fixed first weekday
        // this makes the cell positions below independent of the locale.
        calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar.setFirstDayOfWeek(Qt::Sunday);
        calendar.setCurrentPage(2026, 12);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        const auto *days = calendar.findChild<QAbstractItemView *>();
        QVERIFY(days);
        // Row 0 names the weekdays; 1 December 2026 is a Tuesday, so the row starts with
        // 29 November; 30 December is a Wednesday in the fifth week.
        const auto ink = [days](int row, int column) {
            return days->model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        };
        // December has a 29th as well, in row 5, so the number alone does not tell the month; its
        // place in the first week does.
        QCOMPARE(days->model()->index(1, 0).data().toInt(), 29);
        QVERIFY(sameColor(ink(1, 0), ThemeColors::hint));
        // Row 5 starts on Sunday 27 December, so column 3 is Wednesday the 30th. This is a day of
        // the shown month and must have the normal text colour.
        QCOMPARE(days->model()->index(5, 3).data().toInt(), 30);
        QVERIFY(sameColor(ink(5, 3), ThemeColors::onSurface));
    }

    // Each row pairs a requested name with the glyph name it resolves to. An empty second value
    // means that no icon may be drawn.
    void iconFallback_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("plain") << "dashboard"
                               << "dashboard";
        // This and the next three rows ask for a style variant by suffix and get the base name:
        // the suffix is dropped to find the glyph.
        QTest::newRow("outlined") << "dashboard_outlined"
                                  << "dashboard";
        QTest::newRow("rounded") << "receipt_long_rounded"
                                 << "receipt_long";
        QTest::newRow("sharp") << "shopping_bag_sharp"
                               << "shopping_bag";
        QTest::newRow("two tone") << "home_two_tone"
                                  << "home";
        // A name the font has itself must win over dropping its ending: the glyph for
        // "chat_bubble" is a different picture, as iconRendering() checks.
        QTest::newRow("font's own outline glyph") << "chat_bubble_outline"
                                                  << "chat_bubble_outline";
        QTest::newRow("digits") << "sticky_note_2_outlined"
                                << "sticky_note_2";
        QTest::newRow("unknown") << "no_such_icon_here"
                                 << "";
        // Dropping the suffix leaves "no_such_icon", which is unknown too, so the shortened name
        // must be looked up and not taken on trust.
        QTest::newRow("unknown variant") << "no_such_icon_outlined"
                                         << "";
        // A font that draws icons from typed names can hold single letters as glyphs; a letter
        // must still not pass for an icon.
        QTest::newRow("single letter") << "a"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a name") << "Home Page"
                                    << "";
    }

    void iconFallback()
    {
        QFETCH(QString, name);
        QFETCH(QString, drawn);
        QCOMPARE(Icons::resolve(name), drawn);
        const QPixmap pixmap = Icons::pixmap(name, ThemeColors::primary);
        // Pixmap and icon must be null exactly when nothing was resolved, so a caller can test
        // either one for a missing icon.
        QCOMPARE(pixmap.isNull(), drawn.isEmpty());
        QCOMPARE(Icons::icon(name, ThemeColors::primary).isNull(), drawn.isEmpty());
    }

    void iconRendering()
    {
        const QImage variant = Icons::pixmap(u"dashboard_outlined", ThemeColors::body).toImage();
        const QImage plain = Icons::pixmap(u"dashboard", ThemeColors::body).toImage();
        // With no size or ratio given, an icon is 24 pixels square at ratio 1.
        QCOMPARE(variant.size(), QSize(24, 24));
        QCOMPARE(variant, plain);
        // Guards against resolving both names to one glyph, which the comparison of equal pictures
        // above could not reveal.
        QVERIFY(Icons::pixmap(u"chat_bubble_outline", ThemeColors::body).toImage()
            != Icons::pixmap(u"chat_bubble", ThemeColors::body).toImage());

        // Size 32 is in logical pixels: at ratio 2.0 the picture has 64 by 64 real ones and still
        // takes up 32 by 32 when painted.
        const QPixmap ink = Icons::pixmap(u"home", ThemeColors::error, 32, 2.0);
        QCOMPARE(ink.size(), QSize(64, 64));
        QCOMPARE(ink.devicePixelRatio(), 2.0);
        QVERIFY(sameColor(inkOf(ink), ThemeColors::error));
        // At least one pixel must be fully opaque; otherwise the ink colour just compared would
        // come from a faded glyph.
        QCOMPARE(inkOf(ink).alpha(), 255);

        // The third argument colours the On state, so one checkable control can hold both looks in
        // a single icon.
        const QIcon toggle = Icons::icon(u"home", ThemeColors::secondary, ThemeColors::navSelected);
        QVERIFY(
            sameColor(inkOf(toggle.pixmap(24, QIcon::Normal, QIcon::Off)), ThemeColors::secondary));
        QVERIFY(sameColor(
            inkOf(toggle.pixmap(24, QIcon::Normal, QIcon::On)), ThemeColors::navSelected));
        // Below 128 of 255 even the strongest pixel is less than half opaque, so a disabled icon
        // is visibly faded.
        QVERIFY(inkOf(toggle.pixmap(24, QIcon::Disabled, QIcon::Off)).alpha() < 128);

        // Cached: the same icon comes back for the same request.
        QCOMPARE(Icons::icon(u"home", ThemeColors::error).cacheKey(),
            Icons::icon(u"home", ThemeColors::error).cacheKey());
    }

    void arrowPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("scale");
        struct Arrow
        {
            const char *name;
            Qt::ArrowType direction;
            QColor color;
        };
        const Arrow arrows[] = { { "chevron_down", Qt::DownArrow, ThemeColors::secondary },
            { "chevron_down_disabled", Qt::DownArrow, ThemeColors::hint },
            { "chevron_up", Qt::UpArrow, ThemeColors::secondary },
            { "chevron_up_disabled", Qt::UpArrow, ThemeColors::hint } };
        for (const Arrow &arrow : arrows) {
            // Four arrows at two scales make eight rows, for instance "chevron_up_disabled@2x"
            // with scale 2. The name doubles as the row's label and as the picture's file name.
            for (const int scale : { 1, 2 }) {
                const QString name = QString::fromLatin1(arrow.name)
                    + (scale == 2 ? QStringLiteral("@2x") : QString());
                QTest::newRow(qPrintable(name))
                    << name << int(arrow.direction) << arrow.color << scale;
            }
        }
    }

    // The shipped arrows of drop-downs and spin boxes are the style's own chevrons: a change of
    // colour or shape that leaves them behind shows here.
    void arrowPictures()
    {
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(QColor, color);
        QFETCH(int, scale);
        // The chevron is laid out in a 12 by 12 square and the painter is scaled, so the @2x twin
        // is drawn afresh on 24 by 24 pixels and not enlarged.
        QImage drawn(12 * scale, 12 * scale, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before an exact comparison.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.scale(scale, scale);
        ThemeStyle::paintChevron(&painter, QRectF(0, 0, 12, 12), Qt::ArrowType(direction), color);
        // Painting has to end before the image is changed and compared, as the painter still holds
        // it until then.
        painter.end();
        // An @2x twin must read as one for dense screens.
        drawn.setDevicePixelRatio(scale);
        const QImage shipped(QStringLiteral(":/theme/") + name + QStringLiteral(".png"));
        // A picture missing from the resources is reported by name here, not as a puzzling
        // mismatch of sizes below.
        QVERIFY2(!shipped.isNull(), qPrintable(name));
        // Compared exactly, with no tolerance; converting to the drawn image's format keeps the
        // file's storage format out of it.
        QCOMPARE(shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
        // Matching pictures are of no use unless the sheet refers to them, so the address of one
        // is looked for in it.
        QVERIFY(AppTheme::light().styleSheet.contains(
            QStringLiteral("url(\":/theme/chevron_down.png\")")));
    }

    // The navigation's destinations name these; each must draw a glyph.
    void navigationIconsExist()
    {
        const char *const names[] = { "home_outlined", "smart_toy_outlined", "science_outlined",
            "workspace_premium_outlined", "menu_book_outlined", "edit_note", "school_outlined",
            "video_settings_outlined", "autorenew", "shopping_bag_outlined", "payments_outlined",
            "chat_bubble_outline", "notifications_none", "person_outline", "support_agent",
            "dashboard_outlined", "task_alt_outlined", "inventory_outlined", "group_outlined",
            "inventory_2_outlined", "rate_review_outlined", "cast_for_education_outlined",
            "receipt_long_outlined", "vpn_lock_outlined", "forum_outlined", "insights_outlined",
            "tune", "account_balance_outlined", "sticky_note_2_outlined", "keyboard_control",
            "cloud_off", "refresh", "public", "logout", "check", "chevron_right" };
        // Only the lookup is tested. Names ending in "_outlined" pass through their base glyph,
        // and an empty answer, which would leave a destination without an icon, fails with the
        // name.
        for (const char *name : names) {
            QVERIFY2(!Icons::resolve(QString::fromLatin1(name)).isEmpty(), name);
        }
    }

    // Last: it changes the process's font list. The icon font is installed as TrueType, WOFF
    // and WOFF2; only the TrueType file may stay.
    void webFontCopiesAreSkipped()
    {
        // Waited for before the query below, which has to see the finished font list.
        font_files::FontListSetUp().wait();
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Material Icons"));
        // Asks for the file path alone; the null pointer ends the variable argument list.
        FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
        // Lists every installed font that fits the pattern, not just the best match, so a leftover
        // web copy would appear. The null first argument means the current configuration.
        FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
        QStringList files;
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                // The string belongs to the font set, so it is copied before the set is destroyed.
                files << QString::fromUtf8(reinterpret_cast<const char *>(file));
            }
        }
        // These are C objects that must be freed by hand. It happens before the checks, because a
        // failing one returns at once.
        if (fonts) {
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        // An empty list would let the loop below pass without looking at anything.
        QVERIFY2(!files.isEmpty(), "the icon font is not installed");
        for (const QString &file : std::as_const(files)) {
            QVERIFY2(file.endsWith(u".ttf"), qPrintable(file));
        }
    }
};

// Registers the class before main() runs, through the initialiser of a static variable. The test
// object itself is created only when its turn comes.
ZELQA_TEST(ThemeTest);
#include "theme_test.moc"
