#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/app_id.h"

void ApplyDesktopIdentity() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/window"));
    for (const QString& name : sizes.entryList(QDir::Files)) {
        icon.addFile(sizes.filePath(name));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppId));
}
