#pragma once

#include <QLabel>
#include <functional>

namespace pimvesk {

// A label that reports a left click, as the calendar's arrows do. Tab reaches
// it and Space or Enter press it; a screen reader sees a button.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    std::function<void()> onClick;
    bool IsPressable() const { return static_cast<bool>(onClick); }
    void Press();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pimvesk
