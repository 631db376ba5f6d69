#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace pimvesk {

// A rectangle filled with one colour and a one-pixel black frame, reporting a
// press of any mouse button. One that reports presses also takes the focus
// from Tab and is pressed by Space or Enter; a screen reader names it by what
// its colour is for and the colour itself ("背景色 #FFFFFF").
class ColorShape : public QWidget {
    Q_OBJECT

public:
    explicit ColorShape(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor Color() const { return color_; }
    // What the colour is for, as a screen reader says it before the colour.
    void SetPurpose(const QString& purpose);

    // Set by whoever lets her press the shape.
    void SetOnPress(std::function<void()> onPress);
    bool IsPressable() const { return static_cast<bool>(onMouseDown); }
    void Press();

    std::function<void()> onMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateName();

    QColor color_ = Qt::white;
    QString purpose_;
};

}  // namespace pimvesk
