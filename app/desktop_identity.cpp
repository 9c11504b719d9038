#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {

// The name of the desktop entry, as packaging/ installs it.
constexpr char DesktopFileName[] = "io.github.quorvane.Quorvane";

}  // namespace

void ApplyDesktopIdentity() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/window"));
    for (const QString& name : sizes.entryList(QDir::Files)) {
        icon.addFile(sizes.filePath(name));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));
}
