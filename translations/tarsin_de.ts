<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>The email address you entered is valid.</source>
        <translation>Die eingegebene E-Mail-Adresse ist gültig.</translation>
    </message>
    <message>
        <source>You have to enter something in the email address field.</source>
        <translation>Sie müssen etwas in das Feld für die E-Mail-Adresse eingeben.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it ended unexpectedly.
This probably means you have used an escaping type character like a &apos;\&apos; as the last character in your email address.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie unerwartet endet.
Vermutlich haben Sie ein Maskierungszeichen wie &apos;\&apos; als letztes Zeichen Ihrer E-Mail-Adresse verwendet.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains unclosed comments/brackets.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie nicht geschlossene Kommentare oder Klammern enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a domain part.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie keinen Domain-Teil enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an unclosed angle bracket.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie eine nicht geschlossene spitze Klammer enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains too many closing angle brackets.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie zu viele schließende spitze Klammern enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains more than one @.
You will not create valid messages if you do not change your address.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie mehr als ein @ enthält.
Sie werden keine gültigen Nachrichten erstellen können, wenn Sie Ihre Adresse nicht ändern.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an unexpected comma.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie ein unerwartetes Komma enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a @.
You will not create valid messages if you do not change your address.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie kein @ enthält.
Sie werden keine gültigen Nachrichten erstellen können, wenn Sie Ihre Adresse nicht ändern.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a local part.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie keinen lokalen Teil enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains quoted text which does not end.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie Text in Anführungszeichen enthält, der nicht abgeschlossen ist.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie keine tatsächliche E-Mail-Adresse zu enthalten scheint, also etwas der Form joe@example.org.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an illegal character.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie ein unzulässiges Zeichen enthält.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an invalid display name.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie einen ungültigen Anzeigenamen enthält.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a &apos;.&apos;.
You will not create valid messages if you do not change your address.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig, da sie keinen Punkt („.“) enthält.
Sie werden keine gültigen Nachrichten erstellen können, wenn Sie Ihre Adresse nicht ändern.</translation>
    </message>
    <message>
        <source>Unknown problem with email address</source>
        <translation>Unbekanntes Problem mit der E-Mail-Adresse</translation>
    </message>
    <message>
        <source>The email address you entered is not valid.
It does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>Die eingegebene E-Mail-Adresse ist ungültig.
Sie scheint keine tatsächliche E-Mail-Adresse zu enthalten, also etwas der Form joe@example.org.</translation>
    </message>
</context>
<context>
    <name>VelCharsets</name>
    <message>
        <source>Western European</source>
        <comment>@item Text character set</comment>
        <translation>Westeuropäisch</translation>
    </message>
    <message>
        <source>Central European</source>
        <comment>@item Text character set</comment>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <comment>@item Text character set</comment>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>South-Eastern Europe</source>
        <comment>@item Text character set</comment>
        <translation>Südosteuropäisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <comment>@item Text character set</comment>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <comment>@item Text character set</comment>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <comment>@item Text character set</comment>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <comment>@item Text character set</comment>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Korean</source>
        <comment>@item Text character set</comment>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <comment>@item Text character set</comment>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <comment>@item Text character set</comment>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <comment>@item Text character set</comment>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <comment>@item Text character set</comment>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <comment>@item Text character set</comment>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Unicode</source>
        <comment>@item Text character set</comment>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Other</source>
        <comment>@item Text character set</comment>
        <translation>Andere</translation>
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
        <translation>Andere Kodierung (%1)</translation>
    </message>
</context>
<context>
    <name>VelEncodingProber</name>
    <message>
        <source>Disabled</source>
        <comment>@item Text character set</comment>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Universal</source>
        <comment>@item Text character set</comment>
        <translation>Universell</translation>
    </message>
    <message>
        <source>Arabic</source>
        <comment>@item Text character set</comment>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <comment>@item Text character set</comment>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Central European</source>
        <comment>@item Text character set</comment>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <comment>@item Text character set</comment>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <comment>@item Text character set</comment>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <comment>@item Text character set</comment>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <comment>@item Text character set</comment>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <comment>@item Text character set</comment>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <comment>@item Text character set</comment>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <comment>@item Text character set</comment>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <comment>@item Text character set</comment>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <comment>@item Text character set</comment>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Unicode</source>
        <comment>@item Text character set</comment>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Western European</source>
        <comment>@item Text character set</comment>
        <translation>Westeuropäisch</translation>
    </message>
</context>
<context>
    <name>tarsin</name>
    <message>
        <source>Inputs; with none, one per line of standard input.</source>
        <translation>Eingaben; ohne Argumente eine je Zeile der Standardeingabe.</translation>
    </message>
    <message>
        <source>Splits address lists at &apos;,&apos; and &apos;;&apos; outside quotes and comments, one entry a line.</source>
        <translation>Teilt Adresslisten an &apos;,&apos; und &apos;;&apos; außerhalb von Anführungszeichen und Kommentaren, ein Eintrag je Zeile.</translation>
    </message>
    <message>
        <source>Display name: </source>
        <translation>Anzeigename: </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adresse: </translation>
    </message>
    <message>
        <source>Comment: </source>
        <translation>Kommentar: </translation>
    </message>
    <message>
        <source>Checks each address and prints the finding. Exit status 1 when one is not valid.</source>
        <translation>Prüft jede Adresse und gibt das Ergebnis aus. Rückgabewert 1, wenn eine ungültig ist.</translation>
    </message>
    <message>
        <source>Checks each address list and prints the finding and the first bad entry. Exit status 1 when one is not valid.</source>
        <translation>Prüft jede Adressliste und gibt das Ergebnis und den ersten fehlerhaften Eintrag aus. Rückgabewert 1, wenn eine ungültig ist.</translation>
    </message>
    <message>
        <source>Checks each bare address (local@domain) with the simple pattern. Exit status 1 when one does not match.</source>
        <translation>Prüft jede bloße Adresse (lokal@domain) mit dem einfachen Muster. Rückgabewert 1, wenn eine nicht passt.</translation>
    </message>
    <message>
        <source>Prints the address of the first entry of each list.</source>
        <translation>Gibt die Adresse des ersten Eintrags jeder Liste aus.</translation>
    </message>
    <message>
        <source>Prints the address of each single address.</source>
        <translation>Gibt die Adresse jeder einzelnen Adresse aus.</translation>
    </message>
    <message>
        <source> Exit status 1 when one fails.</source>
        <translation> Rückgabewert 1, wenn eine scheitert.</translation>
    </message>
    <message>
        <source>Prints the address and the readable name (display name and comments) of each header value. Exit status 1 when one lacks either.</source>
        <translation>Gibt die Adresse und den lesbaren Namen (Anzeigename und Kommentare) jedes Kopfzeilenwerts aus. Rückgabewert 1, wenn eines davon fehlt.</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Compares the addresses of two header values, exactly. Prints &quot;same&quot; or &quot;different&quot;; exit status 1 when different. With no arguments, reads the two values from the first two lines of standard input.</source>
        <translation>Vergleicht die Adressen zweier Kopfzeilenwerte genau. Gibt „same“ oder „different“ aus; Rückgabewert 1, wenn sie verschieden sind. Ohne Argumente werden die beiden Werte aus den ersten beiden Zeilen der Standardeingabe gelesen.</translation>
    </message>
    <message>
        <source>The names must be equal too.</source>
        <translation>Auch die Namen müssen gleich sein.</translation>
    </message>
    <message>
        <source>First header value.</source>
        <translation>Erster Kopfzeilenwert.</translation>
    </message>
    <message>
        <source>Second header value.</source>
        <translation>Zweiter Kopfzeilenwert.</translation>
    </message>
    <message>
        <source>compare needs two values, got %1</source>
        <translation>compare braucht zwei Werte, erhalten: %1</translation>
    </message>
    <message>
        <source>Convert domains to ACE (xn--) and leave encoded words alone, instead of decoding both.</source>
        <translation>Domains in ACE-Form (xn--) umwandeln und kodierte Wörter unverändert lassen, statt beides zu dekodieren.</translation>
    </message>
    <message>
        <source>Builds a mailto URL for each mailbox.</source>
        <translation>Erzeugt für jedes Postfach eine mailto-URL.</translation>
    </message>
    <message>
        <source>Prints the mailbox of each mailto URL.</source>
        <translation>Gibt das Postfach jeder mailto-URL aus.</translation>
    </message>
    <message>
        <source>mailto URLs of mailboxes.</source>
        <translation>mailto-URLs von Postfächern.</translation>
    </message>
    <message>
        <source>mailto URL for each mailbox</source>
        <translation>mailto-URL für jedes Postfach</translation>
    </message>
    <message>
        <source>mailbox of each mailto URL</source>
        <translation>Postfach jeder mailto-URL</translation>
    </message>
    <message>
        <source>split address lists, one entry a line</source>
        <translation>Adresslisten zerlegen, ein Eintrag je Zeile</translation>
    </message>
    <message>
        <source>display name, address and comment of an address</source>
        <translation>Anzeigename, Adresse und Kommentar einer Adresse</translation>
    </message>
    <message>
        <source>check single addresses</source>
        <translation>einzelne Adressen prüfen</translation>
    </message>
    <message>
        <source>check address lists</source>
        <translation>Adresslisten prüfen</translation>
    </message>
    <message>
        <source>check bare addresses with the simple pattern</source>
        <translation>bloße Adressen mit dem einfachen Muster prüfen</translation>
    </message>
    <message>
        <source>the address of a single address</source>
        <translation>die Adresse einer einzelnen Adresse</translation>
    </message>
    <message>
        <source>the address of the first entry of a list</source>
        <translation>die Adresse des ersten Eintrags einer Liste</translation>
    </message>
    <message>
        <source>address and readable name of a header value</source>
        <translation>Adresse und lesbarer Name eines Kopfzeilenwerts</translation>
    </message>
    <message>
        <source>compare two header values by address</source>
        <translation>zwei Kopfzeilenwerte nach Adresse vergleichen</translation>
    </message>
    <message>
        <source>canonical form of address lists [--encode-idn]</source>
        <translation>kanonische Form von Adresslisten [--encode-idn]</translation>
    </message>
    <message>
        <source>mailboxes of address header values: name, tab, address</source>
        <translation>Postfächer von Adress-Kopfzeilenwerten: Name, Tabulator, Adresse</translation>
    </message>
    <message>
        <source>Prints the mailboxes of each address header value (From, To, Cc, ...), one a line: the display name (encoded words decoded, quotes and comments removed), a tab, and the address. Groups give their members.</source>
        <translation>Gibt die Postfächer jedes Adress-Kopfzeilenwerts (From, To, Cc, ...) aus, eines pro Zeile: den Anzeigenamen (kodierte Wörter dekodiert, Anführungszeichen und Kommentare entfernt), einen Tabulator und die Adresse. Gruppen liefern ihre Mitglieder.</translation>
    </message>
    <message>
        <source>On standard input a line that begins with a space or tab continues the value before it (a folded header).</source>
        <translation>Auf der Standardeingabe setzt eine Zeile, die mit einem Leerzeichen oder Tabulator beginnt, den Wert davor fort (eine gefaltete Kopfzeile).</translation>
    </message>
    <message>
        <source>encode or decode mailto URLs</source>
        <translation>mailto-URLs kodieren oder dekodieren</translation>
    </message>
    <message>
        <source>E-mail addresses and address lists. Inputs are arguments or, with none, one per line of standard input.</source>
        <translation>E-Mail-Adressen und Adresslisten. Eingaben sind Argumente oder, ohne Argumente, je eine Zeile der Standardeingabe.</translation>
    </message>
    <message>
        <source>split, parse, validate, extract, compare and normalise e-mail addresses</source>
        <translation>E-Mail-Adressen zerlegen, prüfen, herauslösen, vergleichen und normalisieren</translation>
    </message>
    <message>
        <source>Replaces every entity in each TEXT by its character: named ones (&quot;&amp;amp;&quot;),
decimal (&quot;&amp;#233;&quot;) and hexadecimal ones (&quot;&amp;#xE9;&quot;). Anything else stays as it is.</source>
        <translation>Ersetzt jede Entität in jedem TEXT durch ihr Zeichen: benannte („&amp;amp;“),
dezimale („&amp;#233;“) und hexadezimale („&amp;#xE9;“). Alles andere bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>Texts to resolve; default: lines of standard input.</source>
        <translation>Zu ersetzende Texte; sonst die Zeilen der Standardeingabe.</translation>
    </message>
    <message>
        <source>Writes the character of each ENTITY on a line of its own: a bare name
(&quot;eacute&quot;) or a number (&quot;#233&quot;, &quot;#xE9&quot;, &quot;&amp;#xE9&quot;). A text that is no entity,
or names a character beyond U+FFFF, gives an empty line, a message and exit
status 1.</source>
        <translation>Schreibt das Zeichen jeder ENTITY in eine eigene Zeile: ein bloßer Name
(„eacute“) oder eine Zahl („#233“, „#xE9“, „&amp;#xE9“). Ein Text, der keine Entität ist
oder ein Zeichen jenseits von U+FFFF bezeichnet, ergibt eine leere Zeile, eine Meldung
und den Rückgabewert 1.</translation>
    </message>
    <message>
        <source>Entities; default: lines of standard input.</source>
        <translation>Entitäten; sonst die Zeilen der Standardeingabe.</translation>
    </message>
    <message>
        <source>Take the longest entity of at most 8 characters at the start of each text, and write the prefix limit that matched after a tab.</source>
        <translation>Die längste Entität von höchstens 8 Zeichen am Anfang jedes Textes nehmen und nach einem Tabulator die passende Präfixlänge schreiben.</translation>
    </message>
    <message>
        <source>Write the code point (&quot;U+00E9&quot;) instead of the character.</source>
        <translation>Den Codepoint („U+00E9“) statt des Zeichens schreiben.</translation>
    </message>
    <message>
        <source>not an entity: &apos;%1&apos;</source>
        <translation>keine Entität: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Writes each TEXT with every character as a hexadecimal character reference
(&quot;A&quot; gives &quot;&amp;#x41;&quot;).</source>
        <translation>Schreibt jeden TEXT mit jedem Zeichen als hexadezimale Zeichenreferenz
(„A“ ergibt „&amp;#x41;“).</translation>
    </message>
    <message>
        <source>Texts to convert; default: lines of standard input.</source>
        <translation>Umzuwandelnde Texte; sonst die Zeilen der Standardeingabe.</translation>
    </message>
    <message>
        <source>HTML and SGML character entities. Without arguments each line of standard input is one.</source>
        <translation>HTML- und SGML-Zeichenentitäten. Ohne Argumente ist jede Zeile der Standardeingabe eine Eingabe.</translation>
    </message>
    <message>
        <source>replace the entities in each text (&quot;&amp;amp;&quot;, &quot;&amp;#233;&quot;, &quot;&amp;#xE9;&quot;) by their characters</source>
        <translation>die Entitäten in jedem Text („&amp;amp;“, „&amp;#233;“, „&amp;#xE9;“) durch ihre Zeichen ersetzen</translation>
    </message>
    <message>
        <source>the character of each entity (&quot;eacute&quot;, &quot;#233&quot;, &quot;&amp;#xE9&quot;)</source>
        <translation>das Zeichen jeder Entität („eacute“, „#233“, „&amp;#xE9“)</translation>
    </message>
    <message>
        <source>each text as hexadecimal character references</source>
        <translation>jeden Text als hexadezimale Zeichenreferenzen</translation>
    </message>
    <message>
        <source>Lists the encodings offered in encoding menus, one per line, sorted.</source>
        <translation>Listet die Kodierungen der Kodierungsmenüs auf, eine je Zeile, sortiert.</translation>
    </message>
    <message>
        <source>Write descriptive names, &quot;Western European ( ISO 8859-1 )&quot;.</source>
        <translation>Beschreibende Namen schreiben, „Westeuropäisch ( ISO 8859-1 )“.</translation>
    </message>
    <message>
        <source>Group by script in catalogue order: the script on a line, then its encodings indented by two spaces.</source>
        <translation>Nach Schrift gruppieren, in der Reihenfolge des Katalogs: die Schrift in einer Zeile, dann ihre Kodierungen, um zwei Leerzeichen eingerückt.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>resolve, read or write HTML character entities</source>
        <translation>HTML-Zeichenentitäten ersetzen, lesen oder schreiben</translation>
    </message>
    <message>
        <source>list the encodings for encoding menus, by script or described</source>
        <translation>die Kodierungen für Kodierungsmenüs auflisten, nach Schrift oder beschrieben</translation>
    </message>
    <message>
        <source>write error: %1: %2</source>
        <translation>Schreibfehler: %1: %2</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>Schreibfehler: %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source> (see &apos;%1 --help&apos;)</source>
        <translation> (siehe &apos;%1 --help&apos;)</translation>
    </message>
    <message>
        <source>Displays help on this command.</source>
        <translation>Zeigt die Hilfe zu diesem Befehl an.</translation>
    </message>
    <message>
        <source>too many input files (%1): %2 reads one file or standard input</source>
        <translation>zu viele Eingabedateien (%1): %2 liest eine Datei oder die Standardeingabe</translation>
    </message>
    <message>
        <source> ACTION [OPTIONS] [ARGUMENTS]</source>
        <translation> AKTION [OPTIONEN] [ARGUMENTE]</translation>
    </message>
    <message>
        <source>Actions:</source>
        <translation>Aktionen:</translation>
    </message>
    <message>
        <source>Run &apos;%1 ACTION --help&apos; for the options of an action.</source>
        <translation>Mit &apos;%1 AKTION --help&apos; erhalten Sie die Optionen einer Aktion.</translation>
    </message>
    <message>
        <source>missing action; use %1</source>
        <translation>Aktion fehlt; möglich sind %1</translation>
    </message>
    <message>
        <source>unknown action &apos;%1&apos;; use %2</source>
        <translation>unbekannte Aktion &apos;%1&apos;; möglich sind %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>unknown codec &apos;%1&apos;; known codecs: %2</source>
        <translation>unbekannter Codec &apos;%1&apos;; bekannte Codecs: %2</translation>
    </message>
    <message>
        <source>missing codec name: expected CODEC [FILE]</source>
        <translation>Codec-Name fehlt: erwartet wird CODEC [FILE]</translation>
    </message>
    <message>
        <source>The codec name.</source>
        <translation>Der Codec-Name.</translation>
    </message>
    <message>
        <source>The input file; standard input if absent or -.</source>
        <translation>Die Eingabedatei; ohne Angabe oder bei - die Standardeingabe.</translation>
    </message>
    <message>
        <source>Write line ends as CR LF instead of LF.</source>
        <translation>Zeilenenden als CR LF statt LF schreiben.</translation>
    </message>
    <message>
        <source>the codec %1 cannot encode, only decode</source>
        <translation>der Codec %1 kann nicht kodieren, nur dekodieren</translation>
    </message>
    <message>
        <source>Lists the names of the codecs that encode and decode accept.</source>
        <translation>Listet die Namen der Codecs auf, die encode und decode annehmen.</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>zu viele Argumente</translation>
    </message>
    <message>
        <source>encode a file with a transfer codec: base64, quoted-printable, ...</source>
        <translation>eine Datei mit einem Transfer-Codec kodieren: base64, quoted-printable, ...</translation>
    </message>
    <message>
        <source>decode a file with a transfer codec, uuencode included</source>
        <translation>eine Datei mit einem Transfer-Codec dekodieren, uuencode eingeschlossen</translation>
    </message>
    <message>
        <source>decode base45 text (RFC 9285)</source>
        <translation>base45-Text dekodieren (RFC 9285)</translation>
    </message>
    <message>
        <source>list the names of the transfer codecs</source>
        <translation>die Namen der Transfer-Codecs auflisten</translation>
    </message>
    <message>
        <source>cannot write a temporary copy of %1: %2</source>
        <translation>eine temporäre Kopie von %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot decode %1: no converter for %2</source>
        <translation>%1 kann nicht dekodiert werden: kein Konverter für %2</translation>
    </message>
    <message>
        <source>%1: bytes that are not valid %2 were replaced by U+FFFD</source>
        <translation>%1: Bytes, die kein gültiges %2 sind, wurden durch U+FFFD ersetzt</translation>
    </message>
    <message>
        <source>cannot make a temporary copy of %1: %2</source>
        <translation>eine temporäre Kopie von %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Prober kind NAME, as --list-kinds prints it, in any letter case (default Universal).</source>
        <translation>Prober-Art NAME, wie --list-kinds sie ausgibt, in beliebiger Groß-/Kleinschreibung (Vorgabe Universal).</translation>
    </message>
    <message>
        <source>Feed the input in chunks of N bytes (default 4096).</source>
        <translation>Die Eingabe in Stücken von N Bytes zuführen (Vorgabe 4096).</translation>
    </message>
    <message>
        <source>List the prober kinds and exit: the name, and after a tab the name in the user&apos;s language where it differs.</source>
        <translation>Die Prober-Arten auflisten und beenden: der Name und nach einem Tabulator der Name in der Sprache des Benutzers, wo er sich unterscheidet.</translation>
    </message>
    <message>
        <source>Print the text converted to UTF-8.</source>
        <translation>Den Text nach UTF-8 umgewandelt ausgeben.</translation>
    </message>
    <message>
        <source>Add the confidence and the prober&apos;s state.</source>
        <translation>Konfidenz und Zustand des Probers hinzufügen.</translation>
    </message>
    <message>
        <source>Files to examine.</source>
        <translation>Zu untersuchende Dateien.</translation>
    </message>
    <message>
        <source>unknown prober kind &apos;%1&apos;; run &apos;tarsin detect --list-kinds&apos;</source>
        <translation>unbekannte Prober-Art &apos;%1&apos;; siehe &apos;tarsin detect --list-kinds&apos;</translation>
    </message>
    <message>
        <source>invalid chunk size &apos;%1&apos;: give a number of bytes from 1 to 1073741824</source>
        <translation>ungültige Stückgröße &apos;%1&apos;: geben Sie eine Zahl von Bytes von 1 bis 1073741824 an</translation>
    </message>
    <message>
        <source>guess the encoding of files</source>
        <translation>die Kodierung von Dateien erraten</translation>
    </message>
    <message>
        <source>Decodes the RFC 2047 encoded words in each TEXT, or in each line of standard input,
and prints the text in UTF-8. With --show-charset each line starts with the charset
the words used (&quot;-&quot; for none) and a tab.</source>
        <translation>Dekodiert die kodierten Wörter nach RFC 2047 in jedem TEXT oder in jeder Zeile der Standardeingabe
und gibt den Text in UTF-8 aus. Mit --show-charset beginnt jede Zeile mit dem Zeichensatz,
den die Wörter benutzten („-“ für keinen), und einem Tabulator.</translation>
    </message>
    <message>
        <source>Convert every word with the default charset, whatever it names.</source>
        <translation>Jedes Wort mit dem Vorgabe-Zeichensatz umwandeln, welchen es auch nennt.</translation>
    </message>
    <message>
        <source>Print the used charset before the text.</source>
        <translation>Den benutzten Zeichensatz vor dem Text ausgeben.</translation>
    </message>
    <message>
        <source>Header values (default: lines of standard input).</source>
        <translation>Kopfzeilenwerte (sonst die Zeilen der Standardeingabe).</translation>
    </message>
    <message>
        <source>unknown charset &apos;%1&apos;</source>
        <translation>unbekannter Zeichensatz &apos;%1&apos;</translation>
    </message>
    <message>
        <source>RFC 2047 encoded words in mail and news header values.</source>
        <translation>Kodierte Wörter nach RFC 2047 in Kopfzeilenwerten von Mail und News.</translation>
    </message>
    <message>
        <source>decode the encoded words of header values</source>
        <translation>die kodierten Wörter von Kopfzeilenwerten dekodieren</translation>
    </message>
    <message>
        <source>decode or encode RFC 2047 encoded words in header values</source>
        <translation>kodierte Wörter nach RFC 2047 in Kopfzeilenwerten dekodieren oder kodieren</translation>
    </message>
    <message>
        <source>Text codecs for mail, news and the web.</source>
        <translation>Text-Codecs für Mail, News und das Web.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Displays the version.</source>
        <translation>Zeigt die Version an.</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Rückgabewert:</translation>
    </message>
    <message>
        <source>  0  success
  1  the answer is &quot;no&quot; (an invalid address, addresses that differ), or a
     failure on the data: a missing or unreadable file, a write error,
     input that does not convert
  2  wrong usage: an unknown command or option, a missing or extra argument
</source>
        <translation>  0  Erfolg
  1  die Antwort ist „nein“ (eine ungültige Adresse, verschiedene Adressen) oder ein
     Fehler bei den Daten: eine fehlende oder unlesbare Datei, ein Schreibfehler,
     Eingabe, die sich nicht umwandeln lässt
  2  falscher Aufruf: ein unbekannter Befehl oder eine unbekannte Option, ein fehlendes oder überzähliges Argument
</translation>
    </message>
    <message>
        <source>Run &apos;tarsin help COMMAND&apos; or &apos;tarsin COMMAND --help&apos; for the options of a command.</source>
        <translation>Mit &apos;tarsin help BEFEHL&apos; oder &apos;tarsin BEFEHL --help&apos; erhalten Sie die Optionen eines Befehls.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; run &apos;tarsin --help&apos; for the list</source>
        <translation>unbekannter Befehl &apos;%1&apos;; &apos;tarsin --help&apos; zeigt die Liste</translation>
    </message>
    <message>
        <source>no command given; run &apos;tarsin --help&apos; for the list</source>
        <translation>kein Befehl angegeben; &apos;tarsin --help&apos; zeigt die Liste</translation>
    </message>
    <message>
        <source>%1 changed while it was read: %2 bytes instead of %3</source>
        <translation>%1 hat sich beim Lesen geändert: %2 Bytes statt %3</translation>
    </message>
    <message>
        <source>%1: no yEnc post (no =ybegin line)</source>
        <translation>%1: kein yEnc-Beitrag (keine =ybegin-Zeile)</translation>
    </message>
    <message>
        <source>%1: the yEnc post is truncated: no =yend line after %2 bytes</source>
        <translation>%1: der yEnc-Beitrag ist abgeschnitten: keine =yend-Zeile nach %2 Bytes</translation>
    </message>
    <message>
        <source>%1: size mismatch: the post gives %2 bytes, %3 were decoded</source>
        <translation>%1: Größe stimmt nicht: der Beitrag nennt %2 Bytes, dekodiert wurden %3</translation>
    </message>
    <message>
        <source>%1: CRC-32 mismatch: the post gives %2, the data has %3</source>
        <translation>%1: CRC-32 stimmt nicht: der Beitrag nennt %2, die Daten haben %3</translation>
    </message>
    <message>
        <source>x-yencode needs --name NAME for standard input</source>
        <translation>x-yencode braucht --name NAME für die Standardeingabe</translation>
    </message>
    <message>
        <source>quoted-printable: encode binary data, CR and LF as =0D and =0A, so that decoding gives back every byte (without it, CR LF and LF end lines and decode as LF).</source>
        <translation>quoted-printable: Binärdaten kodieren, CR und LF als =0D und =0A, sodass das Dekodieren jedes Byte zurückgibt (ohne die Option beenden CR LF und LF Zeilen und werden als LF dekodiert).</translation>
    </message>
    <message>
        <source>--binary is only for quoted-printable</source>
        <translation>--binary gilt nur für quoted-printable</translation>
    </message>
    <message>
        <source>no type at the start</source>
        <translation>kein Typ am Anfang</translation>
    </message>
    <message>
        <source>unexpected text, skipped up to the next &apos;;&apos;</source>
        <translation>unerwarteter Text, bis zum nächsten &apos;;&apos; übersprungen</translation>
    </message>
    <message>
        <source>malformed parameter, skipped</source>
        <translation>fehlerhafter Parameter, übersprungen</translation>
    </message>
    <message>
        <source>quoted string or comment without its end</source>
        <translation>Zeichenkette in Anführungszeichen oder Kommentar ohne Ende</translation>
    </message>
    <message>
        <source>RFC 2231 sections missing; the others are joined</source>
        <translation>Abschnitte nach RFC 2231 fehlen; die übrigen werden zusammengefügt</translation>
    </message>
    <message>
        <source>RFC 2231 section given twice; the first is kept</source>
        <translation>Abschnitt nach RFC 2231 doppelt angegeben; der erste bleibt</translation>
    </message>
    <message>
        <source>parameter given twice; the first is kept</source>
        <translation>Parameter doppelt angegeben; der erste bleibt</translation>
    </message>
    <message>
        <source>RFC 2231 value without charset&apos;language&apos;</source>
        <translation>Wert nach RFC 2231 ohne charset&apos;language&apos;</translation>
    </message>
    <message>
        <source>unknown charset; read as UTF-8 or ISO 8859-1</source>
        <translation>unbekannter Zeichensatz; als UTF-8 oder ISO 8859-1 gelesen</translation>
    </message>
    <message>
        <source>warning: at byte %1: %2</source>
        <translation>Warnung: bei Byte %1: %2</translation>
    </message>
    <message>
        <source>Reads a Content-Type or Content-Disposition value (the VALUE words joined by
blanks, or else standard input) and prints its type in lower case on the first
line, then one NAME=VALUE line per parameter in UTF-8: RFC 2231 continuations
joined, charsets converted, encoded words in values decoded. Control characters
in values are shown as \xNN. What is wrong in the value goes to standard error;
the rest is read all the same.</source>
        <translation>Liest einen Content-Type- oder Content-Disposition-Wert (die VALUE-Wörter durch
Leerzeichen verbunden, sonst die Standardeingabe) und gibt in der ersten Zeile seinen Typ
in Kleinbuchstaben aus, dann eine Zeile NAME=VALUE je Parameter in UTF-8: Fortsetzungen
nach RFC 2231 zusammengefügt, Zeichensätze umgewandelt, kodierte Wörter in Werten dekodiert.
Steuerzeichen in Werten werden als \xNN gezeigt. Was am Wert fehlerhaft ist, geht in die
Standardfehlerausgabe; der Rest wird trotzdem gelesen.</translation>
    </message>
    <message>
        <source>The header value (default: standard input).</source>
        <translation>Der Kopfzeilenwert (sonst die Standardeingabe).</translation>
    </message>
    <message>
        <source>Writes a Content-Type or Content-Disposition value of TYPE and the parameters
given as NAME=VALUE (VALUE in UTF-8): tokens as they are, other ASCII quoted,
anything else in RFC 2231&apos;s form as UTF-8, folded so that no line is longer than
78 characters, with RFC 2231 continuations where a parameter needs more.</source>
        <translation>Schreibt einen Content-Type- oder Content-Disposition-Wert aus TYPE und den als
NAME=VALUE angegebenen Parametern (VALUE in UTF-8): Tokens unverändert, anderes ASCII
in Anführungszeichen, alles Übrige in der Form nach RFC 2231 als UTF-8, so gefaltet, dass
keine Zeile länger als 78 Zeichen ist, mit Fortsetzungen nach RFC 2231, wo ein Parameter
mehr braucht.</translation>
    </message>
    <message>
        <source>The header, counted on the first line (default Content-Type when TYPE has a &quot;/&quot;, else Content-Disposition).</source>
        <translation>Die Kopfzeile, auf der ersten Zeile mitgezählt (Vorgabe Content-Type, wenn TYPE ein „/“ enthält, sonst Content-Disposition).</translation>
    </message>
    <message>
        <source>Fold with CR LF instead of LF.</source>
        <translation>Mit CR LF statt LF falten.</translation>
    </message>
    <message>
        <source>The type, such as text/plain or attachment.</source>
        <translation>Der Typ, etwa text/plain oder attachment.</translation>
    </message>
    <message>
        <source>The parameters.</source>
        <translation>Die Parameter.</translation>
    </message>
    <message>
        <source>no TYPE given</source>
        <translation>kein TYPE angegeben</translation>
    </message>
    <message>
        <source>expected NAME=VALUE with a NAME of letters, digits and -_.!#$&amp;+^`|~, got &apos;%1&apos;</source>
        <translation>erwartet wird NAME=VALUE mit einem NAME aus Buchstaben, Ziffern und -_.!#$&amp;+^`|~, erhalten: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>MIME header parameters: Content-Type and Content-Disposition values (RFC 2045, RFC 2231).</source>
        <translation>Parameter von MIME-Kopfzeilen: Werte von Content-Type und Content-Disposition (RFC 2045, RFC 2231).</translation>
    </message>
    <message>
        <source>print the type and parameters of a value</source>
        <translation>Typ und Parameter eines Werts ausgeben</translation>
    </message>
    <message>
        <source>write a value from a type and parameters</source>
        <translation>einen Wert aus einem Typ und Parametern schreiben</translation>
    </message>
    <message>
        <source>read or write MIME header parameters (Content-Type, RFC 2231)</source>
        <translation>Parameter von MIME-Kopfzeilen lesen oder schreiben (Content-Type, RFC 2231)</translation>
    </message>
    <message>
        <source>Splits each address into display name, address and comment; why one cannot be split goes to standard error (exit status 1).</source>
        <translation>Zerlegt jede Adresse in Anzeigename, Adresse und Kommentar; warum eine nicht zerlegt werden kann, steht in der Standardfehlerausgabe (Rückgabewert 1).</translation>
    </message>
    <message>
        <source> Bad entry: %1</source>
        <translation> Fehlerhafter Eintrag: %1</translation>
    </message>
    <message>
        <source>not a mailto URL</source>
        <translation>keine mailto-URL</translation>
    </message>
    <message>
        <source>Write the MIME names that --charset accepts instead: the preferred MIME name (IANA) of each encoding that Qt converts, sorted.</source>
        <translation>Stattdessen die MIME-Namen ausgeben, die --charset annimmt: den bevorzugten MIME-Namen (IANA) jeder Kodierung, die Qt umwandelt, sortiert.</translation>
    </message>
    <message>
        <source>--mime lists names only</source>
        <translation>--mime listet nur Namen auf</translation>
    </message>
    <message>
        <source>Write the output to FILE instead of standard output (&quot;-&quot;). FILE is replaced only when the command succeeds; a device or pipe gets nothing more once a failure is known.</source>
        <translation>Die Ausgabe in FILE statt in die Standardausgabe („-“) schreiben. FILE wird nur ersetzt, wenn der Befehl gelingt; ein Gerät oder eine Pipe erhält nichts mehr, sobald ein Fehler bekannt ist.</translation>
    </message>
    <message>
        <source>Decodes FILE (or standard input) with CODEC and writes the result to standard output.
CODEC is a codec name in any letter case: %1.
Malformed input is passed through or skipped as the codec describes, with one warning
line per kind of damage on standard error; --strict makes damage a failure.</source>
        <translation>Dekodiert FILE (oder die Standardeingabe) mit CODEC und schreibt das Ergebnis in die Standardausgabe.
CODEC ist ein Codec-Name in beliebiger Schreibweise: %1.
Fehlerhafte Eingabe wird übernommen oder übersprungen, wie der Codec es beschreibt, mit einer Warnzeile
je Art von Schaden in der Standardfehlerausgabe; mit --strict ist ein Schaden ein Fehler.</translation>
    </message>
    <message>
        <source>x-yencode checks the size and CRC-32 the post gives, and exits with status 1
when the post is missing, truncated or damaged (on standard output the data
is written all the same).</source>
        <translation>x-yencode prüft die Größe und die CRC-32, die der Beitrag angibt, und endet mit Rückgabewert 1,
wenn der Beitrag fehlt, abgeschnitten oder beschädigt ist (in die Standardausgabe werden
die Daten trotzdem geschrieben).</translation>
    </message>
    <message>
        <source>Decodes base45 text (RFC 9285) from FILE (or standard input) to standard output.
One line end at the end of the input is ignored. Invalid characters count as 0; one warning line per kind of damage goes to standard error.</source>
        <translation>Dekodiert base45-Text (RFC 9285) aus FILE (oder der Standardeingabe) in die Standardausgabe.
Ein Zeilenende am Ende der Eingabe wird ignoriert. Ungültige Zeichen zählen als 0; je Art von Schaden geht eine Warnzeile in die Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>character outside the base64 alphabet</source>
        <translation>Zeichen außerhalb des base64-Alphabets</translation>
    </message>
    <message>
        <source>padding &quot;=&quot; inside a group of four</source>
        <translation>Auffüllung „=“ innerhalb einer Vierergruppe</translation>
    </message>
    <message>
        <source>text after the padding</source>
        <translation>Text nach der Auffüllung</translation>
    </message>
    <message>
        <source>the last group of four is cut off</source>
        <translation>die letzte Vierergruppe ist abgeschnitten</translation>
    </message>
    <message>
        <source>the padding &quot;=&quot; is missing</source>
        <translation>die Auffüllung „=“ fehlt</translation>
    </message>
    <message>
        <source>broken escape</source>
        <translation>kaputte Escape-Sequenz</translation>
    </message>
    <message>
        <source>no &quot;begin&quot; line</source>
        <translation>keine „begin“-Zeile</translation>
    </message>
    <message>
        <source>character outside the uuencode range</source>
        <translation>Zeichen außerhalb des uuencode-Bereichs</translation>
    </message>
    <message>
        <source>line shorter than its length character says</source>
        <translation>Zeile kürzer, als ihr Längenzeichen angibt</translation>
    </message>
    <message>
        <source>no &quot;end&quot; line</source>
        <translation>keine „end“-Zeile</translation>
    </message>
    <message>
        <source>character outside the base45 alphabet</source>
        <translation>Zeichen außerhalb des base45-Alphabets</translation>
    </message>
    <message>
        <source>group of base45 characters out of range</source>
        <translation>Gruppe von base45-Zeichen außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <source>a single character left at the end</source>
        <translation>ein einzelnes Zeichen am Ende übrig</translation>
    </message>
    <message>
        <source>Fail (exit status 1) at the first damage in the input, naming its byte offset (from 0); nothing is written after it. Without it, each kind of damage gives one warning line on standard error.</source>
        <translation>Beim ersten Schaden in der Eingabe fehlschlagen (Rückgabewert 1) und seine Byte-Position (ab 0) nennen; danach wird nichts geschrieben. Ohne diese Option ergibt jede Art von Schaden eine Warnzeile in der Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1: bei Byte %2: %3</translation>
    </message>
    <message>
        <source>%1: warning: at byte %2: %3 (%4 in all)</source>
        <translation>%1: Warnung: bei Byte %2: %3 (%4 insgesamt)</translation>
    </message>
    <message>
        <source>%1: binary data, not text in an encoding: nothing decoded</source>
        <translation>%1: binäre Daten, kein Text in einer Kodierung: nichts dekodiert</translation>
    </message>
    <message>
        <source>Guesses the encoding of each FILE (standard input if none) and prints
&quot;FILE: ENCODING&quot;, &quot;FILE: empty&quot; or &quot;FILE: binary&quot; (data that is plainly
not text, or that no encoding the detector knows reads). With --verbose the
encoding is followed by the confidence and the prober&apos;s state: Found, Rejected
or Searching (the input ended before the prober was sure). These words are the
same in every language.
With --decode, prints the text of one FILE converted to UTF-8 instead
(exit status 1, and nothing written, for binary input; exit status 1 if some
bytes did not fit the detected encoding).</source>
        <translation>Errät die Kodierung jeder FILE (ohne FILE der Standardeingabe) und gibt
„FILE: ENCODING“, „FILE: empty“ oder „FILE: binary“ aus (Daten, die offensichtlich
kein Text sind oder die keine dem Detektor bekannte Kodierung liest). Mit --verbose folgen
der Kodierung die Konfidenz und der Zustand des Probers: Found, Rejected
oder Searching (die Eingabe endete, bevor der Prober sicher war). Diese Wörter sind
in jeder Sprache gleich.
Mit --decode wird stattdessen der Text einer FILE in UTF-8 umgewandelt ausgegeben
(Rückgabewert 1, und nichts geschrieben, bei binärer Eingabe; Rückgabewert 1, wenn einige
Bytes nicht zur erkannten Kodierung passten).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a MIME charset name: use letters, digits and !#$%&amp;&apos;+-^_`{}~, such as ISO-8859-1 or windows-1252</source>
        <translation>&apos;%1&apos; ist kein MIME-Zeichensatzname: erlaubt sind Buchstaben, Ziffern und !#$%&amp;&apos;+-^_`{}~, etwa ISO-8859-1 oder windows-1252</translation>
    </message>
    <message>
        <source>Encodes each TEXT, or each line of standard input, as a whole header value as
RFC 2047 sections 2 and 5 ask: only the words that need it are encoded,
neighbouring ones together, in encoded words of at most 75 characters (&quot;B&quot; or
&quot;Q&quot;, whichever is shorter), and the lines are folded so that none is longer
than 78 characters, the header name and &quot;: &quot; counted on the first. The value
is printed without the name.

With --one-word, the stretch holding non-ASCII characters becomes one RFC 2047
encoded word of any length (&quot;Q&quot; for ISO 8859 charsets, else &quot;B&quot;), unfolded.
Text the charset cannot represent is encoded in UTF-8. The charset is written
by its preferred MIME name (cp1252 as windows-1252).</source>
        <translation>Kodiert jeden TEXT, oder jede Zeile der Standardeingabe, als ganzen Kopfzeilenwert, wie
RFC 2047 Abschnitte 2 und 5 es verlangen: nur die Wörter, die es brauchen, werden kodiert,
benachbarte gemeinsam, in kodierten Wörtern von höchstens 75 Zeichen („B“ oder
„Q“, je nachdem, was kürzer ist), und die Zeilen werden so umbrochen, dass keine länger
als 78 Zeichen ist, Kopfzeilenname und „: “ auf der ersten mitgezählt. Der Wert
wird ohne den Namen ausgegeben.

Mit --one-word wird der Abschnitt mit Nicht-ASCII-Zeichen zu einem einzigen kodierten Wort
nach RFC 2047 beliebiger Länge („Q“ für ISO-8859-Zeichensätze, sonst „B“), ohne Umbruch.
Text, den der Zeichensatz nicht darstellen kann, wird in UTF-8 kodiert. Der Zeichensatz wird
mit seinem bevorzugten MIME-Namen geschrieben (cp1252 als windows-1252).</translation>
    </message>
    <message>
        <source>Charset of the encoded words (default UTF-8).</source>
        <translation>Zeichensatz der kodierten Wörter (Vorgabe UTF-8).</translation>
    </message>
    <message>
        <source>Write one encoded word, of any length, unfolded.</source>
        <translation>Ein einziges kodiertes Wort beliebiger Länge schreiben, ohne Umbruch.</translation>
    </message>
    <message>
        <source>Encode and fold a whole header value (the default).</source>
        <translation>Einen ganzen Kopfzeilenwert kodieren und umbrechen (die Vorgabe).</translation>
    </message>
    <message>
        <source>The header the value is for, counted on the first line.</source>
        <translation>Die Kopfzeile, zu der der Wert gehört, auf der ersten Zeile mitgezählt.</translation>
    </message>
    <message>
        <source>Header texts (default: lines of standard input).</source>
        <translation>Kopfzeilentexte (Vorgabe: Zeilen der Standardeingabe).</translation>
    </message>
    <message>
        <source>--%1 is not for --one-word</source>
        <translation>--%1 gilt nicht mit --one-word</translation>
    </message>
    <message>
        <source>encode header text as a folded header value</source>
        <translation>Kopfzeilentext als umbrochenen Kopfzeilenwert kodieren</translation>
    </message>
    <message>
        <source>Input comes from the named file, or from standard input when there is none or it is &quot;-&quot;.
Output goes to standard output, or with --output FILE to FILE (&quot;-&quot; is standard output), which is replaced only on success.
With several inputs, each answer line starts with its input and &quot;: &quot;.
Diagnostics go to standard error, one line each, starting with &quot;tarsin: &quot;.
</source>
        <translation>Die Eingabe kommt aus der genannten Datei oder, wenn keine genannt ist oder sie „-“ heißt, aus der Standardeingabe.
Die Ausgabe geht in die Standardausgabe oder, mit --output FILE, nach FILE („-“ ist die Standardausgabe), das nur bei Erfolg ersetzt wird.
Bei mehreren Eingaben beginnt jede Antwortzeile mit ihrer Eingabe und „: “.
Meldungen gehen in die Standardfehlerausgabe, je eine Zeile, beginnend mit „tarsin: “.
</translation>
    </message>
    <message>
        <source>Writes each address list in canonical form: &quot;name &lt;address&gt;&quot; joined with &quot;, &quot;, groups as &quot;name: members;&quot;, encoded words in names and comments decoded, domains in Unicode.</source>
        <translation>Schreibt jede Adressliste in kanonischer Form: „Name &lt;Adresse&gt;“, verbunden mit „, “, Gruppen als „Name: Mitglieder;“, kodierte Wörter in Namen und Kommentaren dekodiert, Domains in Unicode.</translation>
    </message>
    <message>
        <source>TEXT is an address list; encode display names and comments, never addresses (domains in ACE form).</source>
        <translation>TEXT ist eine Adressliste; Anzeigenamen und Kommentare kodieren, nie Adressen (Domains in ACE-Form).</translation>
    </message>
    <message>
        <source>%1 changed while it was read</source>
        <translation>%1 hat sich beim Lesen geändert</translation>
    </message>
    <message>
        <source>part %1 (bytes %2)</source>
        <translation>Teil %1 (Bytes %2)</translation>
    </message>
    <message>
        <source>the post (bytes %1)</source>
        <translation>der Beitrag (Bytes %1)</translation>
    </message>
    <message>
        <source>%1: %2 is damaged: its size or CRC-32 does not match</source>
        <translation>%1: %2 ist beschädigt: Größe oder CRC-32 stimmt nicht</translation>
    </message>
    <message>
        <source>%1: %2 is truncated: no =yend line</source>
        <translation>%1: %2 ist abgeschnitten: keine =yend-Zeile</translation>
    </message>
    <message>
        <source>%1: %2 differs from an earlier copy, which is kept</source>
        <translation>%1: %2 weicht von einer früheren Kopie ab, die behalten wird</translation>
    </message>
    <message>
        <source>%1: %2 overlaps another part</source>
        <translation>%1: %2 überlappt einen anderen Teil</translation>
    </message>
    <message>
        <source>%1: %2 belongs to another file: %3</source>
        <translation>%1: %2 gehört zu einer anderen Datei: %3</translation>
    </message>
    <message>
        <source>%1: %2 does not fit in the file</source>
        <translation>%1: %2 passt nicht in die Datei</translation>
    </message>
    <message>
        <source>%1: CRC-32 mismatch: the posts give %2, the joined parts have %3</source>
        <translation>%1: CRC-32 stimmt nicht: die Beiträge nennen %2, die zusammengesetzten Teile haben %3</translation>
    </message>
    <message>
        <source>%1: no good part to write</source>
        <translation>%1: kein heiler Teil zum Schreiben</translation>
    </message>
    <message>
        <source>%1: incomplete: missing bytes %2</source>
        <translation>%1: unvollständig: es fehlen die Bytes %2</translation>
    </message>
    <message>
        <source>Encodes FILE (or standard input) with CODEC and writes the result to standard output.
CODEC is a codec name in any letter case: %1.
base64 writes lines of 76 characters and a final line end.</source>
        <translation>Kodiert FILE (oder die Standardeingabe) mit CODEC und schreibt das Ergebnis in die Standardausgabe.
CODEC ist ein Codec-Name in beliebiger Groß-/Kleinschreibung: %1.
base64 schreibt Zeilen von 76 Zeichen und ein abschließendes Zeilenende.</translation>
    </message>
    <message>
        <source>x-yencode writes one yEnc post with lines of 128 characters, named by --name
or else by FILE; with --part-size, the posts of a file in several parts.</source>
        <translation>x-yencode schreibt einen yEnc-Beitrag mit Zeilen von 128 Zeichen, benannt nach --name
oder sonst nach FILE; mit --part-size die Beiträge einer Datei in mehreren Teilen.</translation>
    </message>
    <message>
        <source>x-uuencode writes &quot;begin MODE NAME&quot;, lines of 45 bytes and &quot;end&quot;, with the
mode of --mode (644) and the name of --name, else of FILE, else &quot;-&quot;.</source>
        <translation>x-uuencode schreibt „begin MODE NAME“, Zeilen von 45 Bytes und „end“, mit dem
Modus von --mode (644) und dem Namen von --name, sonst von FILE, sonst „-“.</translation>
    </message>
    <message>
        <source>x-yencode, x-uuencode: the file name the output gives.</source>
        <translation>x-yencode, x-uuencode: der Dateiname, den die Ausgabe nennt.</translation>
    </message>
    <message>
        <source>x-uuencode: the permission bits, in octal (644).</source>
        <translation>x-uuencode: die Zugriffsrechte, oktal (644).</translation>
    </message>
    <message>
        <source>x-yencode: write one post for each BYTES bytes of the input.</source>
        <translation>x-yencode: einen Beitrag je BYTES Bytes der Eingabe schreiben.</translation>
    </message>
    <message>
        <source>x-yencode with --part-size: write each post to a numbered file in DIR.</source>
        <translation>x-yencode mit --part-size: jeden Beitrag in eine nummerierte Datei in DIR schreiben.</translation>
    </message>
    <message>
        <source>--%1 is only for x-yencode</source>
        <translation>--%1 gilt nur für x-yencode</translation>
    </message>
    <message>
        <source>--mode is only for x-uuencode</source>
        <translation>--mode gilt nur für x-uuencode</translation>
    </message>
    <message>
        <source>--mode takes octal permission bits such as 644, not &apos;%1&apos;</source>
        <translation>--mode erwartet oktale Zugriffsrechte wie 644, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--output-dir needs --part-size</source>
        <translation>--output-dir braucht --part-size</translation>
    </message>
    <message>
        <source>--output-dir and --output exclude each other</source>
        <translation>--output-dir und --output schließen einander aus</translation>
    </message>
    <message>
        <source>--part-size takes a number of bytes above 0, not &apos;%1&apos;</source>
        <translation>--part-size erwartet eine Zahl von Bytes über 0, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>--name is only for x-yencode and x-uuencode</source>
        <translation>--name gilt nur für x-yencode und x-uuencode</translation>
    </message>
    <message>
        <source>x-yencode with -o FILE joins the parts of one file from the posts in any
number of inputs, in any order, each part written at its place; status 1 names
the missing bytes (begin-end, from 1) and the damaged parts.</source>
        <translation>x-yencode mit -o FILE setzt die Teile einer Datei aus den Beiträgen beliebig
vieler Eingaben in beliebiger Reihenfolge zusammen, jeden Teil an seiner Stelle; Status 1 nennt
die fehlenden Bytes (Anfang-Ende, ab 1) und die beschädigten Teile.</translation>
    </message>
    <message>
        <source>The input file; standard input if absent or -. x-yencode with -o takes several.</source>
        <translation>Die Eingabedatei; ohne Angabe oder bei - die Standardeingabe. x-yencode mit -o nimmt mehrere.</translation>
    </message>
    <message>
        <source>joining the parts of several posts needs -o FILE, a regular file</source>
        <translation>das Zusammensetzen der Teile mehrerer Beiträge braucht -o FILE, eine reguläre Datei</translation>
    </message>
    <message>
        <source>skipped %1 bytes of empty lines before the first message</source>
        <translation>%1 Bytes Leerzeilen vor der ersten Nachricht übersprungen</translation>
    </message>
    <message>
        <source>Prints one line of JSON per message of the archives PATH, in archive order: an
mbox file, a Maildir (cur/ then new/, each in file-name order), a folder of .eml
files (in name order) or a single message; &quot;-&quot; reads an mbox from standard
input. An mbox splits at lines &quot;From &quot; at the start or after an empty line;
Content-Length is ignored. Broken archives are read, and what was repaired is
listed in the message&apos;s problems. Each line is an object with the keys:
source (the file), offset (byte offset of the message&apos;s &quot;From &quot; line, 0 for a
file) and size (its bytes in the file), flags (Maildir flags, only for Maildir
messages), messageId, inReplyTo and references (message identifiers without
angle brackets), date (ISO 8601 with the sender&apos;s offset, -00:00 when unknown,
or null) and dateRaw (the Date field when it does not parse, else null), from,
sender, replyTo, to, cc and bcc (arrays of objects with name and address),
subject (decoded, or null), parts (an array of objects, one per entity in the
order of a depth-first walk, with path, type, declaredCharset, charset (the one
the text was read in), transferEncoding, size (decoded bytes), disposition and
fileName, null when absent) and problems (an array of objects with kind, path
(null for the archive&apos;s), offset and detail). The output is UTF-8 whatever the
mail holds: control characters are escaped and bytes that are not UTF-8 become
U+FFFD.</source>
        <translation>Gibt für jede Nachricht der Archive PATH eine Zeile JSON aus, in Archivreihenfolge:
eine mbox-Datei, ein Maildir (cur/, dann new/, jeweils nach Dateinamen), ein Ordner
mit .eml-Dateien (nach Namen) oder eine einzelne Nachricht; „-“ liest eine mbox aus
der Standardeingabe. Eine mbox wird an Zeilen „From “ am Anfang oder nach einer
Leerzeile geteilt; Content-Length wird nicht beachtet. Beschädigte Archive werden
gelesen, und was repariert wurde, steht in den Problemen der Nachricht. Jede Zeile
ist ein Objekt mit den Schlüsseln: source (die Datei), offset (Byte-Position der
„From “-Zeile der Nachricht, 0 für eine Datei) und size (ihre Bytes in der Datei),
flags (Maildir-Flags, nur bei Maildir-Nachrichten), messageId, inReplyTo und
references (Nachrichtenkennungen ohne spitze Klammern), date (ISO 8601 mit dem
Zeitversatz des Absenders, -00:00 wenn unbekannt, oder null) und dateRaw (das
Date-Feld, wenn es nicht lesbar ist, sonst null), from, sender, replyTo, to, cc
und bcc (Arrays von Objekten mit name und address), subject (dekodiert, oder
null), parts (ein Array von Objekten, eines je Teil in der Reihenfolge einer
Tiefensuche, mit path, type, declaredCharset, charset (der, in dem der Text gelesen
wurde), transferEncoding, size (dekodierte Bytes), disposition und fileName, null
wenn nicht vorhanden) und problems (ein Array von Objekten mit kind, path (null für
die des Archivs), offset und detail). Die Ausgabe ist UTF-8, was immer die Mail
enthält: Steuerzeichen werden maskiert, Bytes, die kein UTF-8 sind, werden zu
U+FFFD.</translation>
    </message>
    <message>
        <source>Index on N threads while one more reads (default: one per core).</source>
        <translation>Auf N Threads indizieren, während ein weiterer liest (Vorgabe: einer je Kern).</translation>
    </message>
    <message>
        <source>Read every PATH as auto (the default: a folder with cur/ or new/ is a Maildir, another folder holds .eml files, a file that starts with &quot;From &quot; or is named *.mbox is an mbox, any other file one message), mbox (mboxo: &quot;&gt;From &quot; is read &quot;From &quot;), mboxrd (one &quot;&gt;&quot; taken off &quot;&gt;&gt;From &quot; as well), maildir, eml or file.</source>
        <translation>Jeden PATH lesen als auto (Vorgabe: ein Ordner mit cur/ oder new/ ist ein Maildir, ein anderer Ordner enthält .eml-Dateien, eine Datei, die mit „From “ beginnt oder *.mbox heißt, ist eine mbox, jede andere Datei eine Nachricht), mbox (mboxo: „&gt;From “ wird als „From “ gelesen), mboxrd (auch von „&gt;&gt;From “ wird ein „&gt;“ entfernt), maildir, eml oder file.</translation>
    </message>
    <message>
        <source>The archives.</source>
        <translation>Die Archive.</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>kein PATH angegeben</translation>
    </message>
    <message>
        <source>--jobs takes a number from 1 to 1024, got &apos;%1&apos;</source>
        <translation>--jobs nimmt eine Zahl von 1 bis 1024, nicht „%1“</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos;; use auto, mbox, mboxrd, maildir, eml or file</source>
        <translation>unbekanntes Format „%1“; möglich sind auto, mbox, mboxrd, maildir, eml oder file</translation>
    </message>
    <message>
        <source>%1: warning: %2</source>
        <translation>%1: Warnung: %2</translation>
    </message>
    <message>
        <source>print one JSON line per message of mail archives</source>
        <translation>eine JSON-Zeile je Nachricht von Mail-Archiven ausgeben</translation>
    </message>
    <message>
        <source>Charset for words whose own charset is unknown (default UTF-8), and for raw 8-bit text that is not UTF-8 (default: detected, else windows-1252).</source>
        <translation>Zeichensatz für Wörter, deren eigener Zeichensatz unbekannt ist (Vorgabe UTF-8), und für rohen 8-Bit-Text, der kein UTF-8 ist (Vorgabe: der erkannte, sonst windows-1252).</translation>
    </message>
    <message>
        <source>The message (default: standard input).</source>
        <translation>Die Nachricht (sonst die Standardeingabe).</translation>
    </message>
    <message>
        <source>Prints one line per entity of the message in FILE, in the order of a depth-first
walk (a message/rfc822 part, then the message it holds, then that message&apos;s
parts). Each line has eight fields separated by tabs: the path (&quot;0&quot; is the
message, &quot;2.1&quot; the first part of part 2), the content type, the charset declared
and the one used to read the text (&quot;-&quot; for none), the transfer encoding, the
decoded size in bytes, the file name and the problems found (&quot;-&quot; for none).
With --json the output is one JSON object: &quot;parts&quot;, an array of objects with the
keys path, depth, type, declaredCharset, charset, charsetReason, transferEncoding,
size, disposition, fileName (null when none) and problems (an array of objects
with kind, offset and detail), and &quot;problems&quot;, those of the message as a whole.</source>
        <translation>Gibt eine Zeile je Teil der Nachricht in FILE aus, in der Reihenfolge einer Tiefensuche
(ein message/rfc822-Teil, dann die Nachricht darin, dann deren Teile). Jede Zeile hat
acht durch Tabulatoren getrennte Felder: den Pfad („0“ ist die Nachricht, „2.1“ der
erste Teil von Teil 2), den Inhaltstyp, den angegebenen Zeichensatz und den, in dem der
Text gelesen wurde („-“ für keinen), die Transferkodierung, die dekodierte Größe in Bytes,
den Dateinamen und die gefundenen Probleme („-“ für keine).
Mit --json ist die Ausgabe ein einziges JSON-Objekt: „parts“, ein Array von Objekten
mit den Schlüsseln path, depth, type, declaredCharset, charset, charsetReason,
transferEncoding, size, disposition, fileName (null, wenn keiner) und problems (ein
Array von Objekten mit kind, offset und detail), und „problems“, die der Nachricht
als Ganzes.</translation>
    </message>
    <message>
        <source>Print JSON.</source>
        <translation>Als JSON ausgeben.</translation>
    </message>
    <message>
        <source>Prints the header fields of the message in FILE, one &quot;Name: text&quot; line per field
in the order received, folded lines joined, encoded words and raw 8-bit text
decoded to UTF-8. Address fields (From, To, Cc, ...) are shown as their mailboxes,
&quot;Name &lt;address&gt;&quot; joined by &quot;, &quot;. With --json the output is one JSON object:
&quot;fields&quot;, an array of objects with the keys name, value (decoded) and, for
address fields, mailboxes (an array of objects with name and address); and
&quot;rawCharset&quot;, the charset of raw 8-bit header bytes (empty when none).</source>
        <translation>Gibt die Kopfzeilen der Nachricht in FILE aus, eine Zeile „Name: Text“ je Kopfzeile
in der Reihenfolge der Nachricht, gefaltete Zeilen zusammengefügt, kodierte Wörter und
roher 8-Bit-Text nach UTF-8 dekodiert. Adressfelder (From, To, Cc, ...) werden als ihre
Postfächer gezeigt, „Name &lt;Adresse&gt;“, verbunden mit „, “. Mit --json ist die Ausgabe ein
einziges JSON-Objekt: „fields“, ein Array von Objekten mit den Schlüsseln name, value
(dekodiert) und, bei Adressfeldern, mailboxes (ein Array von Objekten mit name und
address); und „rawCharset“, der Zeichensatz roher 8-Bit-Bytes in den Kopfzeilen (leer,
wenn keine).</translation>
    </message>
    <message>
        <source>Prints the text body of the message in FILE in UTF-8: the plain-text part, or
the HTML part when there is no plain one (of multipart/alternative the best one
of the kind, of other multiparts the first text part that is not an attachment).
The text is read in its declared charset when that fits, else in the one the
detector finds. A message without text is a failure (exit status 1).</source>
        <translation>Gibt den Textinhalt der Nachricht in FILE in UTF-8 aus: den Nur-Text-Teil oder, wenn es
keinen gibt, den HTML-Teil (bei multipart/alternative den besten dieser Art, bei anderen
Multiparts den ersten Textteil, der kein Anhang ist).
Der Text wird in seinem angegebenen Zeichensatz gelesen, wenn dieser passt, sonst in dem,
den der Detektor findet. Eine Nachricht ohne Text ist ein Fehler (Rückgabewert 1).</translation>
    </message>
    <message>
        <source>Prefer the HTML part.</source>
        <translation>Den HTML-Teil vorziehen.</translation>
    </message>
    <message>
        <source>Undo format=flowed (RFC 3676).</source>
        <translation>format=flowed (RFC 3676) rückgängig machen.</translation>
    </message>
    <message>
        <source>%1: no text part</source>
        <translation>%1: kein Textteil</translation>
    </message>
    <message>
        <source>part %1 is a %2, not a leaf; nothing to extract</source>
        <translation>Teil %1 ist vom Typ %2, kein Blatt; nichts zu extrahieren</translation>
    </message>
    <message>
        <source>%1 exists; not overwritten (use --force)</source>
        <translation>%1 existiert bereits; nicht überschrieben (mit --force ersetzen)</translation>
    </message>
    <message>
        <source>Writes the attachments of the message in FILE, decoded, to files in DIR (default:
the current directory, created when missing), or with --part only the entity at
PATH (a path as &apos;tarsin message tree&apos; prints it), and prints each file written.
A file is named after the part&apos;s file name, reduced to its last path component;
control characters and leading dots become &quot;_&quot;, names that Windows reserves
(CON, NUL, COM1, ...) get a &quot;_&quot; in front, a part without a name is called
part-PATH.bin, names are cut to 255 bytes of UTF-8, and names that clash get
&quot;-1&quot;, &quot;-2&quot;, ... before the extension. An existing file is not overwritten
(a failure, exit status 1) unless --force is given.</source>
        <translation>Schreibt die Anhänge der Nachricht in FILE dekodiert in Dateien in DIR (Vorgabe:
das aktuelle Verzeichnis; ein fehlendes DIR wird angelegt) oder mit --part nur den
Teil mit dem Pfad PATH (ein Pfad, wie &apos;tarsin message tree&apos; ihn ausgibt) und gibt
jede geschriebene Datei aus. Eine Datei wird nach dem Dateinamen des Teils benannt,
gekürzt auf dessen letzten Pfadbestandteil; Steuerzeichen und führende Punkte werden
zu „_“, Namen, die Windows reserviert (CON, NUL, COM1, ...), bekommen ein „_“
vorangestellt, ein Teil ohne Namen heißt part-PATH.bin, Namen werden auf 255 Bytes
UTF-8 gekürzt, und gleiche Namen bekommen „-1“, „-2“, ... vor der Endung. Eine
vorhandene Datei wird nicht überschrieben (ein Fehler, Rückgabewert 1), außer mit
--force.</translation>
    </message>
    <message>
        <source>Directory to write to.</source>
        <translation>Verzeichnis, in das geschrieben wird.</translation>
    </message>
    <message>
        <source>Extract only this part.</source>
        <translation>Nur diesen Teil extrahieren.</translation>
    </message>
    <message>
        <source>Replace existing files.</source>
        <translation>Vorhandene Dateien ersetzen.</translation>
    </message>
    <message>
        <source>cannot create directory %1</source>
        <translation>Verzeichnis %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1: no part %2</source>
        <translation>%1: kein Teil %2</translation>
    </message>
    <message>
        <source>list the entities of a message</source>
        <translation>die Teile einer Nachricht auflisten</translation>
    </message>
    <message>
        <source>print the decoded header fields of a message</source>
        <translation>die dekodierten Kopfzeilen einer Nachricht ausgeben</translation>
    </message>
    <message>
        <source>print the text body of a message</source>
        <translation>den Textinhalt einer Nachricht ausgeben</translation>
    </message>
    <message>
        <source>write the attachments of a message to files</source>
        <translation>die Anhänge einer Nachricht in Dateien schreiben</translation>
    </message>
    <message>
        <source>Whole MIME messages: their parts, header fields and text.</source>
        <translation>Ganze MIME-Nachrichten: ihre Teile, Kopfzeilen und ihr Text.</translation>
    </message>
    <message>
        <source>read a MIME message: its parts, headers, text and attachments</source>
        <translation>eine MIME-Nachricht lesen: ihre Teile, Kopfzeilen, Text und Anhänge</translation>
    </message>
</context>
</TS>
