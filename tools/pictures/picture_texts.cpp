// Tells tools/make-pictures what to picture and what each picture shows.
//   quorvane_picture_texts list          the pictures, with the page each shows (0: main window)
//   quorvane_picture_texts name          the player's name to type for the main window
//   quorvane_picture_texts replies       the right replies of the qualifying round, in order
//   quorvane_picture_texts texts FILE    the texts picture FILE shows
#include <QApplication>
#include <QTextStream>

#include "forms/form_builder.h"
#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "tools/pictures/picture_scenes.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    QTextStream out(stdout);
    const QStringList args = QApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("list")}) {
        for (const pictures::Picture& picture : pictures::Pictures()) {
            out << QString::fromStdString(picture.file) << ' ' << picture.page << '\n';
        }
        return 0;
    }
    if (args == QStringList{QStringLiteral("name")}) {
        out << QString::fromUtf16(pictures::PlayerName.data(),
                                  static_cast<qsizetype>(pictures::PlayerName.size()))
            << '\n';
        return 0;
    }
    if (args == QStringList{QStringLiteral("replies")}) {
        for (const rules::QualifyingQuestion& question : rules::QualifyingTable) {
            out << forms::DesignText(question.ExpectedReply) << '\n';
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == QStringLiteral("texts")) {
        for (const pictures::Picture& picture : pictures::Pictures()) {
            if (QString::fromStdString(picture.file) == args[1]) {
                for (const QString& line : pictures::TextsShown(picture)) {
                    out << line << '\n';
                }
                return 0;
            }
        }
    }
    QTextStream(stderr) << "usage: quorvane_picture_texts list | name | replies | texts FILE\n";
    return 2;
}
