<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CourtWindow</name>
    <message>
        <source>Игрок 2</source>
        <translation>Player 2</translation>
    </message>
    <message>
        <source>Игрок 1</source>
        <translation>Player 1</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Переход подачи</source>
        <translation>Change of service</translation>
    </message>
    <message>
        <source>Игра окончена. Победил </source>
        <translation>Game over. The winner is </translation>
    </message>
    <message>
        <source>Игра окончена. Победила дружба</source>
        <translation>Game over. It&apos;s a draw</translation>
    </message>
    <message>
        <source>Звук выключен</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Запись %1:%2</source>
        <translation>Replay %1:%2</translation>
    </message>
    <message>
        <source> · пауза</source>
        <translation> · paused</translation>
    </message>
    <message>
        <source> · ×%1</source>
        <translation> · ×%1</translation>
    </message>
</context>
<context>
    <name>CreditsWindow</name>
    <message>
        <source>Это маленькое чудо слепили и склепали:</source>
        <translation>This little wonder was put together by:</translation>
    </message>
    <message>
        <source>Идея:</source>
        <translation>Idea:</translation>
    </message>
    <message>
        <source>Программирование:</source>
        <translation>Programming:</translation>
    </message>
    <message>
        <source>Оформление:</source>
        <translation>Design:</translation>
    </message>
    <message>
        <source>Звук:</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>Прорисовка:</source>
        <translation>Drawing:</translation>
    </message>
    <message>
        <source>Анимация:</source>
        <translation>Animation:</translation>
    </message>
    <message>
        <source>Поиск рисунков:</source>
        <translation>Picture search:</translation>
    </message>
    <message>
        <source>Класная игруха</source>
        <translation>Cool game!</translation>
    </message>
</context>
<context>
    <name>HelpDialog</name>
    <message>
        <source>Шаг вверх</source>
        <translation>Step up</translation>
    </message>
    <message>
        <source>Шаг вниз</source>
        <translation>Step down</translation>
    </message>
    <message>
        <source>Влево</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Вправо</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Обычный удар</source>
        <translation>Normal stroke</translation>
    </message>
    <message>
        <source>Зеркальный удар</source>
        <translation>Mirror stroke</translation>
    </message>
    <message>
        <source>Крученый влево</source>
        <translation>Spin to the left</translation>
    </message>
    <message>
        <source>Крученый вправо</source>
        <translation>Spin to the right</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Игрок 1 (внизу)</source>
        <translation>Player 1 (bottom)</translation>
    </message>
    <message>
        <source>Игрок 2 (вверху)</source>
        <translation>Player 2 (top)</translation>
    </message>
    <message>
        <source>Влево и вправо фигура идёт сама, пока её не остановят «Стоп» или другая сторона;
вверх и вниз она делает шаг на каждое нажатие.

Удар достаёт мяч, только когда мяч рядом с фигурой: не дальше одного шага
выше или ниже неё и не левее и не правее её самой. Иначе ракетка бьёт мимо.

Обычный удар: мяч летит от того места ракетки, которым его встретили:
от середины фигуры прямо, от краёв под углом, от самого края под самым острым.
Зеркальный удар: мяч летит обратно тем же путём, каким прилетел.
Крученый влево и крученый вправо: как обычный, но мяч в полёте уходит
влево или вправо.

На табло над кортом справа от счёта два белых кружка: кружок с точкой
стоит у того, кто подаёт. Мяч ждёт его удара.
Гейм — шесть розыгрышей, матч — три гейма.

Буквы различают строчные и заглавные: при включённом Caps Lock строчные не действуют.
В игре с ботом клавиши игрока 2 не действуют.

Escape: пауза и меню, где «Продолжить» возвращает в матч.
F1: эта справка; пока она открыта, матч ждёт.
F9: выключить или включить звук.
F11: корт во весь экран и обратно.</source>
        <translation>Left and right, the figure walks by itself until “Stop” or the opposite way stops it;
up and down, it takes one step for each press.

A stroke reaches the ball only when the ball is near the figure: no more than one step
above or below it, and not beyond its left or right side. Otherwise the racket misses.

Normal stroke: the place on the racket that meets the ball decides where it flies:
straight off the middle of the figure, angled off its edges, sharpest off the very edge.
Mirror stroke: the ball flies back the way it came.
Spin to the left and spin to the right: like a normal stroke, but the ball curves
to the left or to the right in flight.

On the scoreboard above the court, right of the score, are two white circles: the one
with a dot is beside the player who serves. The ball waits for that player&apos;s stroke.
A game is six points, the match is three games.

Letters are case-sensitive: with Caps Lock on, lower-case letter keys do nothing.
Against the bot, player 2&apos;s keys do nothing.

Escape: pause and the menu, where “Resume” takes you back to the match.
F1: this help; while it is open, the match waits.
F9: sound off or on.
F11: the court full screen and back.</translation>
    </message>
    <message>
        <source>Как играть</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>Файл настроек zintra.ini не прочитан.</source>
        <translation>The settings file zintra.ini could not be read.</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Контроллер 1 (игрок 1)</source>
        <translation>Controller 1 (player 1)</translation>
    </message>
    <message>
        <source>Крестовина или левый стик вверх</source>
        <translation>D-pad or left stick up</translation>
    </message>
    <message>
        <source>Крестовина или левый стик вниз</source>
        <translation>D-pad or left stick down</translation>
    </message>
    <message>
        <source>Крестовина или левый стик влево</source>
        <translation>D-pad or left stick left</translation>
    </message>
    <message>
        <source>Крестовина или левый стик вправо</source>
        <translation>D-pad or left stick right</translation>
    </message>
    <message>
        <source>Крестовина или стик в середину</source>
        <translation>D-pad or stick back to the middle</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Левый бампер</source>
        <translation>Left shoulder</translation>
    </message>
    <message>
        <source>Правый бампер</source>
        <translation>Right shoulder</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>NetGameWindow</name>
    <message>
        <source>Введите адрес второго компьютера.</source>
        <translation>Enter the other computer&apos;s address.</translation>
    </message>
    <message>
        <source>Неверный номер порта.</source>
        <translation>Invalid port number.</translation>
    </message>
    <message>
        <source>В приглашении неверный код: нужны четыре цифры.</source>
        <translation>The invitation has a wrong code: it needs four digits.</translation>
    </message>
    <message>
        <source>Неверный адрес: %1</source>
        <translation>Invalid address: %1</translation>
    </message>
    <message>
        <source>Сетевая игра идёт по IPv4: введите адрес IPv4 или имя компьютера.</source>
        <translation>Network play uses IPv4: enter an IPv4 address or a computer&apos;s name.</translation>
    </message>
    <message>
        <source>Сетевая игра</source>
        <translation>Network game</translation>
    </message>
    <message>
        <source>Игра по сети</source>
        <translation>Play over the network</translation>
    </message>
    <message>
        <source>Создать игру</source>
        <translation>Host a game</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <comment>the first page</comment>
        <translation>Join a game</translation>
    </message>
    <message>
        <source>Один компьютер ждёт, другой подключается к нему.</source>
        <translation>One computer waits, the other one connects to it.</translation>
    </message>
    <message>
        <source>Адреса этого компьютера:</source>
        <translation>This computer&apos;s addresses:</translation>
    </message>
    <message>
        <source>Код для второго игрока:</source>
        <translation>Code for the other player:</translation>
    </message>
    <message>
        <source>Приглашение для второго игрока:</source>
        <translation>Invitation for the other player:</translation>
    </message>
    <message>
        <source>Копировать приглашение</source>
        <translation>Copy the invitation</translation>
    </message>
    <message>
        <source>Адрес:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>192.168.0.2, имя компьютера или приглашение</source>
        <translation>192.168.0.2, a computer&apos;s name or an invitation</translation>
    </message>
    <message>
        <source>Код:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Игры в локальной сети:</source>
        <translation>Games on the local network:</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не удалось найти компьютер: сеть не отвечает.</source>
        <translation>Could not find the computer: the network does not answer.</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Ожидание второго игрока…</source>
        <translation>Waiting for the other player…</translation>
    </message>
    <message>
        <source>Скопировано. Ожидание второго игрока…</source>
        <translation>Copied. Waiting for the other player…</translation>
    </message>
    <message>
        <source>Введите код из четырёх цифр.</source>
        <translation>Enter the four-digit code.</translation>
    </message>
    <message>
        <source>Поиск компьютера…</source>
        <translation>Looking for the computer…</translation>
    </message>
    <message>
        <source>Компьютер с таким именем не найден.</source>
        <translation>No computer of that name was found.</translation>
    </message>
    <message>
        <source>У этого компьютера есть только адрес IPv6, а сетевая игра идёт по IPv4.</source>
        <translation>This computer has only an IPv6 address, and network play uses IPv4.</translation>
    </message>
    <message>
        <source>Соединение…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Роутер: просим открыть порт UDP %1…</source>
        <translation>Router: asking it to open UDP port %1…</translation>
    </message>
    <message>
        <source>Роутер открыл порт. Адрес в интернете: %1:%2</source>
        <translation>The router opened the port. Internet address: %1:%2</translation>
    </message>
    <message>
        <source>Роутер открыл порт UDP %1, но сам он за сетью провайдера, не в интернете: оттуда сюда не подключиться. Пусть хостом будет второй игрок.</source>
        <translation>The router opened UDP port %1, but it sits behind the provider&apos;s network, not on the internet: nobody can connect here from outside. Let the other player host.</translation>
    </message>
    <message>
        <source>Роутер открыл порт UDP %1, но адреса в интернете не сообщил.</source>
        <translation>The router opened UDP port %1 but did not give its internet address.</translation>
    </message>
    <message>
        <source>Роутер не открыл порт: откройте UDP %1 на этот компьютер (%2) в настройках роутера или пусть хостом будет второй игрок.</source>
        <translation>The router did not open the port: forward UDP %1 to this computer (%2) in the router&apos;s settings, or let the other player host.</translation>
    </message>
    <message>
        <source>его адрес в локальной сети</source>
        <translation>its address on the local network</translation>
    </message>
</context>
<context>
    <name>NewMatchDialog</name>
    <message>
        <source>Выбор соперника</source>
        <translation>Choose an opponent</translation>
    </message>
    <message>
        <source>Два игрока</source>
        <translation>Two players</translation>
    </message>
    <message>
        <source>Игра с ботом</source>
        <translation>Play the bot</translation>
    </message>
    <message>
        <source>По сети</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Играть</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OptionsWindow</name>
    <message>
        <source>Вверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Влево</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Вправо</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Обычный</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Зеркальный</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Имя игрока 1:</source>
        <translation>Player 1 name:</translation>
    </message>
    <message>
        <source>Имя игрока 2:</source>
        <translation>Player 2 name:</translation>
    </message>
    <message>
        <source>Имя БОТа:</source>
        <translation>BOT name:</translation>
    </message>
    <message>
        <source>Выбор корта:</source>
        <translation>Court:</translation>
    </message>
    <message>
        <source>травяной корт</source>
        <translation>grass court</translation>
    </message>
    <message>
        <source>песчаный корт</source>
        <translation>clay court</translation>
    </message>
    <message>
        <source>Управление</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Игрок 1:</source>
        <translation>Player 1:</translation>
    </message>
    <message>
        <source>Игрок 2:</source>
        <translation>Player 2:</translation>
    </message>
    <message>
        <source>Движения:</source>
        <translation>Moves:</translation>
    </message>
    <message>
        <source>Простые удары</source>
        <translation>Plain strokes</translation>
    </message>
    <message>
        <source>Крученые удары</source>
        <translation>Spin strokes</translation>
    </message>
    <message>
        <source>Мультимедиа</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>Звуки в игре</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Задержка анимаций игры</source>
        <translation>Animation delay</translation>
    </message>
    <message>
        <source>Чем больше значение - тем медленнее анимация</source>
        <translation>The higher the value, the slower the animation</translation>
    </message>
    <message>
        <source>Дополнительно</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Сила бота:</source>
        <translation>Bot strength:</translation>
    </message>
    <message>
        <source>Точный</source>
        <translation>Perfect</translation>
    </message>
    <message>
        <source>Сильный</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Средний</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Лёгкий</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Громкость</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Размер окна:</source>
        <translation>Window size:</translation>
    </message>
    <message>
        <source>1×</source>
        <translation>1×</translation>
    </message>
    <message>
        <source>1,5×</source>
        <translation>1.5×</translation>
    </message>
    <message>
        <source>2×</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>По размеру экрана</source>
        <translation>Fit the screen</translation>
    </message>
    <message>
        <source>Размер окна меняется при следующем запуске.</source>
        <translation>A new window size takes effect at the next start.</translation>
    </message>
    <message>
        <source>Как играть</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>Язык:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Выставить все установки по умолчанию</source>
        <translation>Set every setting to its default</translation>
    </message>
    <message>
        <source>Новичок</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Обычный удар</source>
        <translation>Normal stroke</translation>
    </message>
    <message>
        <source>Зеркальный удар</source>
        <translation>Mirror stroke</translation>
    </message>
    <message>
        <source>Крученый влево</source>
        <translation>Spin to the left</translation>
    </message>
    <message>
        <source>Крученый вправо</source>
        <translation>Spin to the right</translation>
    </message>
    <message>
        <source>«%1» игрока %2</source>
        <translation>player %2&apos;s “%1”</translation>
    </message>
    <message>
        <source>Клавиша не задана</source>
        <translation>No key set</translation>
    </message>
    <message>
        <source>Клавиша: %1</source>
        <translation>Key: %1</translation>
    </message>
    <message>
        <source>В этой строке не сохранить: %1</source>
        <translation>Cannot be kept on this line: %1</translation>
    </message>
    <message>
        <source>Не задана клавиша: %1.</source>
        <translation>No key set for %1.</translation>
    </message>
    <message>
        <source>Клавиша «%1» назначена дважды: %2 и %3.</source>
        <translation>The key “%1” is set twice: %2 and %3.</translation>
    </message>
</context>
<context>
    <name>ReplayMatch</name>
    <message>
        <source>Игра по записи разошлась с записанной на такте %1.</source>
        <translation>The replay went apart from the recorded game at tick %1.</translation>
    </message>
</context>
<context>
    <name>ReplayRefusal</name>
    <message>
        <source>Запись сделана другой версией игры.</source>
        <translation>The replay was made by another version of the game.</translation>
    </message>
    <message>
        <source>Запись повреждена.</source>
        <translation>The replay is damaged.</translation>
    </message>
    <message>
        <source>Запись слишком велика.</source>
        <translation>The replay is too large.</translation>
    </message>
    <message>
        <source>Запись не читается.</source>
        <translation>The replay cannot be read.</translation>
    </message>
</context>
<context>
    <name>ReplaysWindow</name>
    <message>
        <source>Записи</source>
        <translation>Replays</translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Когда</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Игроки</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Счёт</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Игра</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Соперник</source>
        <translation>Opponent</translation>
    </message>
    <message>
        <source>Победы</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>Ничьи</source>
        <translation>Drawn</translation>
    </message>
    <message>
        <source>Поражения</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>Очки</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Смотреть</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Точный</source>
        <translation>Perfect</translation>
    </message>
    <message>
        <source>Сильный</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Средний</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Лёгкий</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Новичок</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Два игрока</source>
        <translation>Two players</translation>
    </message>
    <message>
        <source>С ботом: %1</source>
        <translation>Bot: %1</translation>
    </message>
    <message>
        <source>По сети</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>другая версия</source>
        <translation>other version</translation>
    </message>
    <message>
        <source>слишком велика</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>не читается</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>повреждена</source>
        <translation>damaged</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 (прерван)</source>
        <translation>%1 (broken off)</translation>
    </message>
    <message>
        <source>Записей нет: каждый сыгранный матч записывается сам.</source>
        <translation>No replays yet: every match played is recorded by itself.</translation>
    </message>
    <message>
        <source>Показаны %1 новейших записей из %2.</source>
        <translation>Showing the %1 newest of %2 replays.</translation>
    </message>
    <message>
        <source>Матч не окончен: смотреть записи можно после него.</source>
        <translation>A match is still under way: replays can be watched after it.</translation>
    </message>
    <message>
        <source>Бот: %1</source>
        <translation>Bot: %1</translation>
    </message>
    <message>
        <source>По сети: %1</source>
        <translation>Network: %1</translation>
    </message>
    <message>
        <source>Сыгранных матчей пока нет.</source>
        <translation>No matches played yet.</translation>
    </message>
    <message>
        <source>Очки: выигранные и проигранные; за одной клавиатурой — игрока 1.</source>
        <translation>Points: won and lost; at one keyboard, player 1&apos;s.</translation>
    </message>
    <message>
        <source>%1 — %2, %3</source>
        <translation>%1 — %2, %3</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Под своим названием запись хранится, пока её не удалят:</source>
        <translation>Under a name of its own a replay is kept until it is deleted:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>В названии не осталось ничего, чем можно назвать файл.</source>
        <translation>Nothing is left in the name that a file can be called.</translation>
    </message>
    <message>
        <source>Запись «%1» уже есть: выберите другое название.</source>
        <translation>A replay “%1” exists already: choose another name.</translation>
    </message>
    <message>
        <source>Запись не переименовывается: %1</source>
        <translation>The replay cannot be renamed: %1</translation>
    </message>
    <message>
        <source>Удалить запись от %1?</source>
        <translation>Delete the replay of %1?</translation>
    </message>
    <message>
        <source>Удаление</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Запись не удаляется: %1</source>
        <translation>The replay cannot be deleted: %1</translation>
    </message>
</context>
<context>
    <name>ScorePanel</name>
    <message>
        <source>Игрок 1</source>
        <translation>Player 1</translation>
    </message>
    <message>
        <source>Игрок 2</source>
        <translation>Player 2</translation>
    </message>
</context>
<context>
    <name>TitleWindow</name>
    <message>
        <source>Новая игра</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Создатели</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите выйти?</source>
        <translation>Are you sure you want to exit?</translation>
    </message>
    <message>
        <source>Записи</source>
        <translation>Replays</translation>
    </message>
</context>
<context>
    <name>net::Session</name>
    <message>
        <source>Не удалось открыть порт %1: он занят или недоступен.</source>
        <translation>Could not open port %1: it is in use or not available.</translation>
    </message>
    <message>
        <source>Неверный адрес: %1</source>
        <translation>Invalid address: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть сетевое соединение.</source>
        <translation>Could not open a network connection.</translation>
    </message>
</context>
<context>
    <name>net::Trouble</name>
    <message>
        <source>Неверный код игры.</source>
        <translation>Wrong game code.</translation>
    </message>
    <message>
        <source>У другого игрока другая версия игры.</source>
        <translation>The other player has another version of the game.</translation>
    </message>
    <message>
        <source>К этой игре уже подключился другой игрок.</source>
        <translation>Another player has already joined this game.</translation>
    </message>
    <message>
        <source>По этому адресу игра не отвечает.</source>
        <translation>No game answers at this address.</translation>
    </message>
    <message>
        <source>Соединение потеряно</source>
        <translation>The connection is lost</translation>
    </message>
    <message>
        <source>Хозяин игры отменил её.</source>
        <translation>The host has cancelled the game.</translation>
    </message>
    <message>
        <source>Второй игрок вышел из игры.</source>
        <translation>The other player has left the game.</translation>
    </message>
</context>
<context>
    <name>netplay::NetworkMatch</name>
    <message>
        <source>Игры разошлись: матч остановлен.</source>
        <translation>The two games went apart: the match is stopped.</translation>
    </message>
    <message>
        <source>Ждём второго игрока…</source>
        <translation>Waiting for the other player…</translation>
    </message>
    <message>
        <source>Сыграть ещё раз с тем же игроком?</source>
        <translation>Play again with the same player?</translation>
    </message>
    <message>
        <source>Ещё раз</source>
        <translation>Play again</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Второй игрок не хочет играть ещё раз.</source>
        <translation>The other player does not want to play again.</translation>
    </message>
</context>
<context>
    <name>platform::Box</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>settings::keyName</name>
    <message>
        <source>Стрелка вверх</source>
        <translation>Up arrow</translation>
    </message>
    <message>
        <source>Стрелка вниз</source>
        <translation>Down arrow</translation>
    </message>
    <message>
        <source>Стрелка влево</source>
        <translation>Left arrow</translation>
    </message>
    <message>
        <source>Стрелка вправо</source>
        <translation>Right arrow</translation>
    </message>
    <message>
        <source>точка</source>
        <translation>full stop</translation>
    </message>
    <message>
        <source>запятая</source>
        <translation>comma</translation>
    </message>
    <message>
        <source>точка с запятой</source>
        <translation>semicolon</translation>
    </message>
    <message>
        <source>двоеточие</source>
        <translation>colon</translation>
    </message>
    <message>
        <source>апостроф</source>
        <translation>apostrophe</translation>
    </message>
    <message>
        <source>кавычки</source>
        <translation>double quote</translation>
    </message>
    <message>
        <source>обратный апостроф</source>
        <translation>backquote</translation>
    </message>
    <message>
        <source>минус</source>
        <translation>minus</translation>
    </message>
    <message>
        <source>косая черта</source>
        <translation>slash</translation>
    </message>
    <message>
        <source>обратная косая черта</source>
        <translation>backslash</translation>
    </message>
    <message>
        <source>Пробел</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>код 127</source>
        <translation>code 127</translation>
    </message>
</context>
</TS>
