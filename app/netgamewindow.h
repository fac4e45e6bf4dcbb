#pragma once

// The window «Сетевая игра»: hosting a network match (this machine's addresses, the port, a four-digit code
// and an invitation line holding all three, then the wait for one guest) or joining one (an address or a
// computer's name with an optional port, an invitation pasted whole, or a host the beacon found on the local
// network, and the code). «Отмена» closes it at every step. A host's refusal or silence is told on the join
// page, which keeps what was typed. When the handshake is done, established() tells, and the caller takes
// the session.

#include "net/beacon.h"
#include "net/protocol.h"
#include "net/router.h"
#include "net/session.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

class QHostAddress;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;

// How long a computer's name may take to be found before the window gives up on it.
inline constexpr int kNameLookupMs = 4000;

// Looks a computer's name up and calls `answer` once, on the caller's thread, with its addresses (none when
// it is not found), unless `context` is gone by then. It never waits itself.
using NameLookup = std::function<void(const QString &name, QObject *context,
                                      std::function<void(const QList<QHostAddress> &addresses)> answer)>;

// What this side brings to a network match: the host offers its court and swing delay; a guest plays on
// the host's.
struct NetGameSetup {
    QByteArray name;  // player 1's name from the settings, code page 1251
    net::Court court = net::Court::Grass;
    std::uint8_t swingDelay = 2;
    std::uint16_t port = net::kDefaultPort;       // the port a host opens
    std::uint16_t beaconPort = net::kBeaconPort;  // where hosts are announced and looked for
    int joinTimeoutMs = net::kJoinTimeoutMs;
    int nameLookupMs = kNameLookupMs;
    NameLookup lookUpName;  // empty: the system's resolver
};

// What the guest's address field holds: an address typed by hand, "host" or "host:port", or an invitation
// pasted whole, "zintra://host[:port]/code".
struct JoinAddress {
    enum class Fault { None, Empty, BadPort, BadCode, BadAddress, IPv6 };
    Fault fault = Fault::None;
    QString host;  // an IPv4 address or a computer's name
    std::uint16_t port = net::kDefaultPort;
    std::optional<std::uint16_t> code;  // an invitation's
};
JoinAddress parseJoinAddress(const QString &text);
// The invitation a host hands out: "zintra://192.168.1.20/4821", the port after the address when it is not
// the usual one, "zintra://192.168.1.20:27416/4821".
QString invitationText(const QString &address, std::uint16_t port, std::uint16_t code);
// "host" or "host:port", as the address field shows it.
QString addressText(const QString &host, std::uint16_t port);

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
    QLineEdit *invitationEdit;  // read-only
    QPushButton *copyButton;    // «Копировать приглашение»
    QLabel *hostStatus;
    QLabel *routerLabel;  // what the home router said of forwarding the port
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
    // Where the invitation sends a guest, once hosting: this machine's first address others can reach and
    // the port it listens on, until something knows better (a router's public address and port).
    void setInvitationAddress(const QString &address, std::uint16_t port);
    QString invitation() const;
    void copyInvitation();
    // A computer's name is being looked up.
    bool isLookingUp() const { return lookupContext_ != nullptr; }

    // The home router's forwarding of the port while hosting: its public address, when it gave one, is
    // router()->publicAddress(). It lives as long as the session does, through the match too.
    net::Router *router() const { return router_; }
    // The router's answer in words, on the host page.
    void showRouter(const net::RouterOutcome &outcome);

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
    void changeEvent(QEvent *event) override;

  private:
    // What the join page's status line says, with what its words are made from: kept so that the line can
    // be worded again in another language.
    struct JoinNote {
        enum class Kind : std::uint8_t {
            Nothing,
            AddressFault,  // `fault` in what was `typed`
            NoCode,
            LookingUp,
            LookupSilent,
            NameNotFound,
            IPv6Only,
            OpenFailed,  // `error` calling `typed` on `port`
            Connecting,
            Trouble,  // `trouble`
        };
        // A note that needs nothing more than its kind.
        JoinNote(Kind kind = Kind::Nothing) : kind(kind) {}
        static JoinNote addressFault(JoinAddress::Fault fault, const QString &typed);
        static JoinNote openFailed(net::OpenError error, const QString &address, std::uint16_t port);
        static JoinNote troubled(net::Trouble trouble);

        Kind kind;
        JoinAddress::Fault fault = JoinAddress::Fault::None;
        net::OpenError error = net::OpenError::None;
        net::Trouble trouble = net::Trouble::Lost;
        QString typed;
        std::uint16_t port = 0;
    };
    enum class HostNote : std::uint8_t { Nothing, Waiting, Copied };
    // What the router said, and the port and the address its words name.
    struct RouterNote {
        net::RouterOutcome outcome;
        std::uint16_t port = 0;
        QString here;  // this machine's first address, empty when it has none
    };

    // The captions in the language in use, and the status lines worded again.
    void retranslate();
    // The port, host status, router and join status lines, worded from what was last kept of each.
    void wordStates();
    QString hostWords() const;
    QString routerWords() const;
    QString joinWords() const;
    void setJoinNote(const JoinNote &note);
    void sessionFailed(net::Trouble trouble);
    void sessionEstablished();
    void showFoundHosts();
    void closeSession();
    void takeInvitation();
    void join(const QHostAddress &address, std::uint16_t port, std::uint16_t code);
    void nameAnswered(const QList<QHostAddress> &addresses, std::uint16_t port, std::uint16_t code);
    void stopLookup();
    void joinRefused(const JoinNote &why, QLineEdit *fix);

    NetGameSetup setup_;
    std::mt19937 codes_;  // the window's own generator: the match's generator is not drawn from
    std::uint16_t code_ = 0;
    QObject *lookupContext_ = nullptr;  // while a name is looked up; its answer goes with it
    int lookupSerial_ = 0;              // an answer to an earlier lookup is not this one's
    QTimer *lookupLimit_ = nullptr;
    std::unique_ptr<net::Session> session_;
    net::BeaconSender *beacon_ = nullptr;
    net::BeaconListener *listener_ = nullptr;
    QPointer<net::Router> router_;
    bool handedOver_ = false;
    std::uint16_t shownPort_ = 0;  // on the host page, once hosting
    HostNote hostNote_ = HostNote::Nothing;
    std::optional<RouterNote> routerNote_;  // none until the router's first outcome is shown
    JoinNote joinNote_;
    // The captions that are never read back.
    QLabel *choiceTitle_ = nullptr;
    QLabel *choiceNote_ = nullptr;
    QLabel *addressesCaption_ = nullptr;
    QLabel *hostCodeCaption_ = nullptr;
    QLabel *invitationCaption_ = nullptr;
    QLabel *addressCaption_ = nullptr;
    QLabel *joinCodeCaption_ = nullptr;
    QLabel *foundCaption_ = nullptr;
};
