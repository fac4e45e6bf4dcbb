// What decides whether SDL is loaded for game controllers: the joystick rule on input devices' capability
// bitmaps (real devices' sysfs text and made-up ones at the rule's edges), the walk over a small sysfs tree,
// and SDL's library missing, or missing a function, without harm.

#include "platform/input/joystickdevices.h"
#include "platform/sdl/sdlapi.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input-event-codes.h>

#include <initializer_list>
#include <vector>

using platform::CapabilityBits;
using platform::InputCapabilities;

namespace {

// A bitmap in the kernel's own sysfs text: words of its long, the most significant first, no empty words
// above the highest.
QByteArray sysfs(std::initializer_list<unsigned> bits) {
    constexpr unsigned kWordBits = sizeof(unsigned long) * 8;
    std::vector<unsigned long> words;
    for (const unsigned bit : bits) {
        if (words.size() <= bit / kWordBits) words.resize(bit / kWordBits + 1);
        words[bit / kWordBits] |= 1ul << (bit % kWordBits);
    }
    if (words.empty()) return "0";
    QByteArray text;
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        if (!text.isEmpty()) text += ' ';
        text += QByteArray::number(qulonglong(*word), 16);
    }
    return text + '\n';
}

struct Device {
    QByteArray ev, key, abs, properties;
};

// Captured from real devices on a 64-bit kernel.
const Device kXbox360Pad{"20000b\n", "7cdb000000000000 0 0 0 0\n", "3003f\n", "0\n"};
const Device kKeyboard{"120013\n", "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n",
                       "0\n", "0\n"};
const Device kMouse{"17\n", "1f0000 0 0 0 0\n", "0\n", "0\n"};

InputCapabilities capabilitiesOf(const Device &d) {
    return {CapabilityBits(d.ev.toStdString()), CapabilityBits(d.key.toStdString()),
            CapabilityBits(d.abs.toStdString()), CapabilityBits(d.properties.toStdString())};
}

void writeCapabilities(const QString &dir, const Device &d) {
    QVERIFY(QDir().mkpath(dir + QStringLiteral("capabilities")));
    writeBytes(dir + QStringLiteral("capabilities/ev"), d.ev);
    writeBytes(dir + QStringLiteral("capabilities/key"), d.key);
    writeBytes(dir + QStringLiteral("capabilities/abs"), d.abs);
    writeBytes(dir + QStringLiteral("properties"), d.properties);
}

// Lays out /sys/class/input/NAME/device/ under `root` as plain directories.
void addDevice(const QString &root, const QString &name, const Device &d) {
    writeCapabilities(root + QStringLiteral("/sys/class/input/") + name + QStringLiteral("/device/"), d);
}

// Lays out the input device INPUT with its event node NAME under `root` as the kernel does: the device in
// /sys/devices/, /sys/class/input/NAME a link to its event node there, whose "device" links back up.
void plugDevice(const QString &root, const QString &name, const QString &input, const Device &d) {
    const QString devices = QStringLiteral("/sys/devices/virtual/input/");
    const QString inputDir = root + devices + input + u'/';
    writeCapabilities(inputDir, d);
    QVERIFY(QDir().mkpath(inputDir + name));
    QVERIFY(QFile::link(QStringLiteral("../../") + input, inputDir + name + QStringLiteral("/device")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/sys/class/input")));
    QVERIFY(QFile::link(QStringLiteral("../../devices/virtual/input/") + input + u'/' + name,
                        root + QStringLiteral("/sys/class/input/") + name));
}

void unplugDevice(const QString &root, const QString &name, const QString &input) {
    QVERIFY(QFile::remove(root + QStringLiteral("/sys/class/input/") + name));
    QVERIFY(QDir(root + QStringLiteral("/sys/devices/virtual/input/") + input).removeRecursively());
}

}  // namespace

Q_DECLARE_METATYPE(Device)

class TstControllerGate : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void bitmapWords();
    void joystickRule_data();
    void joystickRule();
    void sysfsTree();
    void devicesComeAndGo();
    void libraryMissing();
};

// The words count from the right; a bit past the last word written is clear.
void TstControllerGate::bitmapWords() {
    const CapabilityBits key("7cdb000000000000 0 0 0 0\n");
    QVERIFY(key.test(BTN_SOUTH));
    QVERIFY(key.test(BTN_THUMBR));
    QVERIFY(!key.test(BTN_C));
    QVERIFY(!key.test(0));
    QVERIFY(!key.test(KEY_MAX));
    QVERIFY(key.any(BTN_JOYSTICK, BTN_DIGI - 1));
    QVERIFY(!key.any(BTN_MOUSE, BTN_JOYSTICK - 1));
    QVERIFY(!CapabilityBits("").test(0));
    QVERIFY(CapabilityBits("zz 1").test(0));  // a word that is no number counts as empty
    QVERIFY(!CapabilityBits("zz 1").test(sizeof(unsigned long) * 8));
}

void TstControllerGate::joystickRule_data() {
    QTest::addColumn<Device>("device");
    QTest::addColumn<bool>("joystick");
    const auto keysAbs = [](std::initializer_list<unsigned> key, std::initializer_list<unsigned> abs,
                            std::initializer_list<unsigned> props = {}) {
        return Device{sysfs({EV_SYN, EV_KEY, EV_ABS}), sysfs(key), sysfs(abs), sysfs(props)};
    };
    QTest::newRow("Xbox 360 pad") << kXbox360Pad << true;
    QTest::newRow("keyboard") << kKeyboard << false;
    QTest::newRow("mouse") << kMouse << false;
    QTest::newRow("nothing readable") << Device{} << false;
    QTest::newRow("gamepad") << keysAbs({BTN_SOUTH, BTN_EAST, BTN_START},
                                        {ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y})
                             << true;
    QTest::newRow("stick with a trigger")
        << keysAbs({BTN_TRIGGER, BTN_THUMB}, {ABS_X, ABS_Y, ABS_THROTTLE}) << true;
    QTest::newRow("buttons alone") << keysAbs({BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY2}, {}) << true;
    QTest::newRow("last extra button") << keysAbs({BTN_TRIGGER_HAPPY40}, {}) << true;
    QTest::newRow("D-pad buttons") << keysAbs({BTN_DPAD_UP, BTN_DPAD_RIGHT}, {}) << true;
    QTest::newRow("pedals: axes alone") << keysAbs({}, {ABS_RUDDER}) << true;
    QTest::newRow("axes with X and Y, no buttons") << keysAbs({}, {ABS_X, ABS_Y, ABS_RZ}) << true;
    QTest::newRow("X and Y alone") << keysAbs({}, {ABS_X, ABS_Y}) << false;
    QTest::newRow("pressure is no joystick axis") << keysAbs({}, {ABS_PRESSURE}) << false;
    QTest::newRow("pen buttons are no joystick buttons") << keysAbs({BTN_TOOL_PEN, BTN_STYLUS}, {}) << false;
    QTest::newRow("mouse whose buttons run into the joystick range")
        << keysAbs({BTN_LEFT, BTN_TASK, BTN_JOYSTICK - 1, BTN_JOYSTICK, BTN_JOYSTICK + 1}, {}) << false;
    QTest::newRow("...but its joystick axes count")
        << keysAbs({BTN_LEFT, BTN_JOYSTICK - 1, BTN_JOYSTICK}, {ABS_RX}) << true;
    QTest::newRow("accelerometer by its property")
        << keysAbs({}, {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ}, {INPUT_PROP_ACCELEROMETER}) << false;
    QTest::newRow("accelerometer: three axes and no keys")
        << Device{sysfs({EV_SYN, EV_ABS}), "0\n", sysfs({ABS_X, ABS_Y, ABS_Z, ABS_RX}), "0\n"} << false;
    QTest::newRow("three axes with keys") << keysAbs({BTN_TRIGGER}, {ABS_X, ABS_Y, ABS_Z}) << true;
    // With absolute X and Y, and joystick axes, other kinds of device come first.
    const std::initializer_list<unsigned> xyWheel{ABS_X, ABS_Y, ABS_WHEEL};
    QTest::newRow("tablet: a pen") << keysAbs({BTN_TOOL_PEN, BTN_0}, xyWheel) << false;
    QTest::newRow("tablet: a stylus") << keysAbs({BTN_STYLUS, BTN_0}, xyWheel) << false;
    QTest::newRow("touchpad: a finger") << keysAbs({BTN_TOOL_FINGER}, xyWheel) << false;
    QTest::newRow("absolute mouse") << keysAbs({BTN_RIGHT}, xyWheel) << false;
    QTest::newRow("touchscreen") << keysAbs({BTN_TOUCH}, xyWheel) << false;
    QTest::newRow("direct device") << keysAbs({BTN_TRIGGER}, {ABS_X, ABS_Y}, {INPUT_PROP_DIRECT}) << false;
    QTest::newRow("none of those") << keysAbs({BTN_0}, xyWheel) << true;
    QTest::newRow("mouse buttons count only with X and Y")
        << keysAbs({BTN_LEFT, BTN_SOUTH}, {ABS_RX}) << true;
}

void TstControllerGate::joystickRule() {
    QFETCH(Device, device);
    QTEST(platform::looksLikeJoystick(capabilitiesOf(device)), "joystick");
}

// Only event nodes' devices count; a joystick node alone is enough; no tree at all is no controller.
void TstControllerGate::sysfsTree() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    const auto shown = [&] { return platform::joystickShown(root.toStdString()); };
    QVERIFY(!shown());
    addDevice(root, QStringLiteral("event0"), kKeyboard);
    addDevice(root, QStringLiteral("event1"), kMouse);
    QVERIFY(!shown());
    // The parent input device, not an event node: SDL reads the event node.
    addDevice(root, QStringLiteral("input7"), kXbox360Pad);
    QVERIFY(!shown());
    addDevice(root, QStringLiteral("event12"), kXbox360Pad);
    QVERIFY(shown());
    QVERIFY(QDir(root + QStringLiteral("/sys/class/input/event12")).removeRecursively());
    QVERIFY(!shown());
    QVERIFY(QDir().mkpath(root + QStringLiteral("/dev/input")));
    writeBytes(root + QStringLiteral("/dev/input/event0"), {});
    writeBytes(root + QStringLiteral("/dev/input/jsx"), {});
    QVERIFY(!shown());
    writeBytes(root + QStringLiteral("/dev/input/js0"), {});
    QVERIFY(shown());
}

// A look after look: a device that is none is not taken for one later, and a controller that comes under
// an event node's name used before is seen.
void TstControllerGate::devicesComeAndGo() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    platform::JoystickLookout lookout(root.toStdString());
    plugDevice(root, QStringLiteral("event0"), QStringLiteral("input3"), kKeyboard);
    plugDevice(root, QStringLiteral("event1"), QStringLiteral("input4"), kMouse);
    QVERIFY(!lookout.shown());
    QVERIFY(!lookout.shown());
    unplugDevice(root, QStringLiteral("event1"), QStringLiteral("input4"));
    plugDevice(root, QStringLiteral("event1"), QStringLiteral("input9"), kXbox360Pad);
    QVERIFY(lookout.shown());
    QVERIFY(platform::joystickShown(root.toStdString()));
    unplugDevice(root, QStringLiteral("event1"), QStringLiteral("input9"));
    QVERIFY(!lookout.shown());
    plugDevice(root, QStringLiteral("event1"), QStringLiteral("input10"), kXbox360Pad);
    QVERIFY(lookout.shown());
}

// Without the library, or with a library that lacks SDL's functions, controllers are simply not there, and
// nothing is tried again.
void TstControllerGate::libraryMissing() {
    platform::SdlLibrary absent("libzintra-no-such-library.so.0");
    QVERIFY(!absent.inProcess());
    QVERIFY(!absent.missing());
    QVERIFY(!absent.load());
    QVERIFY(absent.missing());
    QVERIFY(!absent.inProcess());

    // Loaded in every C++ program, and no SDL.
    platform::SdlLibrary other("libm.so.6");
    QVERIFY(!other.inProcess());
    QVERIFY(other.missing());
    QVERIFY(!other.load());
}

QTEST_GUILESS_MAIN(TstControllerGate)
#include "tst_controller_gate.moc"
