#pragma once
#include <QColor>

class QPalette;

// Colours that stay readable under light and dark themes alike: the program's own accents
// (the design's dark blue for links and tips) where the theme is light, the theme's colours
// where it is dark, and never a colour too close to what it is drawn on.

// WCAG's contrast ratio of two colours, 1 (same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);
// True when the palette's window background is dark.
bool IsDarkPalette(const QPalette &palette);
// The colour of link labels ("(Change)", "(Cancel)", "Create a new output profile") on the
// window background; lightThemeColour replaces the design's dark blue where given.
QColor LinkTextColor(const QPalette &palette, const QColor &lightThemeColour = QColor());
// The grey of a text box's hint ("Use the '...' button to choose a profile.").
QColor HintTextColor(const QPalette &palette);
// The accent colour of text on a text field's background (the tip of the day).
QColor AccentTextColor(const QPalette &palette);
// fg, or the palette's plain text colour for that background when fg is too faint on it.
QColor Readable(const QColor &fg, const QColor &bg, const QColor &fallback, double minimumRatio = 4.5);
