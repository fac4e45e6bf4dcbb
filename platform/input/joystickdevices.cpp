#include "platform/input/joystickdevices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {

namespace {

constexpr unsigned kWordBits = sizeof(unsigned long) * CHAR_BIT;

// A sysfs attribute's text, or nothing where it cannot be read. The longest, the key bitmap, is a few
// hundred characters.
std::string readAttribute(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

bool startsWith(const char *name, const char *prefix) {
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

using Directory = std::unique_ptr<DIR, int (*)(DIR *)>;

Directory openDirectory(const std::string &path) {
    return Directory(::opendir(path.c_str()), &::closedir);
}

// The kernel's joystick driver makes a node js0, js1 ... for each device it takes for a joystick.
bool joystickNodeShown(const std::string &root) {
    const Directory dir = openDirectory(root + "/dev/input");
    if (!dir) return false;
    while (const dirent *entry = ::readdir(dir.get()))
        if (startsWith(entry->d_name, "js") && entry->d_name[2] >= '0' && entry->d_name[2] <= '9')
            return true;
    return false;
}

// Where a sysfs link points, or nothing for no link.
std::string linkTarget(const std::string &path) {
    char target[512];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n > 0 && std::size_t(n) < sizeof target ? std::string(target, std::size_t(n)) : std::string();
}

// Buttons and axes that only game controllers have. A mouse with so many buttons that they run into the
// joystick range has the button just below it too, and is not one.
bool joystickButtonsOrAxes(const InputCapabilities &d) {
    if (!d.key.test(BTN_JOYSTICK - 1) &&
        (d.key.any(BTN_JOYSTICK, BTN_DIGI - 1) || d.key.any(BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY40) ||
         d.key.any(BTN_DPAD_UP, BTN_DPAD_RIGHT)))
        return true;
    return d.abs.any(ABS_RX, ABS_PRESSURE - 1);
}

// The rule below on the device whose sysfs directory is `device`.
bool joystickAt(const std::string &device) {
    InputCapabilities caps{{},
                           CapabilityBits(readAttribute(device + "capabilities/key")),
                           CapabilityBits(readAttribute(device + "capabilities/abs")),
                           {}};
    if (!joystickButtonsOrAxes(caps)) return false;
    caps.ev = CapabilityBits(readAttribute(device + "capabilities/ev"));
    caps.properties = CapabilityBits(readAttribute(device + "properties"));
    return looksLikeJoystick(caps);
}

}  // namespace

CapabilityBits::CapabilityBits(std::string_view text) {
    // The words come most significant first: gather them, then turn them round.
    for (std::size_t at = 0; at < text.size();) {
        at = text.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
        unsigned long word = 0;
        std::from_chars(text.data() + at, text.data() + end, word,
                        16);  // a word that is no number counts as 0
        words_.push_back(word);
        at = end;
    }
    std::reverse(words_.begin(), words_.end());
}

bool CapabilityBits::test(unsigned bit) const {
    const std::size_t word = bit / kWordBits;
    return word < words_.size() && (words_[word] >> (bit % kWordBits) & 1u);
}

bool CapabilityBits::any(unsigned first, unsigned last) const {
    for (unsigned bit = first; bit <= last; ++bit)
        if (test(bit)) return true;
    return false;
}

// udev's rule for a joystick, in the order it decides:
// - an accelerometer (by its property, or three absolute axes and no keys at all) is none, even where its
//   axes are a controller's (the motion sensor of a DualShock is a device of its own);
// - it needs joystick buttons or axes (above);
// - a device with absolute X and Y is first a tablet (a pen), a touchpad (a finger), an absolute mouse (mouse
//   buttons), a touchscreen (touch, or a direct device), and only failing all those a joystick.
bool looksLikeJoystick(const InputCapabilities &d) {
    const bool absoluteXY = d.abs.test(ABS_X) && d.abs.test(ABS_Y);
    if (d.properties.test(INPUT_PROP_ACCELEROMETER)) return false;
    if (!d.ev.test(EV_KEY) && absoluteXY && d.abs.test(ABS_Z)) return false;
    if (!joystickButtonsOrAxes(d)) return false;
    if (!absoluteXY) return true;
    const bool pen = d.key.test(BTN_STYLUS) || d.key.test(BTN_TOOL_PEN);
    const bool finger = d.key.test(BTN_TOOL_FINGER);
    const bool mouseButtons = d.key.any(BTN_MOUSE, BTN_JOYSTICK - 1);
    const bool touch = d.key.test(BTN_TOUCH) || d.properties.test(INPUT_PROP_DIRECT);
    return !pen && !finger && !mouseButtons && !touch;
}

// Each evdev node's device publishes its capabilities in sysfs; reading them opens no device and needs no
// permission. The key and axis bitmaps go first: most devices (keyboards, mice) end there. An event node
// links to its input device, whose number the kernel never gives twice in a run, so a device already found
// to be none is known by where its node links to.
JoystickLookout::JoystickLookout(std::string root) : root_(std::move(root)) {}

bool JoystickLookout::shown() {
    if (joystickNodeShown(root_)) return true;
    const std::string classDir = root_ + "/sys/class/input/";
    const Directory dir = openDirectory(classDir);
    if (!dir) return false;
    std::vector<std::string> none;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (!startsWith(entry->d_name, "event")) continue;
        const std::string node = classDir + entry->d_name;
        const std::string device = linkTarget(node);
        if (!device.empty() && std::find(none_.begin(), none_.end(), device) != none_.end()) {
            none.push_back(device);
            continue;
        }
        if (joystickAt(node + "/device/")) return true;
        if (!device.empty()) none.push_back(device);
    }
    none_ = std::move(none);
    return false;
}

bool joystickShown(const std::string &root) {
    return JoystickLookout(root).shown();
}

}  // namespace platform
