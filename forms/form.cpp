#include "forms/form.h"

#include <QAccessible>
#include <QApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <utility>

#include "forms/design_frame.h"
#include "forms/focus_handoff.h"
#include "forms/form_builder.h"
#include "forms/screen_fit.h"
#include "forms/twips.h"
#include "forms/window_list_states.h"

namespace forms {

namespace {

// Building controls sets their names and descriptions, and Qt tells
// assistive technologies of each as a change: a screen reader flooded with a
// hundred of them at once drops the events that matter, a panel coming up
// among them. Nothing being built is shown yet, so nothing is lost.
class QuietAccessibility {
  public:
    QuietAccessibility() : m_previous(QAccessible::installUpdateHandler(&Drop)) {}
    ~QuietAccessibility() { QAccessible::installUpdateHandler(m_previous); }
    QuietAccessibility(const QuietAccessibility&) = delete;
    QuietAccessibility& operator=(const QuietAccessibility&) = delete;

  private:
    static void Drop(QAccessibleEvent*) {}
    QAccessible::UpdateHandler m_previous;
};

// The forms the program has shown and not hidden since, the one shown last
// at the end: the one in front is found without looking at every window.
std::vector<Form*>& ShownForms() {
    static std::vector<Form*> shown;
    return shown;
}

}  // namespace

Form::Form(const WindowDesign& design, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint),
      m_designs(design.controls),
      m_width(design.width),
      m_height(design.height) {
    setObjectName(
        QString::fromLatin1(design.name.data(), static_cast<qsizetype>(design.name.size())));
    setWindowTitle(DesignText(design.caption));
    if (!design.accessibleName.empty()) {
        setAccessibleName(DesignText(design.accessibleName));
    }
    setFixedSize(ToPixels(m_width), ToPixels(m_height));
    QPalette background = palette();
    background.setColor(QPalette::Window,
                        DesignColour(design.background, background.color(QPalette::Window)));
    setPalette(background);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // What the player cannot see yet is built when it is first needed, so
    // that the window opens sooner.
    WindowDesign shownFirst = design;
    m_waiting = TakeControlsOfHiddenPanels(shownFirst);
    const QuietAccessibility quiet;
    m_controls = BuildControls(*this, shownFirst);
    for (const WaitingControls& waiting : m_waiting) {
        auto* panel = qobject_cast<DesignFrame*>(m_controls.at(waiting.panel));
        panel->BeforeFirstShowing([this, name = waiting.panel] { BuildControlsOf(name); });
    }
    OnScreenChange(*this, [this] { FitToScreen(); });
}

void Form::FitToScreen() {
    setFixedSize(ToPixels(m_width), ToPixels(m_height));
    FitControls(m_designs, m_controls);
    Move(m_left, m_top);
    if (m_place) {
        m_place();
    }
}

void Form::KeepPlaced(std::function<void()> place) {
    m_place = std::move(place);
}

Form::~Form() {
    LeaveShownForms();
}

void Form::MoveToFront() {
    LeaveShownForms();
    ShownForms().push_back(this);
}

void Form::LeaveShownForms() {
    std::vector<Form*>& shown = ShownForms();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

void Form::BuildControlsOf(std::string_view panel) {
    const auto found =
        std::find_if(m_waiting.begin(), m_waiting.end(),
                     [panel](const auto& waiting) { return waiting.panel == panel; });
    if (found == m_waiting.end()) {
        return;
    }
    const WaitingControls waiting = std::move(*found);
    m_waiting.erase(found);
    {
        const QuietAccessibility quiet;
        AddControls(*this, waiting.controls, m_controls);
    }
    ControlsBuilt(waiting.panel);
}

void Form::Show() {
    show();
    MoveToFront();
    raise();
    activateWindow();
}

Form* Form::Front() {
    return FrontBehind(nullptr);
}

Form* Form::FrontBehind(const Form* covering) {
    const std::vector<Form*>& shown = ShownForms();
    const auto front = std::find_if(shown.rbegin(), shown.rend(),
                                    [covering](const Form* form) { return form != covering; });
    return front == shown.rend() ? nullptr : *front;
}

void Form::ActivateFront() {
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    if (Form* front = Front()) {
        front->raise();
        front->activateWindow();
    }
}

void Form::RegainFocus() {
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) {
        target = Front();
    }
    if (target != nullptr) {
        target->raise();
        target->activateWindow();
    }
}

void Form::showEvent(QShowEvent* event) {
    // Only the program's own showing puts a form in front; the window
    // system's (a window mapped again) leaves the order as it was.
    if (!event->spontaneous()) {
        MoveToFront();
    }
    if (!m_watchingExposure && windowHandle() != nullptr) {
        m_watchingExposure = true;
        windowHandle()->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

void Form::hideEvent(QHideEvent* event) {
    // Likewise only the program's own hiding takes it out: a window the
    // window system unmapped (minimised) is still visible to Qt.
    if (!event->spontaneous()) {
        LeaveShownForms();
    }
    QWidget::hideEvent(event);
}

void Form::WindowStateChanged(Qt::WindowStates before) {
    const bool minimised = windowState().testFlag(Qt::WindowMinimized);
    if (minimised == before.testFlag(Qt::WindowMinimized)) {
        return;
    }
    // A form kept off the taskbar would have no way back once minimised:
    // it is listed while it is, and taken off again when it comes back.
    ListWhileMinimised(*this, minimised);
    if (!minimised) {
        RegainFocus();
    }
}

// A window manager may take a shown window off the screen without
// minimising it (openbox's "show desktop" unmaps it), and when it puts it
// back it may leave the keyboard focus on a window of its own.
bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && isVisible()) {
        if (!windowHandle()->isExposed()) {
            m_unmappedWhileShown = true;
        } else if (std::exchange(m_unmappedWhileShown, false)) {
            RegainFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        WindowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    }
    // The player sees the form in front; when the window system activates
    // one it covers (a window switch, a click on an edge), the activation
    // goes on to the one in front.
    if (event->type() == QEvent::WindowActivate) {
        Form* front = Front();
        if (front != nullptr && front != this) {
            front->raise();
            front->activateWindow();
        }
    }
    return QWidget::event(event);
}

void Form::setVisible(bool visible) {
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    if (visible && isHidden()) {
        // Before every mapping: a window manager drops the states of a
        // window it saw withdrawn.
        SkipTaskbarAndPager(*this);
    }
    QWidget::setVisible(visible);
}

void Form::Hide() {
    if (const Form* next = FrontBehind(this); next != nullptr) {
        HandFocusOver(*this, *next);
    }
    hide();
    ActivateFront();
}

void Form::Unload() {
    m_unloading = true;
    close();
}

void Form::Move(double left, double top) {
    m_left = left;
    m_top = top;
    move(ToPixels(left), ToPixels(top));
}

QWidget* Form::Control(std::string_view name) const {
    if (const auto found = m_controls.find(name); found != m_controls.end()) {
        return found->second;
    }
    for (const WaitingControls& waiting : m_waiting) {
        const bool inside =
            std::any_of(waiting.controls.begin(), waiting.controls.end(),
                        [name](const auto& control) { return control.name == name; });
        if (inside) {
            // Building what is asked for changes nothing the caller can see
            // but the control being there; every form is made non-const.
            const std::string panel = waiting.panel;
            const_cast<Form*>(this)->BuildControlsOf(panel);
            return m_controls.find(name)->second;
        }
    }
    return nullptr;
}

}  // namespace forms
