<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AboutClass</name>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body style=&quot;font-size:10pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px;&quot;&gt;Programm for monitoring &lt;a href=&quot;%1&quot;&gt;&lt;span style=&quot;font-weight:600; text-decoration:underline; color:#0000ff;&quot;&gt;Nagios&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style=&quot;font-size:10pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px;&quot;&gt;Программа для мониторинга &lt;a href=&quot;%1&quot;&gt;&lt;span style=&quot;font-weight:600; text-decoration:underline; color:#0000ff;&quot;&gt;Nagios&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Wardlet v </source>
        <translation>Wardlet версия </translation>
    </message>
    <message>
        <source>Author: %1</source>
        <translation>Автор: %1</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body style=&quot;font-size:10pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px;&quot;&gt;Web page:&lt;span style=&quot;font-weight:600;&quot;&gt; &lt;/span&gt;&lt;a href=&quot;%1&quot;&gt;&lt;span style=&quot;font-weight:600; text-decoration:underline; color:#0000ff;&quot;&gt;%2&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style=&quot;font-size:10pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px;&quot;&gt;Веб-страница:&lt;span style=&quot;font-weight:600;&quot;&gt; &lt;/span&gt;&lt;a href=&quot;%1&quot;&gt;&lt;span style=&quot;font-weight:600; text-decoration:underline; color:#0000ff;&quot;&gt;%2&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Release date: </source>
        <translation>Дата выпуска: </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Request aborted</source>
        <translation>Запрос прерван</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Хост %1 не найден</translation>
    </message>
    <message>
        <source>Invalid HTTP response header</source>
        <translation>Неверный заголовок HTTP-ответа</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Время ожидания соединения истекло</translation>
    </message>
    <message>
        <source>The reply is larger than %1 bytes</source>
        <translation>Ответ больше %1 байт</translation>
    </message>
</context>
<context>
    <name>HttpUpdater</name>
    <message>
        <source>Invalid server address or path to update information.</source>
        <translation>Неверный адрес сервера или путь к информации об обновлениях.</translation>
    </message>
    <message>
        <source>Can&apos;t parse information about updates location.</source>
        <translation>Не удаётся разобрать информацию об обновлениях.</translation>
    </message>
    <message>
        <source>Can&apos;t get information about updates location. Server return HTTP code: </source>
        <translation>Не удаётся получить информацию об обновлениях. Сервер вернул HTTP-код: </translation>
    </message>
    <message>
        <source>Empty local filename for update file.</source>
        <translation>Не задано имя локального файла для обновления.</translation>
    </message>
    <message>
        <source>Can&apos;t create local file to store update.</source>
        <translation>Не удаётся создать локальный файл для сохранения обновления.</translation>
    </message>
    <message>
        <source>Server response code: </source>
        <translation>Код ответа сервера: </translation>
    </message>
</context>
<context>
    <name>InformationWindow</name>
    <message>
        <source> Hostname:</source>
        <translation> Имя хоста:</translation>
    </message>
    <message>
        <source> Name of service:</source>
        <translation> Имя сервиса:</translation>
    </message>
    <message>
        <source>Wardlet: change of status</source>
        <translation>Wardlet: смена статуса</translation>
    </message>
</context>
<context>
    <name>InformationWindowClass</name>
    <message>
        <source> Status:</source>
        <translation> Состояние:</translation>
    </message>
    <message>
        <source> Time:</source>
        <translation> Время:</translation>
    </message>
    <message>
        <source>Close automatically</source>
        <translation>Закрыть автоматически</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
</context>
<context>
    <name>RenameProfile</name>
    <message>
        <source>Wardlet: configuration error</source>
        <translation>Wardlet: сбой настроек</translation>
    </message>
    <message>
        <source>Profile name can&apos;t be empty.</source>
        <translation>Имя профиля не может быть пустым.</translation>
    </message>
</context>
<context>
    <name>RenameProfileClass</name>
    <message>
        <source>Enter new profile name...</source>
        <translation>Введите новое имя профиля...</translation>
    </message>
</context>
<context>
    <name>ServerSession</name>
    <message>
        <source>HTTP error ocurred: connection is timed out.
Monitoring for this profile is impossible.</source>
        <translation>Ошибка HTTP: истекло время ожидания соединения.
Мониторинг по этому профилю невозможен.</translation>
    </message>
    <message>
        <source>HTTP error ocurred: server &apos;</source>
        <translation>Ошибка HTTP: сервер &apos;</translation>
    </message>
    <message>
        <source>&apos; return error </source>
        <translation>&apos; вернул ошибку </translation>
    </message>
    <message>
        <source>Monitoring for this profile is impossible.</source>
        <translation>Мониторинг по этому профилю невозможен.</translation>
    </message>
    <message>
        <source>During the execution of the query
an error occurred:
</source>
        <translation>При выполнении запроса
произошла ошибка:
</translation>
    </message>
    <message>
        <source>HTTP error ocurred: invalid password or username.
Monitoring for this profile is impossible.</source>
        <translation>Ошибка HTTP: неверный пароль или имя пользователя.
Мониторинг по этому профилю невозможен.</translation>
    </message>
    <message>
        <source>HTTP error ocurred: unidentified error.
Monitoring for this profile is impossible.</source>
        <translation>Ошибка HTTP: неопознанная ошибка.
Мониторинг по этому профилю невозможен.</translation>
    </message>
    <message>
        <source>Server certificate </source>
        <translation>Сертификат сервера </translation>
    </message>
    <message>
        <source> contains the following errors:
</source>
        <translation> содержит следующие ошибки:
</translation>
    </message>
    <message>
        <source>Profile &apos;</source>
        <translation>Профиль &apos;</translation>
    </message>
    <message>
        <source>Connection with the server is established.</source>
        <translation>Соединение с сервером установлено.</translation>
    </message>
    <message>
        <source>On the tab &quot;Misc&quot; in configuration window, you can allow SSL certificates which contain errors.
</source>
        <translation>На вкладке &quot;Разное&quot; окна настройки можно разрешить SSL-сертификаты, содержащие ошибки.
</translation>
    </message>
</context>
<context>
    <name>UrlOpener</name>
    <message>
        <source>Wardlet: warning</source>
        <translation>Wardlet: внимание</translation>
    </message>
    <message>
        <source>The address could not be opened:
%1</source>
        <translation>Не удалось открыть адрес:
%1</translation>
    </message>
</context>
<context>
    <name>Wardlet</name>
    <message numerus="yes">
        <source>Incorrect regular expression(s) in the list of hosts: </source>
        <translation>
            <numerusform>Неверное регулярное выражение в списке хостов: </numerusform>
            <numerusform>Неверные регулярные выражения в списке хостов: </numerusform>
            <numerusform>Неверные регулярные выражения в списке хостов: </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Incorrect regular expression(s) in the list of services: </source>
        <translation>
            <numerusform>Неверное регулярное выражение в списке сервисов: </numerusform>
            <numerusform>Неверные регулярные выражения в списке сервисов: </numerusform>
            <numerusform>Неверные регулярные выражения в списке сервисов: </numerusform>
        </translation>
    </message>
    <message>
        <source>&lt;font&gt;You can obtain the necessary libraries for work using HTTPS can &lt;a href=&apos;</source>
        <translation>&lt;font&gt;Необходимые для работы по HTTPS библиотеки можно получить &lt;a href=&apos;</translation>
    </message>
    <message>
        <source>&apos;&gt;here&lt;/a&gt;.The work using HTTPS is impossible now.&lt;/font&gt;</source>
        <translation>&apos;&gt;здесь&lt;/a&gt;. Работа по HTTPS сейчас невозможна.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Profile name can&apos;t be empty.</source>
        <translation>Имя профиля не может быть пустым.</translation>
    </message>
    <message>
        <source>No server address of Nagios found.</source>
        <translation>Не указан адрес сервера Nagios.</translation>
    </message>
    <message>
        <source>Invalid server port number Nagios: </source>
        <translation>Неверный номер порта сервера Nagios: </translation>
    </message>
    <message>
        <source>Invalid server port number Nagios.</source>
        <translation>Неверный номер порта сервера Nagios.</translation>
    </message>
    <message>
        <source>No request for the status of hosts.</source>
        <translation>Не указан запрос состояния хостов.</translation>
    </message>
    <message>
        <source>No request for the status of services.</source>
        <translation>Не указан запрос состояния сервисов.</translation>
    </message>
    <message>
        <source>Not specified HTTP username.</source>
        <translation>Не указано имя пользователя HTTP.</translation>
    </message>
    <message>
        <source>Not specified HTTP password.</source>
        <translation>Не указан пароль HTTP.</translation>
    </message>
    <message>
        <source>Not a valid regular expression to analyze the status of hosts.</source>
        <translation>Неверное регулярное выражение для анализа состояния хостов.</translation>
    </message>
    <message>
        <source>Not a valid regular expression to analyze the status of services.</source>
        <translation>Неверное регулярное выражение для анализа состояния сервисов.</translation>
    </message>
    <message>
        <source>Not specified no status for the host!</source>
        <translation>Не указано ни одного состояния хоста!</translation>
    </message>
    <message>
        <source>Not specified no status for the service!</source>
        <translation>Не указано ни одного состояния сервиса!</translation>
    </message>
    <message>
        <source>&lt;empty name&gt;</source>
        <translation>&lt;пустое имя&gt;</translation>
    </message>
    <message>
        <source>Profile &apos;</source>
        <translation>Профиль &apos;</translation>
    </message>
    <message>
        <source>Wardlet: configuration error</source>
        <translation>Wardlet: сбой настроек</translation>
    </message>
    <message>
        <source>Wardlet: warning</source>
        <translation>Wardlet: внимание</translation>
    </message>
    <message>
        <source>Server port is not specified and will be installed in the default.</source>
        <translation>Порт сервера не указан и будет установлен по умолчанию.</translation>
    </message>
    <message>
        <source>The settings file could not be read, so the default configuration replaces it. The unreadable file is kept as:
%1</source>
        <translation>Файл настроек не удалось прочитать, поэтому он заменён конфигурацией по умолчанию. Нечитаемый файл сохранён как:
%1</translation>
    </message>
    <message>
        <source>Server &lt;</source>
        <translation>Сервер &lt;</translation>
    </message>
    <message>
        <source>Old configuration is found but is incorrect. Please reconfigure programm.</source>
        <translation>Найдена старая конфигурация, но она некорректна. Пожалуйста, настройте программу заново.</translation>
    </message>
    <message>
        <source>Host with name &quot;</source>
        <translation>Хост с именем &quot;</translation>
    </message>
    <message>
        <source>&quot; was already added to the list.</source>
        <translation>&quot; уже добавлен в список.</translation>
    </message>
    <message>
        <source>Service &quot;</source>
        <translation>Сервис &quot;</translation>
    </message>
    <message>
        <source>Wardlet: error</source>
        <translation>Wardlet: ошибка</translation>
    </message>
    <message>
        <source>Active profiles is not found.</source>
        <translation>Активные профили не найдены.</translation>
    </message>
    <message>
        <source>Wardlet: configuration changed</source>
        <translation>Wardlet: конфигурация изменена</translation>
    </message>
    <message>
        <source>Configuration of profile &apos;%1&apos; was changed. Save changes?</source>
        <translation>Конфигурация профиля &apos;%1&apos; была изменена. Сохранить изменения?</translation>
    </message>
    <message>
        <source>Enter new profile name</source>
        <translation>Имя нового профиля</translation>
    </message>
    <message>
        <source>Profile name &apos;%1&apos; is already exist.
Please enter another name.</source>
        <translation>Профиль с именем &apos;%1&apos; уже существует.
Пожалуйста, введите другое имя.</translation>
    </message>
    <message>
        <source>Enter new name for profile &apos;</source>
        <translation>Введите новое имя для профиля &apos;</translation>
    </message>
    <message>
        <source>Can&apos;t find profile with name &apos;%1&apos; in configuration.</source>
        <translation>Профиль с именем &apos;%1&apos; не найден в конфигурации.</translation>
    </message>
    <message>
        <source>Wardlet: changing configuration</source>
        <translation>Wardlet: изменение конфигурации</translation>
    </message>
    <message>
        <source>This action will set default configuration for profile &apos;%1&apos;. Confirm?</source>
        <translation>Это действие установит настройки по умолчанию для профиля &apos;%1&apos;. Подтверждаете?</translation>
    </message>
    <message>
        <source>Really delete profile &apos;%1&apos;? This operation can&apos;t be undone.</source>
        <translation>Действительно удалить профиль &apos;%1&apos;? Эту операцию нельзя отменить.</translation>
    </message>
    <message>
        <source>Wardlet</source>
        <translation>Wardlet</translation>
    </message>
    <message>
        <source>No profiles of Nagios servers found. Please add a profile.</source>
        <translation>Профили серверов Nagios не найдены. Пожалуйста, добавьте профиль.</translation>
    </message>
    <message>
        <source>Default configuration is created but can&apos;t be read.</source>
        <translation>Конфигурация по умолчанию создана, но не может быть прочитана.</translation>
    </message>
    <message>
        <source>Wardlet: configuration error.</source>
        <translation>Wardlet: сбой настроек.</translation>
    </message>
    <message>
        <source>No profile configurations can be found. Please configure programm before using.</source>
        <translation>Не найдено ни одного профиля. Пожалуйста, настройте программу перед использованием.</translation>
    </message>
    <message>
        <source>Can&apos;t launch any server profile.</source>
        <translation>Не удалось запустить ни один профиль сервера.</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Имя: </translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>Статус: </translation>
    </message>
    <message>
        <source>Change status of </source>
        <translation>Изменение статуса </translation>
    </message>
    <message>
        <source>host</source>
        <translation>хоста</translation>
    </message>
    <message>
        <source>service</source>
        <translation>сервиса</translation>
    </message>
    <message>
        <source>No active profiles found. Click here to open configuration.</source>
        <translation>Активные профили не найдены. Щёлкните здесь, чтобы открыть настройки.</translation>
    </message>
    <message>
        <source>Down hosts: </source>
        <translation>Недоступные хосты: </translation>
    </message>
    <message>
        <source>Problem services: </source>
        <translation>Проблемные сервисы: </translation>
    </message>
    <message>
        <source>      &lt; monitoring disabled &gt;</source>
        <translation>      &lt; мониторинг отключён &gt;</translation>
    </message>
    <message>
        <source>   &lt; monitoring is impossible &gt;</source>
        <translation>   &lt; мониторинг невозможен &gt;</translation>
    </message>
    <message>
        <source>      &lt; empty &gt;</source>
        <translation>      &lt; пусто &gt;</translation>
    </message>
    <message>
        <source>
Active profiles: </source>
        <translation>
Активных профилей: </translation>
    </message>
    <message>
        <source>
Hosts down count: </source>
        <translation>
Недоступных хостов: </translation>
    </message>
    <message>
        <source>
Problem services: </source>
        <translation>
Проблемных сервисов: </translation>
    </message>
    <message>
        <source>
Last update: </source>
        <translation>
Последнее обновление: </translation>
    </message>
    <message>
        <source>
No active profiles found.</source>
        <translation>
Активные профили не найдены.</translation>
    </message>
    <message>
        <source>Wardlet: information</source>
        <translation>Wardlet: информация</translation>
    </message>
    <message>
        <source>
&quot;Yes&quot; - terminate programm&apos;s execution.
&quot;No&quot; - continue programm&apos;s execution without changing configuration.
&quot;Cancel&quot; - open settings.</source>
        <translation>
&quot;Да&quot; - завершить работу программы.
&quot;Нет&quot; - продолжить работу программы без изменения настроек.
&quot;Отмена&quot; - открыть настройки.</translation>
    </message>
    <message>
        <source>Can&apos;t get information about latest version: &apos;</source>
        <translation>Не удалось получить сведения о последней версии: &apos;</translation>
    </message>
    <message>
        <source>You are using the latest stable version of the program.</source>
        <translation>Вы используете последнюю стабильную версию программы.</translation>
    </message>
    <message>
        <source>&lt;font&gt;New version of programm is available: </source>
        <translation>&lt;font&gt;Доступна новая версия программы: </translation>
    </message>
    <message>
        <source>&lt;br&gt;Current version: </source>
        <translation>&lt;br&gt;Текущая версия: </translation>
    </message>
    <message>
        <source>&lt;br&gt;Click &lt;a href=&apos;</source>
        <translation>&lt;br&gt;Нажмите &lt;a href=&apos;</translation>
    </message>
    <message>
        <source>&apos;&gt;here&lt;/a&gt; for download.&lt;/font&gt;</source>
        <translation>&apos;&gt;здесь&lt;/a&gt;, чтобы загрузить.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>the key file %1 does not exist.</source>
        <translation>файл ключа %1 не существует.</translation>
    </message>
    <message>
        <source>the key file %1 cannot be created.</source>
        <translation>файл ключа %1 не удаётся создать.</translation>
    </message>
    <message>
        <source>the key file %1 cannot be read.</source>
        <translation>файл ключа %1 не удаётся прочитать.</translation>
    </message>
    <message>
        <source>the key file %1 is damaged: it must hold exactly %2 bytes.</source>
        <translation>файл ключа %1 повреждён: в нём должно быть ровно %2 байт.</translation>
    </message>
    <message>
        <source>the encryption library cannot be started.</source>
        <translation>не удаётся запустить библиотеку шифрования.</translation>
    </message>
    <message>
        <source>the stored value does not match the key file %1: it was stored with another key or is damaged.</source>
        <translation>сохранённое значение не подходит к файлу ключа %1: оно сохранено с другим ключом или повреждено.</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be written. The change was not saved.</source>
        <translation>Не удаётся записать файл настроек %1. Изменение не сохранено.</translation>
    </message>
    <message>
        <source>The stored HTTP password of these profiles cannot be read, so none is sent for them:</source>
        <translation>Сохранённый HTTP-пароль этих профилей не удаётся прочитать, поэтому для них пароль не отправляется:</translation>
    </message>
    <message>
        <source>Enter the password again and save the profile: it is then stored anew. Until then the stored value is kept unchanged.</source>
        <translation>Введите пароль заново и сохраните профиль: тогда он будет сохранён заново. До этого сохранённое значение остаётся без изменений.</translation>
    </message>
    <message>
        <source>The HTTP password of these profiles could not be stored, so the value stored before is kept:</source>
        <translation>HTTP-пароль этих профилей не удалось сохранить, поэтому оставлено прежнее сохранённое значение:</translation>
    </message>
    <message>
        <source>Once the key file is put right, enter the password again and save the profile.</source>
        <translation>Когда файл ключа будет исправлен, введите пароль заново и сохраните профиль.</translation>
    </message>
    <message>
        <source>The settings file holds server profiles but no general settings, so the default configuration is written into it and the profiles are no longer read. A copy with every profile is kept as:
%1</source>
        <translation>Файл настроек содержит профили серверов, но не общие настройки, поэтому в него записана конфигурация по умолчанию и профили больше не читаются. Копия со всеми профилями сохранена как:
%1</translation>
    </message>
</context>
<context>
    <name>WardletClass</name>
    <message>
        <source>Wardlet</source>
        <translation>Wardlet</translation>
    </message>
    <message>
        <source>Servers settings</source>
        <translation>Настройки серверов</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Профиль:</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>включён</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Server address:</source>
        <translation>Адрес сервера:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Порт:</translation>
    </message>
    <message>
        <source>99999; </source>
        <translation>99999; </translation>
    </message>
    <message>
        <source>Request period:</source>
        <translation>Период опроса:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <source>Connect using a secure connection (HTTPS)</source>
        <translation>Подключаться по защищённому соединению (HTTPS)</translation>
    </message>
    <message>
        <source>Automatically close the message in:</source>
        <translation>Автоматически закрывать сообщение через:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>минут</translation>
    </message>
    <message>
        <source>Use the following executable directory:</source>
        <translation>Использовать следующий каталог CGI-программ:</translation>
    </message>
    <message>
        <source>Use the following query for host:</source>
        <translation>Использовать следующий запрос для хостов:</translation>
    </message>
    <message>
        <source>Use the following query for services:</source>
        <translation>Использовать следующий запрос для сервисов:</translation>
    </message>
    <message>
        <source>Use HTTP authentication</source>
        <translation>Использовать HTTP-аутентификацию</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Имя пользователя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Filtering hosts</source>
        <translation>Фильтрация хостов</translation>
    </message>
    <message>
        <source>Notify about changes in status of</source>
        <translation>Сообщать об изменении состояния</translation>
    </message>
    <message>
        <source>all hosts except specified</source>
        <translation>всех хостов, кроме указанных</translation>
    </message>
    <message>
        <source>only specified hosts</source>
        <translation>только указанных хостов</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Use regular expressions for filtering hosts information</source>
        <translation>Использовать регулярные выражения для фильтрации хостов</translation>
    </message>
    <message>
        <source>Filtering service</source>
        <translation>Фильтрация сервисов</translation>
    </message>
    <message>
        <source>all services except specified</source>
        <translation>всех сервисов, кроме указанных</translation>
    </message>
    <message>
        <source>only specified services</source>
        <translation>только указанных сервисов</translation>
    </message>
    <message>
        <source>Use regular expressions for filtering services information</source>
        <translation>Использовать регулярные выражения для фильтрации сервисов</translation>
    </message>
    <message>
        <source>Statuses</source>
        <translation>Состояния</translation>
    </message>
    <message>
        <source> Basic Configuration - specify the statuses that need to be notified of</source>
        <translation> Базовая настройка - укажите состояния, о которых нужно сообщать</translation>
    </message>
    <message>
        <source>Host Status:</source>
        <translation>Состояние хоста:</translation>
    </message>
    <message>
        <source>HOSTDOWN</source>
        <translation>HOSTDOWN</translation>
    </message>
    <message>
        <source>HOSTUNREACHABLE</source>
        <translation>HOSTUNREACHABLE</translation>
    </message>
    <message>
        <source>Service Status:</source>
        <translation>Состояние сервиса:</translation>
    </message>
    <message>
        <source>CRITICAL</source>
        <translation>CRITICAL</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>UNKNOWN</translation>
    </message>
    <message>
        <source>Advanced Configuration</source>
        <translation>Расширенная настройка</translation>
    </message>
    <message>
        <source>Set up a regular expression to analyze the status of hosts:</source>
        <translation>Задать регулярное выражение для разбора состояния хостов:</translation>
    </message>
    <message>
        <source>Numbers of coincidences of the regular expression:</source>
        <translation>Номера совпадений регулярного выражения:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>0; </source>
        <translation>0; </translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Ссылка:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Set up a regular expression to analyze the status of services:</source>
        <translation>Задать регулярное выражение для разбора состояния сервисов:</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Разное</translation>
    </message>
    <message>
        <source>Различные конфигурационные параметры</source>
        <translation>Различные конфигурационные параметры</translation>
    </message>
    <message>
        <source>Monitoring of hosts</source>
        <translation>Мониторинг хостов</translation>
    </message>
    <message>
        <source>Show message about changing the status of hosts</source>
        <translation>Показывать сообщения об изменении состояния хостов</translation>
    </message>
    <message>
        <source>Monitoring of services</source>
        <translation>Мониторинг сервисов</translation>
    </message>
    <message>
        <source>Show messages about changing the status of services</source>
        <translation>Показывать сообщения об изменении состояния сервисов</translation>
    </message>
    <message>
        <source>Popup messages always on top</source>
        <translation>Всплывающие сообщения поверх всех окон</translation>
    </message>
    <message>
        <source>Use tray instead of the message popups</source>
        <translation>Сообщения в системном лотке вместо всплывающих окон</translation>
    </message>
    <message>
        <source>Open page object when you click on the message tray</source>
        <translation>Открывать страницу объекта по щелчку на сообщении в лотке</translation>
    </message>
    <message>
        <source>Icon in system tray flashes on status change</source>
        <translation>Значок в системном лотке мигает при изменении состояния</translation>
    </message>
    <message>
        <source>Disable sounds</source>
        <translation>Отключить звуки</translation>
    </message>
    <message>
        <source> SSL (HTTPS) </source>
        <translation> SSL (HTTPS) </translation>
    </message>
    <message>
        <source>Reject SSL certificates with errors</source>
        <translation>Отклонять SSL-сертификаты с ошибками</translation>
    </message>
    <message>
        <source>Accept certificates with errors</source>
        <translation>Принимать сертификаты с ошибками</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>Avoid the overlapping of popup messages</source>
        <translation>Не допускать перекрытия всплывающих сообщений</translation>
    </message>
    <message>
        <source>Disable localization</source>
        <translation>Отключить локализацию</translation>
    </message>
    <message>
        <source>Disable auto update</source>
        <translation>Отключить автообновление</translation>
    </message>
    <message>
        <source> Clicking on the icon in the tray </source>
        <translation> Щелчок по значку в системном лотке </translation>
    </message>
    <message>
        <source>Left button - menu for the hosts and services</source>
        <translation>Левая кнопка - меню хостов и сервисов</translation>
    </message>
    <message>
        <source>Left button - the list of hosts, the middle (wheel) - the list of services</source>
        <translation>Левая кнопка - список хостов, средняя (колесо) - список сервисов</translation>
    </message>
    <message>
        <source>Left button - the list of services, the middle (wheel) - the list of hosts</source>
        <translation>Левая кнопка - список сервисов, средняя (колесо) - список хостов</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>List of down hosts</source>
        <translation>Список недоступных хостов</translation>
    </message>
    <message>
        <source>List of problem services</source>
        <translation>Список проблемных сервисов</translation>
    </message>
    <message>
        <source>         &lt; empty &gt;</source>
        <translation>         &lt; пусто &gt;</translation>
    </message>
    <message>
        <source>&lt; empty &gt;</source>
        <translation>&lt; пусто &gt;</translation>
    </message>
    <message>
        <source>Close all messages</source>
        <translation>Закрыть все сообщения</translation>
    </message>
    <message>
        <source>&lt; monitoring disabled &gt;</source>
        <translation>&lt; мониторинг отключён &gt;</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>New profile</source>
        <translation>Новый профиль</translation>
    </message>
    <message>
        <source>Create new profile</source>
        <translation>Создать новый профиль</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Сохранить профиль</translation>
    </message>
    <message>
        <source>Save current profile</source>
        <translation>Сохранить текущий профиль</translation>
    </message>
    <message>
        <source>Delete profile</source>
        <translation>Удалить профиль</translation>
    </message>
    <message>
        <source>Delete current profile</source>
        <translation>Удалить текущий профиль</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Настройки по умолчанию</translation>
    </message>
    <message>
        <source>Set default settings for current profile</source>
        <translation>Установить настройки по умолчанию для текущего профиля</translation>
    </message>
    <message>
        <source>Rename profile</source>
        <translation>Переименовать профиль</translation>
    </message>
    <message>
        <source>Rename current profile</source>
        <translation>Переименовать текущий профиль</translation>
    </message>
</context>
</TS>
