<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>The email address you entered is valid.</source>
        <translation>L'adresse électronique saisie est valable.</translation>
    </message>
    <message>
        <source>You have to enter something in the email address field.</source>
        <translation>Vous devez saisir quelque chose dans le champ de l'adresse électronique.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it ended unexpectedly.
This probably means you have used an escaping type character like a '\' as the last character in your email address.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle se termine de façon inattendue.
Vous avez probablement utilisé un caractère d'échappement comme « \ » en dernier caractère de votre adresse.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains unclosed comments/brackets.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient des commentaires ou des parenthèses non fermés.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a domain part.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle ne contient pas de partie domaine.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an unclosed angle bracket.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient un chevron non fermé.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains too many closing angle brackets.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient trop de chevrons fermants.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains more than one @.
You will not create valid messages if you do not change your address.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient plus d'un @.
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an unexpected comma.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient une virgule inattendue.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a @.
You will not create valid messages if you do not change your address.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle ne contient pas de @.
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a local part.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle ne contient pas de partie locale.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains quoted text which does not end.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient un texte entre guillemets qui ne se termine pas.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle ne semble pas contenir de véritable adresse électronique, c'est-à-dire quelque chose de la forme joe@example.org.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an illegal character.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient un caractère interdit.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an invalid display name.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle contient un nom d'affichage non valable.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a '.'.
You will not create valid messages if you do not change your address.</source>
        <translation>L'adresse électronique saisie n'est pas valable car elle ne contient pas de « . ».
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>Unknown problem with email address</source>
        <translation>Problème inconnu avec l'adresse électronique</translation>
    </message>
    <message>
        <source>The email address you entered is not valid.
It does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>L'adresse électronique saisie n'est pas valable.
Elle ne semble pas contenir de véritable adresse électronique, c'est-à-dire quelque chose de la forme joe@example.org.</translation>
    </message>
</context>
<context>
    <name>VelCharsets</name>
    <message>
        <source>Western European</source>
        <comment>@item Text character set</comment>
        <translation>Europe occidentale</translation>
    </message>
    <message>
        <source>Central European</source>
        <comment>@item Text character set</comment>
        <translation>Europe centrale</translation>
    </message>
    <message>
        <source>Baltic</source>
        <comment>@item Text character set</comment>
        <translation>Balte</translation>
    </message>
    <message>
        <source>South-Eastern Europe</source>
        <comment>@item Text character set</comment>
        <translation>Europe du Sud-Est</translation>
    </message>
    <message>
        <source>Turkish</source>
        <comment>@item Text character set</comment>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <comment>@item Text character set</comment>
        <translation>Cyrillique</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <comment>@item Text character set</comment>
        <translation>Chinois traditionnel</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <comment>@item Text character set</comment>
        <translation>Chinois simplifié</translation>
    </message>
    <message>
        <source>Korean</source>
        <comment>@item Text character set</comment>
        <translation>Coréen</translation>
    </message>
    <message>
        <source>Japanese</source>
        <comment>@item Text character set</comment>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Greek</source>
        <comment>@item Text character set</comment>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Arabic</source>
        <comment>@item Text character set</comment>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <comment>@item Text character set</comment>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Thai</source>
        <comment>@item Text character set</comment>
        <translation>Thaï</translation>
    </message>
    <message>
        <source>Unicode</source>
        <comment>@item Text character set</comment>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Other</source>
        <comment>@item Text character set</comment>
        <translation>Autre</translation>
    </message>
    <message>
        <source>%1 ( %2 )</source>
        <comment>@item Text encoding: %1 character set, %2 encoding</comment>
        <translation>%1 ( %2 )</translation>
    </message>
    <message>
        <source>%1 ( %2 )</source>
        <comment>@item %1 character set, %2 encoding</comment>
        <translation>%1 ( %2 )</translation>
    </message>
    <message>
        <source>Other encoding (%1)</source>
        <comment>@item</comment>
        <translation>Autre encodage (%1)</translation>
    </message>
</context>
<context>
    <name>VelEncodingProber</name>
    <message>
        <source>Disabled</source>
        <comment>@item Text character set</comment>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Universal</source>
        <comment>@item Text character set</comment>
        <translation>Universel</translation>
    </message>
    <message>
        <source>Arabic</source>
        <comment>@item Text character set</comment>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <comment>@item Text character set</comment>
        <translation>Balte</translation>
    </message>
    <message>
        <source>Central European</source>
        <comment>@item Text character set</comment>
        <translation>Europe centrale</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <comment>@item Text character set</comment>
        <translation>Chinois simplifié</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <comment>@item Text character set</comment>
        <translation>Chinois traditionnel</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <comment>@item Text character set</comment>
        <translation>Cyrillique</translation>
    </message>
    <message>
        <source>Greek</source>
        <comment>@item Text character set</comment>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <comment>@item Text character set</comment>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Japanese</source>
        <comment>@item Text character set</comment>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Korean</source>
        <comment>@item Text character set</comment>
        <translation>Coréen</translation>
    </message>
    <message>
        <source>Thai</source>
        <comment>@item Text character set</comment>
        <translation>Thaï</translation>
    </message>
    <message>
        <source>Turkish</source>
        <comment>@item Text character set</comment>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Unicode</source>
        <comment>@item Text character set</comment>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Western European</source>
        <comment>@item Text character set</comment>
        <translation>Europe occidentale</translation>
    </message>
</context>
</TS>
