/*
 * Paints a push button from its palette in layers, face, bevel, caption and focus frame, while
 * QPushButton still handles input and state.
 */
#include "forms/design_button.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace forms {

namespace {
constexpr int BevelWidth = 2;
// Larger than BevelWidth, so the focus frame clears the bevel: at the left the bevel takes columns
// 0 and 1, the frame starts at 4.
constexpr int FocusInset = 4;
}  // namespace

DesignButton::DesignButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

// The base class's painting is not called, so an icon or menu arrow set on the button would not
// show.
void DesignButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect box = rect();
    painter.fillRect(box, colours.color(QPalette::Button));

    // Raised: light top and left, dark bottom and right; held down: the reverse.
    const bool down = isDown();
    const QColor topLeft = down ? colours.color(QPalette::Shadow) : colours.color(QPalette::Light);
    const QColor bottomRight =
        down ? colours.color(QPalette::Light) : colours.color(QPalette::Shadow);
    for (int i = 0; i < BevelWidth; ++i) {
        const QRect edge = box.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(topLeft);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        // Only the outer ring changes with the press on these two sides; the inner ring stays
        // Dark.
        painter.setPen(i == 0 ? bottomRight : colours.color(QPalette::Dark));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }

    const QColor text = isEnabled() ? colours.color(QPalette::ButtonText)
                                    : colours.color(QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(text);
    painter.setFont(font());
    // The caption moves one pixel right and down with the press.
    const QRect textBox = down ? box.translated(1, 1) : box;
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, this->text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // initFrom sets rect to the whole widget, so the inset has to come after it.
        focus.rect = box.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset);
        focus.backgroundColor = colours.color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace forms
