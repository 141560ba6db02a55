#pragma once
#include <QLabel>

// An underlined label with a hand cursor that reports clicks: dark blue on a light theme, the
// theme's link colour on a dark one. It takes the focus with Tab and answers Enter and Space,
// and screen readers see it as a link named by its text.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // What a click does: emits clicked() when the label is enabled.
    void activate();
    // The colour on a light theme; the design's dark blue unless set.
    void setLightThemeColour(const QColor &colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColour();
    bool applyingColour_ = false;
    QColor lightThemeColour_;
};
