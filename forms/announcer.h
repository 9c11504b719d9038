#pragma once

#include <QString>
#include <QWidget>

namespace forms {

// Says a text to a screen reader without drawing anything: a child of the
// window that paints nothing and takes no input, which assistive
// technologies meet as a notification named by the text. Showing it raises
// the event screen readers announce at once; they pass over events of a
// window that is not the active one, so an inactive window keeps the text
// until the window system activates it.
class Announcer : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget& window);

    // The announcer of window, made on first use.
    static Announcer& Of(QWidget& window);

    void Say(const QString& text);
    const QString& Text() const { return m_text; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Raise();

    QString m_text;
    bool m_waiting = false;
};

}  // namespace forms
