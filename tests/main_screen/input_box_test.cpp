// The modal text prompt, driven through the real dialog: Russian buttons,
// an empty field, the typed text after OK, the empty text otherwise; its
// look as a plain input box over the main window; and a whole round through
// it from the main window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QtTest>
#include <functional>
#include <optional>

#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "screens/form1.h"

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

// What came back from a prompt: nothing yet, a reply, or the answer of
// Cancel or closing.
struct Answer {
    bool came = false;
    std::optional<rules::Text> reply;
};

// Opens the prompt, which returns at once, and hands back the prompt now open.
QInputDialog* Open(const std::u16string& title, const std::u16string& text, QWidget* parent,
                   Answer& answer) {
    forms::InputBox(title, text, parent, [&answer](std::optional<rules::Text> reply) {
        answer.came = true;
        answer.reply = std::move(reply);
    });
    return qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
}

// A desktop whose style puts icons on dialog buttons, as several do.
class IconButtonsStyle : public QProxyStyle {
  public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

struct PromptLook {
    QRect frame;
    QRect geometry;
    Qt::WindowFlags flags;
    bool wraps = false;
    bool textFits = false;
    bool iconsOnButtons = true;
    bool fieldFocused = false;
};

PromptLook LookOfOpenPrompt(const std::u16string& title, const std::u16string& text,
                            QWidget* parent) {
    PromptLook look;
    Answer answer;
    QInputDialog* dialog = Open(title, text, parent, answer);
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) {
        return look;
    }
    look.frame = dialog->frameGeometry();
    look.geometry = dialog->geometry();
    look.flags = dialog->windowFlags();
    const auto* label = dialog->findChild<QLabel*>();
    look.wraps = label->wordWrap();
    look.textFits = label->height() >= label->heightForWidth(label->width());
    look.iconsOnButtons = false;
    for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        look.iconsOnButtons = look.iconsOnButtons || !button->icon().isNull();
    }
    // The field holds the dialog's focus: it has the keyboard once the box has.
    look.fieldFocused = dialog->focusWidget() == dialog->findChild<QLineEdit*>();
    dialog->reject();
    return look;
}

}  // namespace

class InputBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void russianButtonsAndEmptyField() {
        Answer answer;
        QInputDialog* dialog =
            Open(u"Познакомимся?", u"Введите Ваше имя (не более 25 символов.)", nullptr, answer);
        QVERIFY(dialog != nullptr);
        QVERIFY(!answer.came);
        QCOMPARE(Button(dialog, QDialogButtonBox::Ok)->text(), u"\u041E\u041A"_s);
        QCOMPARE(Button(dialog, QDialogButtonBox::Cancel)->text(), u"Отмена"_s);
        QCOMPARE(dialog->windowTitle(), u"Познакомимся?"_s);
        QCOMPARE(dialog->findChild<QLabel*>()->text(),
                 u"Введите Ваше имя (не более 25 символов.)"_s);
        QVERIFY(dialog->findChild<QLineEdit*>()->text().isEmpty());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        dialog->reject();
        QVERIFY(answer.came && !answer.reply);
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
        Answer answer;
        QInputDialog* dialog = Open(u"4", u"Сколько секунд в минуте?", nullptr, answer);
        QVERIFY(dialog != nullptr);
        TypeText(dialog->findChild<QLineEdit*>(), typed);
        if (how == 0) {
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        } else if (how == 1) {
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        } else {
            dialog->reject();
        }
        QVERIFY(answer.came);
        QCOMPARE(answer.reply.has_value(), how == 0);
        QCOMPARE(QString::fromStdU16String(answer.reply.value_or(rules::Text())), expected);
        // Answered a second time, as by a key queued behind the first, it
        // answers nothing more.
        answer = {};
        dialog->accept();
        QVERIFY(!answer.came);
    }

    // A short and a long question: one width, narrower than the main window,
    // the long text wrapped and shown whole, the box centred over the main
    // window, a close button alone in its title bar, no icons on its
    // buttons even where the style would add them, the field focused.
    void looksLikeAPlainInputBox() {
        QApplication::setStyle(new IconButtonsStyle);
        rules::Module1 state;
        screens::Form1 form1(state, [](const rules::Text&, const rules::Text&, const auto&) {});
        form1.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form1));

        const PromptLook shortOne =
            LookOfOpenPrompt(u"4", std::u16string(rules::QualifyingTable[3].PromptText), &form1);
        const PromptLook longOne =
            LookOfOpenPrompt(u"15", std::u16string(rules::QualifyingTable[14].PromptText), &form1);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

        QCOMPARE(longOne.frame.width(), shortOne.frame.width());
        QVERIFY(longOne.frame.width() <= form1.frameGeometry().width());
        QVERIFY(longOne.geometry.height() > shortOne.geometry.height());
        for (const PromptLook& look : {shortOne, longOne}) {
            QVERIFY(look.wraps);
            QVERIFY(look.textFits);
            // Centred up to the window frame, whose size is known only once shown.
            const QPoint offset = look.frame.center() - form1.frameGeometry().center();
            const QSize frame = look.frame.size() - look.geometry.size();
            QVERIFY2(qAbs(offset.x()) <= frame.width() && qAbs(offset.y()) <= frame.height(),
                     qPrintable(u"off centre by %1, %2"_s.arg(offset.x()).arg(offset.y())));
            // Not a dialog: managers take a dialog's taskbar entry away when
            // its window has none.
            QCOMPARE(look.flags & Qt::WindowType_Mask, Qt::Window);
            QVERIFY(look.flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!look.flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!look.flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(!look.flags.testFlag(Qt::WindowContextHelpButtonHint));
            QVERIFY(!look.iconsOnButtons);
            QVERIFY(look.fieldFocused);
        }
    }

    // A whole round from the start button through the real prompt, each
    // prompt opened by the answer to the one before with no event loop of
    // its own: the start button's click returns with the name prompt up,
    // and each Return with the next prompt up. The main window takes no
    // input while a prompt is open, and the prompt answered last goes once
    // the verdict is shown.
    void roundThroughThePrompt() {
        rules::Module1 state;
        screens::Form1* form = nullptr;
        screens::Form1 form1(state, [&form](const rules::Text& title, const rules::Text& text,
                                            forms::PromptAnswered answered) {
            forms::InputBox(title, text, form, std::move(answered));
        });
        form = &form1;
        form1.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form1));

        QTest::mouseClick(form1.ControlAs<QPushButton>("Command1"), Qt::LeftButton);
        QInputDialog* previous = nullptr;
        for (int asked = 0; asked < 21; ++asked) {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY2(dialog != nullptr && dialog != previous, qPrintable(QString::number(asked)));
            QCOMPARE(dialog->parentWidget(), &form1);
            QCOMPARE(dialog->windowTitle(),
                     asked == 0 ? u"Познакомимся?"_s : QString::number(asked));
            QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
            const QString reply =
                asked == 0 ? u"Мария"_s
                           : QString::fromStdU16String(
                                 std::u16string(rules::QualifyingTable[asked - 1].ExpectedReply));
            TypeText(dialog->findChild<QLineEdit*>(), reply);
            QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
            previous = dialog;
        }
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!previous->isVisible());
        QCOMPARE(state.QualifyScore, 20);
        QCOMPARE(form1.ControlAs<QLabel>("Lbl4")->text(), u"Мария"_s);
        QVERIFY(!form1.Control("Frame1")->isHidden());

        // The start button's click during a round starts no second one.
        QTest::mouseClick(form1.ControlAs<QPushButton>("Command1"), Qt::LeftButton);
        auto* name = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(name != nullptr);
        form1.ControlAs<QPushButton>("Command1")->click();
        QCOMPARE(QApplication::activeModalWidget(), name);
        name->reject();
        QCOMPARE(qobject_cast<QInputDialog*>(QApplication::activeModalWidget())->windowTitle(),
                 u"1"_s);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    InputBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_box_test.moc"
