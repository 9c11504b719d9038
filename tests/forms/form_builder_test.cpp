// The builder's tab order: it must name controls of the design, and its
// first control takes the first focus whatever the order of building.
#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

#include "screens/forms/form.h"

namespace {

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

}  // namespace

class FormBuilderTest : public QObject {
    Q_OBJECT

  private slots:
    void tabOrderNamesNoControl_data() {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("misspelt") << QStringList{u"Built2"_s, u"Buit1"_s};
        QTest::newRow("empty name") << QStringList{QString()};
    }
    void tabOrderNamesNoControl() {
        QFETCH(QStringList, order);
        std::vector<std::string> names;
        for (const QString& name : order) {
            names.push_back(name.toStdString());
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms::Form form(TwoOptions(names)));
    }

    // A label in the order holds its place and takes no focus.
    void firstFocusFollowsTheTabOrder_data() {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("built order")
            << QStringList{u"Built1"_s, u"Note"_s, u"Built2"_s} << u"Built1"_s;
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
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), first);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FormBuilderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_builder_test.moc"
