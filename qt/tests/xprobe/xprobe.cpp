// Starts a program on an X server, waits for its first top-level window to be mapped,
// then closes it as a window manager would (WM_DELETE_WINDOW) and reports how it ended.
//
//   xprobe [--settle <ms>] [--signal TERM|HUP|INT] -- <program> [args...]
//
// Prints one line: "map_ms=<exec to first map> rss_kb=<resident memory after settling>
// title=<window name> exit=<exit code>". Its own exit code is the program's (1 when it
// did not map a window within ten seconds or was killed). With --signal the program is
// sent that signal instead of the close request.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string windowName(Display *display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return name;
}

} // namespace

int main(int argc, char **argv) {
    int settleMs = 1000;
    int closeSignal = 0;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (std::strcmp(argv[first], "--signal") == 0 && first + 1 < argc) {
            const std::string name = argv[++first];
            closeSignal = name == "TERM" ? SIGTERM : name == "HUP" ? SIGHUP : SIGINT;
        }
    }
    if (first + 1 >= argc) {
        std::fprintf(stderr,
                     "usage: xprobe [--settle ms] [--signal TERM|HUP|INT] -- program [args]\n");
        return 2;
    }

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xprobe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[first + 1], argv + first + 1);
        _exit(127);
    }

    Window mapped = None;
    while (mapped == None && nowMs() - start < 10'000) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                mapped = event.xmap.window;
                break;
            }
        }
        if (mapped == None)
            usleep(200);
    }
    const double mapMs = nowMs() - start;
    if (mapped == None) {
        std::fprintf(stderr, "xprobe: no window mapped\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }

    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long rss = residentKb(pid);
    const std::string title = windowName(display, mapped);

    if (closeSignal != 0) {
        kill(pid, closeSignal);
    } else {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = mapped;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, mapped, False, NoEventMask, &close);
        XFlush(display);
    }

    int status = 0;
    waitpid(pid, &status, 0);
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("map_ms=%.1f rss_kb=%ld title=%s exit=%d\n", mapMs, rss, title.c_str(), exitCode);
    XCloseDisplay(display);
    return exitCode;
}
