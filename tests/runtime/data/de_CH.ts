<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TranslationLoaderTest</name>
    <message><source>catalogue</source><translation>de_CH</translation></message>
    
</context>
</TS>
