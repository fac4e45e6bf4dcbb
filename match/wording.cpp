/*
 * Each function maps one code to a sentence through a switch, and a value that no case names falls
 * through to the empty string at the end. The Russian literals are source texts: translate() looks
 * them up at the moment of the call, so a sentence fetched before a language change keeps its old
 * wording, and a text without a translation comes back in Russian.
 */
#include "match/wording.h"

#include <QCoreApplication>

// The context string and the source text together are the key of a translation, so altering either
// one detaches the sentence from its existing translations.
QString troubleText(net::Trouble trouble) {
    switch (trouble) {
        case net::Trouble::WrongCode:
            return QCoreApplication::translate("net::Trouble", "Неверный код игры.");
        case net::Trouble::OtherVersion:
            return QCoreApplication::translate("net::Trouble", "У другого игрока другая версия игры.");
        case net::Trouble::AlreadyGuest:
            return QCoreApplication::translate("net::Trouble", "К этой игре уже подключился другой игрок.");
        case net::Trouble::NoHost:
            return QCoreApplication::translate("net::Trouble", "По этому адресу игра не отвечает.");
        case net::Trouble::Lost:
            return QCoreApplication::translate("net::Trouble", "Соединение потеряно");
        case net::Trouble::HostCancelled:
            return QCoreApplication::translate("net::Trouble", "Хозяин игры отменил её.");
        case net::Trouble::Left:
            return QCoreApplication::translate("net::Trouble", "Второй игрок вышел из игры.");
    }
    return {};
}

QString openErrorText(net::OpenError error, const QString &address, std::uint16_t port) {
    switch (error) {
        // No error has no sentence: this leaves the switch and gives the empty string.
        case net::OpenError::None:
            break;
        case net::OpenError::PortUnavailable:
            // The number goes in after the lookup, so a translation has to keep the %1; port 7000
            // then reads as "порт 7000".
            return QCoreApplication::translate("net::Session",
                                               "Не удалось открыть порт %1: он занят или недоступен.")
                .arg(port);
        case net::OpenError::BadAddress:
            return QCoreApplication::translate("net::Session", "Неверный адрес: %1").arg(address);
        case net::OpenError::NoConnection:
            return QCoreApplication::translate("net::Session", "Не удалось открыть сетевое соединение.");
    }
    return {};
}

QString refusalText(ReplayRefusal refusal) {
    switch (refusal) {
        case ReplayRefusal::OtherVersion:
            return QCoreApplication::translate("ReplayRefusal", "Запись сделана другой версией игры.");
        case ReplayRefusal::Broken:
            return QCoreApplication::translate("ReplayRefusal", "Запись повреждена.");
        case ReplayRefusal::TooLarge:
            return QCoreApplication::translate("ReplayRefusal", "Запись слишком велика.");
        case ReplayRefusal::Unreadable:
            return QCoreApplication::translate("ReplayRefusal", "Запись не читается.");
    }
    return {};
}
