// Measures whole programs the way a player starts them, under an X server (run it under Xvfb):
//   first-frame PROGRAM...      fork to the first painted frame of a 489 x 377 window, in ms
//   title PROGRAM...            peak memory at the title, wake-ups per second of each thread, CPU
//   match PROGRAM...            the same in a running match; for the game itself, "Новая игра" and "Играть"
//                               are clicked and player 1 serves with its key, through xdotool
// The program runs in the current directory. Figures go to standard output as "name value" lines.

#include <xcb/xcb.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

pid_t spawn(char **argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct X {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    // A viewable child of the root of the given size, painted (a non-black pixel at (4, 4) on the black
    // root of "Xvfb -br"), if there is one.
    std::optional<xcb_window_t> painted(int width, int height) {
        auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (!tree) return std::nullopt;
        std::optional<xcb_window_t> found;
        const xcb_window_t *kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            auto *attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
            const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attr);
            if (!viewable) continue;
            auto *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr);
            const bool sized = geo && geo->width == width && geo->height == height;
            free(geo);
            if (!sized) continue;
            auto *img = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, kids[i], 4, 4, 1, 1, ~0u), nullptr);
            if (img) {
                const uint8_t *d = xcb_get_image_data(img);
                if ((d[0] | d[1] | d[2]) != 0) found = kids[i];
            }
            free(img);
        }
        free(tree);
        return found;
    }
};

std::optional<xcb_window_t> waitForFrame(X &x, int width, int height, double timeoutMs, double *at,
                                         Clock::time_point t0) {
    while (msSince(t0) < timeoutMs) {
        if (auto w = x.painted(width, height)) {
            *at = msSince(t0);
            return w;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

std::string readFile(const std::string &path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

long field(const std::string &status, const char *name) {
    const auto at = status.find(name);
    if (at == std::string::npos) return -1;
    return std::atol(status.c_str() + at + std::strlen(name));
}

// Voluntary context switches of each thread, by name ("main" for the main thread).
std::map<std::string, long> switches(pid_t pid) {
    std::map<std::string, long> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = dir + "/" + e->d_name;
        std::string name = readFile(task + "/comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        if (std::atoi(e->d_name) == pid) name = "main";
        // SDL numbers its audio threads; one name for all of them.
        if (name.rfind("SDLAudio", 0) == 0) name = "audio";
        out[name] += field(readFile(task + "/status"), "voluntary_ctxt_switches:");
    }
    closedir(d);
    return out;
}

// CPU time of the whole process (all its threads), in ms, from the scheduler's own nanosecond counts.
double cpuMs(pid_t pid) {
    double total = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d) return 0;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') total += std::atof(readFile(dir + "/" + e->d_name + "/schedstat").c_str());
    closedir(d);
    return total / 1e6;
}

double peakMiB(pid_t pid) {
    return field(readFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM:") / 1024.0;
}

// Wake-ups per second of each thread and the CPU used over `seconds`.
void sample(pid_t pid, double seconds, double tickMs) {
    const auto before = switches(pid);
    const double cpu0 = cpuMs(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double elapsed = msSince(t0);
    const double cpu = cpuMs(pid) - cpu0;
    const auto after = switches(pid);
    long other = 0;
    for (const auto &[name, n] : after) {
        const auto was = before.find(name);
        const long d = n - (was == before.end() ? 0 : was->second);
        if (name == "main" || name == "audio")
            std::printf("wakeups_per_s_%s %.1f\n", name.c_str(), d * 1000.0 / elapsed);
        else
            other += d;
    }
    if (!after.count("audio")) std::printf("wakeups_per_s_audio 0.0 (no audio thread)\n");
    std::printf("wakeups_per_s_other_threads %.1f\n", other * 1000.0 / elapsed);
    std::printf("cpu_ms_per_s %.3f\n", cpu * 1000.0 / elapsed);
    if (tickMs > 0) std::printf("cpu_ms_per_tick %.3f\n", cpu / (elapsed / tickMs));
}

void xdo(const std::string &args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s first-frame|title|match PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const bool game = std::strstr(argv[2], "zintra") != nullptr;
    X x;
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const auto t0 = Clock::now();
    const pid_t pid = spawn(argv + 2);
    double at = 0;
    const bool matchFloor = mode == "match" && !game;
    const auto window = waitForFrame(x, matchFloor ? 529 : 489, matchFloor ? 622 : 377, 20000, &at, t0);
    if (!window) {
        std::fprintf(stderr, "no frame\n");
        stop(pid);
        return 1;
    }
    if (mode == "first-frame") {
        std::printf("first_frame_ms %.2f\n", at);
        stop(pid);
        return 0;
    }
    if (mode == "title") {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("peak_rss_title_MiB %.2f\n", peakMiB(pid));
        sample(pid, 5, 0);
        stop(pid);
        return 0;
    }
    if (game) {
        // "Новая игра", then "Играть" in the new-match dialog, then serve whenever player 1 may. «Играть»
        // is below the three choices, at (24, 112) and 75 x 25: the middle of it is clicked.
        xdo("mousemove --window " + std::to_string(*window) + " 250 132 click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        xdo("search --sync --onlyvisible --name 'Выбор соперника' mousemove --window %1 61 124 click 1");
    }
    std::thread server;
    std::atomic<bool> serving = game;
    if (game)
        server = std::thread([&] {
            while (serving) {
                xdo("key period");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(4));
    sample(pid, 5, 15.0);
    std::printf("peak_rss_match_MiB %.2f\n", peakMiB(pid));
    serving = false;
    if (server.joinable()) server.join();
    stop(pid);
    return 0;
}
