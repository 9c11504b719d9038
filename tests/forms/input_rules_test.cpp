// The forms layer's own input rules, on tiny forms of the test's own: a
// form shown later covers the one shown before it, so only the front one
// takes clicks, keys and accessibility actions; which form is in front as
// forms are shown, hidden and deleted, an owned one among them; the second
// press of a double click that lands in another window than the first is
// dropped, and nothing else is; a label a screen reader can press is the
// one its design has the player click.

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QWindow>
#include <QtTest>
#include <map>
#include <memory>

#include "forms/accessibility.h"
#include "forms/design_label.h"
#include "forms/form.h"
#include "forms/forms_runtime.h"
#include "forms/input_gate.h"

using namespace Qt::StringLiterals;

namespace {

// "Open" shows the front form, "Count" only counts its clicks. The front
// form lies exactly over the back one, its "Ok" over "Open".
forms::WindowDesign BackDesign() {
    forms::WindowDesign design;
    design.name = "Back";
    design.caption = u"Back";
    design.width = 4500;
    design.height = 3000;
    design.controls = {
        forms::Placed(forms::ControlKind::CommandButton, "Open", "", 300, 300, 1800, 900, u"open"),
        forms::Placed(forms::ControlKind::CommandButton, "Count", "", 300, 1500, 1800, 900,
                      u"count"),
        forms::Placed(forms::ControlKind::Label, "Note", "", 2400, 300, 1800, 900, u"note"),
    };
    design.tabOrder = {"Count", "Open"};
    return design;
}

forms::WindowDesign FrontDesign() {
    forms::WindowDesign design;
    design.name = "Front";
    design.caption = u"Front";
    design.accessibleName = u"Front form";
    design.width = 4500;
    design.height = 3000;
    forms::ControlDesign ok =
        forms::Placed(forms::ControlKind::CommandButton, "Ok", "", 300, 300, 1800, 900, u"OK");
    ok.accessibleName = u"OK: confirm";
    ok.accessibleDescription = u"closes the question";
    design.controls = {ok};
    design.tabOrder = {"Ok"};
    return design;
}

// A bare form named as given, for the stacking order of forms.
forms::WindowDesign BareDesign(std::string_view name) {
    forms::WindowDesign design;
    design.name = name;
    design.caption =
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toStdU16String();
    design.width = 3000;
    design.height = 2000;
    return design;
}

// A form with one label, which the player clicks when the design says so.
forms::WindowDesign LabelDesign(bool takesClicks) {
    forms::WindowDesign design = BareDesign("Labelled");
    forms::ControlDesign label =
        forms::Placed(forms::ControlKind::Label, "Tap", "", 300, 300, 1800, 900, u"tap");
    label.takesClicks = takesClicks;
    design.controls = {label};
    return design;
}

// Runs what was posted so far, the actions asked for among it: a call
// posted now runs after them.
void RunPosted() {
    bool ran = false;
    QTimer::singleShot(0, qApp, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

QPushButton& Button(forms::Form& form, std::string_view name) {
    return *form.ControlAs<QPushButton>(name);
}

// Mouse input as the window system hands it over: to the window, at a
// place of the window, with its own time.
void SendMouse(QWidget& window, QEvent::Type type, QPoint place, quint64 time) {
    window.winId();
    const bool held = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, QPointF(place), QPointF(place), QPointF(window.mapToGlobal(place)),
                      Qt::LeftButton, held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

void SendKey(QWidget& window, Qt::Key key) {
    window.winId();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, u" "_s);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }
}

// The middle of a control, in its window's coordinates.
QPoint MiddleOf(const QWidget& control) {
    return control.mapTo(control.window(), control.rect().center());
}

struct TwoForms {
    forms::Form back{BackDesign()};
    forms::Form front{FrontDesign()};
    int opened = 0;
    int counted = 0;
    int confirmed = 0;
    quint64 time = 1'000'000;

    TwoForms() {
        back.Move(1500, 1500);
        front.Move(1500, 1500);
        QObject::connect(&Button(back, "Open"), &QPushButton::clicked, [this] {
            ++opened;
            front.Show();
        });
        QObject::connect(&Button(back, "Count"), &QPushButton::clicked, [this] { ++counted; });
        QObject::connect(&Button(front, "Ok"), &QPushButton::clicked, [this] { ++confirmed; });
        back.Show();
        if (!QTest::qWaitForWindowExposed(&back)) {
            qFatal("the back form never came up");
        }
    }
    // A press and its release at a control's middle, `later` ms after the
    // last input.
    void Click(QWidget& control, quint64 later = 10'000) {
        Press(control, later);
        Release(control);
    }
    void Press(QWidget& control, quint64 later, QPoint moved = {}) {
        time += later;
        SendMouse(*control.window(), QEvent::MouseButtonPress, MiddleOf(control) + moved, time);
    }
    void Release(QWidget& control) {
        SendMouse(*control.window(), QEvent::MouseButtonRelease, MiddleOf(control), time);
    }
};

int Interval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

}  // namespace

class InputRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // A modal prompt left open by a failed row would hold back every
        // action of the next one.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Which control may act: AcceptsInput for clicks and keys, MayActNow
    // for accessibility actions, which a modal prompt holds back as well.
    void whoMayAct_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("frontShown");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("acceptsInput");
        QTest::addColumn<bool>("mayActNow");
        QTest::newRow("back alone") << u"Count"_s << false << QString() << true << true;
        QTest::newRow("back, covered") << u"Count"_s << true << QString() << false << false;
        QTest::newRow("front") << u"Ok"_s << true << QString() << true << true;
        QTest::newRow("back after the front hid")
            << u"Count"_s << true << u"hide front"_s << true << true;
        QTest::newRow("back shown again, in front")
            << u"Count"_s << true << u"show back"_s << true << true;
        QTest::newRow("front, now behind") << u"Ok"_s << true << u"show back"_s << false << false;
        QTest::newRow("hidden control") << u"Count"_s << false << u"hide"_s << false << false;
        QTest::newRow("disabled control") << u"Count"_s << false << u"disable"_s << false << false;
        QTest::newRow("front, a modal prompt open")
            << u"Ok"_s << true << u"prompt"_s << true << false;
    }
    void whoMayAct() {
        QFETCH(QString, control);
        QFETCH(bool, frontShown);
        QFETCH(QString, change);
        QFETCH(bool, acceptsInput);
        QFETCH(bool, mayActNow);
        TwoForms forms;
        if (frontShown) {
            forms.front.Show();
        }
        QWidget& target =
            control == u"Ok"_s ? Button(forms.front, "Ok") : Button(forms.back, "Count");
        std::unique_ptr<QDialog> prompt;
        if (change == u"hide front"_s) {
            forms.front.Hide();
        } else if (change == u"show back"_s) {
            forms.back.Hide();
            forms.back.Show();
        } else if (change == u"hide"_s) {
            target.hide();
        } else if (change == u"disable"_s) {
            target.setEnabled(false);
        } else if (change == u"prompt"_s) {
            prompt = std::make_unique<QDialog>(&forms.back);
            prompt->setModal(true);
            prompt->show();
        }
        QCOMPARE(forms::AcceptsInput(target), acceptsInput);
        QCOMPARE(forms::MayActNow(target), mayActNow);
    }

    // Clicks and keys queued for a form that another has come to cover do
    // nothing, and leave no button held down; once the cover is gone the
    // same input acts.
    void coveredFormTakesNoInput_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("space on the focused button") << true;
    }
    void coveredFormTakesNoInput() {
        QFETCH(bool, byKey);
        TwoForms forms;
        QPushButton& count = Button(forms.back, "Count");
        QVERIFY(QTest::qWaitForWindowActive(&forms.back));
        QCOMPARE(forms.back.focusWidget(), &count);
        const auto input = [&] {
            if (byKey) {
                SendKey(forms.back, Qt::Key_Space);
            } else {
                forms.Click(count);
            }
        };
        forms.front.Show();
        input();
        QCOMPARE(forms.counted, 0);
        QVERIFY(!count.isDown());
        forms.front.Hide();
        input();
        QCOMPARE(forms.counted, 1);
    }

    // The first click shows the front form; a second press at once and on
    // the same spot was aimed at the back one and is dropped, with what
    // comes after it until the button is let up.
    void doubleClickIntoAnotherWindow_data() {
        QTest::addColumn<int>("later");  // ms after the first click; -1: just within the interval
        QTest::addColumn<int>("moved");  // pixels
        QTest::addColumn<bool>("dropped");
        QTest::newRow("at once, same spot") << 50 << 0 << true;
        QTest::newRow("last moment of the interval") << -1 << 0 << true;
        QTest::newRow("after the interval") << -2 << 0 << false;
        QTest::newRow("moved a little") << 50 << 5 << true;
        QTest::newRow("moved away") << 50 << 6 << false;
    }
    void doubleClickIntoAnotherWindow() {
        QFETCH(int, later);
        QFETCH(int, moved);
        QFETCH(bool, dropped);
        TwoForms forms;
        forms.Click(Button(forms.back, "Open"));
        QCOMPARE(forms.opened, 1);
        QVERIFY(forms.front.isVisible());
        QPushButton& ok = Button(forms.front, "Ok");
        const int after = later == -1 ? Interval() : later == -2 ? Interval() + 1 : later;
        forms.Press(ok, static_cast<quint64>(after), QPoint(moved, 0));
        QCOMPARE(ok.isDown(), !dropped);
        forms.Release(ok);
        QCOMPARE(forms.confirmed, dropped ? 0 : 1);
        // Whatever happened, the player's next click is theirs.
        forms.Click(ok);
        QCOMPARE(forms.confirmed, dropped ? 1 : 2);
    }

    // Both presses of a double click in one window reach it.
    void doubleClickInOneWindowPasses() {
        TwoForms forms;
        QPushButton& count = Button(forms.back, "Count");
        forms.Click(count);
        forms.Press(count, 50);
        SendMouse(forms.back, QEvent::MouseButtonDblClick, MiddleOf(count), forms.time);
        forms.Release(count);
        QCOMPARE(forms.counted, 2);
    }

    // The dropped second press is let up while its window no longer takes
    // input, so the input gate drops the release before the guard sees it;
    // the player's next, unrelated click must still act.
    void freshClickAfterADroppedDoubleClick_data() {
        QTest::addColumn<bool>("hideFront");
        QTest::newRow("front form hidden while held") << true;
        QTest::newRow("button disabled while held") << false;
    }
    void freshClickAfterADroppedDoubleClick() {
        QFETCH(bool, hideFront);
        TwoForms forms;
        forms.Click(Button(forms.back, "Open"));
        QPushButton& ok = Button(forms.front, "Ok");
        forms.Press(ok, 50);
        QVERIFY(!ok.isDown());
        if (hideFront) {
            forms.front.Hide();
        } else {
            ok.setEnabled(false);
        }
        forms.Release(ok);
        forms.front.Hide();
        forms.Click(Button(forms.back, "Count"), 8000);
        QCOMPARE(forms.counted, 1);
        QCOMPARE(forms.confirmed, 0);
    }

    // The form in front is the one shown last that is still shown, however
    // the others were hidden, shown again or deleted in between. Steps:
    // "A" shows form A, "+A" makes it visible without Show, "-A" hides it,
    // "~A" deletes it.
    void frontForm_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("front");  // empty: none
        QTest::newRow("shown in turn") << u"A B C"_s << u"C"_s;
        QTest::newRow("the middle one hides") << u"A B C -B"_s << u"C"_s;
        QTest::newRow("the middle one, then the front one hide") << u"A B C -B -C"_s << u"A"_s;
        QTest::newRow("the front one hides") << u"A B C -C"_s << u"B"_s;
        QTest::newRow("shown again while shown") << u"A B C A"_s << u"A"_s;
        QTest::newRow("shown again while shown, then hidden") << u"A B C A -A"_s << u"C"_s;
        QTest::newRow("hidden and shown again") << u"A B C -B B"_s << u"B"_s;
        QTest::newRow("made visible without Show") << u"A B +C"_s << u"C"_s;
        QTest::newRow("the front one deleted") << u"A B C ~C"_s << u"B"_s;
        QTest::newRow("a hidden one deleted") << u"A B C -B ~B -C"_s << u"A"_s;
        QTest::newRow("all hidden") << u"A B -A -B"_s << QString();
        QTest::newRow("none shown") << QString() << QString();
    }
    void frontForm() {
        QFETCH(QString, steps);
        QFETCH(QString, front);
        std::map<QString, std::unique_ptr<forms::Form>> forms;
        for (const char* name : {"A", "B", "C"}) {
            forms[QString::fromLatin1(name)] = std::make_unique<forms::Form>(BareDesign(name));
        }
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            forms::Form& form = *forms.at(step.right(1));
            if (step.startsWith(u'-')) {
                form.Hide();
            } else if (step.startsWith(u'+')) {
                form.setVisible(true);
            } else if (step.startsWith(u'~')) {
                forms.erase(step.right(1));
            } else {
                form.Show();
            }
        }
        const forms::Form* inFront = forms::Form::Front();
        QCOMPARE(inFront == nullptr ? QString() : inFront->objectName(), front);
    }

    // A form owned by another is a window of its own above its owner's, and
    // is deleted with it while shown: it is then no longer in front.
    void ownedForm() {
        auto owner = std::make_unique<forms::Form>(BareDesign("Owner"));
        owner->Show();
        QPointer<forms::Form> owned = new forms::Form(BareDesign("Owned"), owner.get());
        owned->Show();
        QVERIFY(owned->isWindow());
        QCOMPARE(owned->windowHandle()->transientParent(), owner->windowHandle());
        QCOMPARE(forms::Form::Front(), owned.data());
        owner.reset();
        QVERIFY(owned.isNull());
        QCOMPARE(forms::Form::Front(), nullptr);
    }

    // A label meets a screen reader as a button with a press action when its
    // design has the player click it, and as text otherwise, whoever listens
    // to its clicks (a test's spy as well). Pressed, it acts as a click; with
    // nothing to act on, pressing it is harmless.
    void labelPressAction_data() {
        QTest::addColumn<bool>("takesClicks");
        QTest::addColumn<bool>("listened");
        QTest::newRow("takes clicks, listened to") << true << true;
        QTest::newRow("takes clicks, nothing connected") << true << false;
        QTest::newRow("takes no clicks, listened to") << false << true;
        QTest::newRow("takes no clicks") << false << false;
    }
    void labelPressAction() {
        QFETCH(bool, takesClicks);
        QFETCH(bool, listened);
        forms::InstallAccessibility();
        forms::Form form(LabelDesign(takesClicks));
        form.Show();
        auto* label = form.ControlAs<forms::DesignLabel>("Tap");
        std::unique_ptr<QSignalSpy> clicks;
        if (listened) {
            clicks = std::make_unique<QSignalSpy>(label, &forms::DesignLabel::clicked);
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(iface->role(), takesClicks ? QAccessible::Button : QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), u"tap"_s);
        QAccessibleActionInterface* actions = iface->actionInterface();
        QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 takesClicks);
        actions->doAction(QAccessibleActionInterface::pressAction());
        RunPosted();
        QVERIFY(form.isVisible());
        if (clicks) {
            QCOMPARE(clicks->count(), takesClicks ? 1 : 0);
        }
    }

    // What a screen reader reads of a form and its controls, and the press
    // action, which obeys the same rule as a click and acts only once the
    // request is answered.
    void accessibleNamesAndPress() {
        forms::InstallAccessibility();
        TwoForms forms;
        forms.front.Show();
        QAccessibleInterface* front = QAccessible::queryAccessibleInterface(&forms.front);
        QVERIFY(front != nullptr);
        QCOMPARE(front->role(), QAccessible::Window);
        QAccessibleInterface* ok =
            QAccessible::queryAccessibleInterface(&Button(forms.front, "Ok"));
        QCOMPARE(ok->role(), QAccessible::Button);
        QCOMPARE(ok->text(QAccessible::Name), u"OK: confirm"_s);
        QCOMPARE(ok->text(QAccessible::Description), u"closes the question"_s);
        QAccessibleInterface* count =
            QAccessible::queryAccessibleInterface(&Button(forms.back, "Count"));
        QCOMPARE(count->text(QAccessible::Name), u"count"_s);
        QAccessibleInterface* note =
            QAccessible::queryAccessibleInterface(forms.back.Control("Note"));
        QCOMPARE(note->text(QAccessible::Name), u"note"_s);

        QAccessibleActionInterface* press = count->actionInterface();
        QVERIFY(press != nullptr);
        QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(forms.counted, 0);  // not while the request is answered
        // The front form's press acts: once it has, the covered one's had
        // its turn and did nothing.
        ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(forms.confirmed, 1);
        QCOMPARE(forms.counted, 0);

        forms.front.Hide();
        press->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(forms.counted, 1);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    InputRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_rules_test.moc"
