/*
 * Sets up a match between two computers, from the choice to host or join up to a live session.
 * Hosting opens a session, announces it on the local network, starts the router helper and keeps
 * an invitation text current. Joining parses an address, name or invitation, looks a name up if
 * needed, and opens a session towards it. Both roads meet in sessionEstablished, which emits the
 * agreement, after which takeSession gives the session up. The state shown is kept as notes that
 * wordStates puts into words, so a language change can reword it.
 */
#include "app/netgamewindow.h"

#include "app/menucolours.h"
#include "match/wording.h"
#include "net/beacon.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/messages.h"
#include "platform/text/cp1251.h"
#include "platform/ui/fonts.h"
#include "platform/ui/windowstyle.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");

// The position and size are fixed here because the pages create their labels empty and the words
// come later, so the size cannot follow from the text.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h, int pixels = 13,
              int style = platform::Regular) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // names and addresses are text, never markup
    l->setGeometry(x, y, w, h);
    l->setFont(platform::windowsFont(kSansSerif, pixels, style));
    return l;
}

const QString kScheme = QStringLiteral("zintra://");

// Pads with zeros, so code 42 reads "0042"; parseJoinAddress and connectToHost both insist on four
// digits.
QString codeText(std::uint16_t code) {
    return QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

// Letters of any script, digits, hyphens and underscores, in dot-separated labels, a root dot allowed: what
// the resolver may be asked about. No top-level domain is all digits: "192.168.1.300" is an address
// mistyped, not a name to ask about.
bool isComputerName(const QString &name) {
    // "pc", "my_pc" and "pc.local." match, while "pc..local" fails on its empty label. The second
    // pattern catches a last label made of digits, with or without the root dot.
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}\\p{N}_-]+(\\.[\\p{L}\\p{N}_-]+)*\\.?$"));
    static const QRegularExpression numericEnd(QStringLiteral("(^|\\.)[0-9]+\\.?$"));
    return name.size() <= 254 && pattern.match(name).hasMatch() && !numericEnd.match(name).hasMatch();
}

// A failed lookup is answered with an empty list, just like a name without addresses, so
// nameAnswered has a single case for both. Qt drops the callback once the context object is
// destroyed, which stopLookup uses to abandon a lookup.
void systemLookup(const QString &name, QObject *context,
                  std::function<void(const QList<QHostAddress> &addresses)> answer) {
    QHostInfo::lookupHost(name, context, [answer = std::move(answer)](const QHostInfo &info) {
        answer(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{});
    });
}

// A free function has no tr of its own, so the translation context is written out and must stay
// equal to the class name. None yields an empty string.
QString faultText(JoinAddress::Fault fault, const QString &typed) {
    switch (fault) {
        case JoinAddress::Fault::Empty:
            return QCoreApplication::translate("NetGameWindow", "Введите адрес второго компьютера.");
        case JoinAddress::Fault::BadPort:
            return QCoreApplication::translate("NetGameWindow", "Неверный номер порта.");
        case JoinAddress::Fault::BadCode:
            return QCoreApplication::translate("NetGameWindow",
                                               "В приглашении неверный код: нужны четыре цифры.");
        case JoinAddress::Fault::BadAddress:
            return QCoreApplication::translate("NetGameWindow", "Неверный адрес: %1").arg(typed.trimmed());
        case JoinAddress::Fault::IPv6:
            return QCoreApplication::translate(
                "NetGameWindow", "Сетевая игра идёт по IPv4: введите адрес IPv4 или имя компьютера.");
        case JoinAddress::Fault::None:
            break;
    }
    return {};
}

}  // namespace

JoinAddress parseJoinAddress(const QString &text) {
    JoinAddress a;
    // A chat program may bring spaces and a line end along with the invitation.
    QString t = text.trimmed();
    // The scheme has to go first, since its own colon and slashes would otherwise be taken for the
    // marks before a port and a code.
    if (t.startsWith(kScheme, Qt::CaseInsensitive)) t.remove(0, kScheme.size());
    if (t.contains(QStringLiteral("://"))) {  // some other program's link
        a.fault = JoinAddress::Fault::BadAddress;
        return a;
    }
    // One closing slash is dropped, so "pc/" counts as having no code instead of an empty, faulty
    // one.
    if (t.endsWith(u'/')) t.chop(1);
    // The code is cut off before the port is looked for, because it stands behind it: in
    // "pc:5000/0042" the port would otherwise read "5000/0042" and be refused. "pc/123" stops here
    // with BadCode.
    if (const qsizetype slash = t.indexOf(u'/'); slash >= 0) {
        static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
        const QString code = t.mid(slash + 1);
        t.truncate(slash);
        if (!fourDigits.match(code).hasMatch()) {
            a.fault = JoinAddress::Fault::BadCode;
            return a;
        }
        a.code = std::uint16_t(code.toUInt());
    }
    // One colon means a port, so two or more, as in "::1", or an opening bracket are taken for
    // IPv6.
    if (t.startsWith(u'[') || t.count(u':') > 1) {
        a.fault = JoinAddress::Fault::IPv6;
        return a;
    }
    if (const qsizetype colon = t.indexOf(u':'); colon >= 0) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const QString port = t.mid(colon + 1);
        t.truncate(colon);
        if (t.isEmpty()) {
            a.fault = JoinAddress::Fault::Empty;
            return a;
        }
        // The pattern admits one to five digits and nothing else. 70000 passes it and then fails
        // the 65535 limit, which keeps the cast to 16 bits from wrapping round.
        const uint number = port.toUInt();
        if (!digits.match(port).hasMatch() || number == 0 || number > 65535) {
            a.fault = JoinAddress::Fault::BadPort;
            return a;
        }
        a.port = std::uint16_t(number);
    }
    if (t.isEmpty()) {
        a.fault = JoinAddress::Fault::Empty;
        return a;
    }
    // A dotted IPv4 address has to be recognised first, as isComputerName refuses a last label of
    // digits. Text that is neither ends as BadAddress.
    if (const QHostAddress literal(t); literal.protocol() == QAbstractSocket::IPv4Protocol) {
        a.host = literal.toString();
    } else if (isComputerName(t)) {
        a.host = t;
    } else {
        a.fault = JoinAddress::Fault::BadAddress;
    }
    return a;
}

// Leaves the default port unsaid, so a host on that port is shown by its bare address or name.
QString addressText(const QString &host, std::uint16_t port) {
    return port == net::kDefaultPort ? host : host + u':' + QString::number(port);
}

// Builds what parseJoinAddress takes apart, so the two must change together.
QString invitationText(const QString &address, std::uint16_t port, std::uint16_t code) {
    return kScheme + addressText(address, port) + u'/' + codeText(code);
}

// Creates the three pages at once and leaves their wording to retranslate, which must run after
// the labels and buttons exist because it writes through their pointers. The session, the beacon
// and the listener are created later, by the buttons' handlers.
NetGameWindow::NetGameWindow(const NetGameSetup &setup, QWidget *parent)
    : QWidget(parent), setup_(setup), codes_(std::random_device{}()) {
    platform::styleAsToolWindow(this, 329, 355);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(kSansSerif, 11));
    setAutoFillBackground(true);
    setBackground(this, setup.court == net::Court::Grass ? kGrassColour : kSandColour);

    // The page numbers follow the order of the addWidget calls: 0 is the choice, 1 hosting, 2
    // joining. startHosting, openJoinPage, closeEvent and sessionFailed rely on these numbers.
    pages = new QStackedWidget(this);
    pages->setGeometry(0, 0, 329, 314);

    auto *choice = new QWidget;
    choiceTitle_ = label(choice, QString(), 8, 12, 313, 24, 20, platform::Bold);
    choiceTitle_->setAlignment(Qt::AlignCenter);
    hostButton = new QPushButton(choice);
    hostButton->setGeometry(72, 64, 185, 33);
    hostButton->setFont(platform::windowsFont(kSansSerif, 16));
    joinButton = new QPushButton(choice);
    joinButton->setGeometry(72, 112, 185, 33);
    joinButton->setFont(platform::windowsFont(kSansSerif, 16));
    choiceNote_ = label(choice, QString(), 8, 168, 313, 34);
    choiceNote_->setWordWrap(true);
    pages->addWidget(choice);

    auto *hosting = new QWidget;
    addressesCaption_ = label(hosting, QString(), 8, 8, 313, 17, 13, platform::Bold);
    addressesLabel = label(hosting, QString(), 16, 26, 305, 48);
    addressesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addressesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    portLabel = label(hosting, QString(), 8, 78, 313, 17, 13, platform::Bold);
    hostCodeCaption_ = label(hosting, QString(), 8, 100, 200, 17, 13, platform::Bold);
    codeLabel = label(hosting, QString(), 8, 118, 313, 40, 36, platform::Bold);
    codeLabel->setAlignment(Qt::AlignCenter);
    invitationCaption_ = label(hosting, QString(), 8, 164, 313, 17, 13, platform::Bold);
    invitationEdit = new QLineEdit(hosting);
    invitationEdit->setGeometry(8, 182, 313, 21);
    invitationEdit->setReadOnly(true);
    copyButton = new QPushButton(hosting);
    copyButton->setGeometry(72, 210, 185, 25);
    hostStatus = label(hosting, QString(), 8, 242, 313, 20);
    hostStatus->setAlignment(Qt::AlignCenter);
    routerLabel = label(hosting, QString(), 8, 266, 313, 46, 11);
    routerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    routerLabel->setWordWrap(true);
    pages->addWidget(hosting);

    auto *joining = new QWidget;
    addressCaption_ = label(joining, QString(), 8, 12, 56, 17, 13, platform::Bold);
    addressEdit = new QLineEdit(joining);
    addressEdit->setGeometry(64, 8, 257, 21);
    addressEdit->setMaxLength(255);
    joinCodeCaption_ = label(joining, QString(), 8, 42, 56, 17, 13, platform::Bold);
    codeEdit = new QLineEdit(joining);
    codeEdit->setGeometry(64, 38, 57, 21);
    // QLineEdit emits returnPressed only for input its validator accepts. The pattern accepts
    // fewer than four digits too, so Enter on "12" still reaches connectToHost, which then asks
    // for the full code.
    codeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), codeEdit));
    codeEdit->setPlaceholderText(QStringLiteral("0000"));
    foundCaption_ = label(joining, QString(), 8, 70, 313, 17, 13, platform::Bold);
    foundList = new QListWidget(joining);
    foundList->setGeometry(8, 88, 313, 100);
    connectButton = new QPushButton(joining);
    connectButton->setGeometry(8, 196, 113, 25);
    joinStatus = label(joining, QString(), 128, 196, 193, 66);
    joinStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    joinStatus->setWordWrap(true);
    pages->addWidget(joining);

    cancelButton = new QPushButton(this);
    cancelButton->setGeometry(127, 322, 75, 25);
    retranslate();

    // Limits how long a name lookup may take. stopLookup runs before the refusal, so an answer
    // that comes after the timeout carries an old serial and is dropped instead of starting a
    // join.
    lookupLimit_ = new QTimer(this);
    lookupLimit_->setSingleShot(true);
    connect(lookupLimit_, &QTimer::timeout, this, [this] {
        platform::guarded(this, "nameLookupTimedOut", [this] {
            stopLookup();
            joinRefused(JoinNote::Kind::LookupSilent, addressEdit);
        });
    });

    connect(hostButton, &QPushButton::clicked, this, &NetGameWindow::startHosting);
    connect(joinButton, &QPushButton::clicked, this, &NetGameWindow::openJoinPage);
    connect(copyButton, &QPushButton::clicked, this, &NetGameWindow::copyInvitation);
    connect(connectButton, &QPushButton::clicked, this, &NetGameWindow::connectToHost);
    connect(cancelButton, &QPushButton::clicked, this, &NetGameWindow::cancel);
    // The item carries its address under UserRole, apart from the host name on show. The list
    // gives no code, so the focus moves to the field where the player types it.
    connect(foundList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        addressEdit->setText(item->data(Qt::UserRole).toString());
        codeEdit->setFocus();
    });
    // An invitation pasted or typed whole fills both fields.
    connect(addressEdit, &QLineEdit::textEdited, this, &NetGameWindow::takeInvitation);
    connect(addressEdit, &QLineEdit::returnPressed, codeEdit, qOverload<>(&QWidget::setFocus));
    connect(codeEdit, &QLineEdit::returnPressed, this, &NetGameWindow::connectToHost);
}

NetGameWindow::~NetGameWindow() = default;

void NetGameWindow::retranslate() {
    setWindowTitle(tr("Сетевая игра"));
    choiceTitle_->setText(tr("Игра по сети"));
    hostButton->setText(tr("Создать игру"));
    // The second argument tells this button from the one on the join page, which has the same
    // Russian word, so the two can be translated differently.
    joinButton->setText(tr("Подключиться", "the first page"));
    choiceNote_->setText(tr("Один компьютер ждёт, другой подключается к нему."));
    addressesCaption_->setText(tr("Адреса этого компьютера:"));
    hostCodeCaption_->setText(tr("Код для второго игрока:"));
    invitationCaption_->setText(tr("Приглашение для второго игрока:"));
    copyButton->setText(tr("Копировать приглашение"));
    addressCaption_->setText(tr("Адрес:"));
    addressEdit->setPlaceholderText(tr("192.168.0.2, имя компьютера или приглашение"));
    joinCodeCaption_->setText(tr("Код:"));
    foundCaption_->setText(tr("Игры в локальной сети:"));
    connectButton->setText(tr("Подключиться"));
    cancelButton->setText(tr("Отмена"));
    wordStates();
}

void NetGameWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Writes the labels from shownPort_, hostNote_, routerNote_ and joinNote_. Code that changes one
// of these must call this afterwards, or the window keeps the old words. A shownPort_ of 0 means
// there is no port yet and leaves its label empty.
void NetGameWindow::wordStates() {
    portLabel->setText(shownPort_ ? tr("Порт: %1").arg(shownPort_) : QString());

    hostStatus->setText(hostWords());
    routerLabel->setText(routerWords());
    joinStatus->setText(joinWords());
}

QString NetGameWindow::hostWords() const {
    switch (hostNote_) {
        case HostNote::Nothing:
            break;
        case HostNote::Waiting:
            return tr("Ожидание второго игрока…");
        case HostNote::Copied:
            return tr("Скопировано. Ожидание второго игрока…");
    }
    return {};
}

// The label stays blank until showRouter has stored a first outcome. An opened port has three
// wordings, tried in order: a public address, an address known not to be public, and no address at
// all.
QString NetGameWindow::routerWords() const {
    if (!routerNote_) return {};
    const net::RouterOutcome &outcome = routerNote_->outcome;
    const std::uint16_t port = routerNote_->port;
    switch (outcome.state) {
        case net::PortState::Off:
            break;
        case net::PortState::Asking:
            return tr("Роутер: просим открыть порт UDP %1…").arg(port);
        case net::PortState::Opened:
            if (outcome.publicAddress)
                return tr("Роутер открыл порт. Адрес в интернете: %1:%2")
                    .arg(QHostAddress(*outcome.publicAddress).toString())
                    .arg(outcome.publicPort);
            if (outcome.addressNotPublic)
                return tr("Роутер открыл порт UDP %1, но сам он за сетью провайдера, не в интернете: "
                          "оттуда сюда не подключиться. Пусть хостом будет второй игрок.")
                    .arg(outcome.publicPort);
            return tr("Роутер открыл порт UDP %1, но адреса в интернете не сообщил.").arg(outcome.publicPort);
        case net::PortState::NotOpened:
            return tr("Роутер не открыл порт: откройте UDP %1 на этот компьютер (%2) в настройках "
                      "роутера или пусть хостом будет второй игрок.")
                .arg(port)
                .arg(routerNote_->here.isEmpty() ? tr("его адрес в локальной сети") : routerNote_->here);
    }
    return {};
}

// The kind decides which other fields of the note count: fault and typed for AddressFault; error,
// typed and port for OpenFailed; trouble for Trouble. The functions below set those fields along
// with the kind.
QString NetGameWindow::joinWords() const {
    const JoinNote &note = joinNote_;
    switch (note.kind) {
        case JoinNote::Kind::Nothing:
            break;
        case JoinNote::Kind::AddressFault:
            return faultText(note.fault, note.typed);
        case JoinNote::Kind::NoCode:
            return tr("Введите код из четырёх цифр.");
        case JoinNote::Kind::LookingUp:
            return tr("Поиск компьютера…");
        case JoinNote::Kind::LookupSilent:
            return tr("Не удалось найти компьютер: сеть не отвечает.");
        case JoinNote::Kind::NameNotFound:
            return tr("Компьютер с таким именем не найден.");
        case JoinNote::Kind::IPv6Only:
            return tr("У этого компьютера есть только адрес IPv6, а сетевая игра идёт по IPv4.");
        case JoinNote::Kind::OpenFailed:
            return openErrorText(note.error, note.typed, note.port);
        case JoinNote::Kind::Connecting:
            return tr("Соединение…");
        case JoinNote::Kind::Trouble:
            return troubleText(note.trouble);
    }
    return {};
}

NetGameWindow::JoinNote NetGameWindow::JoinNote::addressFault(JoinAddress::Fault fault,
                                                              const QString &typed) {
    JoinNote note(Kind::AddressFault);
    note.fault = fault;
    note.typed = typed;
    return note;
}

// Here typed holds the address the session was to be opened to, which for a looked-up name is the
// resolved number and not what the player entered.
NetGameWindow::JoinNote NetGameWindow::JoinNote::openFailed(net::OpenError error, const QString &address,
                                                            std::uint16_t port) {
    JoinNote note(Kind::OpenFailed);
    note.error = error;
    note.typed = address;
    note.port = port;
    return note;
}

NetGameWindow::JoinNote NetGameWindow::JoinNote::troubled(net::Trouble trouble) {
    JoinNote note(Kind::Trouble);
    note.trouble = trouble;
    return note;
}

void NetGameWindow::setJoinNote(const JoinNote &note) {
    joinNote_ = note;
    wordStates();
}

// Loopback addresses go last, so the first entry is one from a real interface whenever there is
// one. startHosting and showRouter put that first entry into the invitation.
QStringList NetGameWindow::localAddresses() {
    QStringList reachable, loopback;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        (a.isLoopback() ? loopback : reachable) << a.toString();
    }
    return reachable + loopback;
}

// Gives 0 for a guest or without a session, so the caller need not test session_ itself.
std::uint16_t NetGameWindow::hostPort() const {
    return session_ && session_->role() == net::Role::Host ? session_->port() : 0;
}

// The session is opened first because the beacon, the invitation and the router take their port
// from it. If that fails, session_ stays null, a box gives the reason and the choice page remains
// for another try.
void NetGameWindow::startHosting() {
    platform::guarded(this, __func__, [this] {
        // The range 1000 to 9999 gives four digits without a leading zero, although the parser
        // accepts codes that have one.
        code_ = std::uint16_t(std::uniform_int_distribution<int>(1000, 9999)(codes_));
        // The host alone draws this, as 0 or 1, and passes it on with its terms; the call in join
        // has no such value.
        const std::uint8_t firstServer = std::uint8_t(std::uniform_int_distribution<int>(0, 1)(codes_));
        net::OpenError error = net::OpenError::None;
        session_ = net::Session::host(setup_.port, code_,
                                      {setup_.name, setup_.court, setup_.swingDelay, firstServer}, &error);
        if (!session_) {
            platform::showBox({platform::BoxKind::Warning, platform::kAppTitle,
                               openErrorText(error, QString(), setup_.port)});
            return;
        }
        connect(session_.get(), &net::Session::established, this, &NetGameWindow::sessionEstablished);
        connect(session_.get(), &net::Session::failed, this, &NetGameWindow::sessionFailed);
        beacon_ = new net::BeaconSender(session_->port(), setup_.name, net::beaconTargets(),
                                        setup_.beaconPort, this);
        const QStringList addresses = localAddresses();
        addressesLabel->setText(addresses.join(u'\n'));
        shownPort_ = session_->port();
        qCInfo(platform::logNet, "hosting on port %u with code %04u", unsigned(session_->port()),
               unsigned(code_));
        codeLabel->setText(codeText(code_));
        setInvitationAddress(addresses.value(0, QStringLiteral("127.0.0.1")), session_->port());
        // The router is the session's: it keeps the port open through the match and closes it with the
        // session.
        router_ = new net::Router(session_->port(), net::RouterOptions::fromEnvironment(), session_.get());
        connect(router_, &net::Router::changed, this, &NetGameWindow::showRouter);
        hostNote_ = HostNote::Waiting;
        // Called once by hand to show the router's present state, as the signal reports later
        // changes. It also runs wordStates, which brings the port and the waiting note set above
        // onto the page.
        showRouter(router_->outcome());
        pages->setCurrentIndex(1);
    });
}

void NetGameWindow::setInvitationAddress(const QString &address, std::uint16_t port) {
    invitationEdit->setText(invitationText(address, port, code_));
    // setText leaves the cursor at the end, which would scroll a long invitation so that its
    // beginning is out of view.
    invitationEdit->setCursorPosition(0);
}

QString NetGameWindow::invitation() const {
    return invitationEdit->text();
}

void NetGameWindow::copyInvitation() {
    platform::guarded(this, __func__, [this] {
        QGuiApplication::clipboard()->setText(invitation());
        hostNote_ = HostNote::Copied;
        wordStates();
    });
}

// Reads the local addresses anew at each call, so the note and the invitation follow a network
// that has changed since hosting began.
void NetGameWindow::showRouter(const net::RouterOutcome &outcome) {
    const std::uint16_t port = hostPort();
    const QStringList here = localAddresses();
    routerNote_ = RouterNote{outcome, port, here.value(0)};
    wordStates();
    // The invitation sends a guest to the public address while the router forwards to us, else here.
    if (outcome.state == net::PortState::Opened && outcome.publicAddress) {
        // The port here is the router's public one, which can differ from the port this computer
        // listens on.
        setInvitationAddress(QHostAddress(*outcome.publicAddress).toString(), outcome.publicPort);
    } else {
        setInvitationAddress(here.value(0, QStringLiteral("127.0.0.1")), port);
    }
}

// The listener made here lasts until closeSession or sessionEstablished deletes it.
void NetGameWindow::openJoinPage() {
    platform::guarded(this, __func__, [this] {
        listener_ = new net::BeaconListener(setup_.beaconPort, this);
        connect(listener_, &net::BeaconListener::hostsChanged, this, &NetGameWindow::showFoundHosts);
        setJoinNote({});
        pages->setCurrentIndex(2);
        addressEdit->setFocus();
    });
}

// Rebuilds the list from the listener's present hosts, so one that has gone vanishes by being left
// out. Hosts with another protocol version are skipped, and the names are decoded from CP1251 for
// display.
void NetGameWindow::showFoundHosts() {
    foundList->clear();
    for (const net::FoundHost &h : listener_->hosts()) {
        if (h.version != net::kProtocolVersion) continue;
        const QString where = addressText(h.address, h.port);
        auto *item =
            new QListWidgetItem(platform::fromCp1251(h.name) + QStringLiteral(" — ") + where, foundList);
        item->setData(Qt::UserRole, where);
    }
}

// Runs at each edit, so it stays silent about half-typed text: "pc/004" is still a BadCode and is
// ignored, while "pc/0042" is split into both fields. The code is tested for presence, not value,
// so 0000 counts. The setText calls do not lead back here, because textEdited is not emitted for
// changes made by the program.
void NetGameWindow::takeInvitation() {
    const JoinAddress where = parseJoinAddress(addressEdit->text());
    if (where.fault != JoinAddress::Fault::None || !where.code) return;
    addressEdit->setText(addressText(where.host, where.port));
    codeEdit->setText(codeText(*where.code));
    setJoinNote({});
    codeEdit->setFocus();
}

// Checks the address and then the code, and joins at once for an IPv4 address; a computer name
// goes through a lookup that ends in nameAnswered or the timeout.
void NetGameWindow::connectToHost() {
    platform::guarded(this, __func__, [this] {
        // Enter in the code field comes here without the button, so disabling the button is not
        // enough to prevent a second attempt during a lookup or a call.
        if (session_ || isLookingUp()) return;
        const JoinAddress where = parseJoinAddress(addressEdit->text());
        if (where.fault != JoinAddress::Fault::None) {
            joinRefused(JoinNote::addressFault(where.fault, addressEdit->text()), addressEdit);
            return;
        }
        // A code inside the address replaces whatever the code field held, so the check below sees
        // the invitation's own code.
        if (where.code) {
            addressEdit->setText(addressText(where.host, where.port));
            codeEdit->setText(codeText(*where.code));
        }
        if (codeEdit->text().size() != 4) {
            joinRefused(JoinNote::Kind::NoCode, codeEdit);
            return;
        }
        const auto code = std::uint16_t(codeEdit->text().toUInt());
        if (const QHostAddress literal(where.host); literal.protocol() == QAbstractSocket::IPv4Protocol) {
            join(literal, where.port, code);
            return;
        }
        // A name: the resolver may take seconds, or never answer, so the window asks and goes on.
        const int serial = ++lookupSerial_;
        // The context, the timer and the note are set before lookUp is called, so even an answer
        // given within that call finds them in place for stopLookup to clear.
        lookupContext_ = new QObject(this);
        lookupLimit_->start(setup_.nameLookupMs);
        connectButton->setEnabled(false);
        setJoinNote(JoinNote::Kind::LookingUp);
        // The answer may come after this window or this attempt is gone: the QPointer covers the
        // first case and the serial the second. Port and code are captured by value, so typing
        // during the lookup does not change them.
        QPointer<NetGameWindow> window(this);
        const std::uint16_t port = where.port;
        // A resolver given in the setup takes precedence over the system's.
        const NameLookup &lookUp = setup_.lookUpName ? setup_.lookUpName : NameLookup(systemLookup);
        lookUp(where.host, lookupContext_,
               [window, serial, port, code](const QList<QHostAddress> &addresses) {
                   if (!window || serial != window->lookupSerial_) return;  // cancelled, timed out or done
                   platform::guarded(window.data(), "nameAnswered",
                                     [&] { window->nameAnswered(addresses, port, code); });
               });
    });
}

// Calls the first address that can be used as IPv4 and leaves the rest untried. The conversion
// also succeeds for an IPv4-mapped IPv6 address, which the 32-bit number then turns into a plain
// IPv4 one.
void NetGameWindow::nameAnswered(const QList<QHostAddress> &addresses, std::uint16_t port,
                                 std::uint16_t code) {
    stopLookup();
    // The session is IPv4; a name with IPv6 addresses alone cannot be called.
    for (const QHostAddress &a : addresses) {
        bool ok = false;
        const quint32 v4 = a.toIPv4Address(&ok);
        if (ok) {
            join(QHostAddress(v4), port, code);
            return;
        }
    }
    joinRefused(addresses.isEmpty() ? JoinNote::Kind::NameNotFound : JoinNote::Kind::IPv6Only, addressEdit);
}

// May be called with no lookup under way, as closeSession does. Raising the serial disowns an
// answer still to come, and stopping the timer keeps the timeout from refusing a lookup that is
// already settled.
void NetGameWindow::stopLookup() {
    ++lookupSerial_;
    lookupLimit_->stop();
    // Its answer may be on its way in this very call.
    if (lookupContext_) lookupContext_->deleteLater();
    lookupContext_ = nullptr;
}

// A failure to open leaves session_ null, so the player can try again at once. On success the
// button stays disabled until the session reports that it is established or has failed.
void NetGameWindow::join(const QHostAddress &address, std::uint16_t port, std::uint16_t code) {
    net::OpenError error = net::OpenError::None;
    session_ = net::Session::join(address.toString(), port, code, setup_.name, &error,
                                  {setup_.joinTimeoutMs, net::kProtocolVersion});
    if (!session_) {
        joinRefused(JoinNote::openFailed(error, address.toString(), port), addressEdit);
        return;
    }
    connect(session_.get(), &net::Session::established, this, &NetGameWindow::sessionEstablished);
    connect(session_.get(), &net::Session::failed, this, &NetGameWindow::sessionFailed);
    connectButton->setEnabled(false);
    setJoinNote(JoinNote::Kind::Connecting);
}

// Expects the lookup to be stopped and session_ to be null: the button is enabled again, but
// connectToHost would return at once otherwise. The selected text can simply be typed over.
void NetGameWindow::joinRefused(const JoinNote &why, QLineEdit *fix) {
    connectButton->setEnabled(true);
    setJoinNote(why);
    fix->setFocus();
    fix->selectAll();
}

// Serves host and guest alike, so either the beacon or the listener is null here, and deleting a
// null pointer does nothing.
void NetGameWindow::sessionEstablished() {
    delete beacon_;
    beacon_ = nullptr;
    delete listener_;
    listener_ = nullptr;
    // From here on closeSession keeps the session and closeEvent leaves early, without emitting
    // cancelled. It must be set before the signal, because takeSession returns null without it.
    handedOver_ = true;
    // Fetched before the signal, whose receiver may take the session and leave session_ null.
    const net::Agreement agreement = session_->agreement();
    hide();
    Q_EMIT established(agreement);
}

// Moves ownership to the caller, so a second call returns null. This window's connections are cut
// first, so a failure during the match does not reach sessionFailed here.
std::unique_ptr<net::Session> NetGameWindow::takeSession() {
    if (!handedOver_) return nullptr;
    if (session_) session_->disconnect(this);
    return std::move(session_);
}

// Releasing the session leaves session_ null at once, which lets a guest retry, while the object
// itself lives on until the event loop deletes it.
void NetGameWindow::sessionFailed(net::Trouble trouble) {
    // The session may not be deleted inside its own signal.
    session_.release()->deleteLater();
    const QString text = troubleText(trouble);
    qCInfo(platform::logNet, "the join failed: %s", qUtf8Printable(text));
    // A guest's call that came to nothing: the page keeps what was typed, the field to mend chosen.
    if (pages->currentIndex() == 2 && trouble != net::Trouble::Lost) {
        // A wrong code sends the player to the code field; other troubles point to the address.
        joinRefused(JoinNote::troubled(trouble), trouble == net::Trouble::WrongCode ? codeEdit : addressEdit);
        return;
    }
    // Reached by a host, and by a guest whose connection was lost: the box explains, then the
    // window closes.
    platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, text});
    cancel();
}

// Can run twice in a row, as it does when cancel closes a visible window and closeEvent calls it
// again, so the pointers are nulled after deletion. Resetting the session also deletes the router,
// which is its child.
void NetGameWindow::closeSession() {
    stopLookup();
    delete beacon_;
    beacon_ = nullptr;
    delete listener_;
    listener_ = nullptr;
    if (!handedOver_) session_.reset();
}

// Emits the signal itself only for a hidden window; a visible one leaves that to closeEvent, so
// the caller is not told twice.
void NetGameWindow::cancel() {
    closeSession();
    if (isVisible()) {
        close();  // closeEvent tells the caller
    } else {
        Q_EMIT cancelled();
    }
}

// Returns to the choice page with the connect button enabled, so the window can be shown again for
// a new attempt. After a handover it does none of this, as the session then belongs to the match.
void NetGameWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (handedOver_) return;
    closeSession();
    pages->setCurrentIndex(0);
    connectButton->setEnabled(true);
    Q_EMIT cancelled();
}
