#include "forms/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegion>
#include <QTimer>

#include "forms/announcer.h"
#include "forms/design_button.h"
#include "forms/design_figures.h"
#include "forms/design_frame.h"
#include "forms/design_label.h"
#include "forms/form.h"
#include "forms/input_gate.h"

namespace forms {

namespace {

// Whether the widget's whole box lies behind opaque siblings in front of it
// (later children lie in front of earlier ones).
bool HiddenBySiblings(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    if (parent == nullptr || widget.isWindow()) {
        return false;
    }
    QRegion uncovered(widget.geometry());
    bool inFront = false;
    for (const QObject* child : parent->children()) {
        if (child == &widget) {
            inFront = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (inFront && sibling != nullptr && !sibling->isWindow() && !sibling->isHidden() &&
            sibling->autoFillBackground()) {
            uncovered -= sibling->geometry();
        }
    }
    return uncovered.isEmpty();
}

bool Covered(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (HiddenBySiblings(*w)) {
            return true;
        }
    }
    return false;
}

QAccessible::State WithCover(QAccessible::State state, const QWidget& widget) {
    if (!state.invisible && Covered(widget)) {
        state.invisible = true;
    }
    return state;
}

// Runs an action once the assistive technology's request has been answered,
// and only if the control may still act then.
template <typename Act>
void ActLater(QWidget* control, Act act) {
    QTimer::singleShot(0, control, [control, act] {
        if (MayActNow(*control)) {
            act();
        }
    });
}

// A control of a design: named by what is set on it, else by what it shows
// itself, described by what is set on it, and not showing while covered.
class AccessibleDesignControl : public QAccessibleWidget {
  public:
    AccessibleDesignControl(QWidget* control, QAccessible::Role role)
        : QAccessibleWidget(control, role) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return Spoken();
            case QAccessible::Description:
                return widget()->accessibleDescription();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        return WithCover(QAccessibleWidget::state(), *widget());
    }

  protected:
    QString Spoken() const {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? OwnText() : name;
    }
    // What the control shows that a screen reader reads when no name is set.
    virtual QString OwnText() const { return {}; }
};

// A design label: its text, or the name set on it; a button with a press
// action when the player clicks it.
class AccessibleLabel : public AccessibleDesignControl, public QAccessibleTextInterface {
  public:
    explicit AccessibleLabel(DesignLabel* label)
        : AccessibleDesignControl(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return Label()->TakesClicks() ? QAccessible::Button : QAccessible::StaticText;
    }

    using AccessibleDesignControl::text;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return AccessibleDesignControl::interface_cast(t);
    }

    QStringList actionNames() const override {
        QStringList names = AccessibleDesignControl::actionNames();
        if (Label()->TakesClicks()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && Label()->TakesClicks()) {
            DesignLabel* label = Label();
            ActLater(label, [label] { label->Click(); });
            return;
        }
        AccessibleDesignControl::doAction(action);
    }

    // The text as a screen reader reads it: plain, never selected.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Spoken().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Spoken().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

  protected:
    QString OwnText() const override { return Label()->text(); }

  private:
    DesignLabel* Label() const { return static_cast<DesignLabel*>(widget()); }
};

// A push button or an option button of a design, pressed through its action
// under the same rule as a click.
class AccessibleButton : public AccessibleDesignControl {
  public:
    explicit AccessibleButton(QAbstractButton* button)
        : AccessibleDesignControl(button, qobject_cast<QRadioButton*>(button) != nullptr
                                              ? QAccessible::RadioButton
                                              : QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = AccessibleDesignControl::state();
        state.pressed = Button()->isDown();
        if (Button()->isCheckable()) {
            state.checkable = true;
            state.checked = Button()->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = AccessibleDesignControl::actionNames();
        names.prepend(pressAction());
        return names;
    }

    // Qt has an option labelled by its panel. A screen reader then says the
    // panel's name before the option at every step among the options, as
    // well as once on entering the panel, which reads it as their context.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = AccessibleDesignControl::relations(match);
        found.removeIf([](const auto& relation) {
            return relation.second == QAccessible::Label && relation.first != nullptr &&
                   qobject_cast<DesignFrame*>(relation.first->object()) != nullptr;
        });
        return found;
    }

    void doAction(const QString& action) override {
        QAbstractButton* button = Button();
        if (action == pressAction()) {
            ActLater(button, [button] { button->click(); });
        } else if (action == setFocusAction()) {
            if (MayActNow(*button)) {
                AccessibleDesignControl::doAction(action);
            }
        } else {
            AccessibleDesignControl::doAction(action);
        }
    }

  protected:
    // A caption on two lines reads as one.
    QString OwnText() const override { return Button()->text().replace(u'\n', u' '); }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A panel: a group named by what is set on it, else by its caption where
// the caption is drawn; a borderless panel's caption is never read.
class AccessibleFrame : public AccessibleDesignControl {
  public:
    explicit AccessibleFrame(DesignFrame* frame)
        : AccessibleDesignControl(frame, QAccessible::Grouping) {}

    // A panel of options is a section: screen readers give its name once,
    // as the context the focus enters. Orca 48 says the name of a group
    // around an option again before every option.
    QAccessible::Role role() const override {
        const bool holdsOptions =
            widget()->findChild<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
        return holdsOptions ? QAccessible::Form : QAccessible::Grouping;
    }

  protected:
    QString OwnText() const override {
        const auto* frame = static_cast<const DesignFrame*>(widget());
        return frame->HasBorder() ? frame->title() : QString();
    }
};

// A shape or a line: a graphic, named only by what is set on it; one with no
// name is mere decoration, a filler that screen readers pass over.
class AccessibleFigure : public AccessibleDesignControl {
  public:
    explicit AccessibleFigure(QWidget* figure)
        : AccessibleDesignControl(figure, QAccessible::Graphic) {}

    QAccessible::Role role() const override {
        return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::Graphic;
    }
};

// What a window says to a screen reader: a notification named by its text.
class AccessibleAnnouncer : public QAccessibleWidget {
  public:
    explicit AccessibleAnnouncer(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<Announcer*>(widget())->Text() : QString();
    }
};

QAccessibleInterface* DesignControls(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new AccessibleAnnouncer(announcer);
    }
    if (auto* label = qobject_cast<DesignLabel*>(object)) {
        return new AccessibleLabel(label);
    }
    if (qobject_cast<DesignButton*>(object) != nullptr ||
        qobject_cast<QRadioButton*>(object) != nullptr) {
        return new AccessibleButton(static_cast<QAbstractButton*>(object));
    }
    if (auto* frame = qobject_cast<DesignFrame*>(object)) {
        return new AccessibleFrame(frame);
    }
    if (qobject_cast<DesignShape*>(object) != nullptr ||
        qobject_cast<DesignLine*>(object) != nullptr) {
        return new AccessibleFigure(static_cast<QWidget*>(object));
    }
    if (auto* form = qobject_cast<Form*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

// A control the program shows meets assistive technologies as a new
// object. Qt tells them that a control started showing but not that it
// became visible, and they keep what they last read of an object: one that
// read a panel while it was hidden would take it for invisible for good.
class RenewOnShowing : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && QAccessible::isActive() &&
            watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow()) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&DesignControls);
        if (qApp != nullptr) {
            qApp->installEventFilter(new RenewOnShowing(qApp));
        }
    }
}

bool MayActNow(const QWidget& control) {
    if (!AcceptsInput(control)) {
        return false;
    }
    // Qt keeps the window system's input away from windows behind a modal
    // prompt; an action comes by another road, so it is held back here.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == control.window();
}

void AnnounceNews(QWidget& window, const QString& text) {
    Announcer::Of(*window.window()).Say(text);
}

void SetLabelText(QLabel& label, const QString& text, Announce announce) {
    const QString before = label.text();
    if (before == text && announce == Announce::Changes) {
        return;
    }
    if (before != text) {
        label.setText(text);
    }
    if (QAccessible::isActive() && label.accessibleName().isEmpty()) {
        QAccessibleTextUpdateEvent event(&label, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace forms
