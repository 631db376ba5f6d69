#pragma once

#include <QMargins>

class QWidget;

namespace pimvesk {

// How far the ink of a control's text reaches past the part of the control
// that shows it, on each side; zero where it stays inside. Labels, buttons,
// check and radio boxes, group box titles, line edits (their text and their
// placeholder), spin boxes and combo boxes (every choice, within the edit
// field less the combo's frame) are measured with the current style and font;
// any other widget shows no text of its own and gives zero.
QMargins TextOverflow(const QWidget* widget);

}  // namespace pimvesk
