// The modal text prompt, driven through the real dialog: Russian buttons,
// an empty field, the typed text after OK, the empty text otherwise; and a
// whole round through it from the main window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "rules/qualifying_round.h"
#include "screens/form1.h"
#include "screens/forms/forms_runtime.h"

using namespace Qt::StringLiterals;

namespace {

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QPushButton* Button(QInputDialog* dialog, QDialogButtonBox::StandardButton which) {
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// Runs `answer` on the prompt as soon as it is open.
void WhenPromptOpens(std::function<void(QInputDialog*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

}  // namespace

class InputBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void russianButtonsAndEmptyField() {
        QString okText, cancelText, title, label, field;
        bool modal = false;
        WhenPromptOpens([&](QInputDialog* dialog) {
            okText = Button(dialog, QDialogButtonBox::Ok)->text();
            cancelText = Button(dialog, QDialogButtonBox::Cancel)->text();
            title = dialog->windowTitle();
            label = dialog->findChild<QLabel*>()->text();
            field = dialog->findChild<QLineEdit*>()->text();
            modal = dialog->windowModality() == Qt::ApplicationModal;
            dialog->reject();
        });
        forms::InputBox(u"Познакомимся?", u"Введите Ваше имя (не более 25 символов.)");
        QCOMPARE(okText, u"\u041E\u041A"_s);
        QCOMPARE(cancelText, u"Отмена"_s);
        QCOMPARE(title, u"Познакомимся?"_s);
        QCOMPARE(label, u"Введите Ваше имя (не более 25 символов.)"_s);
        QVERIFY(field.isEmpty());
        QVERIFY(modal);
        // Qt's own texts, as in the field's context menu, are Russian.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), u"В&ставить"_s);
    }

    void replies_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("how");  // 0 OK, 1 Cancel, 2 closed
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << u" не обязательно "_s << 0 << u" не обязательно "_s;
        QTest::newRow("OK empty") << QString() << 0 << QString();
        QTest::newRow("Cancel") << u"разность"_s << 1 << QString();
        QTest::newRow("closed") << u"99"_s << 2 << QString();
    }
    void replies() {
        QFETCH(QString, typed);
        QFETCH(int, how);
        QFETCH(QString, expected);
        WhenPromptOpens([typed, how](QInputDialog* dialog) {
            TypeText(dialog->findChild<QLineEdit*>(), typed);
            if (how == 0) {
                QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            } else if (how == 1) {
                QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            } else {
                dialog->reject();
            }
        });
        const rules::Text reply = forms::InputBox(u"4", u"Сколько секунд в минуте?");
        QCOMPARE(QString::fromStdU16String(reply), expected);
    }

    // A whole round from the start button through the real prompt: the
    // main window takes no input while a prompt is open.
    void roundThroughThePrompt() {
        rules::Module1 state;
        screens::Form1* form = nullptr;
        screens::Form1 form1(state, [&form](const rules::Text& title, const rules::Text& text) {
            return forms::InputBox(title, text, form);
        });
        form = &form1;
        form1.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form1));

        int asked = 0;
        bool blocked = true;
        std::function<void(QInputDialog*)> answer = [&](QInputDialog* dialog) {
            blocked = blocked && QApplication::activeModalWidget() == dialog &&
                      dialog->parentWidget() == &form1;
            const QString reply =
                asked == 0 ? u"Мария"_s
                           : QString::fromStdU16String(
                                 std::u16string(rules::QualifyingTable[asked - 1].ExpectedReply));
            ++asked;
            TypeText(dialog->findChild<QLineEdit*>(), reply);
            QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
            if (asked < 21) {
                WhenPromptOpens(answer);
            }
        };
        WhenPromptOpens(answer);
        QTest::mouseClick(form1.ControlAs<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(asked, 21);
        QVERIFY(blocked);
        QCOMPARE(state.QualifyScore, 20);
        QCOMPARE(form1.ControlAs<QLabel>("Lbl4")->text(), u"Мария"_s);
        QVERIFY(!form1.Control("Frame1")->isHidden());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    InputBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_box_test.moc"
