#include "tools/pictures/picture_scenes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "forms/design_frame.h"
#include "rules/qualifying_round.h"
#include "screens/form1.h"
#include "screens/page_form.h"

namespace pictures {

const std::u16string_view PlayerName = u"Иван Петров";

// Built on the first call and kept, so the returned reference stays valid. A page of 0 stands for
// the main window, and other values are passed to PageForm as its page.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> all{
        {"main-window-admitted.png", 0},
        {"page-form2.png", 2},
        {"page-form14.png", 14},
    };
    return all;
}

namespace {

// The text a control shows, or a null string for one that shows none: a
// borderless panel draws no caption.
QString ShownText(const QWidget& control) {
    if (const auto* frame = qobject_cast<const forms::DesignFrame*>(&control)) {
        return frame->HasBorder() ? frame->title() : QString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text();
    }
    return {};
}

QStringList TextsOf(const QWidget& window) {
    QStringList lines;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString text = ShownText(*control);
        // isVisibleTo asks whether the control would show if the window did, so it also works for
        // a page that is never shown.
        if (!text.isEmpty() && control->isVisibleTo(&window)) {
            QString line = control->objectName() + QLatin1Char('\t') + text;
            // Each control gives one line, its name, a tab and its text, so line breaks within the
            // text are escaped.
            lines << line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        }
    }
    return lines;
}

// The main window as the picture shows it: a round passed with every reply
// right, the board shown.
QStringList AdmittedMainWindowTexts() {
    rules::Module1 state;
    std::size_t asked = 0;
    // The prompts answer at once, all right.
    screens::Form1 form1(
        state, [&asked](const rules::Text&, const rules::Text&, const auto& answered) {
            const std::size_t row = asked++;
            answered(row == 0 ? rules::Text(PlayerName)
                              : rules::Text(rules::QualifyingTable[row - 1].ExpectedReply));
        });
    form1.Show();
    form1.ControlAs<QPushButton>("Command1")->click();
    return TextsOf(form1);
}

}  // namespace

QStringList TextsShown(const Picture& picture) {
    if (picture.page == 0) {
        return AdmittedMainWindowTexts();
    }
    rules::Module1 state;
    const screens::PageForm page(picture.page, state);
    return TextsOf(page);
}

}  // namespace pictures
