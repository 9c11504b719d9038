#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control_design.h"
#include "forms/form_builder.h"

namespace forms {

// A window built from its design. Windows are frameless, fixed-size and
// have no taskbar entry. The owner constructs a form when it is first
// needed; Form_Load runs to its end before the first showing, whether the
// form is shown by Show() or by any other way of making it visible.
// Forms stack in the order they are shown: the last one shown that is still
// visible lies in front of the others and is the one the player uses.
// A form with an owner is still a window of its own: Qt deletes it with the
// owner and makes the owner's window its transient parent, above which
// Windows keeps it (X11 gets no WM_TRANSIENT_FOR for a normal window).
class Form : public QWidget {
    Q_OBJECT

  public:
    explicit Form(const WindowDesign& design, QWidget* owner = nullptr);
    ~Form() override;

    // Shows without blocking and brings the form to the front, where it
    // takes the activation; the first time, Form_Load runs first.
    void Show();
    // Hides; the window keeps captions, selections and disabled controls.
    // The form that is in front then takes the activation.
    void Hide();
    // Closes the window for good; no close handler of the form runs.
    void Unload();

    // The visible form shown last, or nullptr when no form is visible.
    static Form* Front();
    // Gives the activation to the form in front, unless a prompt holds it.
    // Not every window manager passes it on by itself when the window that
    // had it goes away: openbox never does to a window kept off the taskbar.
    static void ActivateFront();
    // Gives the activation to what the player sees in front: the open
    // prompt, else the form in front. For a window the window system shows
    // again after minimising it, since openbox leaves the focus on a window
    // of its own then.
    static void RegainFocus();

    // Runs Form_Load before the form is first made visible, and keeps the
    // window out of the taskbar and the pager each time it is shown.
    void setVisible(bool visible) override;

    // Position and size in twips. Move takes real numbers and keeps the
    // size; rounding happens only where twips become pixels.
    void Move(double left, double top);
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }

    // Runs place again whenever the screen changes, after the form has
    // taken the game's new scale; the last one given counts.
    void KeepPlaced(std::function<void()> place);

    // Controls by their design names; nullptr when there is no such control.
    // The controls inside a panel that the design hides are built when the
    // panel is first shown or one of them is first asked for here.
    QWidget* Control(std::string_view name) const;
    template <typename T>
    T* ControlAs(std::string_view name) const {
        return qobject_cast<T*>(Control(name));
    }

  protected:
    virtual void Form_Load() {}
    // Runs after the controls inside a panel that the design hides have
    // been built; never inside the constructor.
    virtual void ControlsBuilt(std::string_view panel) { static_cast<void>(panel); }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool IsUnloading() const { return m_unloading; }

  private:
    // The visible form shown last but covering.
    static Form* FrontBehind(const Form* covering);
    // Puts the form last among the shown forms, or takes it out.
    void MoveToFront();
    void LeaveShownForms();
    void BuildControlsOf(std::string_view panel);
    // The size and controls at the game's scale on the screen, and the place
    // again by the placing rule.
    void FitToScreen();
    // Minimised by the window system, and shown again.
    void WindowStateChanged(Qt::WindowStates before);

    std::vector<ControlDesign> m_designs;
    std::function<void()> m_place;
    std::map<std::string, QWidget*, std::less<>> m_controls;
    std::vector<WaitingControls> m_waiting;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_loaded = false;
    bool m_watchingExposure = false;
    bool m_unmappedWhileShown = false;
    bool m_unloading = false;
};

}  // namespace forms
