<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="cs_CZ">
<context>
    <name>FolderPicker</name>
    <message>
        <source>Zadaná složka neexistuje. Vytvořit ji?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vybrat složku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Potvrzení</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <source>Obnovit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Přesunout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velikost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimalizovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximalizovat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zavřít	Alt+F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nastaveni</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVideoForm</name>
    <message>
        <source>Aktuální snímek:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Další snímek za</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Udělej Snimek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On-line režim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vypni kameru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapni kameru</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 sekund</source>
        <comment>countdown</comment>
        <translation>
            <numerusform>%1 sekundu</numerusform>
            <numerusform>%1 sekundy</numerusform>
            <numerusform>%1 sekund</numerusform>
        </translation>
    </message>
    <message>
        <source>Kamera je vypnuta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmSet</name>
    <message>
        <source>Zornik - Nastavení</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Hardware </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seznam kamer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Možnosti volby kamery:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Snímky </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Složka pro snímky: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prcházet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jméno snímku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velikost razítka: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>px/auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Interval snimkování  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sekund</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Způsob uložení </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jednotný obrázek (pro web)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>archivovat snímky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Další volby  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spouštět při startu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vždy navrchu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Příkaz po snímku: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Archiv </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ponechat nejvýše: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>snímků, nejvýše</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dní starých (0 = bez omezení)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storno</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
