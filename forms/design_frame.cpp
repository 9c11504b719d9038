#include "forms/design_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

namespace forms {

namespace {
// Where the caption starts and how much background shows on either side of
// it, in pixels.
constexpr int CaptionLeft = 8;
constexpr int CaptionGap = 2;
}  // namespace

DesignFrame::DesignFrame(QWidget* parent) : QGroupBox(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setFlat(true);
}

void DesignFrame::SetBorder(bool border) {
    m_border = border;
    setTitle(m_border ? m_caption : QString());
    update();
}

void DesignFrame::SetCaption(const QString& caption) {
    m_caption = caption;
    setTitle(m_border ? m_caption : QString());
}

void DesignFrame::SetCaptionColour(const QColor& colour) {
    m_captionColour = colour;
    update();
}

void DesignFrame::BeforeFirstShowing(std::function<void()> run) {
    m_beforeFirstShowing = std::move(run);
}

void DesignFrame::setVisible(bool visible) {
    if (visible && m_beforeFirstShowing) {
        const std::function<void()> run = std::exchange(m_beforeFirstShowing, nullptr);
        run();
    }
    QGroupBox::setVisible(visible);
}

// The background is filled by the widget itself; the style's group box
// drawing is not used, so the panel looks the same in every style.
void DesignFrame::paintEvent(QPaintEvent*) {
    if (!m_border) {
        return;
    }
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    painter.setPen(QPen(palette().color(QPalette::Dark), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, lineY, width() - 1, height() - 1 - lineY));

    const QString caption = title();
    if (caption.isEmpty()) {
        return;
    }
    const int captionWidth = metrics.horizontalAdvance(caption);
    const QRect captionBox(CaptionLeft, 0, captionWidth + 2 * CaptionGap, metrics.height());
    painter.fillRect(captionBox, palette().color(QPalette::Window));
    painter.setPen(isEnabled() ? m_captionColour
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionBox.adjusted(CaptionGap, 0, -CaptionGap, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

}  // namespace forms
