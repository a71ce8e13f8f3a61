<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TranslationLoaderTest</name>
    <message><source>catalogue</source><translation>en</translation></message>
    <message><source>only-en</source><translation>en</translation></message>
</context>
</TS>
