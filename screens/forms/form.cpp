/*
 * Turns a design measured in twips into a frameless, fixed-size window whose controls are found by
 * name; Form_Load waits for the first Show.
 */
#include "screens/forms/form.h"

#include "screens/forms/form_builder.h"
#include "screens/forms/twips.h"
#include "screens/forms/window_list_states.h"

namespace forms {

Form::Form(const WindowDesign& design)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      m_width(design.width),
      m_height(design.height) {
    setObjectName(
        QString::fromLatin1(design.name.data(), static_cast<qsizetype>(design.name.size())));
    setWindowTitle(DesignText(design.caption));
    setFixedSize(ToPixels(m_width), ToPixels(m_height));
    QPalette background = palette();
    background.setColor(QPalette::Window,
                        DesignColour(design.background, background.color(QPalette::Window)));
    setPalette(background);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    m_controls = BuildControls(*this, design);
}

void Form::Show() {
    if (!m_loaded) {
        // Set before the call, so that a Show from inside Form_Load does not run it again.
        m_loaded = true;
        Form_Load();
    }
    if (isHidden()) {
        SkipTaskbarAndPager(*this);
    }
    show();
    raise();
    activateWindow();
}

void Form::Hide() {
    hide();
}

void Form::Unload() {
    // close() delivers the close event before it returns, so the flag must already be set.
    m_unloading = true;
    close();
}

void Form::Move(double left, double top) {
    // The exact twips are kept because pixels round: 100 twips become 7 pixels, which would
    // convert back to 105.
    m_left = left;
    m_top = top;
    move(ToPixels(left), ToPixels(top));
}

QWidget* Form::Control(std::string_view name) const {
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

}  // namespace forms
