/*
 * Works out how many twips one screen pixel stands for, so that the largest window size given
 * still fits the primary screen's available area. One shared state holds that size, the current
 * scale and the callbacks to run when the scale changes. The scale is first computed when
 * something asks for it and a screen exists, which also starts the watching of the screen. From
 * then on screen signals and new size limits lead to a refit, which stores the new scale before it
 * runs the callbacks.
 */
#include "forms/screen_fit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "forms/twips.h"

namespace forms {

namespace {

constexpr double TwipsPerInch = 1440;
// Where no screen is known yet.
constexpr double PlainDpi = 96;

// The area takes part in the comparison, so a screen area that only moves still counts as a change
// and reaches the watchers.
struct Scale {
    double twipsPerPixel = TwipsPerInch / PlainDpi;
    double fontScale = 1;
    QRect area;

    bool operator==(const Scale&) const = default;
};

struct Watcher {
    QPointer<QObject> context;
    std::function<void()> changed;
};

struct Fit {
    double largestWidth = 0;
    double largestHeight = 0;
    Scale scale;
    bool known = false;
    bool watching = false;
    QPointer<QScreen> screen;
    std::vector<Watcher> watchers;
};

Fit& TheFit() {
    static Fit fit;
    return fit;
}

Scale ScaleNow() {
    const Fit& fit = TheFit();
    const QScreen* screen = qGuiApp == nullptr ? nullptr : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    Scale scale;
    scale.area = screen->availableGeometry();
    const double natural = TwipsPerInch / screen->logicalDotsPerInchY();
    // At a fractional scale the area's pixels are rounded from the
    // screen's own, perhaps up, and so are a window's size and place: two
    // pixels less keep the window whole on the screen.
    const double ratio = screen->devicePixelRatio();
    const int rounding = ratio == std::floor(ratio) ? 0 : 2;
    const int width = scale.area.width() - rounding;
    const int height = scale.area.height() - rounding;
    double twipsPerPixel = natural;
    // A limit of zero sets no bound, and an empty area is never divided by. At 96 dpi the natural
    // scale is 15: a 19200-twip limit on 1024 pixels gives 18.75 and a font scale of 0.8, while on
    // 1920 pixels it gives 10 and 15 stays, so windows shrink but never grow.
    if (fit.largestWidth > 0 && width > 0) {
        twipsPerPixel = std::max(twipsPerPixel, fit.largestWidth / width);
    }
    if (fit.largestHeight > 0 && height > 0) {
        twipsPerPixel = std::max(twipsPerPixel, fit.largestHeight / height);
    }
    scale.twipsPerPixel = twipsPerPixel;
    scale.fontScale = natural / twipsPerPixel;
    return scale;
}

void Refit();

void WatchPrimaryScreen() {
    Fit& fit = TheFit();
    if (qGuiApp == nullptr) {
        return;
    }
    if (!fit.watching) {
        fit.watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, [] {
            WatchPrimaryScreen();
            Refit();
        });
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    // Connecting again to the same screen would run the refit twice for each signal.
    if (screen == nullptr || screen == fit.screen) {
        return;
    }
    if (fit.screen != nullptr) {
        QObject::disconnect(fit.screen, nullptr, qGuiApp, nullptr);
    }
    fit.screen = screen;
    // Queued: a screen's size and its available area change one after the
    // other, and the windows are fitted once both are known.
    for (const auto signal : {&QScreen::geometryChanged, &QScreen::availableGeometryChanged}) {
        QObject::connect(screen, signal, qGuiApp, &Refit, Qt::QueuedConnection);
    }
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, qGuiApp, &Refit,
                     Qt::QueuedConnection);
}

const Scale& CurrentScale() {
    Fit& fit = TheFit();
    // Without a screen the defaults are returned and not marked as known, so a later call tries
    // again.
    if (!fit.known && qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr) {
        fit.known = true;
        fit.scale = ScaleNow();
        WatchPrimaryScreen();
    }
    return fit.scale;
}

void Refit() {
    Fit& fit = TheFit();
    // A copy, since the reference would follow the assignment below.
    const Scale before = CurrentScale();
    const Scale now = ScaleNow();
    if (now == before) {
        return;
    }
    fit.scale = now;
    std::erase_if(fit.watchers, [](const Watcher& watcher) { return watcher.context == nullptr; });
    // A callback may add watchers (a window built as another moves).
    const std::vector<Watcher> watchers = fit.watchers;
    for (const Watcher& watcher : watchers) {
        // An earlier callback in this loop may have destroyed this one's context.
        if (watcher.context != nullptr) {
            watcher.changed();
        }
    }
}

}  // namespace

double TwipsPerPixel() {
    return CurrentScale().twipsPerPixel;
}

double FontScale() {
    return CurrentScale().fontScale;
}

void FitWindowsWithin(double width, double height) {
    Fit& fit = TheFit();
    fit.largestWidth = width;
    fit.largestHeight = height;
    // If the scale was still unknown, this computes it with the new limits and the refit finds
    // nothing to report.
    CurrentScale();
    Refit();
}

QRectF ScreenArea() {
    const Scale& scale = CurrentScale();
    const double twips = scale.twipsPerPixel;
    return {scale.area.x() * twips, scale.area.y() * twips, scale.area.width() * twips,
            scale.area.height() * twips};
}

void OnScreenChange(QObject& context, std::function<void()> changed) {
    CurrentScale();
    TheFit().watchers.push_back({&context, std::move(changed)});
}

}  // namespace forms
