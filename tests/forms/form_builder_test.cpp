// The builder's tab order: it must name controls of the design, and its
// first control takes the first focus whatever the order of building. The
// controls inside a hidden panel: built when the panel is first shown or one
// of them is asked for, as the design places and stacks them.
#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;

#include "forms/form.h"

namespace {

// The label stands between the two options in building order, so a test can put it first, between
// or last in the tab order and see whether focus skips it.
forms::WindowDesign TwoOptions(std::vector<std::string> tabOrder) {
    forms::WindowDesign design;
    design.name = "Small";
    design.width = 3000;
    design.height = 1500;
    design.controls = {
        forms::Placed(forms::ControlKind::OptionButton, "Built1", "", 120, 120, 2000, 375, u"a"),
        forms::Placed(forms::ControlKind::Label, "Note", "", 120, 600, 2000, 375, u"b"),
        forms::Placed(forms::ControlKind::OptionButton, "Built2", "", 120, 1000, 2000, 375, u"c"),
    };
    design.tabOrder = std::move(tabOrder);
    return design;
}

// A hidden panel holding a label, a panel and a label inside that, beside a
// label of the window.
forms::WindowDesign HiddenPanel(std::vector<std::string> tabOrder = {}) {
    forms::WindowDesign design;
    design.name = "Small";
    design.width = 6000;
    design.height = 3000;
    forms::ControlDesign panel =
        forms::Placed(forms::ControlKind::Frame, "Board", "", 0, 0, 6000, 2400, u"board");
    // Set before the panel is copied into the list below; a change to this variable after that
    // would not reach the design.
    panel.visible = false;
    // Each panel comes before the controls that name it as their parent, and positions count from
    // that parent: Deep lies at 150, 150 within Inner, not within the window.
    design.controls = {
        panel,
        forms::Placed(forms::ControlKind::Label, "Cell", "Board", 150, 150, 1500, 600, u"1"),
        forms::Placed(forms::ControlKind::Frame, "Inner", "Board", 1800, 150, 3000, 1500),
        forms::Placed(forms::ControlKind::OptionButton, "Deep", "Inner", 150, 150, 2000, 375, u"d"),
        forms::Placed(forms::ControlKind::Label, "Outside", "", 0, 2400, 6000, 600, u"o"),
    };
    design.tabOrder = std::move(tabOrder);
    return design;
}

// Records what the form reports while it is built and loaded. A virtual call made inside the Form
// constructor does not reach these overrides, so the lists show what happens after construction.
class RecordingForm : public forms::Form {
  public:
    using forms::Form::Form;
    QStringList built;
    QStringList loadedBefore;  // the controls there when Form_Load ran

  protected:
    void ControlsBuilt(std::string_view panel) override {
        // A string_view need not end in a null character, so its length is passed along.
        built << QString::fromLatin1(panel.data(), static_cast<qsizetype>(panel.size()));
    }
    void Form_Load() override {
        // findChildren searches all levels, so a control built early inside a panel would show up
        // here as well.
        for (const QWidget* child : findChildren<QWidget*>()) {
            loadedBefore << child->objectName();
        }
    }
};

// Takes the direct children alone, in the parent's own order, and leaves out objects that are not
// widgets.
QStringList Names(const QObjectList& objects) {
    QStringList names;
    for (const QObject* object : objects) {
        if (object->isWidgetType()) {
            names << object->objectName();
        }
    }
    return names;
}

}  // namespace

class FormBuilderTest : public QObject {
    Q_OBJECT

  private slots:
    void tabOrderNamesNoControl_data() {
        QTest::addColumn<QStringList>("order");
        // The wrong name follows a right one, so checking just the first entry would not be enough
        // to pass.
        QTest::newRow("misspelt") << QStringList{u"Built2"_s, u"Buit1"_s};
        QTest::newRow("empty name") << QStringList{QString()};
    }
    void tabOrderNamesNoControl() {
        QFETCH(QStringList, order);
        std::vector<std::string> names;
        for (const QString& name : order) {
            names.push_back(name.toStdString());
        }
        // The order is checked in the constructor: the form is refused before it can be shown.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms::Form form(TwoOptions(names)));
    }

    // A label in the order holds its place and takes no focus.
    void firstFocusFollowsTheTabOrder_data() {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("built order")
            << QStringList{u"Built1"_s, u"Note"_s, u"Built2"_s} << u"Built1"_s;
        // Built2 is built last, so this row fails if focus follows the order of building.
        QTest::newRow("reversed") << QStringList{u"Built2"_s, u"Note"_s, u"Built1"_s}
                                  << u"Built2"_s;
        QTest::newRow("label first")
            << QStringList{u"Note"_s, u"Built2"_s, u"Built1"_s} << u"Built2"_s;
    }
    void firstFocusFollowsTheTabOrder() {
        QFETCH(QStringList, order);
        QFETCH(QString, first);
        std::vector<std::string> names;
        for (const QString& name : order) {
            names.push_back(name.toStdString());
        }
        forms::Form form(TwoOptions(names));
        form.Show();
        // The application has no focus widget until one of its windows is active, so the test
        // waits for that before it asks.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), first);
    }

    void hiddenPanelBuiltWhenNeeded_data() {
        QTest::addColumn<bool>("byShowing");
        QTest::newRow("panel shown") << true;
        QTest::newRow("control asked for") << false;
    }
    void hiddenPanelBuiltWhenNeeded() {
        QFETCH(bool, byShowing);
        // No tab order is given, as a name in it could have the panel's contents built with the
        // window.
        RecordingForm form(HiddenPanel());
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(Names(form.children()), (QStringList{u"Board"_s, u"Outside"_s}));
        // Searched with findChildren, because asking through Control would itself build the panel
        // and spoil the check.
        QVERIFY(form.findChildren<QWidget*>(u"Cell"_s).isEmpty());
        QCOMPARE(form.loadedBefore, (QStringList{u"Board"_s, u"Outside"_s}));
        // An unknown name gives nullptr and, as the next check shows, does not cause the hidden
        // panel to be built.
        QCOMPARE(form.Control("Nothing"), nullptr);
        QVERIFY(form.built.isEmpty());

        QWidget* board = form.Control("Board");
        QWidget* deep = nullptr;
        if (byShowing) {
            board->show();
            // Found through Qt first, which proves that showing the panel built its contents;
            // Control must then return the same widget and not a second one.
            deep = form.findChild<QWidget*>(u"Deep"_s);
            QCOMPARE(form.Control("Deep"), deep);
        } else {
            deep = form.Control("Deep");
            // Asking for a control inside the panel builds it but leaves the panel hidden.
            QVERIFY(board->isHidden());
        }
        // One report covers the whole panel: Inner and what it holds are built along with Board
        // and add no entry.
        QCOMPARE(form.built, QStringList{u"Board"_s});
        QCOMPARE(Names(board->children()), (QStringList{u"Cell"_s, u"Inner"_s}));
        QVERIFY(deep != nullptr);
        QCOMPARE(deep->parentWidget(), form.Control("Inner"));
        // At 15 twips to the pixel, 150 becomes 10, 2000 becomes 133 (from 133.3) and 375 becomes
        // 25.
        QCOMPARE(deep->geometry(), QRect(10, 10, 133, 25));
        QCOMPARE(qobject_cast<QLabel*>(form.Control("Cell"))->text(), u"1"_s);
        // isHidden looks at the label's own state, so it holds in both rows, even while the panel
        // around it is still hidden.
        QVERIFY(!form.Control("Cell")->isHidden());
        // Hiding first makes the next show a real one in both rows. The contents must come into
        // view without being built a second time.
        board->hide();
        board->show();
        QVERIFY(form.Control("Deep")->isVisible());
        QCOMPARE(form.built, QStringList{u"Board"_s});
    }

    // The tab order is set up with the window, so what it names is built.
    void hiddenPanelInTheTabOrderBuiltAtOnce() {
        RecordingForm form(HiddenPanel({"Deep"}));
        // Uses findChild, since Control would build the panel on request and the test would pass
        // whatever the constructor did.
        QVERIFY(form.findChild<QWidget*>(u"Deep"_s) != nullptr);
        // The list stays empty because the panel was built during construction, before the
        // override could be reached.
        QVERIFY(form.built.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FormBuilderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_builder_test.moc"
