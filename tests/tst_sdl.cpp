// SDL's one owner: without the library, or with a library that lacks SDL's functions, nothing of SDL is
// there and nothing is tried again; with it, the audio starts and stops again at will, the controllers stay
// up once started, and the end closes the devices and the parts in their order, once.

#include "platform/sdl/sdl.h"

#include <QCoreApplication>
#include <QTest>

#include <vector>

namespace {

std::vector<const char *> closed;

}  // namespace

class TstSdl : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void libraryMissing_data();
    void libraryMissing();
    void partsStartStopAndEndInOrder();
};

void TstSdl::libraryMissing_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("no such library") << QByteArray("libzintra-no-such-library.so.0");
    // Loaded in every C++ program, and no SDL.
    QTest::newRow("a library without SDL's functions") << QByteArray("libm.so.6");
}

void TstSdl::libraryMissing() {
    QFETCH(QByteArray, name);
    platform::Sdl absent(name.constData());
    QVERIFY(!absent.loaded());
    QVERIFY(!absent.missing());
    QVERIFY(!absent.load());
    QVERIFY(absent.missing());
    QVERIFY(!absent.load());
    for (const auto part : {platform::Sdl::Part::Audio, platform::Sdl::Part::Controllers}) {
        QVERIFY(!absent.start(part));
        QVERIFY(!absent.isUp(part));
        QVERIFY(absent.unavailable(part));
    }
}

void TstSdl::partsStartStopAndEndInOrder() {
    qputenv("SDL_AUDIODRIVER", "dummy");
    platform::Sdl &sdl = platform::sdl();
    const platform::SdlApi *api = sdl.load();
    QVERIFY(api);
    QVERIFY(sdl.loaded() == api);
    using Part = platform::Sdl::Part;

    for (int round = 0; round < 2; ++round) {
        QVERIFY2(sdl.start(Part::Audio), api->GetError());
        QVERIFY(sdl.isUp(Part::Audio));
        QVERIFY(api->WasInit(SDL_INIT_AUDIO));
        sdl.stop(Part::Audio);
        QVERIFY(!sdl.isUp(Part::Audio));
        QVERIFY(!api->WasInit(SDL_INIT_AUDIO));
    }
    QVERIFY2(sdl.start(Part::Controllers), api->GetError());
    sdl.stop(Part::Controllers);
    QVERIFY(sdl.isUp(Part::Controllers));
    QVERIFY(sdl.start(Part::Audio));

    sdl.setCloser(Part::Audio, [] { closed.push_back("audio"); });
    sdl.setCloser(Part::Controllers, [] { closed.push_back("controllers"); });
    sdl.shutdown();
    QCOMPARE(closed, (std::vector<const char *>{"audio", "controllers"}));
    QVERIFY(!sdl.isUp(Part::Audio) && !sdl.isUp(Part::Controllers));
    QCOMPARE(api->WasInit(SDL_INIT_EVERYTHING), 0u);
    // Ended for good: nothing starts again, and a second end closes nothing twice.
    QVERIFY(!sdl.load());
    QVERIFY(!sdl.start(Part::Audio));
    sdl.shutdown();
    QCOMPARE(closed.size(), std::size_t(2));
}

QTEST_GUILESS_MAIN(TstSdl)
#include "tst_sdl.moc"
