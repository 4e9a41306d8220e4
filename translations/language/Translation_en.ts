<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English shows the source texts. This catalogue holds only the texts whose source does not
     read right for every value put into it. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>FileItemWidget</name>
    <message>
        <source>%1 Pages</source>
        <translation>Pages: %1</translation>
    </message>
</context>
</TS>
