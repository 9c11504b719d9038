#pragma once

// Records, in order, what a handler does to the controls and windows it is
// watched on: each one shown, hidden, enabled, disabled or closed, as Qt
// reports it at the moment it happens, and each change of a probe (a text,
// a window's place, a field of the game state).
//
// Qt reports no event when a label's text changes or a hidden window moves,
// so probes are read at every reported event and once more at the end: a
// probe change is placed just before the first event after it. Probes that
// change between the same two events are listed in the order they were
// added, so a table pins the order of a text against a show, hide or
// enable, but not against another text set just before or after it.

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class EffectRecorder : public QObject {
  public:
    // Names are "Window" or "Window.Control", as the controls are named.
    explicit EffectRecorder(QStringList watched) : m_watched(std::move(watched)) {}
    ~EffectRecorder() override { Stop(); }

    // A probe's changes are recorded as "what value".
    void Probe(const QString& what, std::function<QString()> read) {
        m_probes.push_back({what, std::move(read), {}});
    }

    void Start() {
        m_effects.clear();
        for (ProbeState& probe : m_probes) {
            probe.last = probe.read();
        }
        m_hidden.clear();
        for (const QWidget* widget : QApplication::allWidgets()) {
            if (m_watched.contains(NameOf(*widget))) {
                m_hidden[NameOf(*widget)] = widget->isHidden();
            }
        }
        qApp->installEventFilter(this);
    }

    QStringList Stop() {
        qApp->removeEventFilter(this);
        ReadProbes();
        return m_effects;
    }

    static QString NameOf(const QWidget& widget) {
        const QWidget* window = widget.window();
        return window == &widget ? widget.objectName()
                                 : window->objectName() + QLatin1Char('.') + widget.objectName();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget == nullptr || !m_watched.contains(NameOf(*widget))) {
            return false;
        }
        const QString name = NameOf(*widget);
        QString verb;
        switch (event->type()) {
            case QEvent::ShowToParent:
            case QEvent::HideToParent: {
                // Qt also reports a hiding when a hidden window closes, and a
                // showing for each child of a window shown the first time:
                // only a change of the control's own visibility counts.
                const bool hidden = event->type() == QEvent::HideToParent;
                const auto known = m_hidden.find(name);
                if (known != m_hidden.end() && known->second == hidden) {
                    return false;
                }
                m_hidden[name] = hidden;
                verb = hidden ? QStringLiteral("hide") : QStringLiteral("show");
                break;
            }
            case QEvent::EnabledChange:
                verb = widget->isEnabled() ? QStringLiteral("enable") : QStringLiteral("disable");
                break;
            case QEvent::Close:
                verb = QStringLiteral("close");
                break;
            default:
                return false;
        }
        ReadProbes();
        Add(verb + QLatin1Char(' ') + name);
        return false;
    }

  private:
    struct ProbeState {
        QString what;
        std::function<QString()> read;
        QString last;
    };

    void ReadProbes() {
        for (ProbeState& probe : m_probes) {
            const QString now = probe.read();
            if (now != probe.last) {
                probe.last = now;
                Add(probe.what + QLatin1Char(' ') + now);
            }
        }
    }

    void Add(const QString& effect) { m_effects << effect; }

    QStringList m_watched;
    std::vector<ProbeState> m_probes;
    QStringList m_effects;
    std::map<QString, bool> m_hidden;  // by name, for the controls seen so far
};
