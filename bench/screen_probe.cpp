// The benchmark's probe: measures a program from outside its process, on
// the screen of the X server in DISPLAY, as the player sees it.
//
// It starts the program itself and times, from the fork or from the input
// it injects with XTest to the last change of pixels the Damage extension
// reports for it:
//   startup       fork to the main window's first complete paint
//   start_prompt  the start button to the name prompt painted
//   return_prompt Return to the next prompt painted (median of the round)
//   return_board  the last Return to the board painted
//   first_K       a cell to the first showing of page K painted
//   second_K      a further cell to the second showing of page K painted
//   ok            an OK button to the page hidden and the figure repainted
//                 (median of the run's presses)
//   peak_kb       peak resident memory with every window shown (VmHWM)
//   round_kb      resident memory growth per further qualifying round
//
// A paint counts as complete when no further damage follows within the
// quiet time and the screen shows what the step should show. A figure that
// cannot be measured ends the probe with status 1: nothing is made up.
//
// Usage: quorvane_probe [--label] [--seed N] [--rounds N] [--quiet MS] [--timeout MS]
//                       PROGRAM [ARGS...]
//   --label   the program shows one window and nothing else: only startup
//             and peak_kb are measured
//   --seed N  the order in which the pages are opened (the same seed gives
//             the same order, so that programs of one run can be paired)
//   --rounds N further qualifying rounds for the memory growth (default 3)
//   --quiet MS how long the screen must stay unchanged for a paint to count
//             as complete (default 80)
//   --timeout MS how long a step may take before the probe gives up
//             (default 20000; a program run under valgrind needs more)
//
// The program must show the game's windows at the game's places: the main
// window, the prompts of the qualifying round, the board and the pages.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "tools/click_places/click_places.h"

namespace {

// ---- Where things are, in twips from a window's top left corner -------------

constexpr double TwipsPerPixel = 15.0;
int Px(double twips) {
    return static_cast<int>(twips / TwipsPerPixel + 0.5);
}

using Point = click_places::Place;

// Where to click a control, as the build wrote it from the designs.
Point ClickPlace(std::string_view window, std::string_view control) {
    if (const Point* place = click_places::ClickPlace(window, control)) {
        return *place;
    }
    std::fprintf(stderr, "no control %.*s on %.*s\n", static_cast<int>(control.size()),
                 control.data(), static_cast<int>(window.size()), window.data());
    std::exit(1);
}

const Point StartButton = ClickPlace("Form1", "Command1");
const Point ExitControl = ClickPlace("Form1", "Label49");
// A place in the upper part of the main window, between the band captions
// and the cells: the window's colour at start and the black board once
// admitted. On a page: the margin left of the frames, the page's background.
constexpr Point UpperPart{4200, 1800};
constexpr Point PageMargin{45, 1800};
constexpr unsigned long MainColour = 0xFFC080;
constexpr unsigned long BoardColour = 0x000000;
constexpr unsigned long PageColour = 0xFFE0C0;

// Cell n of the board is the label "Label<n>".
Point CellCentre(int cell) {
    return ClickPlace("Form1", "Label" + std::to_string(cell));
}

// The OK button of a page's Top (0), Middle (1) or Bottom (2) question.
Point OkButton(int page, int slot) {
    return ClickPlace("Form" + std::to_string(page),
                      click_places::OkButtons[page - rules::FirstPage][slot]);
}

// ---- Clock ----------------------------------------------------------------

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The program under test, ended with the probe when a figure fails.
pid_t g_program = 0;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "probe: %s\n", what.c_str());
    if (const char* shot = std::getenv("QUORVANE_PROBE_SHOT")) {
        const std::string command = std::string("import -window root ") + shot;
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "probe: no screenshot\n");
        }
    }
    if (g_program > 0) {
        kill(g_program, SIGKILL);
        waitpid(g_program, nullptr, 0);
    }
    std::exit(1);
}

// ---- The X server ---------------------------------------------------------

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Meets(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

class XScreen {
  public:
    XScreen() {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) {
            Fail("no X display");
        }
        m_root = DefaultRootWindow(m_display);
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)) {
            Fail("the X server has no Damage extension");
        }
        if (!XTestQueryExtension(m_display, &error, &error, &major, &minor)) {
            Fail("the X server has no XTest extension");
        }
        // Damage on the root window reports drawing into every window on it.
        XDamageCreate(m_display, m_root, XDamageReportRawRectangles);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }

    // Handles the events that have come and those that come before the
    // deadline.
    void Pump(double until) {
        for (;;) {
            while (XPending(m_display) > 0) {
                Handle();
            }
            const double left = until - NowMs();
            if (left <= 0) {
                return;
            }
            const int fd = ConnectionNumber(m_display);
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{static_cast<time_t>(left / 1000),
                         static_cast<suseconds_t>(static_cast<long>(left * 1000) % 1000000)};
            select(fd + 1, &read, nullptr, nullptr, &wait);
            if (XPending(m_display) == 0) {
                XNoOp(m_display);  // notices a server gone away
                XFlush(m_display);
            }
        }
    }

    // Waits for the screen to settle after `start`: damage inside `area`
    // came, no damage at all followed within `quietMs`, and `shows` holds.
    // Returns the milliseconds from `start` to the last damage.
    double Settle(double start, const std::function<Rect()>& area,
                  const std::function<bool()>& shows, const std::string& what,
                  double quietMs = -1) {
        const double quiet = quietMs < 0 ? m_quietMs : quietMs;
        const double deadline = start + m_timeoutMs;
        for (;;) {
            const double now = NowMs();
            const bool inArea = m_lastInAreaSince(start, area());
            if (inArea && now - m_lastDamage >= quiet && shows()) {
                return m_lastDamage - start;
            }
            if (now > deadline) {
                Fail("no complete paint of " + what);
            }
            Pump(std::min(deadline, std::max(now, m_lastDamage) + std::max(quiet, 1.0)));
        }
    }

    // Lets the screen come to rest (no damage within the quiet time).
    void Rest() {
        const double deadline = NowMs() + m_timeoutMs;
        do {
            Pump(NowMs() + m_quietMs);
        } while (NowMs() - m_lastDamage < m_quietMs && NowMs() < deadline);
    }

    void Click(Window window, Point at) {
        const Rect box = Geometry(window);
        XTestFakeMotionEvent(m_display, -1, box.x + Px(at.x), box.y + Px(at.y), CurrentTime);
        XFlush(m_display);
        // The pointer's arrival (hover looks) is not part of the figure.
        Rest();
    }
    double Press() {
        const double start = NowMs();
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
        return start;
    }
    double ClickNow(Window window, Point at) {
        Click(window, at);
        return Press();
    }

    void Type(const std::string& ascii) {
        for (const char c : ascii) {
            const KeySym sym = c == '/' ? XK_slash : static_cast<KeySym>(c);
            Key(sym);
        }
        XFlush(m_display);
    }
    double PressReturn() {
        const double start = NowMs();
        Key(XK_Return);
        XFlush(m_display);
        return start;
    }

    void Focus(Window window) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }

    Rect Geometry(Window window) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned w = 0;
        unsigned h = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (!XGetGeometry(m_display, window, &root, &x, &y, &w, &h, &border, &depth)) {
            Fail("a window vanished");
        }
        Window child = 0;
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
        return {x, y, static_cast<int>(w), static_cast<int>(h)};
    }

    unsigned long Colour(Window window, Point at) {
        const Rect box = Geometry(window);
        XImage* image = XGetImage(m_display, m_root, box.x + Px(at.x), box.y + Px(at.y), 1, 1,
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            return ~0UL;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Top-level windows in the order they were last mapped, newest last.
    const std::vector<Window>& Mapped() const { return m_mapped; }
    bool IsMapped(Window window) const {
        return std::find(m_mapped.begin(), m_mapped.end(), window) != m_mapped.end();
    }
    Window Newest() const { return m_mapped.empty() ? 0 : m_mapped.back(); }

    void SetQuiet(double ms) { m_quietMs = ms; }
    void SetTimeout(double ms) { m_timeoutMs = ms; }

  private:
    void Key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code == 0) {
            Fail("no key for a character of a reply");
        }
        const bool shifted = XkbKeycodeToKeysymShim(code) != sym;
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shifted) {
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        }
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shifted) {
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        }
    }
    KeySym XkbKeycodeToKeysymShim(KeyCode code) {
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(m_display, code, 1, &per);
        const KeySym first = per > 0 ? syms[0] : NoSymbol;
        XFree(syms);
        return first;
    }

    void Handle() {
        XEvent event;
        XNextEvent(m_display, &event);
        const double now = NowMs();
        if (event.type == m_damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            m_damage.push_back(
                {now, Rect{damage.area.x, damage.area.y, damage.area.width, damage.area.height}});
            m_lastDamage = now;
            if (m_damage.size() > 4096) {
                m_damage.erase(m_damage.begin(), m_damage.begin() + 2048);
            }
        } else if (event.type == MapNotify) {
            Forget(event.xmap.window);
            m_mapped.push_back(event.xmap.window);
        } else if (event.type == UnmapNotify) {
            Forget(event.xunmap.window);
        } else if (event.type == DestroyNotify) {
            Forget(event.xdestroywindow.window);
        }
    }
    void Forget(Window window) {
        m_mapped.erase(std::remove(m_mapped.begin(), m_mapped.end(), window), m_mapped.end());
    }
    bool m_lastInAreaSince(double start, const Rect& area) const {
        for (auto it = m_damage.rbegin(); it != m_damage.rend() && it->first >= start; ++it) {
            if (area.w == 0 || it->second.Meets(area)) {
                return true;
            }
        }
        return false;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    double m_lastDamage = 0;
    double m_quietMs = 100;
    double m_timeoutMs = 20000;
    std::vector<std::pair<double, Rect>> m_damage;
    std::vector<Window> m_mapped;
};

// ---- The program under test -------------------------------------------------

long StatusKb(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    Fail(std::string("no ") + key + " of the program");
}

// After each figure the command in QUORVANE_PROBE_AFTER, if set, runs in
// the shell with the figure's name in QUORVANE_FIGURE and the program's
// process id in QUORVANE_PID: for profiling by steps, e.g. a background
// "callgrind_control -d" that dumps when the program next wakes up.
void Report(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
    if (const char* after = std::getenv("QUORVANE_PROBE_AFTER")) {
        setenv("QUORVANE_FIGURE", name, 1);
        setenv("QUORVANE_PID", std::to_string(g_program).c_str(), 1);
        if (std::system(after) != 0) {
            std::fprintf(stderr, "probe: QUORVANE_PROBE_AFTER failed after %s\n", name);
        }
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The replies typed into the prompts: the name, then the expected reply of
// every question whose reply is plain ASCII (enough for admission), and a
// wrong one for the others.
std::vector<std::string> Replies() {
    std::vector<std::string> replies{"ivan"};
    for (const rules::QualifyingQuestion& question : rules::QualifyingTable) {
        std::string ascii;
        for (const char16_t c : question.ExpectedReply) {
            if (c > 0x7E || (c != '/' && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z'))) {
                ascii.clear();
                break;
            }
            ascii += static_cast<char>(c);
        }
        replies.push_back(ascii.empty() ? "x" : ascii);
    }
    return replies;
}

class Run {
  public:
    Run(XScreen& screen, Window main, pid_t pid) : m_screen(screen), m_main(main), m_pid(pid) {}

    // A whole qualifying round from the start button; with `timed`, the
    // figures of the prompts and of the board are reported. An untimed round
    // answers each prompt as soon as it is on the screen.
    void QualifyingRound(bool timed) {
        const std::vector<std::string> replies = Replies();
        double start = m_screen.ClickNow(m_main, StartButton);
        std::vector<double> returns;
        Window previous = 0;
        for (std::size_t i = 0; i < replies.size(); ++i) {
            const Window prompt = AwaitPrompt(start, previous, timed, i);
            if (timed) {
                const double took = m_screen.Settle(
                    start, [this, prompt] { return Area(prompt); },
                    [this, prompt] { return m_screen.Newest() == prompt; },
                    "prompt " + std::to_string(i));
                if (i == 0) {
                    Report("start_prompt", took);
                } else {
                    returns.push_back(took);
                }
            }
            m_screen.Focus(prompt);
            m_screen.Type(replies[i]);
            if (timed) {
                m_screen.Rest();
            }
            start = m_screen.PressReturn();
            previous = prompt;
        }
        const double board = m_screen.Settle(
            start, [this] { return Area(m_main); },
            [this] {
                return m_screen.Newest() == m_main &&
                       m_screen.Colour(m_main, UpperPart) == BoardColour;
            },
            "the board after the round");
        if (timed) {
            Report("return_prompt", Median(returns));
            Report("return_board", board);
        }
    }

    // Every page in an order of the seed: its first showing from its first
    // cell, the top question's OK, its second showing from its second cell
    // and the middle question's OK.
    void Pages(unsigned seed) {
        std::vector<int> order;
        for (int k = 2; k <= 15; ++k) {
            order.push_back(k);
        }
        std::mt19937 random(seed);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<double> oks;
        for (const int k : order) {
            for (int showing = 0; showing < 2; ++showing) {
                const int cell = 3 * k - 5 + showing;
                const std::string name =
                    std::string(showing == 0 ? "first_" : "second_") + std::to_string(k);
                const double start = m_screen.ClickNow(m_main, CellCentre(cell));
                const double shown = m_screen.Settle(
                    start, [this] { return Area(m_screen.Newest()); },
                    [this] {
                        const Window page = m_screen.Newest();
                        return page != m_main && page != 0 &&
                               m_screen.Colour(page, PageMargin) == PageColour;
                    },
                    "the showing of page " + std::to_string(k));
                Report(name.c_str(), shown);
                const Window page = m_screen.Newest();
                const double pressed = m_screen.ClickNow(page, OkButton(k, showing));
                oks.push_back(m_screen.Settle(
                    pressed, [this] { return Area(m_main); },
                    [this, page] {
                        return !m_screen.IsMapped(page) &&
                               m_screen.Colour(m_main, UpperPart) == BoardColour;
                    },
                    "the board after OK on page " + std::to_string(k)));
            }
        }
        Report("ok", Median(oks));
    }

    void Exit() { m_screen.ClickNow(m_main, ExitControl); }

  private:
    Rect Area(Window window) { return window == 0 ? Rect{} : m_screen.Geometry(window); }

    // The prompt that follows `previous`, once it is mapped and drawn into.
    Window AwaitPrompt(double start, Window previous, bool timed, std::size_t index) {
        const std::string what = "prompt " + std::to_string(index);
        m_screen.Settle(
            start,
            [this, previous] {
                const Window newest = m_screen.Newest();
                return newest == m_main || newest == previous || newest == 0 ? Rect{0, 0, 1, 1}
                                                                             : Area(newest);
            },
            [this, previous] {
                const Window newest = m_screen.Newest();
                return newest != m_main && newest != previous && newest != 0;
            },
            what, timed ? -1 : 0);
        return m_screen.Newest();
    }

    XScreen& m_screen;
    Window m_main;
    pid_t m_pid;
};

pid_t Start(char** argv) {
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot fork");
    }
    if (pid == 0) {
        execv(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid, double timeoutMs) {
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    bool label = false;
    unsigned seed = 1;
    int rounds = 3;
    double quiet = 80;
    double timeout = 20000;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        const std::string option = argv[first];
        if (option == "--label") {
            label = true;
        } else if (option == "--seed" && first + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++first], nullptr, 10));
        } else if (option == "--quiet" && first + 1 < argc) {
            quiet = std::atof(argv[++first]);
        } else if (option == "--timeout" && first + 1 < argc) {
            timeout = std::atof(argv[++first]);
        } else if (option == "--rounds" && first + 1 < argc) {
            rounds = std::max(2, std::atoi(argv[++first]));
        } else {
            Fail("unknown option " + option);
        }
    }
    if (first >= argc) {
        Fail("usage: quorvane_probe [--label] [--seed N] [--rounds N] PROGRAM [ARGS...]");
    }

    XScreen screen;
    screen.SetQuiet(quiet);
    screen.SetTimeout(timeout);
    screen.Rest();
    const double forked = NowMs();
    const pid_t pid = Start(argv + first);
    g_program = pid;
    // The first window mapped is the program's main window.
    const double startup = screen.Settle(
        forked, [&screen] { return Rect{}; },
        [&screen, label] {
            const Window main = screen.Newest();
            return main != 0 && (label || screen.Colour(main, UpperPart) == MainColour);
        },
        "the main window");
    Report("startup", startup);
    const Window main = screen.Newest();
    if (label) {
        Report("peak_kb", static_cast<double>(StatusKb(pid, "VmHWM:")));
        kill(pid, SIGTERM);
        WaitExit(pid, 5000);
        return 0;
    }

    Run run(screen, main, pid);
    run.QualifyingRound(true);
    run.Pages(seed);
    Report("peak_kb", static_cast<double>(StatusKb(pid, "VmHWM:")));
    // Memory growth of further rounds, counted from the end of the first of
    // them, so that one-time caches are left out.
    std::vector<long> resident;
    for (int round = 0; round < rounds; ++round) {
        run.QualifyingRound(false);
        screen.Rest();
        resident.push_back(StatusKb(pid, "VmRSS:"));
    }
    Report("round_kb", static_cast<double>(resident.back() - resident.front()) / (rounds - 1));
    run.Exit();
    const int status = WaitExit(pid, 10000);
    if (status != 0) {
        Fail("the program did not end with status 0 on its exit control (" +
             std::to_string(status) + ")");
    }
    return 0;
}
