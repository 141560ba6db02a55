/*
 * Makes a text label act as an underlined link for mouse, keyboard and screen readers. Their input
 * all goes through activate(), which emits clicked() only while the label is enabled. The link
 * colour is worked out from the current palette and written back into it, so changeEvent()
 * recomputes it after a palette or style change. applyingColour_ keeps that write from setting off
 * another round.
 */
#include "link_label.h"

#include "palette_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Screen readers hear a link with the label's text and can press it.
class LinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Link)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text type) const override
    {
        auto *label = static_cast<LinkLabel *>(widget());
        // An explicit accessible name or description wins; without one, the visible text or the
        // tooltip stands in.
        if (type == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        if (type == QAccessible::Description && label->accessibleDescription().isEmpty())
            return label->toolTip();
        return QAccessibleWidget::text(type);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<LinkLabel *>(widget())->activate();
    }
};

QAccessibleInterface *LinkLabelFactory(const QString &className, QObject *object)
{
    // The widget check makes the cast valid, and null leaves other objects to Qt's remaining
    // factories.
    if (className == QLatin1String("LinkLabel") && object && object->isWidgetType())
        return new LinkLabelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // A static's initializer runs once, for the first label made, so the factory is not installed
    // again with each one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinkLabelFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab but not by clicking, so a mouse click does not leave a focus frame on the
    // link.
    setFocusPolicy(Qt::TabFocus);
    applyColour();
}

void LinkLabel::activate()
{
    if (isEnabled())
        emit clicked();
}

void LinkLabel::setLightThemeColour(const QColor &colour)
{
    lightThemeColour_ = colour;
    applyColour();
}

void LinkLabel::applyColour()
{
    // Setting the palette raises a palette change of its own.
    applyingColour_ = true;
    QPalette pal = palette();
    // A label draws its text in the WindowText role, so the link colour goes there and the other
    // roles keep their values.
    pal.setColor(QPalette::WindowText, LinkTextColor(pal, lightThemeColour_));
    setPalette(pal);
    applyingColour_ = false;
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (!applyingColour_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        applyColour();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Acting on release, and only inside the label, lets the user cancel a press by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Painted after the base class has drawn the text, so the focus frame lies on top.
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
