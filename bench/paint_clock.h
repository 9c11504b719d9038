#pragma once

#include <sys/resource.h>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// CLOCK_MONOTONIC in nanoseconds, the clock the driver reads when it starts
// a program, so both sides of a start-up time come from one clock.
inline long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Notes when the next paint of a top-level window or widget whose object
// name matches has been carried out in full: the first Paint event marks
// the pass, and a zero timer fires once the pass with all its children and
// the flush to the screen is over. Watches the whole application, so a
// window created inside a handler is caught too.
class PaintClock : public QObject {
  public:
    PaintClock() { QCoreApplication::instance()->installEventFilter(this); }

    void Arm(QWidget* widget) {
        m_widget = widget;
        m_name.clear();
        m_doneNs = 0;
    }
    void Arm(const QString& objectName) {
        m_widget = nullptr;
        m_name = objectName;
        m_doneNs = 0;
    }

    // Runs the event loop until the armed paint is done and returns its
    // time. A paint that never comes ends the program: no figure is made up.
    long long Wait(int timeoutMs = 20000) {
        if (m_doneNs == 0) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        if (m_doneNs == 0) {
            std::fprintf(stderr, "no paint within %d ms\n", timeoutMs);
            std::exit(2);
        }
        return m_doneNs;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && IsArmed() && Matches(watched)) {
            m_widget = nullptr;
            m_name.clear();
            QTimer::singleShot(0, this, [this] {
                m_doneNs = NowNs();
                if (m_loop != nullptr) {
                    m_loop->quit();
                }
            });
        }
        return false;
    }

  private:
    bool IsArmed() const { return m_widget != nullptr || !m_name.isEmpty(); }
    bool Matches(QObject* watched) const {
        if (m_widget != nullptr) {
            return watched == m_widget;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->isWindow() && widget->objectName() == m_name;
    }

    QWidget* m_widget = nullptr;
    QString m_name;
    long long m_doneNs = 0;
    QEventLoop* m_loop = nullptr;
};

// Peak resident memory of this process in kilobytes: VmHWM, or the
// kernel's maxrss where /proc is missing.
inline long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 16, '\n');
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One measurement line for the driver: name and value.
inline void Report(const char* name, long long value) {
    std::printf("%s %lld\n", name, value);
    std::fflush(stdout);
}

}  // namespace bench
