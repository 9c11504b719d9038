#pragma once

#include <QGroupBox>
#include <functional>

namespace forms {

// A panel of a window design. Its children are placed inside it by their
// own geometry. A borderless panel draws only its background; a bordered
// one draws a single thin line with its caption set into the top edge.
class DesignFrame : public QGroupBox {
    Q_OBJECT

  public:
    explicit DesignFrame(QWidget* parent);

    void SetBorder(bool border);
    bool HasBorder() const { return m_border; }
    // The design's caption. Only a bordered panel draws it, so only a
    // bordered panel has it as its title: a title is measured in the
    // panel's font, which would otherwise be loaded for nothing.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }
    // The colour of the caption; the line keeps the palette's own colour.
    void SetCaptionColour(const QColor& colour);
    // Runs `run` once, just before the panel is first made visible.
    void BeforeFirstShowing(std::function<void()> run);

    void setVisible(bool visible) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_border = false;
    QString m_caption;
    QColor m_captionColour = Qt::black;
    std::function<void()> m_beforeFirstShowing;
};

}  // namespace forms
