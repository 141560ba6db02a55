/*
 * Measures the contrast of the text in the main, tips, output settings and about windows under a
 * light and a dark palette, and checks that the main window fits the screen. The palette belongs
 * to the whole application, so a test sets it before it builds its windows; one test swaps it
 * under an open window to see the colours follow. checkLabels takes the colour behind a label from
 * BackgroundOf and fails through QVERIFY2, which leaves just that helper, so the calling test is
 * marked as failed but runs on.
 */
#include "about_window.h"
#include "application_settings.h"
#include "choose_output_settings.h"
#include "hint_text_box.h"
#include "join_wizard.h"
#include "fake_platform.h"
#include "link_label.h"
#include "list_layout.h"
#include "main_window.h"
#include "new_list_dialog.h"
#include "picture_button.h"
#include "palette_colors.h"
#include "tips_window.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A dark palette as dark desktop themes give it (Breeze Dark's colours).
QPalette DarkPalette()
{
    // setColor without a colour group fills the active, inactive and disabled groups alike, so
    // disabled text in this palette is as bright as enabled text. Roles not named here keep the
    // values of a default-constructed palette.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(49, 54, 59));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::Button, QColor(49, 54, 59));
    dark.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::HighlightedText, QColor(239, 240, 241));
    dark.setColor(QPalette::Link, QColor(41, 128, 185));
    dark.setColor(QPalette::ToolTipBase, QColor(49, 54, 59));
    dark.setColor(QPalette::ToolTipText, QColor(239, 240, 241));
    return dark;
}

// The colour a widget's background shows: its own when it fills it, else its parent's.
QColor BackgroundOf(const QWidget *widget)
{
    // A widget that doesn't fill its background lets its parent show through, so the walk goes up
    // until one does. A window ends the walk even without the flag, because it paints its own
    // background: a plain label in the main window ends up with the window's colour, (49, 54, 59)
    // in the dark palette.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return widget->palette().color(QPalette::Window);
}

} // namespace

// Every text stays readable whatever the theme, and the main window fits on the screen.
class tst_dark_theme : public QObject
{
    Q_OBJECT
    QTemporaryDir temp_;
    FakePlatform fake_;
    QPalette light_;

    // Fails for each visible label whose text is too faint on what it is drawn on.
    void checkLabels(QWidget *window, const QString &what)
    {
        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        int checked = 0;
        for (QLabel *label : labels) {
            // isVisibleTo asks whether the label would show along with the window, so labels on
            // hidden parts are left out however far the window itself has come in showing.
            if (!label->isVisibleTo(window) || label->text().isEmpty())
                continue;
            // The group is picked from the enabled state and not from the window's activation,
            // because the tests wait for a window to be exposed, not active.
            const QColor fg = label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                     label->foregroundRole());
            const QColor bg = BackgroundOf(label);
            const double ratio = ContrastRatio(fg, bg);
            // Disabled text may be fainter, as every theme draws it, but must still show.
            const double wanted = label->isEnabled() ? 4.5 : 1.5;
            QVERIFY2(ratio >= wanted, qPrintable(QStringLiteral("%1: \"%2\" is %3 on %4 (contrast %5)")
                                                     .arg(what, label->text(), fg.name(), bg.name())
                                                     .arg(ratio, 0, 'f', 2)));
            // And no text is cut short once the window has laid itself out.
            if (!label->wordWrap() && label->pixmap().isNull())
                QTRY_VERIFY2(label->width() >= label->minimumSizeHint().width(),
                             qPrintable(QStringLiteral("%1: \"%2\" is cut off").arg(what, label->text())));
            ++checked;
        }
        // A window in which no label passed the filter fails here instead of passing with nothing
        // checked.
        QVERIFY2(checked > 0, qPrintable(what));
    }
    // The name goes into the file name, so callers put the theme in front to keep the light and
    // dark pictures apart. The result of save is not looked at: a picture that can't be written
    // fails no test.
    void keepPicture(QWidget *window, const QString &name)
    {
        // Looked at by people, not by the test: build/dark_theme_<name>.png.
        window->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/../dark_theme_%1.png").arg(name));
    }

private slots:
    void initTestCase()
    {
        SetApplicationSettingsPath(temp_.path());
        // Fusion draws from the palette, whereas a native style may take colours from elsewhere.
        // light_ is read after this line because setting a style can change the application's
        // palette.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        light_ = QApplication::palette();
    }

    void textsAreReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void textsAreReadable()
    {
        QFETCH(bool, dark);
        // This comes before the first window so that widgets computing colours in their
        // constructors see the right theme. The last row leaves the dark palette in force, which
        // is why the next test starts by setting light_ again.
        QApplication::setPalette(dark ? DarkPalette() : light_);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");

        MainWindow window(fake_.services());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StartNewList(window.context(), ListType::Video);
        window.showProgress("Adding Files...", 3); // shows the "(Cancel)" link
        checkLabels(&window, "main window");
        keepPicture(&window, theme + "_main_window");
        window.hideProgress();

        TipsWindow tips;
        tips.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tips));
        checkLabels(&tips, "tips");
        // This text is drawn as Text on Base, a different pair from the labels', so it is compared
        // separately.
        const QPalette tipPalette = tips.tipText()->palette();
        QVERIFY2(ContrastRatio(tipPalette.color(QPalette::Text), tipPalette.color(QPalette::Base)) >= 4.5,
                 "the tip's text is too faint");
        keepPicture(&tips, theme + "_tips");

        // The output settings of a video list: its link, hints and header.
        ChooseOutputSettings output(window.context(), &window);
        // The dialog is a child of window but also a local declared after it, so it is destroyed
        // first and takes itself off its parent. In the opposite order the parent would delete a
        // stack object.
        output.show();
        QVERIFY(QTest::qWaitForWindowExposed(&output));
        checkLabels(&output, "output settings");
        for (HintTextBox *box : output.findChildren<HintTextBox *>()) {
            const QPalette boxPalette = box->palette();
            QVERIFY2(ContrastRatio(boxPalette.color(QPalette::Text), boxPalette.color(QPalette::Base)) >= 4.5,
                     qPrintable(box->objectName() + " shows its hint too faintly"));
        }
        keepPicture(&output, theme + "_output_settings");
        output.hide();

        AboutWindow about(fake_.shell);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        checkLabels(&about, "about");
        keepPicture(&about, theme + "_about");
    }

    void themeChangeWhileOpenRecolours()
    {
        QApplication::setPalette(light_);
        MainWindow window(fake_.services());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing waits between the swap and the check, so the recolouring has to be done when
        // setPalette returns. A link left at the light theme's (0, 0, 128) would have a WCAG
        // contrast of only about 1.3 against (49, 54, 59).
        QApplication::setPalette(DarkPalette());
        checkLabels(&window, "main window after the theme changed");
        QApplication::setPalette(light_);
        // The design's dark blue is back on a light theme.
        QCOMPARE(window.changeListTypeLink()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    void mainWindowFitsTheScreen()
    {
        MainWindow window(fake_.services());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        QVERIFY2(window.width() <= available.width() && window.height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(window.width()).arg(window.height())
                                .arg(available.width()).arg(available.height())));
        // Everything of the window fits at its smallest size.
        window.resize(window.minimumSize());
        // The windowing system may apply a resize later, so the size is polled before positions
        // are measured.
        QTRY_COMPARE(window.size(), window.minimumSize());
        for (int position = 1; position <= 7; ++position) {
            QWidget *button = window.toolbarButton(position);
            // The button's rectangle is moved into window coordinates and must lie wholly inside:
            // one 40 wide at x 600 fails in a window 630 wide. isVisible catches a layout that
            // drops a button instead of clipping it.
            QVERIFY2(button->isVisible() && window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())),
                     qPrintable(QStringLiteral("toolbar button %1 is cut off").arg(position)));
        }
        QWidget *properties = window.pictureButton("PropertiesButton");
        QVERIFY2(window.rect().contains(QRect(properties->mapTo(&window, QPoint(0, 0)), properties->size())),
                 "the Properties button is cut off");
    }
};

QTEST_MAIN(tst_dark_theme)
#include "tst_dark_theme.moc"
