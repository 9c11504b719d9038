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
    // One image for each built-in size, read as the PNG it is. Naming the
    // format is not enough: a reader that may detect formats loads and asks
    // every image plugin before it takes its built-in PNG reader.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/window"));
    for (const QString& name : sizes.entryList(QDir::Files)) {
        QImageReader reader(sizes.filePath(name), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
        }
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppId));
}
