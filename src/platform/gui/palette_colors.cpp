/*
 * Picks text colours by measuring luminance. The three palette functions work alike: take the
 * background role, decide whether it is dark, choose a wanted colour, and let Readable() swap it
 * for the palette's plain text colour when the contrast is too low. Links are judged against
 * Window, hints and accents against Base, since a theme may shade the two differently.
 */
#include "palette_colors.h"

#include <QPalette>
#include <cmath>

namespace {

// Relative luminance, 0 for black to 1 for white; the channels are made linear before they are
// weighted.
double Luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The design's dark blue for links and tips.
const QColor kDarkBlue(0, 0, 128);

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The larger value goes on top, so the order of the arguments does not matter. Dark blue (0,
    // 0, 128) has a luminance of about 0.016, so on white it gives 1.05 / 0.066, about 16.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette &palette)
{
    return Luminance(palette.color(QPalette::Window)) < 0.2;
}

QColor Readable(const QColor &fg, const QColor &bg, const QColor &fallback, double minimumRatio)
{
    return ContrastRatio(fg, bg) >= minimumRatio ? fg : fallback;
}

QColor LinkTextColor(const QPalette &palette, const QColor &lightThemeColour)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor light = lightThemeColour.isValid() ? lightThemeColour : kDarkBlue;
    const QColor wanted = IsDarkPalette(palette) ? palette.color(QPalette::Link) : light;
    return Readable(wanted, window, palette.color(QPalette::WindowText));
}

QColor HintTextColor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor wanted = Luminance(base) < 0.2 ? palette.color(QPalette::PlaceholderText) : QColor(64, 64, 64);
    return Readable(wanted, base, palette.color(QPalette::Text));
}

QColor AccentTextColor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor wanted = Luminance(base) < 0.2 ? palette.color(QPalette::Link) : kDarkBlue;
    return Readable(wanted, base, palette.color(QPalette::Text));
}
