// The click places the build wrote (tools/click_places) against the built
// windows: each place the scripts click lands on its control, and a click
// there reaches it. A place written from a stale or misread design, a box
// left relative to its panel, or an option's place past its caption lands
// on something else.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "forms/forms_runtime.h"
#include "forms/twips.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "screens/page_form.h"

namespace {

QJsonObject Places() {
    QFile file(QStringLiteral(QUORVANE_CLICK_PLACES));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", QUORVANE_CLICK_PLACES);
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QPoint Pixels(const QJsonValue& place) {
    const QJsonArray twips = place.toArray();
    return {forms::ToPixels(twips[0].toDouble()), forms::ToPixels(twips[1].toDouble())};
}

// The main window once admitted, the board shown: every reply right.
std::unique_ptr<screens::Form1> AdmittedForm1(rules::Module1& state) {
    auto form1 = std::make_unique<screens::Form1>(
        state, [asked = std::size_t{0}](const rules::Text&, const rules::Text&,
                                        const auto& answered) mutable {
            const std::size_t row = asked++;
            answered(row == 0 ? rules::Text(u"Иван")
                              : rules::Text(rules::QualifyingTable[row - 1].ExpectedReply));
        });
    form1->Show();
    form1->ControlAs<QPushButton>("Command1")->click();
    return form1;
}

}  // namespace

class ClickPlacesTest : public QObject {
    Q_OBJECT
    const QJsonObject m_places = Places();

    // The control under a place of a window, or a note of what is there.
    static QString Under(const forms::Form& window, const QString& name,
                         const QJsonObject& places) {
        const QJsonObject control = places[name].toObject();
        if (control.isEmpty()) {
            return QStringLiteral("no place for ") + name;
        }
        const QWidget* hit = window.childAt(Pixels(control[QStringLiteral("click")]));
        return hit != nullptr ? hit->objectName() : QStringLiteral("nothing");
    }

  private slots:
    void initTestCase() { forms::PrepareApplication(*qApp); }

    void mainWindowPlacesLandOnTheirControls() {
        rules::Module1 state;
        const auto form1 = AdmittedForm1(state);
        const QJsonObject places =
            m_places[QStringLiteral("Form1")][QStringLiteral("controls")].toObject();
        QStringList clicked{QStringLiteral("Command1"), QStringLiteral("Label49")};
        for (int cell = 1; cell <= 42; ++cell) {
            clicked << QStringLiteral("Label%1").arg(cell);
        }
        for (const QString& name : clicked) {
            QCOMPARE(Under(*form1, name, places), name);
        }
    }

    void pagePlacesLandOnTheirControls_data() {
        QTest::addColumn<int>("page");
        for (int page = rules::FirstPage; page <= rules::LastPage; ++page) {
            QTest::addRow("Form%d", page) << page;
        }
    }
    void pagePlacesLandOnTheirControls() {
        QFETCH(int, page);
        rules::Module1 state;
        screens::PageForm window(page, state);
        window.Show();
        const QJsonObject form = m_places[QStringLiteral("Form%1").arg(page)].toObject();
        const QJsonObject places = form[QStringLiteral("controls")].toObject();
        const QJsonArray questions = form[QStringLiteral("questions")].toArray();
        QCOMPARE(questions.size(), rules::QuestionsPerPage);
        for (const QJsonValue& question : questions) {
            const QString ok = question[QStringLiteral("ok")].toString();
            QCOMPARE(Under(window, ok, places), ok);
            for (const QJsonValue& value : question[QStringLiteral("options")].toArray()) {
                const QString name = value.toString();
                QCOMPARE(Under(window, name, places), name);
                // The option takes the click: only its circle and caption do.
                auto* option = window.ControlAs<QRadioButton>(name.toStdString());
                const QPoint at =
                    option->mapFrom(&window, Pixels(places[name][QStringLiteral("click")]));
                QTest::mouseClick(option, Qt::LeftButton, {}, at);
                QVERIFY2(option->isChecked(), qPrintable(name + QStringLiteral(" not chosen")));
            }
        }
    }
};

QTEST_MAIN(ClickPlacesTest)
#include "click_places_test.moc"
