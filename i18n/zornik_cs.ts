<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="cs_CZ">
<context>
    <name>AfterSnapshotCommand</name>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="52"/>
        <source>Příkaz po snímku nelze rozdělit na slova (neuzavřené uvozovky?): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="74"/>
        <source>Příkaz po snímku skončil pádem: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="76"/>
        <source>Příkaz po snímku skončil s kódem %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="86"/>
        <source>Příkaz po snímku nelze spustit: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveRetention</name>
    <message>
        <location filename="../snapshot/archive_retention.cpp" line="140"/>
        <source>Archiv nelze projít: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../snapshot/archive_retention.cpp" line="184"/>
        <source>Starý snímek archivu nelze smazat: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CameraWatch</name>
    <message>
        <location filename="../capture/camera_watch.cpp" line="208"/>
        <source>Kamera „%1“ opět dodává obraz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../capture/camera_watch.cpp" line="231"/>
        <source>Kamera „%1“ nedodává obraz: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorReporter</name>
    <message>
        <location filename="../app/error_reporter.cpp" line="56"/>
        <source>Od %1 opět funguje.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <location filename="../snapshot/folder_lock.cpp" line="51"/>
        <source>Do složky %1 ukládá snímky jiná spuštěná kopie programu Zornik; tato kopie do ní nic nezapíše, dokud ji ta druhá neuvolní.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <location filename="../settings/folder_picker.cpp" line="15"/>
        <source>Zadaná složka neexistuje. Vytvořit ji?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/folder_picker.cpp" line="40"/>
        <source>Vybrat složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/folder_picker.cpp" line="73"/>
        <source>Potvrzení</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../settings/main_load.cpp" line="48"/>
        <source>V souboru nastavení %1 není hodnota klíče %2 celé číslo (&apos;%3&apos;); platí výchozí hodnota %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="87"/>
        <source>V souboru nastavení %1 obsahuje hodnota klíče %2 nulový znak, který název souboru mít nemůže; platí výchozí hodnota %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="56"/>
        <source>V souboru nastavení %1 je hodnota klíče %2 (%3) mimo rozsah 0 až %4; platí výchozí hodnota %5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_path.cpp" line="67"/>
        <source>%1 je složka, ne soubor nastavení; zadejte soubor, například %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_path.cpp" line="79"/>
        <source>%1 není obyčejný soubor (je to roura, zařízení nebo soket), soubor nastavení to být nemůže.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/program_start.cpp" line="38"/>
        <source>Soubor nastavení %1 neexistuje: platí výchozí nastavení a soubor vznikne při prvním uložení.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <location filename="../snapshot/snapshot.cpp" line="71"/>
        <source>Kamera nedodává obraz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <location filename="../station/station.cpp" line="58"/>
        <source>Snímky se ukládají do %1; Ctrl+C (nebo SIGTERM) program ukončí.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <location filename="../app/system_menu.cpp" line="24"/>
        <source>Obnovit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="25"/>
        <source>Přesunout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="26"/>
        <source>Velikost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="27"/>
        <source>Minimalizovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="28"/>
        <source>Maximalizovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="30"/>
        <source>Zavřít	Alt+F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="35"/>
        <source>Nastaveni</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVideoForm</name>
    <message>
        <location filename="../app/video_form.ui" line="140"/>
        <source>Aktuální snímek:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="178"/>
        <source>Další snímek za</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="223"/>
        <source>Udělej Snimek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="239"/>
        <source>On-line režim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="252"/>
        <source>Vypni kameru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="268"/>
        <source>Zapni kameru</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location filename="../app/countdown.h" line="19"/>
        <source>%1 sekund</source>
        <comment>countdown</comment>
        <translation>
            <numerusform>%1 sekundu</numerusform>
            <numerusform>%1 sekundy</numerusform>
            <numerusform>%1 sekund</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../app/video_form.cpp" line="84"/>
        <source>Kamera je vypnuta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmSet</name>
    <message>
        <location filename="../settings/setting_dialog.ui" line="26"/>
        <source>Zornik - Nastavení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="43"/>
        <source> Hardware </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="55"/>
        <source>Seznam kamer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="74"/>
        <source>Možnosti volby kamery:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="132"/>
        <source> Snímky </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="144"/>
        <source>Složka pro snímky: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="173"/>
        <source>Prcházet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="189"/>
        <source>Jméno snímku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="221"/>
        <source>Velikost razítka: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="250"/>
        <source>px/auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="270"/>
        <source> Interval snimkování  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="282"/>
        <source>Interval:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="314"/>
        <source>sekund</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="334"/>
        <source>Způsob uložení </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="347"/>
        <source>jednotný obrázek (pro web)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="360"/>
        <source>archivovat snímky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="373"/>
        <source>  Další volby  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="385"/>
        <source>Spouštět při startu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="398"/>
        <source>Vždy navrchu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="411"/>
        <source>Příkaz po snímku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="441"/>
        <source> Archiv </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="453"/>
        <source>Ponechat nejvýše: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="482"/>
        <source>snímků, nejvýše</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="511"/>
        <source>dní starých (0 = bez omezení)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="547"/>
        <source>Cíl (složka):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="697"/>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="576"/>
        <location filename="../settings/setting_dialog.ui" line="784"/>
        <source>Uživatel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="877"/>
        <source>Klíč:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="726"/>
        <source>Adresa:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="605"/>
        <source>Soubor s heslem:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="755"/>
        <source>Živý obraz (fps):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="634"/>
        <source>Adresa S3:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="535"/>
        <source>Odesílání</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="663"/>
        <source>Oblast S3:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="685"/>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="813"/>
        <source>Heslo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="835"/>
        <source>beze změny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="908"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="848"/>
        <source>Certifikát:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="927"/>
        <source>Storno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="235"/>
        <source>Interval musí být celé číslo sekund od 0 do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="238"/>
        <source>Velikost razítka musí být auto nebo celé číslo pixelů od 0 do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="240"/>
        <source>Počet snímků archivu musí být celé číslo od 0 do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="243"/>
        <source>Stáří snímků archivu musí být celé číslo dní od 0 do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="245"/>
        <source>Port musí být celé číslo od 0 do 65535 (0 = bez webového serveru)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="248"/>
        <source>Živý obraz musí mít celý počet snímků za sekundu od 0 do %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="262"/>
        <source>%1, „%2“ jím není.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="308"/>
        <source>Systém nedokáže heslo zašifrovat.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <location filename="../upload/secret_file.cpp" line="25"/>
        <location filename="../upload/secret_file.cpp" line="46"/>
        <source>Soubor s heslem %1 nelze číst: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="31"/>
        <source>Soubor s heslem %1 není obyčejný soubor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="35"/>
        <source>Soubor s heslem %1 mohou číst i jiní uživatelé; nastavte mu práva 600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="58"/>
        <source>Soubor s heslem %1 je prázdný</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/transfer.cpp" line="113"/>
        <source>server odpověděl %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/transfer.cpp" line="114"/>
        <source>Soubor %1 nelze odeslat na %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/upload_queue.cpp" line="24"/>
        <source>Frontu odesílání %1 nelze vytvořit: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/upload_queue.cpp" line="56"/>
        <source>Snímek %1 nelze zařadit do fronty odesílání: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/upload_target.cpp" line="22"/>
        <source>Cíl odesílání %1 není platná adresa (ftp://, ftps://, sftp://, http://, https:// nebo s3://)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../upload/upload_target.cpp" line="63"/>
        <source>Adresa S3 %1 není platná adresa http:// nebo https://</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="13"/>
        <source>%1 (k odeslání: %2; %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="18"/>
        <source>%1 (k odeslání: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="87"/>
        <source>Odesílání na %1 opět funguje</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Web</name>
    <message>
        <location filename="../web/status_page.cpp" line="13"/>
        <source>běží</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="14"/>
        <source>ztracena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="15"/>
        <source>vypnuta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="16"/>
        <source>nenalezena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="17"/>
        <source>zatím žádný</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="18"/>
        <source>žádné</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="19"/>
        <source>Program neodpovídá.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="30"/>
        <source>cs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="51"/>
        <source>Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="53"/>
        <source>Stav kamery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="55"/>
        <source>Poslední snímek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="57"/>
        <source>Snímků od spuštění</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="59"/>
        <source>Chyby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="87"/>
        <source>Webový server nemůže použít certifikát %1 s klíčem %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="108"/>
        <source>Webový server nemůže naslouchat na adrese %1: není to adresa IPv4 ani IPv6.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="120"/>
        <source>Webový server nemůže naslouchat na %1, port %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
