<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's texts that its own Brazilian Portuguese catalogue leaves in English, as the host's
     windows show them: the kind of an entry in the file dialogs' detailed view. -->
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Pasta</translation>
    </message>
</context>
</TS>
