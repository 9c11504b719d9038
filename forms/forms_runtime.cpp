#include "forms/forms_runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <limits>

#include "forms/accessibility.h"
#include "forms/blocked_windows.h"
#include "forms/double_click_guard.h"
#include "forms/form.h"
#include "forms/form_builder.h"
#include "forms/input_gate.h"
#include "forms/prompt_handover.h"
#include "forms/prompt_placement.h"
#include "forms/screen_fit.h"
#include "forms/twips.h"
#include "forms/window_list_states.h"

namespace forms {

namespace {
constexpr double PromptPoints = 12;
// The prompt keeps one width whatever its text, narrower than the game's
// windows; its text wraps and its height follows.
constexpr double PromptWidth = 7200;

// Every text of the game is set in the same serif face, the prompt's too,
// at the game's scale.
void FitPrompt(QInputDialog& dialog) {
    dialog.setFont(DesignFont({PromptPoints, false, false, false}));
    const int width = ToPixels(PromptWidth);
    dialog.setFixedSize(width, dialog.layout()->totalHeightForWidth(width));
}

// A plain input box: a title bar with a close button alone, text buttons
// without the style's icons, one width with the text wrapped, centred over
// the window it belongs to, the field taking the keyboard.
void ShapeLikeAnInputBox(QInputDialog& dialog, const QWidget* parent) {
    // Windows draws a resizing edge unless told the size is fixed.
    dialog.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    KeepInTaskbar(dialog);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            button->setIcon(QIcon());
        }
    }
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setWordWrap(true);
        // The question is the prompt's own text, read with its title when it
        // comes up, not the field's name: a screen reader that catches up
        // with the keys only after the prompt has come up passes over the
        // field's focus in silence.
        label->setBuddy(nullptr);
    }
    // The dialog's own layout would size it to its text; it is sized here,
    // and again at each new scale of the game.
    dialog.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    FitPrompt(dialog);
    OnScreenChange(dialog, [&dialog] { FitPrompt(dialog); });
    if (parent != nullptr) {
        new PromptPlacement(dialog, *parent->window());
    }
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        field->setFocus();
    }
}

}  // namespace

void PrepareApplication(QApplication& app) {
    // Fusion paints the designs' button colours, which native styles may not.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The gate sees input before the double-click guard, which then counts
    // only presses that reach a control.
    app.installEventFilter(new DoubleClickGuard(&app));
    app.installEventFilter(new InputGate(&app));
    InstallAccessibility();
    KeepPromptInFrontOfBlockedWindows(app);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    }
}

double ScreenLeft() {
    return ScreenArea().left();
}

double ScreenTop() {
    return ScreenArea().top();
}

double ScreenWidth() {
    return ScreenArea().width();
}

double ScreenHeight() {
    return ScreenArea().height();
}

void InputBox(const std::u16string& title, const std::u16string& text, QWidget* parent,
              PromptAnswered answered) {
    // Answered, the prompt stays on the screen until the next one or the
    // window in front has the focus, and lives on until the next one goes.
    auto* dialog = new HandedOverPrompt(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(QString::fromStdU16String(title));
    dialog->setLabelText(QString::fromStdU16String(text));
    dialog->setTextValue(QString());
    // A pasted reply is kept whole; the field's default limit is 32767.
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    // The buttons read the same whatever translation is installed.
    dialog->setOkButtonText(QStringLiteral(u"ОК"));
    dialog->setCancelButtonText(QStringLiteral(u"Отмена"));
    ShapeLikeAnInputBox(*dialog, parent);
    dialog->Ask([dialog, answered = std::move(answered)](bool accepted) {
        if (!answered) {
            return;
        }
        if (accepted) {
            answered(dialog->textValue().toStdU16String());
        } else {
            answered(std::nullopt);
        }
    });
}

int Run(QApplication& app, Form& startup) {
    startup.Show();
    return app.exec();
}

}  // namespace forms
