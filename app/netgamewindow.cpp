#include "app/netgamewindow.h"

#include "net/beacon.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/messages.h"
#include "platform/text/cp1251.h"
#include "platform/ui/fonts.h"
#include "platform/ui/windowstyle.h"

#include <QCloseEvent>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

namespace {

const QColor kGrassColour(0, 128, 0);
const QColor kSandColour(200, 175, 4);
const QString kSansSerif = QStringLiteral("MS Sans Serif");

void setBackground(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h, int pixels = 13,
              int style = platform::Regular) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // names and addresses are text, never markup
    l->setGeometry(x, y, w, h);
    l->setFont(platform::windowsFont(kSansSerif, pixels, style));
    return l;
}

// "address" or "address:port".
std::pair<QString, std::uint16_t> splitAddress(const QString &text, std::uint16_t defaultPort) {
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon > 0 && t.indexOf(u':') == colon) {
        bool ok = false;
        const uint port = t.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 65535) return {t.left(colon), std::uint16_t(port)};
        return {QString(), 0};
    }
    return {t, defaultPort};
}

}  // namespace

NetGameWindow::NetGameWindow(const NetGameSetup &setup, QWidget *parent)
    : QWidget(parent), setup_(setup), codes_(std::random_device{}()) {
    setWindowTitle(QStringLiteral("Сетевая игра"));
    platform::styleAsToolWindow(this, 329, 257);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(kSansSerif, 11));
    setAutoFillBackground(true);
    setBackground(this, setup.court == net::Court::Grass ? kGrassColour : kSandColour);

    pages = new QStackedWidget(this);
    pages->setGeometry(0, 0, 329, 216);

    auto *choice = new QWidget;
    label(choice, QStringLiteral("Игра по сети"), 8, 12, 313, 24, 20, platform::Bold)
        ->setAlignment(Qt::AlignCenter);
    hostButton = new QPushButton(QStringLiteral("Создать игру"), choice);
    hostButton->setGeometry(72, 64, 185, 33);
    hostButton->setFont(platform::windowsFont(kSansSerif, 16));
    joinButton = new QPushButton(QStringLiteral("Подключиться"), choice);
    joinButton->setGeometry(72, 112, 185, 33);
    joinButton->setFont(platform::windowsFont(kSansSerif, 16));
    label(choice, QStringLiteral("Один компьютер ждёт, другой подключается к нему."), 8, 168, 313, 34)
        ->setWordWrap(true);
    pages->addWidget(choice);

    auto *hosting = new QWidget;
    label(hosting, QStringLiteral("Адреса этого компьютера:"), 8, 8, 313, 17, 13, platform::Bold);
    addressesLabel = label(hosting, QString(), 16, 26, 305, 60);
    addressesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addressesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    portLabel = label(hosting, QString(), 8, 92, 313, 17, 13, platform::Bold);
    label(hosting, QStringLiteral("Код для второго игрока:"), 8, 118, 200, 17, 13, platform::Bold);
    codeLabel = label(hosting, QString(), 8, 136, 313, 40, 36, platform::Bold);
    codeLabel->setAlignment(Qt::AlignCenter);
    hostStatus = label(hosting, QStringLiteral("Ожидание второго игрока…"), 8, 186, 313, 20);
    hostStatus->setAlignment(Qt::AlignCenter);
    pages->addWidget(hosting);

    auto *joining = new QWidget;
    label(joining, QStringLiteral("Адрес:"), 8, 12, 56, 17, 13, platform::Bold);
    addressEdit = new QLineEdit(joining);
    addressEdit->setGeometry(64, 8, 257, 21);
    addressEdit->setPlaceholderText(QStringLiteral("192.168.0.2 или 192.168.0.2:%1").arg(net::kDefaultPort));
    addressEdit->setMaxLength(255);
    label(joining, QStringLiteral("Код:"), 8, 42, 56, 17, 13, platform::Bold);
    codeEdit = new QLineEdit(joining);
    codeEdit->setGeometry(64, 38, 57, 21);
    codeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), codeEdit));
    codeEdit->setPlaceholderText(QStringLiteral("0000"));
    label(joining, QStringLiteral("Игры в локальной сети:"), 8, 70, 313, 17, 13, platform::Bold);
    foundList = new QListWidget(joining);
    foundList->setGeometry(8, 88, 313, 76);
    connectButton = new QPushButton(QStringLiteral("Подключиться"), joining);
    connectButton->setGeometry(8, 172, 113, 25);
    joinStatus = label(joining, QString(), 128, 172, 193, 40);
    joinStatus->setWordWrap(true);
    pages->addWidget(joining);

    cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton->setGeometry(127, 224, 75, 25);

    connect(hostButton, &QPushButton::clicked, this, &NetGameWindow::startHosting);
    connect(joinButton, &QPushButton::clicked, this, &NetGameWindow::openJoinPage);
    connect(connectButton, &QPushButton::clicked, this, &NetGameWindow::connectToHost);
    connect(cancelButton, &QPushButton::clicked, this, &NetGameWindow::cancel);
    connect(foundList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        addressEdit->setText(item->data(Qt::UserRole).toString());
        codeEdit->setFocus();
    });
    connect(addressEdit, &QLineEdit::returnPressed, codeEdit, qOverload<>(&QWidget::setFocus));
    connect(codeEdit, &QLineEdit::returnPressed, this, &NetGameWindow::connectToHost);
}

NetGameWindow::~NetGameWindow() = default;

QStringList NetGameWindow::localAddresses() {
    QStringList reachable, loopback;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        (a.isLoopback() ? loopback : reachable) << a.toString();
    }
    return reachable + loopback;
}

std::uint16_t NetGameWindow::hostPort() const {
    return session_ && session_->role() == net::Role::Host ? session_->port() : 0;
}

void NetGameWindow::startHosting() {
    platform::guarded(this, __func__, [this] {
        code_ = std::uint16_t(std::uniform_int_distribution<int>(1000, 9999)(codes_));
        const std::uint8_t firstServer = std::uint8_t(std::uniform_int_distribution<int>(0, 1)(codes_));
        QString error;
        session_ = net::Session::host(setup_.port, code_,
                                      {setup_.name, setup_.court, setup_.swingDelay, firstServer}, &error);
        if (!session_) {
            platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, error});
            return;
        }
        connect(session_.get(), &net::Session::established, this, &NetGameWindow::sessionEstablished);
        connect(session_.get(), &net::Session::failed, this, &NetGameWindow::sessionFailed);
        beacon_ = new net::BeaconSender(session_->port(), setup_.name, net::beaconTargets(),
                                        setup_.beaconPort, this);
        addressesLabel->setText(localAddresses().join(u'\n'));
        portLabel->setText(QStringLiteral("Порт: %1").arg(session_->port()));
        qCInfo(platform::logNet, "hosting on port %u with code %04u", unsigned(session_->port()),
               unsigned(code_));
        codeLabel->setText(QStringLiteral("%1").arg(code_, 4, 10, QLatin1Char('0')));
        pages->setCurrentIndex(1);
    });
}

void NetGameWindow::openJoinPage() {
    platform::guarded(this, __func__, [this] {
        listener_ = new net::BeaconListener(setup_.beaconPort, this);
        connect(listener_, &net::BeaconListener::hostsChanged, this, &NetGameWindow::showFoundHosts);
        joinStatus->clear();
        pages->setCurrentIndex(2);
        addressEdit->setFocus();
    });
}

void NetGameWindow::showFoundHosts() {
    foundList->clear();
    for (const net::FoundHost &h : listener_->hosts()) {
        if (h.version != net::kProtocolVersion) continue;
        const QString where =
            h.port == net::kDefaultPort ? h.address : h.address + u':' + QString::number(h.port);
        auto *item =
            new QListWidgetItem(platform::fromCp1251(h.name) + QStringLiteral(" — ") + where, foundList);
        item->setData(Qt::UserRole, where);
    }
}

void NetGameWindow::connectToHost() {
    platform::guarded(this, __func__, [this] {
        if (session_) return;
        const auto [address, port] = splitAddress(addressEdit->text(), net::kDefaultPort);
        if (address.isEmpty()) {
            joinStatus->setText(QStringLiteral("Введите адрес второго компьютера."));
            return;
        }
        if (codeEdit->text().size() != 4) {
            joinStatus->setText(QStringLiteral("Введите код из четырёх цифр."));
            return;
        }
        QString error;
        session_ = net::Session::join(address, port, std::uint16_t(codeEdit->text().toUInt()), setup_.name,
                                      &error, {setup_.joinTimeoutMs, net::kProtocolVersion});
        if (!session_) {
            joinStatus->setText(error);
            return;
        }
        connect(session_.get(), &net::Session::established, this, &NetGameWindow::sessionEstablished);
        connect(session_.get(), &net::Session::failed, this, &NetGameWindow::sessionFailed);
        connectButton->setEnabled(false);
        joinStatus->setText(QStringLiteral("Соединение…"));
    });
}

void NetGameWindow::sessionEstablished() {
    delete beacon_;
    beacon_ = nullptr;
    delete listener_;
    listener_ = nullptr;
    handedOver_ = true;
    const net::Agreement agreement = session_->agreement();
    hide();
    Q_EMIT established(agreement);
}

std::unique_ptr<net::Session> NetGameWindow::takeSession() {
    if (!handedOver_) return nullptr;
    if (session_) session_->disconnect(this);
    return std::move(session_);
}

void NetGameWindow::sessionFailed(net::Trouble trouble) {
    // The session may not be deleted inside its own signal.
    session_.release()->deleteLater();
    const QString text = trouble == net::Trouble::HostCancelled ? QStringLiteral("Хозяин игры отменил её.")
                                                                : net::troubleText(trouble);
    platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, text});
    cancel();
}

void NetGameWindow::closeSession() {
    delete beacon_;
    beacon_ = nullptr;
    delete listener_;
    listener_ = nullptr;
    if (!handedOver_) session_.reset();
}

void NetGameWindow::cancel() {
    closeSession();
    if (isVisible()) {
        close();  // closeEvent tells the caller
    } else {
        Q_EMIT cancelled();
    }
}

void NetGameWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (handedOver_) return;
    closeSession();
    pages->setCurrentIndex(0);
    connectButton->setEnabled(true);
    Q_EMIT cancelled();
}
