#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pimvesk::test {

// Whether what a window shows can be read whole: every visible control under
// `root` whose text does not fit the part of the control that shows it (the
// font's metrics against the style's contents rectangle of its kind), and
// every visible control that does not lie inside `root` and inside its own
// parent. One line per fault, naming the control by its text or class.
// Qt's own parts of a composite control (a spin box's field, a list's scroll
// bars) are checked as the composite.
QStringList Misfits(QWidget* root);

}  // namespace pimvesk::test
