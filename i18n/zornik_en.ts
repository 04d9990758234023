<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="cs_CZ">
<context>
    <name>FolderPicker</name>
    <message>
        <source>Zadaná složka neexistuje. Vytvořit ji?</source>
        <translation>The specified directory does not exist. Create it?</translation>
    </message>
    <message>
        <source>Vybrat složku</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <source>Potvrzení</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <source>Obnovit</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Přesunout</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Velikost</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Minimalizovat</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximalizovat</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Zavřít	Alt+F4</source>
        <translation>Close	Alt+F4</translation>
    </message>
    <message>
        <source>Nastaveni</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>TVideoForm</name>
    <message>
        <source>Aktuální snímek:</source>
        <translation>Last snapshot:</translation>
    </message>
    <message>
        <source>Další snímek za</source>
        <translation>Next snapshot in</translation>
    </message>
    <message>
        <source>Udělej Snimek</source>
        <translation>Take Snapshot</translation>
    </message>
    <message>
        <source>On-line režim</source>
        <translation>Online mode</translation>
    </message>
    <message>
        <source>Vypni kameru</source>
        <translation>Camera off</translation>
    </message>
    <message>
        <source>Zapni kameru</source>
        <translation>Camera on</translation>
    </message>
    <message numerus="yes">
        <source>%1 sekund</source>
        <comment>countdown</comment>
        <translation>
            <numerusform>%1 second</numerusform>
            <numerusform>%1 seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>Kamera je vypnuta</source>
        <translation>Camera is off</translation>
    </message>
</context>
<context>
    <name>TfrmSet</name>
    <message>
        <source>Zornik - Nastavení</source>
        <translation>Zornik - Settings</translation>
    </message>
    <message>
        <source> Hardware </source>
        <translation> Hardware </translation>
    </message>
    <message>
        <source>Seznam kamer:</source>
        <translation>Cameras:</translation>
    </message>
    <message>
        <source>Možnosti volby kamery:</source>
        <translation>Camera formats:</translation>
    </message>
    <message>
        <source> Snímky </source>
        <translation> Snapshots </translation>
    </message>
    <message>
        <source>Složka pro snímky: </source>
        <translation>Snapshot folder: </translation>
    </message>
    <message>
        <source>Prcházet</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Jméno snímku: </source>
        <translation>Image name: </translation>
    </message>
    <message>
        <source>Velikost razítka: </source>
        <translation>Stamp size: </translation>
    </message>
    <message>
        <source>px/auto</source>
        <translation>px/auto</translation>
    </message>
    <message>
        <source> Interval snimkování  </source>
        <translation> Snapshot interval  </translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>sekund</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Způsob uložení </source>
        <translation>Saving </translation>
    </message>
    <message>
        <source>jednotný obrázek (pro web)</source>
        <translation>single image (for the web)</translation>
    </message>
    <message>
        <source>archivovat snímky</source>
        <translation>archive snapshots</translation>
    </message>
    <message>
        <source>  Další volby  </source>
        <translation>  More options  </translation>
    </message>
    <message>
        <source>Spouštět při startu</source>
        <translation>Start at log-on</translation>
    </message>
    <message>
        <source>Vždy navrchu</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>Příkaz po snímku: </source>
        <translation>Run after saving: </translation>
    </message>
    <message>
        <source> Archiv </source>
        <translation> Archive </translation>
    </message>
    <message>
        <source>Ponechat nejvýše: </source>
        <translation>Keep at most: </translation>
    </message>
    <message>
        <source>snímků, nejvýše</source>
        <translation>images, at most</translation>
    </message>
    <message>
        <source>dní starých (0 = bez omezení)</source>
        <translation>days old (0 = no limit)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
