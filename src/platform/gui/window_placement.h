#pragma once

class QWidget;

// Moves a top-level window to the middle of the screen it is on (or the primary screen).
void CenterOnScreen(QWidget *window);
