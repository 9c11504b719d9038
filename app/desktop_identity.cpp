#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <utility>

#include "app/app_id.h"

void ApplyDesktopIdentity() {
    // One image for each built-in size, read as the PNG it is: naming the
    // format spares probing every image plugin for each file.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/window"));
    for (const QString& name : sizes.entryList(QDir::Files)) {
        QImageReader reader(sizes.filePath(name), "png");
        QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
        }
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppId));
}
