<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TranslationLoaderTest</name>
    <message><source>catalogue</source><translation>fr_FR</translation></message>
    
</context>
</TS>
