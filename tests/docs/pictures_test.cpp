// The pictures in docs/ against the game as it is now: docs/pictures.txt,
// written by tools/make-pictures, records each picture's checksum and the
// texts it shows; both must still hold.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <map>

#include "forms/forms_runtime.h"
#include "tools/pictures/picture_scenes.h"

namespace {

const QString Source = QStringLiteral(QUORVANE_SOURCE_DIR);
// Built from Source, so it must stay below it: globals of one file are initialised in the order
// they are defined.
const QString Docs = Source + QStringLiteral("/docs");
const char* const Remedy = "the pictures in docs/ are stale: run tools/make-pictures";

struct Recorded {
    QString sha256;
    QStringList texts;
};

// The record, by picture: a "[file] sha256 HEX" line, then one line for
// each text; '#' lines and empty lines are comments.
std::map<QString, Recorded> ReadRecord() {
    std::map<QString, Recorded> record;
    QFile file(Docs + QStringLiteral("/pictures.txt"));
    // A record that cannot be opened comes back empty, and the tests that look pictures up in it
    // then fail.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return record;
    }
    // The whole line must match, with 64 lowercase hex digits as toHex writes them. A heading in
    // any other form is taken for a text of the picture above it.
    static const QRegularExpression head(QStringLiteral(R"(^\[(.+)\] sha256 ([0-9a-f]{64})$)"));
    // Points into the map. Adding entries to a std::map does not move those already there, so the
    // pointer holds until the next heading replaces it.
    Recorded* current = nullptr;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (const QRegularExpressionMatch match = head.match(line); match.hasMatch()) {
            current = &record[match.captured(1)];
            current->sha256 = match.captured(2);
        } else if (current != nullptr) {
            // Texts keep the order of the file, since they are later compared by position. Lines
            // before the first heading belong to no picture and are dropped.
            current->texts << line;
        }
    }
    return record;
}

QString Sha256Of(const QString& path) {
    QFile file(path);
    // An unreadable picture gives an empty string, which cannot equal a recorded checksum of 64
    // digits, so the comparison fails for a missing file too.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The docs/ pictures a file refers to.
QStringList PicturesNamedIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Finds the reference anywhere in the text, also at the end of a longer address, and captures
    // the bare file name: "docs/a.png" gives "a.png". A slash is not among the allowed characters,
    // so pictures in folders below docs/ do not match.
    static const QRegularExpression reference(QStringLiteral(R"(docs/([A-Za-z0-9_.-]+\.png))"));
    QStringList names;
    for (const QRegularExpressionMatch& match :
         reference.globalMatch(QString::fromUtf8(file.readAll()))) {
        names << match.captured(1);
    }
    return names;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

    std::map<QString, Recorded> m_record;

  private slots:
    // Qt Test runs this before the first test, so the tests share one reading of the record.
    void initTestCase() { m_record = ReadRecord(); }

    void picturesShowTheCurrentTexts_data() {
        QTest::addColumn<int>("index");
        // One row for each picture, so a stale one is reported by its file name and the others are
        // still checked.
        for (std::size_t i = 0; i < pictures::Pictures().size(); ++i) {
            QTest::newRow(pictures::Pictures()[i].file.c_str()) << static_cast<int>(i);
        }
    }
    void picturesShowTheCurrentTexts() {
        QFETCH(int, index);
        const pictures::Picture& picture = pictures::Pictures()[static_cast<std::size_t>(index)];
        const QString file = QString::fromStdString(picture.file);
        // Looked up with find, because operator[] would add the missing name to the shared record
        // and noOtherPictures would then count it as recorded.
        const auto found = m_record.find(file);
        QVERIFY2(found != m_record.end(), Remedy);
        // The checksum ties the file to the record, and the texts below tie the record to the
        // game. Together they show that the picture is current without reading any text from the
        // image.
        QVERIFY2(Sha256Of(Docs + QLatin1Char('/') + file) == found->second.sha256,
                 "the picture is not the one recorded; run tools/make-pictures");
        const QStringList now = pictures::TextsShown(picture);
        // Without this, an empty list against a record with no texts would pass with nothing
        // compared.
        QVERIFY(!now.isEmpty());
        // Runs to the end of the longer list; value() gives an empty string past the end of the
        // shorter. With three texts recorded and four shown, i = 3 compares "" with the new text
        // and fails.
        for (qsizetype i = 0; i < std::max(now.size(), found->second.texts.size()); ++i) {
            const QString was = found->second.texts.value(i);
            const QString is = now.value(i);
            QVERIFY2(was == is, qPrintable(QStringLiteral("%1: the picture shows \"%2\", the game "
                                                          "\"%3\"; %4")
                                               .arg(file, was, is, QLatin1String(Remedy))));
        }
    }

    // Every picture in docs/ is one the script makes, and every one it makes
    // is recorded; nothing stale stays behind.
    void noOtherPictures() {
        QStringList made;
        for (const pictures::Picture& picture : pictures::Pictures()) {
            made << QString::fromStdString(picture.file);
        }
        // All three lists must be in the same order to be compared whole. The map already yields
        // its keys sorted, so the recorded names need no sort of their own.
        made.sort();
        QStringList present = QDir(Docs).entryList({QStringLiteral("*.png")}, QDir::Files);
        present.sort();
        QCOMPARE(present, made);
        QStringList recorded;
        for (const auto& [file, _] : m_record) {
            recorded << file;
        }
        QCOMPARE(recorded, made);
    }

    // The README and the metainfo show pictures that exist and are made.
    void documentsShowMadePictures_data() {
        QTest::addColumn<QString>("document");
        QTest::newRow("README") << QStringLiteral("README.md");
        QTest::newRow("metainfo") << QStringLiteral(
            "packaging/io.github.quorvane.Quorvane.metainfo.xml.in");
    }
    void documentsShowMadePictures() {
        QFETCH(QString, document);
        const QStringList named = PicturesNamedIn(Source + QLatin1Char('/') + document);
        // A document that cannot be read, or names no picture, gives an empty list, which the loop
        // below would pass.
        QVERIFY(!named.isEmpty());
        for (const QString& name : named) {
            // Being in the record is enough here: noOtherPictures checks that the recorded names
            // are those made and those present in docs/.
            QVERIFY2(m_record.contains(name), qPrintable(name));
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    PicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pictures_test.moc"
