<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="cs_CZ">
<context>
    <name>AfterSnapshotCommand</name>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="52"/>
        <source>Příkaz po snímku nelze rozdělit na slova (neuzavřené uvozovky?): %1</source>
        <translation>The command after a snapshot cannot be split into words (unclosed quotes?): %1</translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="74"/>
        <source>Příkaz po snímku skončil pádem: %1</source>
        <translation>The command after a snapshot crashed: %1</translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="76"/>
        <source>Příkaz po snímku skončil s kódem %1: %2</source>
        <translation>The command after a snapshot ended with code %1: %2</translation>
    </message>
    <message>
        <location filename="../snapshot/after_snapshot_command.cpp" line="86"/>
        <source>Příkaz po snímku nelze spustit: %1: %2</source>
        <translation>The command after a snapshot cannot be started: %1: %2</translation>
    </message>
</context>
<context>
    <name>ArchiveRetention</name>
    <message>
        <location filename="../snapshot/archive_retention.cpp" line="140"/>
        <source>Archiv nelze projít: %1: %2</source>
        <translation>The archive cannot be listed: %1: %2</translation>
    </message>
    <message>
        <location filename="../snapshot/archive_retention.cpp" line="184"/>
        <source>Starý snímek archivu nelze smazat: %1: %2</source>
        <translation>An old archive image cannot be deleted: %1: %2</translation>
    </message>
</context>
<context>
    <name>CameraControls</name>
    <message>
        <location filename="../capture/camera_controls.cpp" line="94"/>
        <source>Kamera nemá ovládací prvky (není to zařízení V4L2).</source>
        <translation>The camera has no controls (it is no V4L2 device).</translation>
    </message>
    <message>
        <location filename="../capture/camera_controls.cpp" line="112"/>
        <source>Kamera odmítla hodnotu %1 pro „%2“: %3</source>
        <translation>The camera refused the value %1 for “%2”: %3</translation>
    </message>
    <message>
        <location filename="../capture/camera_controls.cpp" line="143"/>
        <source>Kamera nemá ovládací prvek %1 uložený v nastavení.</source>
        <translation>The camera has no control %1 stored in the settings.</translation>
    </message>
    <message>
        <location filename="../capture/camera_controls.cpp" line="152"/>
        <source>Kamera změnila hodnotu „%1“ z %2 na %3.</source>
        <translation>The camera changed “%1” from %2 to %3.</translation>
    </message>
    <message>
        <location filename="../capture/v4l2_controls.cpp" line="66"/>
        <source>Ovládací prvky kamery %1 nelze otevřít: %2</source>
        <translation>The controls of camera %1 cannot be opened: %2</translation>
    </message>
</context>
<context>
    <name>CameraWatch</name>
    <message>
        <location filename="../capture/camera_watch.cpp" line="208"/>
        <source>Kamera „%1“ opět dodává obraz.</source>
        <translation>Camera “%1” delivers a picture again.</translation>
    </message>
    <message>
        <location filename="../capture/camera_watch.cpp" line="231"/>
        <source>Kamera „%1“ nedodává obraz: %2</source>
        <translation>Camera “%1” delivers no picture: %2</translation>
    </message>
</context>
<context>
    <name>ControlsCommand</name>
    <message>
        <location filename="../app/controls_command.cpp" line="52"/>
        <source>, po %1</source>
        <translation>, in steps of %1</translation>
    </message>
    <message>
        <location filename="../app/controls_command.cpp" line="64"/>
        <source>--control %1: chybí NÁZEV=HODNOTA (například brightness=160).</source>
        <translation>--control %1: NAME=VALUE is missing (for example brightness=160).</translation>
    </message>
    <message>
        <location filename="../app/controls_command.cpp" line="70"/>
        <source>Kamera nemá ovládací prvek „%1“; zornik --controls vypíše, které má.</source>
        <translation>The camera has no control “%1”; zornik --controls lists those it has.</translation>
    </message>
    <message>
        <location filename="../app/controls_command.cpp" line="75"/>
        <source>„%1“ je tlačítko bez hodnoty; nelze je uložit.</source>
        <translation>“%1” is a button without a value; it cannot be stored.</translation>
    </message>
    <message>
        <location filename="../app/controls_command.cpp" line="81"/>
        <source>Hodnota „%1“ pro „%2“ není platná; prvek bere %3.</source>
        <translation>The value “%1” for “%2” is not valid; it takes %3.</translation>
    </message>
    <message>
        <location filename="../app/controls_command.cpp" line="106"/>
        <source>Kamera z nastavení (č. %1) není připojena.</source>
        <translation>The camera of the settings (no. %1) is not connected.</translation>
    </message>
</context>
<context>
    <name>ErrorReporter</name>
    <message>
        <location filename="../app/error_reporter.cpp" line="56"/>
        <source>Od %1 opět funguje.</source>
        <translation>Since %1 it works again.</translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <location filename="../snapshot/folder_lock.cpp" line="51"/>
        <source>Do složky %1 ukládá snímky jiná spuštěná kopie programu Zornik; tato kopie do ní nic nezapíše, dokud ji ta druhá neuvolní.</source>
        <translation>Another running copy of Zornik saves its snapshots into the folder %1; this copy writes nothing there until the other one lets it go.</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <location filename="../settings/folder_picker.cpp" line="15"/>
        <source>Zadaná složka neexistuje. Vytvořit ji?</source>
        <translation>The specified directory does not exist. Create it?</translation>
    </message>
    <message>
        <location filename="../settings/folder_picker.cpp" line="40"/>
        <source>Vybrat složku</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <location filename="../settings/folder_picker.cpp" line="73"/>
        <source>Potvrzení</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>PictureControlsDialog</name>
    <message>
        <location filename="../settings/picture_controls_dialog.cpp" line="33"/>
        <source>Obraz</source>
        <translation>Picture</translation>
    </message>
    <message>
        <location filename="../settings/picture_controls_dialog.cpp" line="39"/>
        <source>Kamera nemá žádné ovládací prvky.</source>
        <translation>The camera has no controls.</translation>
    </message>
    <message>
        <location filename="../settings/picture_controls_dialog.cpp" line="92"/>
        <source>&amp;Výchozí</source>
        <translation>&amp;Defaults</translation>
    </message>
    <message>
        <location filename="../settings/picture_controls_dialog.cpp" line="93"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../settings/picture_controls_dialog.cpp" line="94"/>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../settings/main_load.cpp" line="94"/>
        <source>V souboru nastavení %1 není hodnota klíče %2 celé číslo (&apos;%3&apos;); platí výchozí hodnota %4.</source>
        <translation>In the settings file %1 the value of the key %2 is not a whole number (&apos;%3&apos;); the default %4 applies.</translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="133"/>
        <source>V souboru nastavení %1 není hodnota klíče %2 známé místo (&apos;%3&apos;); platí výchozí hodnota %4.</source>
        <translation>In the settings file %1 the value of the key %2 is not a known place (&apos;%3&apos;); the default %4 applies.</translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="142"/>
        <source>V souboru nastavení %1 není hodnota klíče %2 (&apos;%3&apos;) povolená (%4); platí výchozí hodnota %5.</source>
        <translation>In the settings file %1 the value of the key %2 (&apos;%3&apos;) is not allowed (%4); the default %5 applies.</translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="173"/>
        <source>V souboru nastavení %1 obsahuje hodnota klíče %2 nulový znak, který název souboru mít nemůže; platí výchozí hodnota %3.</source>
        <translation>In the settings file %1 the value of the key %2 holds a NUL character, which no file name can hold; the default %3 applies.</translation>
    </message>
    <message>
        <location filename="../settings/main_load.cpp" line="102"/>
        <source>V souboru nastavení %1 je hodnota klíče %2 (%3) mimo rozsah 0 až %4; platí výchozí hodnota %5.</source>
        <translation>In the settings file %1 the value of the key %2 (%3) is outside the range 0 to %4; the default %5 applies.</translation>
    </message>
    <message>
        <location filename="../settings/settings_path.cpp" line="67"/>
        <source>%1 je složka, ne soubor nastavení; zadejte soubor, například %2.</source>
        <translation>%1 is a folder, not a settings file; name a file, for example %2.</translation>
    </message>
    <message>
        <location filename="../settings/settings_path.cpp" line="79"/>
        <source>%1 není obyčejný soubor (je to roura, zařízení nebo soket), soubor nastavení to být nemůže.</source>
        <translation>%1 is not a regular file (it is a pipe, a device or a socket), so it cannot be the settings file.</translation>
    </message>
    <message>
        <location filename="../app/program_start.cpp" line="38"/>
        <source>Soubor nastavení %1 neexistuje: platí výchozí nastavení a soubor vznikne při prvním uložení.</source>
        <translation>The settings file %1 does not exist: the defaults apply and the file is created at the first save.</translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <location filename="../snapshot/snapshot.cpp" line="72"/>
        <source>Kamera nedodává obraz</source>
        <translation>The camera delivers no picture</translation>
    </message>
    <message>
        <location filename="../snapshot/daily_window.cpp" line="36"/>
        <source>Mimo denní dobu snímkování %1: snímky se neukládají</source>
        <translation>Outside the daily snapshot hours %1: no snapshots are saved</translation>
    </message>
    <message>
        <location filename="../snapshot/daily_window.cpp" line="42"/>
        <source>Denní doba snímkování %1 začala: snímky se opět ukládají</source>
        <translation>The daily snapshot hours %1 have begun: snapshots are saved again</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <location filename="../station/station.cpp" line="61"/>
        <source>Snímky se ukládají do %1; Ctrl+C (nebo SIGTERM) program ukončí.</source>
        <translation>Snapshots go to %1; Ctrl+C (or SIGTERM) ends the program.</translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <location filename="../app/system_menu.cpp" line="24"/>
        <source>Obnovit</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="25"/>
        <source>Přesunout</source>
        <translation>Move</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="26"/>
        <source>Velikost</source>
        <translation>Size</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="27"/>
        <source>Minimalizovat</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="28"/>
        <source>Maximalizovat</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="30"/>
        <source>Zavřít	Alt+F4</source>
        <translation>Close	Alt+F4</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="35"/>
        <source>Časosběr…</source>
        <translation>Time-lapse…</translation>
    </message>
    <message>
        <location filename="../app/system_menu.cpp" line="37"/>
        <source>Nastaveni</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>TVideoForm</name>
    <message>
        <location filename="../app/video_form.ui" line="140"/>
        <source>Aktuální snímek:</source>
        <translation>Last snapshot:</translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="178"/>
        <source>Další snímek za</source>
        <translation>Next snapshot in</translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="223"/>
        <source>Udělej Snimek</source>
        <translation>Take Snapshot</translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="239"/>
        <source>On-line režim</source>
        <translation>Online mode</translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="252"/>
        <source>Vypni kameru</source>
        <translation>Camera off</translation>
    </message>
    <message>
        <location filename="../app/video_form.ui" line="268"/>
        <source>Zapni kameru</source>
        <translation>Camera on</translation>
    </message>
    <message numerus="yes">
        <location filename="../app/countdown.h" line="19"/>
        <source>%1 sekund</source>
        <comment>countdown</comment>
        <translation>
            <numerusform>%1 second</numerusform>
            <numerusform>%1 seconds</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../app/video_form.cpp" line="85"/>
        <source>Kamera je vypnuta</source>
        <translation>Camera is off</translation>
    </message>
</context>
<context>
    <name>TfrmSet</name>
    <message>
        <location filename="../settings/setting_dialog.ui" line="26"/>
        <source>Zornik - Nastavení</source>
        <translation>Zornik - Settings</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="43"/>
        <source> Hardware </source>
        <translation> Hardware </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="55"/>
        <source>Seznam kamer:</source>
        <translation>Cameras:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="74"/>
        <source>Možnosti volby kamery:</source>
        <translation>Camera formats:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="132"/>
        <source> Snímky </source>
        <translation> Snapshots </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="144"/>
        <source>Složka pro snímky: </source>
        <translation>Snapshot folder: </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="173"/>
        <source>Prcházet</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="189"/>
        <source>Jméno snímku: </source>
        <translation>Image name: </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="221"/>
        <source>Velikost razítka: </source>
        <translation>Stamp size: </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="250"/>
        <source>px/auto</source>
        <translation>px/auto</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="270"/>
        <source> Interval snimkování  </source>
        <translation> Snapshot interval  </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="282"/>
        <source>Interval:</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="314"/>
        <source>sekund</source>
        <translation>seconds</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="334"/>
        <source>Způsob uložení </source>
        <translation>Saving </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="347"/>
        <source>jednotný obrázek (pro web)</source>
        <translation>single image (for the web)</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="360"/>
        <source>archivovat snímky</source>
        <translation>archive snapshots</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="373"/>
        <source>  Další volby  </source>
        <translation>  More options  </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="385"/>
        <source>Spouštět při startu</source>
        <translation>Start at log-on</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="398"/>
        <source>Vždy navrchu</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="411"/>
        <source>Příkaz po snímku: </source>
        <translation>Run after saving: </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="441"/>
        <source> Archiv </source>
        <translation> Archive </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="453"/>
        <source>Ponechat nejvýše: </source>
        <translation>Keep at most: </translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="482"/>
        <source>snímků, nejvýše</source>
        <translation>images, at most</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="511"/>
        <source>dní starých (0 = bez omezení)</source>
        <translation>days old (0 = no limit)</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="547"/>
        <source>Cíl (složka):</source>
        <translation>Target (folder):</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="697"/>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="576"/>
        <location filename="../settings/setting_dialog.ui" line="784"/>
        <source>Uživatel:</source>
        <translation>User:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="877"/>
        <source>Klíč:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="726"/>
        <source>Adresa:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="605"/>
        <source>Soubor s heslem:</source>
        <translation>Password file:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="755"/>
        <source>Živý obraz (fps):</source>
        <translation>Live picture (fps):</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="634"/>
        <source>Adresa S3:</source>
        <translation>S3 endpoint:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="535"/>
        <source>Odesílání</source>
        <translation>Uploads</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="663"/>
        <source>Oblast S3:</source>
        <translation>S3 region:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="685"/>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="813"/>
        <source>Heslo:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="835"/>
        <source>beze změny</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="899"/>
        <source>Razítko a obraz</source>
        <translation>Stamp and picture</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="911"/>
        <source>Text razítka:</source>
        <translation>Stamp text:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="940"/>
        <source>Poloha razítka:</source>
        <translation>Stamp place:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="969"/>
        <source>obrys</source>
        <translation>outline</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="982"/>
        <source>Snímkovat od:</source>
        <translation>Snapshots from:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="1011"/>
        <source>do</source>
        <translation>to</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="1040"/>
        <source>Otočení:</source>
        <translation>Turn:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="1069"/>
        <source>Zrcadlit:</source>
        <translation>Mirror:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="1100"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="848"/>
        <source>Certifikát:</source>
        <translation>Certificate:</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.ui" line="1119"/>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="135"/>
        <source>Obraz…</source>
        <translation>Picture…</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="175"/>
        <source>vlevo nahoře</source>
        <translation>top left</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="175"/>
        <source>vpravo nahoře</source>
        <translation>top right</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="176"/>
        <source>vlevo dole</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="176"/>
        <source>vpravo dole</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="177"/>
        <source>pruh nahoře</source>
        <translation>band at the top</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="177"/>
        <source>pruh dole</source>
        <translation>band at the bottom</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="180"/>
        <source>bez otočení</source>
        <translation>not turned</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="180"/>
        <source>o %1° doprava</source>
        <translation>%1° clockwise</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="182"/>
        <source>bez zrcadlení</source>
        <translation>not mirrored</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="183"/>
        <source>vodorovně</source>
        <translation>left to right</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="184"/>
        <source>svisle</source>
        <translation>top to bottom</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="282"/>
        <source>Interval musí být celé číslo sekund od 0 do %1</source>
        <translation>The interval must be a whole number of seconds from 0 to %1</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="285"/>
        <source>Velikost razítka musí být auto nebo celé číslo pixelů od 0 do %1</source>
        <translation>The stamp size must be auto or a whole number of pixels from 0 to %1</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="287"/>
        <source>Počet snímků archivu musí být celé číslo od 0 do %1</source>
        <translation>The number of archive images must be a whole number from 0 to %1</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="290"/>
        <source>Stáří snímků archivu musí být celé číslo dní od 0 do %1</source>
        <translation>The age of archive images must be a whole number of days from 0 to %1</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="292"/>
        <source>Port musí být celé číslo od 0 do 65535 (0 = bez webového serveru)</source>
        <translation>The port must be a whole number from 0 to 65535 (0 = no web server)</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="295"/>
        <source>Živý obraz musí mít celý počet snímků za sekundu od 0 do %1</source>
        <translation>The live picture must have a whole number of frames a second from 0 to %1</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="297"/>
        <source>Poloha razítka musí být jedna z nabídky</source>
        <translation>The stamp place must be one of the list</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="299"/>
        <source>Otočení musí být 0, 90, 180 nebo 270 stupňů</source>
        <translation>The turn must be 0, 90, 180 or 270 degrees</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="301"/>
        <source>Zrcadlení musí být žádné, vodorovně nebo svisle</source>
        <translation>The mirror must be none, left to right or top to bottom</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="304"/>
        <source>Doba snímkování se zadává jako čas HH:MM od 00:00 do 23:59, nebo prázdná</source>
        <translation>The snapshot hours are times HH:MM from 00:00 to 23:59, or empty</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="397"/>
        <source>Vyberte kameru ze seznamu.</source>
        <translation>Choose a camera from the list.</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="327"/>
        <source>%1, „%2“ jím není.</source>
        <translation>%1; “%2” is not one.</translation>
    </message>
    <message>
        <location filename="../settings/setting_dialog.cpp" line="373"/>
        <source>Systém nedokáže heslo zašifrovat.</source>
        <translation>The system cannot hash the password.</translation>
    </message>
</context>
<context>
    <name>Timelapse</name>
    <message>
        <location filename="../app/timelapse_command.cpp" line="69"/>
        <source>zbývá %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <location filename="../app/timelapse_command.cpp" line="114"/>
        <source>%1 %2: čas musí mít tvar RRRR-MM-DD nebo RRRR-MM-DDTHH:MM.</source>
        <translation>%1 %2: the time must be YYYY-MM-DD or YYYY-MM-DDTHH:MM.</translation>
    </message>
    <message>
        <location filename="../app/timelapse_command.cpp" line="121"/>
        <source>Začátek rozsahu (--od) leží za jeho koncem (--do).</source>
        <translation>The start of the range (--od) lies after its end (--do).</translation>
    </message>
    <message>
        <location filename="../app/timelapse_command.cpp" line="130"/>
        <source>--fps %1: počet snímků za sekundu musí být celé číslo od 1 do %2.</source>
        <translation>--fps %1: the frames a second must be a whole number from 1 to %2.</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="44"/>
        <source>Video musí mít název končící na .webm: %1</source>
        <translation>The video&apos;s name must end in .webm: %1</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="46"/>
        <source>%1 je složka, ne soubor videa.</source>
        <translation>%1 is a folder, not a video file.</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="60"/>
        <source>Složku archivu %1 nelze projít: %2</source>
        <translation>Cannot list the archive folder %1: %2</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="64"/>
        <source>V archivu %1 není v zadaném rozsahu žádný snímek %2-*.jpg; video nevzniklo.</source>
        <translation>The archive %1 holds no image %2-*.jpg in the range given; no video was made.</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="81"/>
        <location filename="../timelapse/timelapse_run.cpp" line="136"/>
        <source>Časosběr zrušen.</source>
        <translation>Time-lapse cancelled.</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="87"/>
        <source>Snímek nelze přečíst, vynechán: %1</source>
        <translation>Cannot read the image, left out: %1</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="94"/>
        <location filename="../timelapse/timelapse_run.cpp" line="102"/>
        <source>Video %1 nelze vytvořit: %2</source>
        <translation>Cannot create the video %1: %2</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="119"/>
        <source>Poškozený snímek vynechán: %1</source>
        <translation>Damaged image left out: %1</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="121"/>
        <location filename="../timelapse/timelapse_run.cpp" line="137"/>
        <location filename="../timelapse/timelapse_run.cpp" line="143"/>
        <source>Video %1 nelze zapsat: %2</source>
        <translation>Cannot write the video %1: %2</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="131"/>
        <source>V archivu %1 není v zadaném rozsahu žádný čitelný snímek; video nevzniklo.</source>
        <translation>The archive %1 holds no readable image in the range given; no video was made.</translation>
    </message>
    <message>
        <location filename="../timelapse/timelapse_run.cpp" line="146"/>
        <source>Video %1 je hotové (snímků: %2, vynechaných: %3).</source>
        <translation>Video %1 is done (frames: %2, images left out: %3).</translation>
    </message>
</context>
<context>
    <name>TimelapseDialog</name>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="35"/>
        <source>Zornik - Časosběr</source>
        <translation>Zornik - Time-lapse</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="37"/>
        <source>Od:</source>
        <translation>From:</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="39"/>
        <source>Do:</source>
        <translation>To:</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="53"/>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="58"/>
        <source>Celý archiv, když není zaškrtnuto Od ani Do.</source>
        <translation>The whole archive when neither From nor To is ticked.</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="64"/>
        <source>Snímků za sekundu:</source>
        <translation>Frames a second:</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="68"/>
        <source>Soubor:</source>
        <translation>File:</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="70"/>
        <source>Vytvořit</source>
        <translation>Create</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="71"/>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="92"/>
        <source>Příkaz pro časosběr nelze spustit: %1</source>
        <translation>Cannot start the time-lapse command: %1</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="117"/>
        <source>Začátek rozsahu (Od) leží za jeho koncem (Do).</source>
        <translation>The start of the range (From) lies after its end (To).</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="132"/>
        <source>Video se vytváří…</source>
        <translation>Making the video…</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="140"/>
        <source>Ruší se…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="153"/>
        <source>Soubor videa</source>
        <translation>Video file</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="154"/>
        <source>Video WebM (*.webm)</source>
        <translation>WebM video (*.webm)</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="187"/>
        <source>Časosběr zrušen; video nevzniklo.</source>
        <translation>Time-lapse cancelled; no video was made.</translation>
    </message>
    <message>
        <location filename="../app/timelapse_dialog.cpp" line="191"/>
        <source>Časosběr selhal.</source>
        <translation>The time-lapse failed.</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <location filename="../upload/secret_file.cpp" line="25"/>
        <location filename="../upload/secret_file.cpp" line="46"/>
        <source>Soubor s heslem %1 nelze číst: %2</source>
        <translation>Cannot read the password file %1: %2</translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="31"/>
        <source>Soubor s heslem %1 není obyčejný soubor</source>
        <translation>The password file %1 is not a regular file</translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="35"/>
        <source>Soubor s heslem %1 mohou číst i jiní uživatelé; nastavte mu práva 600</source>
        <translation>Other users may read the password file %1; set its permissions to 600</translation>
    </message>
    <message>
        <location filename="../upload/secret_file.cpp" line="58"/>
        <source>Soubor s heslem %1 je prázdný</source>
        <translation>The password file %1 is empty</translation>
    </message>
    <message>
        <location filename="../upload/transfer.cpp" line="113"/>
        <source>server odpověděl %1</source>
        <translation>the server answered %1</translation>
    </message>
    <message>
        <location filename="../upload/transfer.cpp" line="114"/>
        <source>Soubor %1 nelze odeslat na %2: %3</source>
        <translation>Cannot send %1 to %2: %3</translation>
    </message>
    <message>
        <location filename="../upload/upload_queue.cpp" line="24"/>
        <source>Frontu odesílání %1 nelze vytvořit: %2</source>
        <translation>Cannot create the upload queue %1: %2</translation>
    </message>
    <message>
        <location filename="../upload/upload_queue.cpp" line="56"/>
        <source>Snímek %1 nelze zařadit do fronty odesílání: %2</source>
        <translation>Cannot add %1 to the upload queue: %2</translation>
    </message>
    <message>
        <location filename="../upload/upload_target.cpp" line="31"/>
        <source>Cíl odesílání %1 není platná adresa (ftp://, ftps://, sftp://, http://, https:// nebo s3://)</source>
        <translation>The upload target %1 is not a valid address (ftp://, ftps://, sftp://, http://, https:// or s3://)</translation>
    </message>
    <message>
        <location filename="../upload/upload_target.cpp" line="72"/>
        <source>Adresa S3 %1 není platná adresa http:// nebo https://</source>
        <translation>The S3 address %1 is not a valid http:// or https:// address</translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="20"/>
        <source>%1 (k odeslání: %2; %3)</source>
        <translation>%1 (to send: %2; %3)</translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="25"/>
        <source>%1 (k odeslání: %2)</source>
        <translation>%1 (to send: %2)</translation>
    </message>
    <message>
        <location filename="../station/upload_output.cpp" line="131"/>
        <source>Odesílání na %1 opět funguje</source>
        <translation>Sending to %1 works again</translation>
    </message>
</context>
<context>
    <name>Web</name>
    <message>
        <location filename="../web/status_page.cpp" line="13"/>
        <source>běží</source>
        <translation>running</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="14"/>
        <source>ztracena</source>
        <translation>lost</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="15"/>
        <source>vypnuta</source>
        <translation>off</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="16"/>
        <source>nenalezena</source>
        <translation>not found</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="17"/>
        <source>zatím žádný</source>
        <translation>none yet</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="18"/>
        <source>žádné</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="19"/>
        <source>Program neodpovídá.</source>
        <translation>The program does not answer.</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="20"/>
        <source>k odeslání</source>
        <translation>to upload</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="21"/>
        <source>naposledy odeslán</source>
        <translation>last uploaded</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="22"/>
        <source>chyba</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="33"/>
        <source>cs</source>
        <translation>en</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="54"/>
        <source>Kamera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="56"/>
        <source>Stav kamery</source>
        <translation>Camera state</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="58"/>
        <source>Poslední snímek</source>
        <translation>Last snapshot</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="60"/>
        <source>Snímků od spuštění</source>
        <translation>Snapshots since the start</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="64"/>
        <source>Odesílání</source>
        <translation>Uploads</translation>
    </message>
    <message>
        <location filename="../web/status_page.cpp" line="66"/>
        <source>Chyby</source>
        <translation>Errors</translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="105"/>
        <source>Webový server nemůže použít certifikát %1 s klíčem %2: %3</source>
        <translation>The web server cannot use the certificate %1 with the key %2: %3</translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="126"/>
        <source>Webový server nemůže naslouchat na adrese %1: není to adresa IPv4 ani IPv6.</source>
        <translation>The web server cannot listen on %1: it is not an IPv4 or IPv6 address.</translation>
    </message>
    <message>
        <location filename="../web/web_server.cpp" line="138"/>
        <source>Webový server nemůže naslouchat na %1, port %2: %3</source>
        <translation>The web server cannot listen on %1, port %2: %3</translation>
    </message>
</context>
</TS>
