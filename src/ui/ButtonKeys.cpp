/*
 * An application-wide event filter turns an unmodified Return or Enter on a focused, enabled,
 * visible push button into a click, and it consumes that key. Every other event passes through.
 * The install keeps one filter, parented to qApp. It does nothing before qApp exists, and the
 * QPointer lets it install again if that filter was destroyed.
 */
#include "ui/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace pimvesk {

namespace {

class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Masking out the keypad modifier lets the keypad's Enter count. Any other modifier, such
        // as Shift or Ctrl, leaves the key alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->hasFocus() || !button->isEnabled() ||
            !button->isVisible()) {
            return false;
        }
        button->click();
        return true;
    }
};

}  // namespace

void InstallButtonKeys() {
    static QPointer<ButtonKeys> installed;
    if (installed.isNull() && qApp != nullptr) {
        installed = new ButtonKeys(qApp);
        qApp->installEventFilter(installed);
    }
}

}  // namespace pimvesk
