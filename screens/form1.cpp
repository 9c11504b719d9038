#include "screens/form1.h"

#include <QCloseEvent>
#include <QPushButton>
#include <string>

#include "forms/accessibility.h"
#include "forms/announcer.h"
#include "forms/design_label.h"
#include "forms/form_builder.h"
#include "forms/forms_runtime.h"
#include "rules/question_bank.h"
#include "screens/form1_design.h"
#include "screens/place_window.h"

namespace screens {

Form1::Form1(rules::Module1& state, OpenPrompt prompt)
    : forms::Form(Form1Design()),
      m_state(state),
      m_prompt(std::move(prompt)),
      m_pages(*this, state, [this] { QuestionConfirmed(); }) {
    connect(ControlAs<QPushButton>("Command1"), &QPushButton::clicked, this,
            [this] { Command1_Click(); });
    connect(ControlAs<forms::DesignLabel>("Label49"), &forms::DesignLabel::clicked, this,
            [this] { Label49_Click(); });
    // The window's news come through its announcer, made with it: a browser
    // says nothing of a live region that comes with its first news.
    forms::Announcer::Of(*this);
}

// The board's cells are built when the board is first shown.
void Form1::ControlsBuilt(std::string_view panel) {
    if (panel != "Frame1") {
        return;
    }
    for (int cell = 1; cell <= rules::MainGameQuestions; ++cell) {
        connect(ControlAs<forms::DesignLabel>("Label" + std::to_string(cell)),
                &forms::DesignLabel::clicked, this, [this, cell] { Cell_Click(cell); });
    }
}

QLabel& Form1::LabelNamed(std::string_view name) const {
    return *ControlAs<QLabel>(name);
}

void Form1::Form_Load() {
    PlaceWindow(*this);
    m_state.ResetWinnings();
    ShowWinnings();
    Control("Frame1")->hide();
    Control("Label51")->hide();
}

void Form1::ShowWinnings() {
    forms::SetLabelText(LabelNamed("Lbl1"), QString::fromStdU16String(m_state.WinningsText()));
}

// After a confirmation the figure is written anew, and a screen reader says
// the sum as the sentence the panel shows.
void Form1::QuestionConfirmed() {
    ShowWinnings();
    forms::AnnounceNews(*this, LabelNamed("Label46").text() + LabelNamed("Lbl1").text() + u' ' +
                                   LabelNamed("Label47").text());
}

// The round asks its prompts one after another, each opened by the answer
// to the one before, and shows the verdict after the last.
void Form1::Command1_Click() {
    // Its prompts take all input while the round is under way.
    if (m_round) {
        return;
    }
    m_round.emplace(m_state);
    AskCurrentPrompt();
}

void Form1::AskCurrentPrompt() {
    const rules::QualifyingPrompt prompt = m_round->Current();
    m_prompt(prompt.Title, prompt.PromptText,
             [this](std::optional<rules::Text> reply) { PromptAnswered(std::move(reply)); });
}

void Form1::PromptAnswered(std::optional<rules::Text> reply) {
    if (!m_round) {
        return;
    }
    if (reply) {
        m_round->Answer(std::move(*reply));
    } else {
        m_round->Cancel();
    }
    if (!m_round->Finished()) {
        AskCurrentPrompt();
        return;
    }
    const rules::QualifyVerdict verdict = m_round->Verdict();
    m_round.reset();
    ShowVerdict(verdict);
}

void Form1::ShowVerdict(const rules::QualifyVerdict& verdict) {
    if (verdict.Admitted) {
        forms::SetLabelText(LabelNamed("Lbl2"), forms::DesignText(verdict.Greeting));
        forms::SetLabelText(LabelNamed("Lbl4"), QString::fromStdU16String(m_state.PlayerName));
        forms::SetLabelText(LabelNamed("Lbl3"), forms::DesignText(verdict.Sentence),
                            forms::Announce::Always);
        Control("Frame1")->show();
    } else {
        Control("Frame1")->hide();
        forms::SetLabelText(LabelNamed("Lbl2"), forms::DesignText(verdict.Greeting));
        forms::SetLabelText(LabelNamed("Lbl4"), QString::fromStdU16String(m_state.PlayerName));
        forms::SetLabelText(LabelNamed("Lbl3"), forms::DesignText(verdict.Sentence),
                            forms::Announce::Always);
        Control("Label51")->show();
    }
    // What the player now sees, as one piece of news for a screen reader.
    QString news =
        LabelNamed("Lbl2").text() + LabelNamed("Lbl4").text() + u' ' + LabelNamed("Lbl3").text();
    if (!verdict.Admitted) {
        news += u' ' + LabelNamed("Label51").text();
    }
    forms::AnnounceNews(*this, news);
}

void Form1::Cell_Click(int cell) {
    m_pages.ShowPage(rules::PageOfQuestion(cell));
    Control("Label" + std::to_string(cell))->hide();
}

// The exit control closes the main window, which ends the program.
void Form1::Label49_Click() {
    close();
}

// However the main window closes, by its exit control or by the window
// system, it goes first, then every page that was shown, Form2 first, and
// then the program ends.
void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    hide();
    m_pages.UnloadAll();
    forms::End();
}

}  // namespace screens
