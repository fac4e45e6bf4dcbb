#pragma once

// The window «Сетевая игра»: hosting a network match (this machine's addresses, the port and a four-digit
// code, then the wait for one guest) or joining one (an address with an optional port, or a host the
// beacon found on the local network, and the code). «Отмена» closes it at every step; so does every
// refusal, after its box. When the handshake is done, established() tells, and the caller takes the session.

#include "net/beacon.h"
#include "net/protocol.h"
#include "net/session.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <random>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// What this side brings to a network match: the host offers its court and swing delay; a guest plays on
// the host's.
struct NetGameSetup {
    QByteArray name;  // player 1's name from the settings, code page 1251
    net::Court court = net::Court::Grass;
    std::uint8_t swingDelay = 2;
    std::uint16_t port = net::kDefaultPort;       // the port a host opens
    std::uint16_t beaconPort = net::kBeaconPort;  // where hosts are announced and looked for
    int joinTimeoutMs = net::kJoinTimeoutMs;
};

class NetGameWindow : public QWidget {
    Q_OBJECT
  public:
    explicit NetGameWindow(const NetGameSetup &setup, QWidget *parent = nullptr);
    ~NetGameWindow() override;

    QStackedWidget *pages;
    // The first page.
    QPushButton *hostButton;  // «Создать игру»
    QPushButton *joinButton;  // «Подключиться»
    // Hosting.
    QLabel *addressesLabel;
    QLabel *portLabel;
    QLabel *codeLabel;
    QLabel *hostStatus;
    // Joining.
    QLineEdit *addressEdit;
    QLineEdit *codeEdit;
    QListWidget *foundList;
    QPushButton *connectButton;  // «Подключиться»
    QLabel *joinStatus;
    QPushButton *cancelButton;  // «Отмена», on every page

    void startHosting();
    void openJoinPage();
    void connectToHost();
    void cancel();

    // The session once established() was told, for the match to run on; the window keeps nothing of it.
    std::unique_ptr<net::Session> takeSession();
    // The code this host waits for.
    std::uint16_t code() const { return code_; }
    // The port this host listens on.
    std::uint16_t hostPort() const;

    // This machine's IPv4 addresses, those other machines can reach first, the loopback address last.
    static QStringList localAddresses();

  Q_SIGNALS:
    // The handshake is done: the agreement says who hosts, the names, the court, the swing delay and who
    // serves first. Take the session with takeSession().
    void established(const net::Agreement &agreement);
    // The window closed without a match: the caller shows the title again.
    void cancelled();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void sessionFailed(net::Trouble trouble);
    void sessionEstablished();
    void showFoundHosts();
    void closeSession();

    NetGameSetup setup_;
    std::mt19937 codes_;  // the window's own generator: the match's generator is not drawn from
    std::uint16_t code_ = 0;
    std::unique_ptr<net::Session> session_;
    net::BeaconSender *beacon_ = nullptr;
    net::BeaconListener *listener_ = nullptr;
    bool handedOver_ = false;
};
