#pragma once
#include <QAbstractButton>
#include <QIcon>

// A control panel button drawn from two pictures: normal, and pressed while any mouse button
// is held over it. A left or right click runs it; so do Space and Enter when it has the focus,
// and it carries its tooltip as its name for screen readers.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    PictureButton(const QString &normalPicture, const QString &pressedPicture, const QString &toolTip,
                  QWidget *parent = nullptr);
    bool isPressedLook() const { return pressed_; }
    QSize sizeHint() const override { return {42, 38}; }

signals:
    // A click with the left or the right button; the keyboard's press counts as a left click.
    void activated(Qt::MouseButton button);
    // The right button was released over the button (before the click it produces), or the
    // keyboard asked for the button's menu (the menu key, Shift+F10).
    void rightReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setPressedLook(bool pressed);

    QIcon normal_;
    QIcon pressedIcon_;
    bool pressed_ = false;
};
