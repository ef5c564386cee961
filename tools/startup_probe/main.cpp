// Measures how long a program takes from its launch to its first frame on an X display: a white
// window stands in for the main menu, and the screen's centre is watched until the program's window
// shows black (its first frame) and then anything else (its first picture). Not part of the game.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long PixelAt(Display* display, int x, int y) {
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

unsigned long CentrePixel(Display* display) {
    return PixelAt(display, DisplayWidth(display, DefaultScreen(display)) / 2,
                   DisplayHeight(display, DefaultScreen(display)) / 2);
}

// Black at the centre and at a corner: a window over the whole screen shows its first frame.
bool AllBlack(Display* display) {
    return CentrePixel(display) == 0 && PixelAt(display, 4, 4) == 0;
}

// A white window over the whole screen, as the menu would be, shown and drawn before the launch.
Window ShowStandIn(Display* display) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display, screen);
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, DisplayWidth(display, screen),
                      DisplayHeight(display, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    while ((CentrePixel(display) & 0xFFFFFF) != 0xFFFFFF)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The window manager settles (focus, frames) before the launch, so that nothing of it is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return window;
}

struct Times {
    double FirstBlack = -1, FirstPicture = -1;  // ms after the launch
    bool UncoveredAgain = false;                // the white beneath showed again after the first frame
};

Times MeasureOnce(Display* display, char** command) {
    const Window standIn = ShowStandIn(display);
    const Clock::time_point launch = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(command[0], command);
        _exit(127);
    }
    Times times;
    const auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - launch).count();
    };
    while (since() < 5000) {
        const unsigned long pixel = CentrePixel(display);
        if (times.FirstBlack < 0 && pixel == 0 && AllBlack(display)) times.FirstBlack = since();
        if (times.FirstBlack >= 0 && pixel == 0xFFFFFF) times.UncoveredAgain = true;
        if (times.FirstBlack >= 0 && pixel != 0 && pixel != 0xFFFFFF) {
            times.FirstPicture = since();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XDestroyWindow(display, standIn);
    XSync(display, False);
    return times;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe RUNS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    std::vector<double> black, picture;
    for (int run = 0; run < runs; ++run) {
        const Times times = MeasureOnce(display, argv + 2);
        std::printf("run %d: first frame %.0f ms, first picture %.0f ms%s\n", run + 1, times.FirstBlack,
                    times.FirstPicture, times.UncoveredAgain ? ", uncovered again in between" : "");
        black.push_back(times.FirstBlack);
        picture.push_back(times.FirstPicture);
    }
    std::printf("median of %d: launch to first frame %.0f ms, to first picture %.0f ms (min %.0f, %.0f)\n",
                runs, Median(black), Median(picture), *std::min_element(black.begin(), black.end()),
                *std::min_element(picture.begin(), picture.end()));
    XCloseDisplay(display);
    return 0;
}
