#pragma once
#include <QIcon>
#include <QWidget>

// A control panel button drawn from two pictures: normal, and pressed while any mouse button
// is held over it. A left or right click runs it.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    PictureButton(const QString &normalPicture, const QString &pressedPicture, const QString &toolTip,
                  QWidget *parent = nullptr);
    bool isPressedLook() const { return pressed_; }
    QSize sizeHint() const override { return {42, 38}; }

signals:
    // A click with the left or the right button.
    void clicked(Qt::MouseButton button);
    // The right button was released over the button (before the click it produces).
    void rightReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QIcon normal_;
    QIcon pressedIcon_;
    bool pressed_ = false;
};
