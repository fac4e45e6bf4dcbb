#pragma once

// Whether the system shows a game controller, told without SDL from what the kernel publishes, so that SDL
// is loaded only where there may be a controller to read.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One of the kernel's capability bitmaps as sysfs writes it: hexadecimal words of the kernel's long, the
// most significant first, the empty words above the highest one left out.
class CapabilityBits {
  public:
    CapabilityBits() = default;
    explicit CapabilityBits(std::string_view text);
    bool test(unsigned bit) const;
    // Whether any bit from `first` to `last`, both included, is set.
    bool any(unsigned first, unsigned last) const;

  private:
    std::vector<unsigned long> words_;  // the least significant first
};

// An input device's capabilities: its event types, keys and buttons, absolute axes and properties.
struct InputCapabilities {
    CapabilityBits ev, key, abs, properties;
};

// Whether udev would take the device for a joystick (ID_INPUT_JOYSTICK), which is what SDL goes by.
bool looksLikeJoystick(const InputCapabilities &device);

// Looks for a joystick again and again: whether any input device under `root` (the file system's root by
// default; tests give a tree of their own) looks like one, or the kernel made a joystick node
// (/dev/input/js*) for one. A device found to be none is not read again while it is there.
class JoystickLookout {
  public:
    explicit JoystickLookout(std::string root = {});
    bool shown();

  private:
    std::string root_;
    std::vector<std::string> none_;  // where the event nodes found to be no joystick link to
};

// One look.
bool joystickShown(const std::string &root = {});

}  // namespace platform
