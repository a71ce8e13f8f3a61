<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>The email address you entered is valid.</source>
        <translation>L&apos;adresse électronique saisie est valable.</translation>
    </message>
    <message>
        <source>You have to enter something in the email address field.</source>
        <translation>Vous devez saisir quelque chose dans le champ de l&apos;adresse électronique.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it ended unexpectedly.
This probably means you have used an escaping type character like a &apos;\&apos; as the last character in your email address.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle se termine de façon inattendue.
Vous avez probablement utilisé un caractère d&apos;échappement comme « \ » en dernier caractère de votre adresse.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains unclosed comments/brackets.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient des commentaires ou des parenthèses non fermés.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a domain part.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle ne contient pas de partie domaine.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an unclosed angle bracket.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient un chevron non fermé.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains too many closing angle brackets.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient trop de chevrons fermants.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains more than one @.
You will not create valid messages if you do not change your address.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient plus d&apos;un @.
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an unexpected comma.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient une virgule inattendue.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a @.
You will not create valid messages if you do not change your address.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle ne contient pas de @.
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a local part.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle ne contient pas de partie locale.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains quoted text which does not end.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient un texte entre guillemets qui ne se termine pas.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle ne semble pas contenir de véritable adresse électronique, c&apos;est-à-dire quelque chose de la forme joe@example.org.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it contains an illegal character.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient un caractère interdit.</translation>
    </message>
    <message>
        <source>The email address you have entered is not valid because it contains an invalid display name.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle contient un nom d&apos;affichage non valable.</translation>
    </message>
    <message>
        <source>The email address you entered is not valid because it does not contain a &apos;.&apos;.
You will not create valid messages if you do not change your address.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable car elle ne contient pas de « . ».
Vous ne créerez pas de messages valables si vous ne modifiez pas votre adresse.</translation>
    </message>
    <message>
        <source>Unknown problem with email address</source>
        <translation>Problème inconnu avec l&apos;adresse électronique</translation>
    </message>
    <message>
        <source>The email address you entered is not valid.
It does not seem to contain an actual email address, i.e. something of the form joe@example.org.</source>
        <translation>L&apos;adresse électronique saisie n&apos;est pas valable.
Elle ne semble pas contenir de véritable adresse électronique, c&apos;est-à-dire quelque chose de la forme joe@example.org.</translation>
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
<context>
    <name>tarsin</name>
    <message>
        <source>Inputs; with none, one per line of standard input.</source>
        <translation>Entrées ; sans argument, une par ligne de l’entrée standard.</translation>
    </message>
    <message>
        <source>Splits address lists at &apos;,&apos; and &apos;;&apos; outside quotes and comments, one entry a line.</source>
        <translation>Découpe les listes d’adresses aux &apos;,&apos; et &apos;;&apos; hors des guillemets et des commentaires, une entrée par ligne.</translation>
    </message>
    <message>
        <source>Display name: </source>
        <translation>Nom affiché : </translation>
    </message>
    <message>
        <source>Address: </source>
        <translation>Adresse : </translation>
    </message>
    <message>
        <source>Comment: </source>
        <translation>Commentaire : </translation>
    </message>
    <message>
        <source>Checks each address and prints the finding. Exit status 1 when one is not valid.</source>
        <translation>Vérifie chaque adresse et affiche le résultat. Code de retour 1 si l’une n’est pas valable.</translation>
    </message>
    <message>
        <source>Checks each address list and prints the finding and the first bad entry. Exit status 1 when one is not valid.</source>
        <translation>Vérifie chaque liste d’adresses et affiche le résultat et la première entrée fautive. Code de retour 1 si l’une n’est pas valable.</translation>
    </message>
    <message>
        <source>Checks each bare address (local@domain) with the simple pattern. Exit status 1 when one does not match.</source>
        <translation>Vérifie chaque adresse nue (local@domaine) avec le motif simple. Code de retour 1 si l’une ne correspond pas.</translation>
    </message>
    <message>
        <source>Prints the address of the first entry of each list.</source>
        <translation>Affiche l’adresse de la première entrée de chaque liste.</translation>
    </message>
    <message>
        <source>Prints the address of each single address.</source>
        <translation>Affiche l’adresse de chaque adresse seule.</translation>
    </message>
    <message>
        <source> Exit status 1 when one fails.</source>
        <translation> Code de retour 1 si l’une échoue.</translation>
    </message>
    <message>
        <source>Prints the address and the readable name (display name and comments) of each header value. Exit status 1 when one lacks either.</source>
        <translation>Affiche l’adresse et le nom lisible (nom affiché et commentaires) de chaque valeur d’en-tête. Code de retour 1 s’il manque l’un des deux.</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nom : </translation>
    </message>
    <message>
        <source>Compares the addresses of two header values, exactly. Prints &quot;same&quot; or &quot;different&quot;; exit status 1 when different. With no arguments, reads the two values from the first two lines of standard input.</source>
        <translation>Compare exactement les adresses de deux valeurs d’en-tête. Affiche « same » ou « different » ; code de retour 1 si elles diffèrent. Sans argument, lit les deux valeurs dans les deux premières lignes de l’entrée standard.</translation>
    </message>
    <message>
        <source>The names must be equal too.</source>
        <translation>Les noms doivent aussi être égaux.</translation>
    </message>
    <message>
        <source>First header value.</source>
        <translation>Première valeur d’en-tête.</translation>
    </message>
    <message>
        <source>Second header value.</source>
        <translation>Seconde valeur d’en-tête.</translation>
    </message>
    <message>
        <source>compare needs two values, got %1</source>
        <translation>compare attend deux valeurs, reçu %1</translation>
    </message>
    <message>
        <source>Convert domains to ACE (xn--) and leave encoded words alone, instead of decoding both.</source>
        <translation>Convertir les domaines en ACE (xn--) et laisser les mots encodés tels quels, au lieu de décoder les deux.</translation>
    </message>
    <message>
        <source>Builds a mailto URL for each mailbox.</source>
        <translation>Construit une URL mailto pour chaque boîte aux lettres.</translation>
    </message>
    <message>
        <source>Prints the mailbox of each mailto URL.</source>
        <translation>Affiche la boîte aux lettres de chaque URL mailto.</translation>
    </message>
    <message>
        <source>mailto URLs of mailboxes.</source>
        <translation>URL mailto de boîtes aux lettres.</translation>
    </message>
    <message>
        <source>mailto URL for each mailbox</source>
        <translation>URL mailto de chaque boîte aux lettres</translation>
    </message>
    <message>
        <source>mailbox of each mailto URL</source>
        <translation>boîte aux lettres de chaque URL mailto</translation>
    </message>
    <message>
        <source>split address lists, one entry a line</source>
        <translation>découper des listes d’adresses, une entrée par ligne</translation>
    </message>
    <message>
        <source>display name, address and comment of an address</source>
        <translation>nom affiché, adresse et commentaire d’une adresse</translation>
    </message>
    <message>
        <source>check single addresses</source>
        <translation>vérifier des adresses seules</translation>
    </message>
    <message>
        <source>check address lists</source>
        <translation>vérifier des listes d’adresses</translation>
    </message>
    <message>
        <source>check bare addresses with the simple pattern</source>
        <translation>vérifier des adresses nues avec le motif simple</translation>
    </message>
    <message>
        <source>the address of a single address</source>
        <translation>l’adresse d’une adresse seule</translation>
    </message>
    <message>
        <source>the address of the first entry of a list</source>
        <translation>l’adresse de la première entrée d’une liste</translation>
    </message>
    <message>
        <source>address and readable name of a header value</source>
        <translation>adresse et nom lisible d’une valeur d’en-tête</translation>
    </message>
    <message>
        <source>compare two header values by address</source>
        <translation>comparer deux valeurs d’en-tête par adresse</translation>
    </message>
    <message>
        <source>canonical form of address lists [--encode-idn]</source>
        <translation>forme canonique de listes d’adresses [--encode-idn]</translation>
    </message>
    <message>
        <source>mailboxes of address header values: name, tab, address</source>
        <translation>boîtes aux lettres des valeurs d’en-tête d’adresses : nom, tabulation, adresse</translation>
    </message>
    <message>
        <source>Prints the mailboxes of each address header value (From, To, Cc, ...), one a line: the display name (encoded words decoded, quotes and comments removed), a tab, and the address. Groups give their members.</source>
        <translation>Affiche les boîtes aux lettres de chaque valeur d’en-tête d’adresses (From, To, Cc, ...), une par ligne : le nom affiché (mots encodés décodés, guillemets et commentaires retirés), une tabulation et l’adresse. Les groupes donnent leurs membres.</translation>
    </message>
    <message>
        <source>On standard input a line that begins with a space or tab continues the value before it (a folded header).</source>
        <translation>Sur l’entrée standard, une ligne qui commence par une espace ou une tabulation continue la valeur qui la précède (un en-tête replié).</translation>
    </message>
    <message>
        <source>encode or decode mailto URLs</source>
        <translation>encoder ou décoder des URL mailto</translation>
    </message>
    <message>
        <source>E-mail addresses and address lists. Inputs are arguments or, with none, one per line of standard input.</source>
        <translation>Adresses électroniques et listes d’adresses. Les entrées sont les arguments ou, sans argument, une par ligne de l’entrée standard.</translation>
    </message>
    <message>
        <source>split, parse, validate, extract, compare and normalise e-mail addresses</source>
        <translation>découper, analyser, valider, extraire, comparer et normaliser des adresses électroniques</translation>
    </message>
    <message>
        <source>Replaces every entity in each TEXT by its character: named ones (&quot;&amp;amp;&quot;),
decimal (&quot;&amp;#233;&quot;) and hexadecimal ones (&quot;&amp;#xE9;&quot;). Anything else stays as it is.</source>
        <translation>Remplace chaque entité de chaque TEXT par son caractère : entités nommées (« &amp;amp; »),
décimales (« &amp;#233; ») et hexadécimales (« &amp;#xE9; »). Le reste est laissé tel quel.</translation>
    </message>
    <message>
        <source>Texts to resolve; default: lines of standard input.</source>
        <translation>Textes à résoudre ; par défaut, les lignes de l’entrée standard.</translation>
    </message>
    <message>
        <source>Writes the character of each ENTITY on a line of its own: a bare name
(&quot;eacute&quot;) or a number (&quot;#233&quot;, &quot;#xE9&quot;, &quot;&amp;#xE9&quot;). A text that is no entity,
or names a character beyond U+FFFF, gives an empty line, a message and exit
status 1.</source>
        <translation>Écrit le caractère de chaque ENTITY sur une ligne à part : un nom nu
(« eacute ») ou un nombre (« #233 », « #xE9 », « &amp;#xE9 »). Un texte qui n’est pas une entité
ou qui désigne un caractère au-delà de U+FFFF donne une ligne vide, un message et le code
de retour 1.</translation>
    </message>
    <message>
        <source>Entities; default: lines of standard input.</source>
        <translation>Entités ; par défaut, les lignes de l’entrée standard.</translation>
    </message>
    <message>
        <source>Take the longest entity of at most 8 characters at the start of each text, and write the prefix limit that matched after a tab.</source>
        <translation>Prendre la plus longue entité d’au plus 8 caractères au début de chaque texte, et écrire après une tabulation la longueur de préfixe retenue.</translation>
    </message>
    <message>
        <source>Write the code point (&quot;U+00E9&quot;) instead of the character.</source>
        <translation>Écrire le point de code (« U+00E9 ») au lieu du caractère.</translation>
    </message>
    <message>
        <source>not an entity: &apos;%1&apos;</source>
        <translation>pas une entité : &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Writes each TEXT with every character as a hexadecimal character reference
(&quot;A&quot; gives &quot;&amp;#x41;&quot;).</source>
        <translation>Écrit chaque TEXT avec chaque caractère sous forme de référence de caractère hexadécimale
(« A » donne « &amp;#x41; »).</translation>
    </message>
    <message>
        <source>Texts to convert; default: lines of standard input.</source>
        <translation>Textes à convertir ; par défaut, les lignes de l’entrée standard.</translation>
    </message>
    <message>
        <source>HTML and SGML character entities. Without arguments each line of standard input is one.</source>
        <translation>Entités de caractères HTML et SGML. Sans argument, chaque ligne de l’entrée standard est une entrée.</translation>
    </message>
    <message>
        <source>replace the entities in each text (&quot;&amp;amp;&quot;, &quot;&amp;#233;&quot;, &quot;&amp;#xE9;&quot;) by their characters</source>
        <translation>remplacer les entités de chaque texte (« &amp;amp; », « &amp;#233; », « &amp;#xE9; ») par leurs caractères</translation>
    </message>
    <message>
        <source>the character of each entity (&quot;eacute&quot;, &quot;#233&quot;, &quot;&amp;#xE9&quot;)</source>
        <translation>le caractère de chaque entité (« eacute », « #233 », « &amp;#xE9 »)</translation>
    </message>
    <message>
        <source>each text as hexadecimal character references</source>
        <translation>chaque texte en références de caractères hexadécimales</translation>
    </message>
    <message>
        <source>Lists the encodings offered in encoding menus, one per line, sorted.</source>
        <translation>Liste les encodages proposés dans les menus d’encodage, un par ligne, triés.</translation>
    </message>
    <message>
        <source>Write descriptive names, &quot;Western European ( ISO 8859-1 )&quot;.</source>
        <translation>Écrire des noms descriptifs, « Europe occidentale ( ISO 8859-1 ) ».</translation>
    </message>
    <message>
        <source>Group by script in catalogue order: the script on a line, then its encodings indented by two spaces.</source>
        <translation>Grouper par écriture dans l’ordre du catalogue : l’écriture sur une ligne, puis ses encodages en retrait de deux espaces.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu &apos;%1&apos;</translation>
    </message>
    <message>
        <source>resolve, read or write HTML character entities</source>
        <translation>résoudre, lire ou écrire des entités de caractères HTML</translation>
    </message>
    <message>
        <source>list the encodings for encoding menus, by script or described</source>
        <translation>lister les encodages des menus d’encodage, par écriture ou décrits</translation>
    </message>
    <message>
        <source>write error: %1: %2</source>
        <translation>erreur d’écriture : %1 : %2</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>erreur d’écriture : %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source> (see &apos;%1 --help&apos;)</source>
        <translation> (voir &apos;%1 --help&apos;)</translation>
    </message>
    <message>
        <source>Displays help on this command.</source>
        <translation>Affiche l’aide de cette commande.</translation>
    </message>
    <message>
        <source>too many input files (%1): %2 reads one file or standard input</source>
        <translation>trop de fichiers d’entrée (%1) : %2 lit un fichier ou l’entrée standard</translation>
    </message>
    <message>
        <source> ACTION [OPTIONS] [ARGUMENTS]</source>
        <translation> ACTION [OPTIONS] [ARGUMENTS]</translation>
    </message>
    <message>
        <source>Actions:</source>
        <translation>Actions :</translation>
    </message>
    <message>
        <source>Run &apos;%1 ACTION --help&apos; for the options of an action.</source>
        <translation>Lancez &apos;%1 ACTION --help&apos; pour les options d’une action.</translation>
    </message>
    <message>
        <source>missing action; use %1</source>
        <translation>action manquante ; utilisez %1</translation>
    </message>
    <message>
        <source>unknown action &apos;%1&apos;; use %2</source>
        <translation>action inconnue &apos;%1&apos; ; utilisez %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrée standard</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>unknown codec &apos;%1&apos;; known codecs: %2</source>
        <translation>codec inconnu &apos;%1&apos; ; codecs connus : %2</translation>
    </message>
    <message>
        <source>missing codec name: expected CODEC [FILE]</source>
        <translation>nom de codec manquant : CODEC [FILE] attendu</translation>
    </message>
    <message>
        <source>The codec name.</source>
        <translation>Le nom du codec.</translation>
    </message>
    <message>
        <source>The input file; standard input if absent or -.</source>
        <translation>Le fichier d’entrée ; l’entrée standard s’il est absent ou vaut -.</translation>
    </message>
    <message>
        <source>Write line ends as CR LF instead of LF.</source>
        <translation>Écrire les fins de ligne en CR LF au lieu de LF.</translation>
    </message>
    <message>
        <source>the codec %1 cannot encode, only decode</source>
        <translation>le codec %1 ne sait pas encoder, seulement décoder</translation>
    </message>
    <message>
        <source>Lists the names of the codecs that encode and decode accept.</source>
        <translation>Liste les noms des codecs qu’acceptent encode et decode.</translation>
    </message>
    <message>
        <source>too many arguments</source>
        <translation>trop d’arguments</translation>
    </message>
    <message>
        <source>encode a file with a transfer codec: base64, quoted-printable, ...</source>
        <translation>encoder un fichier avec un codec de transfert : base64, quoted-printable, ...</translation>
    </message>
    <message>
        <source>decode a file with a transfer codec, uuencode included</source>
        <translation>décoder un fichier avec un codec de transfert, uuencode compris</translation>
    </message>
    <message>
        <source>decode base45 text (RFC 9285)</source>
        <translation>décoder du texte base45 (RFC 9285)</translation>
    </message>
    <message>
        <source>list the names of the transfer codecs</source>
        <translation>lister les noms des codecs de transfert</translation>
    </message>
    <message>
        <source>cannot write a temporary copy of %1: %2</source>
        <translation>impossible d’écrire une copie temporaire de %1 : %2</translation>
    </message>
    <message>
        <source>cannot decode %1: no converter for %2</source>
        <translation>impossible de décoder %1 : pas de convertisseur pour %2</translation>
    </message>
    <message>
        <source>%1: bytes that are not valid %2 were replaced by U+FFFD</source>
        <translation>%1 : des octets non valables en %2 ont été remplacés par U+FFFD</translation>
    </message>
    <message>
        <source>cannot make a temporary copy of %1: %2</source>
        <translation>impossible de créer une copie temporaire de %1 : %2</translation>
    </message>
    <message>
        <source>Prober kind NAME, as --list-kinds prints it, in any letter case (default Universal).</source>
        <translation>Type de détecteur NAME, tel que --list-kinds l’affiche, en majuscules ou minuscules (Universal par défaut).</translation>
    </message>
    <message>
        <source>Feed the input in chunks of N bytes (default 4096).</source>
        <translation>Fournir l’entrée par morceaux de N octets (4096 par défaut).</translation>
    </message>
    <message>
        <source>List the prober kinds and exit: the name, and after a tab the name in the user&apos;s language where it differs.</source>
        <translation>Lister les types de détecteurs et quitter : le nom, puis après une tabulation le nom dans la langue de l’utilisateur s’il diffère.</translation>
    </message>
    <message>
        <source>Print the text converted to UTF-8.</source>
        <translation>Afficher le texte converti en UTF-8.</translation>
    </message>
    <message>
        <source>Add the confidence and the prober&apos;s state.</source>
        <translation>Ajouter la confiance et l’état du détecteur.</translation>
    </message>
    <message>
        <source>Files to examine.</source>
        <translation>Fichiers à examiner.</translation>
    </message>
    <message>
        <source>unknown prober kind &apos;%1&apos;; run &apos;tarsin detect --list-kinds&apos;</source>
        <translation>type de détecteur inconnu &apos;%1&apos; ; lancez &apos;tarsin detect --list-kinds&apos;</translation>
    </message>
    <message>
        <source>invalid chunk size &apos;%1&apos;: give a number of bytes from 1 to 1073741824</source>
        <translation>taille de morceau non valable &apos;%1&apos; : donnez un nombre d’octets de 1 à 1073741824</translation>
    </message>
    <message>
        <source>guess the encoding of files</source>
        <translation>deviner l’encodage de fichiers</translation>
    </message>
    <message>
        <source>Decodes the RFC 2047 encoded words in each TEXT, or in each line of standard input,
and prints the text in UTF-8. With --show-charset each line starts with the charset
the words used (&quot;-&quot; for none) and a tab.</source>
        <translation>Décode les mots encodés RFC 2047 de chaque TEXT, ou de chaque ligne de l’entrée standard,
et affiche le texte en UTF-8. Avec --show-charset, chaque ligne commence par le jeu de
caractères utilisé par les mots (« - » pour aucun) et une tabulation.</translation>
    </message>
    <message>
        <source>Convert every word with the default charset, whatever it names.</source>
        <translation>Convertir chaque mot avec le jeu de caractères par défaut, quel que soit celui qu’il nomme.</translation>
    </message>
    <message>
        <source>Print the used charset before the text.</source>
        <translation>Afficher le jeu de caractères utilisé avant le texte.</translation>
    </message>
    <message>
        <source>Header values (default: lines of standard input).</source>
        <translation>Valeurs d’en-tête (par défaut, les lignes de l’entrée standard).</translation>
    </message>
    <message>
        <source>unknown charset &apos;%1&apos;</source>
        <translation>jeu de caractères inconnu &apos;%1&apos;</translation>
    </message>
    <message>
        <source>RFC 2047 encoded words in mail and news header values.</source>
        <translation>Mots encodés RFC 2047 dans les valeurs d’en-tête de courrier et de news.</translation>
    </message>
    <message>
        <source>decode the encoded words of header values</source>
        <translation>décoder les mots encodés de valeurs d’en-tête</translation>
    </message>
    <message>
        <source>decode or encode RFC 2047 encoded words in header values</source>
        <translation>décoder ou encoder des mots encodés RFC 2047 dans des valeurs d’en-tête</translation>
    </message>
    <message>
        <source>Text codecs for mail, news and the web.</source>
        <translation>Codecs de texte pour le courrier, les news et le Web.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Commandes :</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <source>Displays the version.</source>
        <translation>Affiche la version.</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Code de retour :</translation>
    </message>
    <message>
        <source>  0  success
  1  the answer is &quot;no&quot; (an invalid address, addresses that differ), or a
     failure on the data: a missing or unreadable file, a write error,
     input that does not convert
  2  wrong usage: an unknown command or option, a missing or extra argument
</source>
        <translation>  0  succès
  1  la réponse est « non » (une adresse non valable, des adresses différentes), ou un
     échec sur les données : un fichier absent ou illisible, une erreur d’écriture,
     une entrée qui ne se convertit pas
  2  mauvaise utilisation : une commande ou une option inconnue, un argument manquant ou en trop
</translation>
    </message>
    <message>
        <source>Run &apos;tarsin help COMMAND&apos; or &apos;tarsin COMMAND --help&apos; for the options of a command.</source>
        <translation>Lancez &apos;tarsin help COMMANDE&apos; ou &apos;tarsin COMMANDE --help&apos; pour les options d’une commande.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; run &apos;tarsin --help&apos; for the list</source>
        <translation>commande inconnue &apos;%1&apos; ; lancez &apos;tarsin --help&apos; pour la liste</translation>
    </message>
    <message>
        <source>no command given; run &apos;tarsin --help&apos; for the list</source>
        <translation>aucune commande donnée ; lancez &apos;tarsin --help&apos; pour la liste</translation>
    </message>
    <message>
        <source>%1 changed while it was read: %2 bytes instead of %3</source>
        <translation>%1 a changé pendant la lecture : %2 octets au lieu de %3</translation>
    </message>
    <message>
        <source>%1: no yEnc post (no =ybegin line)</source>
        <translation>%1 : pas d’article yEnc (pas de ligne =ybegin)</translation>
    </message>
    <message>
        <source>%1: the yEnc post is truncated: no =yend line after %2 bytes</source>
        <translation>%1 : l’article yEnc est tronqué : pas de ligne =yend après %2 octets</translation>
    </message>
    <message>
        <source>%1: size mismatch: the post gives %2 bytes, %3 were decoded</source>
        <translation>%1 : taille discordante : l’article annonce %2 octets, %3 ont été décodés</translation>
    </message>
    <message>
        <source>%1: CRC-32 mismatch: the post gives %2, the data has %3</source>
        <translation>%1 : CRC-32 discordant : l’article annonce %2, les données ont %3</translation>
    </message>
    <message>
        <source>x-yencode needs --name NAME for standard input</source>
        <translation>x-yencode attend --name NAME pour l’entrée standard</translation>
    </message>
    <message>
        <source>quoted-printable: encode binary data, CR and LF as =0D and =0A, so that decoding gives back every byte (without it, CR LF and LF end lines and decode as LF).</source>
        <translation>quoted-printable : encoder des données binaires, CR et LF en =0D et =0A, pour que le décodage rende chaque octet (sans cette option, CR LF et LF terminent des lignes et se décodent en LF).</translation>
    </message>
    <message>
        <source>--binary is only for quoted-printable</source>
        <translation>--binary ne vaut que pour quoted-printable</translation>
    </message>
    <message>
        <source>no type at the start</source>
        <translation>pas de type au début</translation>
    </message>
    <message>
        <source>unexpected text, skipped up to the next &apos;;&apos;</source>
        <translation>texte inattendu, sauté jusqu’au prochain &apos;;&apos;</translation>
    </message>
    <message>
        <source>malformed parameter, skipped</source>
        <translation>paramètre mal formé, sauté</translation>
    </message>
    <message>
        <source>quoted string or comment without its end</source>
        <translation>chaîne entre guillemets ou commentaire sans fin</translation>
    </message>
    <message>
        <source>RFC 2231 sections missing; the others are joined</source>
        <translation>sections RFC 2231 manquantes ; les autres sont jointes</translation>
    </message>
    <message>
        <source>RFC 2231 section given twice; the first is kept</source>
        <translation>section RFC 2231 donnée deux fois ; la première est gardée</translation>
    </message>
    <message>
        <source>parameter given twice; the first is kept</source>
        <translation>paramètre donné deux fois ; le premier est gardé</translation>
    </message>
    <message>
        <source>RFC 2231 value without charset&apos;language&apos;</source>
        <translation>valeur RFC 2231 sans charset&apos;language&apos;</translation>
    </message>
    <message>
        <source>unknown charset; read as UTF-8 or ISO 8859-1</source>
        <translation>jeu de caractères inconnu ; lu comme UTF-8 ou ISO 8859-1</translation>
    </message>
    <message>
        <source>warning: at byte %1: %2</source>
        <translation>avertissement : à l’octet %1 : %2</translation>
    </message>
    <message>
        <source>Reads a Content-Type or Content-Disposition value (the VALUE words joined by
blanks, or else standard input) and prints its type in lower case on the first
line, then one NAME=VALUE line per parameter in UTF-8: RFC 2231 continuations
joined, charsets converted, encoded words in values decoded. Control characters
in values are shown as \xNN. What is wrong in the value goes to standard error;
the rest is read all the same.</source>
        <translation>Lit une valeur Content-Type ou Content-Disposition (les mots VALUE joints par des
espaces, ou à défaut l’entrée standard) et affiche son type en minuscules sur la première
ligne, puis une ligne NAME=VALUE par paramètre en UTF-8 : continuations RFC 2231 jointes,
jeux de caractères convertis, mots encodés des valeurs décodés. Les caractères de contrôle
des valeurs sont affichés sous la forme \xNN. Ce qui est fautif dans la valeur va sur la
sortie d’erreur ; le reste est lu quand même.</translation>
    </message>
    <message>
        <source>The header value (default: standard input).</source>
        <translation>La valeur d’en-tête (par défaut, l’entrée standard).</translation>
    </message>
    <message>
        <source>Writes a Content-Type or Content-Disposition value of TYPE and the parameters
given as NAME=VALUE (VALUE in UTF-8): tokens as they are, other ASCII quoted,
anything else in RFC 2231&apos;s form as UTF-8, folded so that no line is longer than
78 characters, with RFC 2231 continuations where a parameter needs more.</source>
        <translation>Écrit une valeur Content-Type ou Content-Disposition formée de TYPE et des paramètres
donnés sous la forme NAME=VALUE (VALUE en UTF-8) : les jetons tels quels, le reste de
l’ASCII entre guillemets, tout autre texte sous la forme RFC 2231 en UTF-8, replié pour
qu’aucune ligne ne dépasse 78 caractères, avec des continuations RFC 2231 là où un
paramètre a besoin de plus.</translation>
    </message>
    <message>
        <source>The header, counted on the first line (default Content-Type when TYPE has a &quot;/&quot;, else Content-Disposition).</source>
        <translation>L’en-tête, compté sur la première ligne (par défaut Content-Type si TYPE contient un « / », sinon Content-Disposition).</translation>
    </message>
    <message>
        <source>Fold with CR LF instead of LF.</source>
        <translation>Replier avec CR LF au lieu de LF.</translation>
    </message>
    <message>
        <source>The type, such as text/plain or attachment.</source>
        <translation>Le type, par exemple text/plain ou attachment.</translation>
    </message>
    <message>
        <source>The parameters.</source>
        <translation>Les paramètres.</translation>
    </message>
    <message>
        <source>no TYPE given</source>
        <translation>aucun TYPE donné</translation>
    </message>
    <message>
        <source>expected NAME=VALUE with a NAME of letters, digits and -_.!#$&amp;+^`|~, got &apos;%1&apos;</source>
        <translation>NAME=VALUE attendu, avec un NAME fait de lettres, de chiffres et de -_.!#$&amp;+^`|~, reçu &apos;%1&apos;</translation>
    </message>
    <message>
        <source>MIME header parameters: Content-Type and Content-Disposition values (RFC 2045, RFC 2231).</source>
        <translation>Paramètres d’en-tête MIME : valeurs Content-Type et Content-Disposition (RFC 2045, RFC 2231).</translation>
    </message>
    <message>
        <source>print the type and parameters of a value</source>
        <translation>afficher le type et les paramètres d’une valeur</translation>
    </message>
    <message>
        <source>write a value from a type and parameters</source>
        <translation>écrire une valeur à partir d’un type et de paramètres</translation>
    </message>
    <message>
        <source>read or write MIME header parameters (Content-Type, RFC 2231)</source>
        <translation>lire ou écrire des paramètres d’en-tête MIME (Content-Type, RFC 2231)</translation>
    </message>
    <message>
        <source>Splits each address into display name, address and comment; why one cannot be split goes to standard error (exit status 1).</source>
        <translation>Découpe chaque adresse en nom affiché, adresse et commentaire ; la raison pour laquelle une adresse ne peut pas être découpée va sur la sortie d’erreur (code de retour 1).</translation>
    </message>
    <message>
        <source> Bad entry: %1</source>
        <translation> Entrée incorrecte : %1</translation>
    </message>
    <message>
        <source>not a mailto URL</source>
        <translation>pas une URL mailto</translation>
    </message>
    <message>
        <source>Write the MIME names that --charset accepts instead: the preferred MIME name (IANA) of each encoding that Qt converts, sorted.</source>
        <translation>Écrire plutôt les noms MIME qu’accepte --charset : le nom MIME préféré (IANA) de chaque encodage que Qt convertit, triés.</translation>
    </message>
    <message>
        <source>--mime lists names only</source>
        <translation>--mime ne liste que des noms</translation>
    </message>
    <message>
        <source>Write the output to FILE instead of standard output (&quot;-&quot;). FILE is replaced only when the command succeeds; a device or pipe gets nothing more once a failure is known.</source>
        <translation>Écrire la sortie dans FILE au lieu de la sortie standard (« - »). FILE n’est remplacé que si la commande réussit ; un périphérique ou un tube ne reçoit plus rien dès qu’un échec est connu.</translation>
    </message>
    <message>
        <source>Decodes FILE (or standard input) with CODEC and writes the result to standard output.
CODEC is a codec name in any letter case: %1.
Malformed input is passed through or skipped as the codec describes, with one warning
line per kind of damage on standard error; --strict makes damage a failure.</source>
        <translation>Décode FILE (ou l’entrée standard) avec CODEC et écrit le résultat sur la sortie standard.
CODEC est un nom de codec, en majuscules ou minuscules : %1.
Une entrée mal formée est recopiée ou sautée comme le décrit le codec, avec une ligne
d’avertissement par type de dommage sur la sortie d’erreur ; --strict fait d’un dommage un échec.</translation>
    </message>
    <message>
        <source>x-yencode checks the size and CRC-32 the post gives, and exits with status 1
when the post is missing, truncated or damaged (on standard output the data
is written all the same).</source>
        <translation>x-yencode vérifie la taille et le CRC-32 qu’indique le message, et se termine avec le code 1
si le message manque, est tronqué ou endommagé (sur la sortie standard, les données
sont écrites quand même).</translation>
    </message>
    <message>
        <source>Decodes base45 text (RFC 9285) from FILE (or standard input) to standard output.
One line end at the end of the input is ignored. Invalid characters count as 0; one warning line per kind of damage goes to standard error.</source>
        <translation>Décode du texte base45 (RFC 9285) de FILE (ou de l’entrée standard) vers la sortie standard.
Une fin de ligne à la fin de l’entrée est ignorée. Les caractères invalides comptent pour 0 ; une ligne d’avertissement par type de dommage va sur la sortie d’erreur.</translation>
    </message>
    <message>
        <source>character outside the base64 alphabet</source>
        <translation>caractère hors de l’alphabet base64</translation>
    </message>
    <message>
        <source>padding &quot;=&quot; inside a group of four</source>
        <translation>remplissage « = » à l’intérieur d’un groupe de quatre</translation>
    </message>
    <message>
        <source>text after the padding</source>
        <translation>texte après le remplissage</translation>
    </message>
    <message>
        <source>the last group of four is cut off</source>
        <translation>le dernier groupe de quatre est tronqué</translation>
    </message>
    <message>
        <source>the padding &quot;=&quot; is missing</source>
        <translation>le remplissage « = » manque</translation>
    </message>
    <message>
        <source>broken escape</source>
        <translation>séquence d’échappement cassée</translation>
    </message>
    <message>
        <source>no &quot;begin&quot; line</source>
        <translation>pas de ligne « begin »</translation>
    </message>
    <message>
        <source>character outside the uuencode range</source>
        <translation>caractère hors de la plage uuencode</translation>
    </message>
    <message>
        <source>line shorter than its length character says</source>
        <translation>ligne plus courte que ne l’indique son caractère de longueur</translation>
    </message>
    <message>
        <source>no &quot;end&quot; line</source>
        <translation>pas de ligne « end »</translation>
    </message>
    <message>
        <source>character outside the base45 alphabet</source>
        <translation>caractère hors de l’alphabet base45</translation>
    </message>
    <message>
        <source>group of base45 characters out of range</source>
        <translation>groupe de caractères base45 hors limites</translation>
    </message>
    <message>
        <source>a single character left at the end</source>
        <translation>un caractère isolé reste à la fin</translation>
    </message>
    <message>
        <source>Fail (exit status 1) at the first damage in the input, naming its byte offset (from 0); nothing is written after it. Without it, each kind of damage gives one warning line on standard error.</source>
        <translation>Échouer (code de retour 1) au premier dommage de l’entrée, en indiquant sa position en octets (à partir de 0) ; rien n’est écrit après. Sans cette option, chaque type de dommage donne une ligne d’avertissement sur la sortie d’erreur.</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1 : à l’octet %2 : %3</translation>
    </message>
    <message>
        <source>%1: warning: at byte %2: %3 (%4 in all)</source>
        <translation>%1 : avertissement : à l’octet %2 : %3 (%4 en tout)</translation>
    </message>
    <message>
        <source>%1: binary data, not text in an encoding: nothing decoded</source>
        <translation>%1 : données binaires, pas du texte dans un encodage : rien n’est décodé</translation>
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
        <translation>Devine l’encodage de chaque FILE (l’entrée standard s’il n’y en a pas) et écrit
« FILE: ENCODING », « FILE: empty » ou « FILE: binary » (des données qui ne sont
manifestement pas du texte, ou qu’aucun encodage connu du détecteur ne lit). Avec --verbose,
l’encodage est suivi de la confiance et de l’état du détecteur : Found, Rejected
ou Searching (l’entrée s’est terminée avant que le détecteur soit sûr). Ces mots sont
les mêmes dans toutes les langues.
Avec --decode, écrit plutôt le texte d’un FILE converti en UTF-8
(code de retour 1, et rien d’écrit, pour une entrée binaire ; code de retour 1 si des
octets ne correspondaient pas à l’encodage détecté).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a MIME charset name: use letters, digits and !#$%&amp;&apos;+-^_`{}~, such as ISO-8859-1 or windows-1252</source>
        <translation>&apos;%1&apos; n’est pas un nom de jeu de caractères MIME : utilisez des lettres, des chiffres et !#$%&amp;&apos;+-^_`{}~, comme ISO-8859-1 ou windows-1252</translation>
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
        <translation>Encode chaque TEXT, ou chaque ligne de l’entrée standard, comme une valeur d’en-tête entière comme
le demandent les sections 2 et 5 de la RFC 2047 : seuls les mots qui en ont besoin sont encodés,
les voisins ensemble, en mots encodés d’au plus 75 caractères (« B » ou
« Q », le plus court des deux), et les lignes sont repliées pour qu’aucune ne dépasse
78 caractères, le nom de l’en-tête et « : » comptés sur la première. La valeur
est écrite sans le nom.

Avec --one-word, la portion qui contient des caractères non ASCII devient un seul mot encodé
RFC 2047 de longueur quelconque (« Q » pour les jeux ISO 8859, sinon « B »), sans repli.
Le texte que le jeu de caractères ne peut pas représenter est encodé en UTF-8. Le jeu de caractères
est écrit sous son nom MIME préféré (cp1252 devient windows-1252).</translation>
    </message>
    <message>
        <source>Charset of the encoded words (default UTF-8).</source>
        <translation>Jeu de caractères des mots encodés (par défaut UTF-8).</translation>
    </message>
    <message>
        <source>Write one encoded word, of any length, unfolded.</source>
        <translation>Écrire un seul mot encodé, de longueur quelconque, sans repli.</translation>
    </message>
    <message>
        <source>Encode and fold a whole header value (the default).</source>
        <translation>Encoder et replier une valeur d’en-tête entière (par défaut).</translation>
    </message>
    <message>
        <source>The header the value is for, counted on the first line.</source>
        <translation>L’en-tête auquel la valeur est destinée, compté sur la première ligne.</translation>
    </message>
    <message>
        <source>Header texts (default: lines of standard input).</source>
        <translation>Textes d’en-tête (par défaut : lignes de l’entrée standard).</translation>
    </message>
    <message>
        <source>--%1 is not for --one-word</source>
        <translation>--%1 ne va pas avec --one-word</translation>
    </message>
    <message>
        <source>encode header text as a folded header value</source>
        <translation>encoder un texte d’en-tête en valeur d’en-tête repliée</translation>
    </message>
    <message>
        <source>Input comes from the named file, or from standard input when there is none or it is &quot;-&quot;.
Output goes to standard output, or with --output FILE to FILE (&quot;-&quot; is standard output), which is replaced only on success.
With several inputs, each answer line starts with its input and &quot;: &quot;.
Diagnostics go to standard error, one line each, starting with &quot;tarsin: &quot;.
</source>
        <translation>L’entrée vient du fichier nommé, ou de l’entrée standard s’il n’y en a pas ou s’il s’appelle « - ».
La sortie va sur la sortie standard, ou avec --output FILE dans FILE (« - » est la sortie standard), qui n’est remplacé qu’en cas de succès.
Avec plusieurs entrées, chaque ligne de réponse commence par son entrée et « : ».
Les diagnostics vont sur la sortie d’erreur, une ligne chacun, commençant par « tarsin: ».
</translation>
    </message>
    <message>
        <source>Writes each address list in canonical form: &quot;name &lt;address&gt;&quot; joined with &quot;, &quot;, groups as &quot;name: members;&quot;, encoded words in names and comments decoded, domains in Unicode.</source>
        <translation>Écrit chaque liste d’adresses sous forme canonique : « nom &lt;adresse&gt; » joints par « , », groupes sous la forme « nom: membres; », mots encodés des noms et commentaires décodés, domaines en Unicode.</translation>
    </message>
    <message>
        <source>TEXT is an address list; encode display names and comments, never addresses (domains in ACE form).</source>
        <translation>TEXT est une liste d’adresses ; encoder les noms affichés et les commentaires, jamais les adresses (domaines en forme ACE).</translation>
    </message>
    <message>
        <source>%1 changed while it was read</source>
        <translation>%1 a changé pendant sa lecture</translation>
    </message>
    <message>
        <source>part %1 (bytes %2)</source>
        <translation>la partie %1 (octets %2)</translation>
    </message>
    <message>
        <source>the post (bytes %1)</source>
        <translation>l’article (octets %1)</translation>
    </message>
    <message>
        <source>%1: %2 is damaged: its size or CRC-32 does not match</source>
        <translation>%1 : %2 est endommagée : sa taille ou son CRC-32 ne correspond pas</translation>
    </message>
    <message>
        <source>%1: %2 is truncated: no =yend line</source>
        <translation>%1 : %2 est tronquée : pas de ligne =yend</translation>
    </message>
    <message>
        <source>%1: %2 differs from an earlier copy, which is kept</source>
        <translation>%1 : %2 diffère d’une copie antérieure, qui est gardée</translation>
    </message>
    <message>
        <source>%1: %2 overlaps another part</source>
        <translation>%1 : %2 chevauche une autre partie</translation>
    </message>
    <message>
        <source>%1: %2 belongs to another file: %3</source>
        <translation>%1 : %2 appartient à un autre fichier : %3</translation>
    </message>
    <message>
        <source>%1: %2 does not fit in the file</source>
        <translation>%1 : %2 ne tient pas dans le fichier</translation>
    </message>
    <message>
        <source>%1: CRC-32 mismatch: the posts give %2, the joined parts have %3</source>
        <translation>%1 : CRC-32 discordant : les articles annoncent %2, les parties réunies ont %3</translation>
    </message>
    <message>
        <source>%1: no good part to write</source>
        <translation>%1 : aucune partie intacte à écrire</translation>
    </message>
    <message>
        <source>%1: incomplete: missing bytes %2</source>
        <translation>%1 : incomplet : il manque les octets %2</translation>
    </message>
    <message>
        <source>Encodes FILE (or standard input) with CODEC and writes the result to standard output.
CODEC is a codec name in any letter case: %1.
base64 writes lines of 76 characters and a final line end.</source>
        <translation>Encode FILE (ou l’entrée standard) avec CODEC et écrit le résultat sur la sortie standard.
CODEC est un nom de codec, en majuscules ou minuscules : %1.
base64 écrit des lignes de 76 caractères et une fin de ligne finale.</translation>
    </message>
    <message>
        <source>x-yencode writes one yEnc post with lines of 128 characters, named by --name
or else by FILE; with --part-size, the posts of a file in several parts.</source>
        <translation>x-yencode écrit un article yEnc en lignes de 128 caractères, nommé d’après --name
ou à défaut d’après FILE ; avec --part-size, les articles d’un fichier en plusieurs parties.</translation>
    </message>
    <message>
        <source>x-uuencode writes &quot;begin MODE NAME&quot;, lines of 45 bytes and &quot;end&quot;, with the
mode of --mode (644) and the name of --name, else of FILE, else &quot;-&quot;.</source>
        <translation>x-uuencode écrit « begin MODE NAME », des lignes de 45 octets et « end », avec le
mode de --mode (644) et le nom de --name, à défaut celui de FILE, à défaut « - ».</translation>
    </message>
    <message>
        <source>x-yencode, x-uuencode: the file name the output gives.</source>
        <translation>x-yencode, x-uuencode : le nom de fichier qu’annonce la sortie.</translation>
    </message>
    <message>
        <source>x-uuencode: the permission bits, in octal (644).</source>
        <translation>x-uuencode : les droits d’accès, en octal (644).</translation>
    </message>
    <message>
        <source>x-yencode: write one post for each BYTES bytes of the input.</source>
        <translation>x-yencode : écrire un article pour chaque tranche de BYTES octets de l’entrée.</translation>
    </message>
    <message>
        <source>x-yencode with --part-size: write each post to a numbered file in DIR.</source>
        <translation>x-yencode avec --part-size : écrire chaque article dans un fichier numéroté de DIR.</translation>
    </message>
    <message>
        <source>--%1 is only for x-yencode</source>
        <translation>--%1 ne vaut que pour x-yencode</translation>
    </message>
    <message>
        <source>--mode is only for x-uuencode</source>
        <translation>--mode ne vaut que pour x-uuencode</translation>
    </message>
    <message>
        <source>--mode takes octal permission bits such as 644, not &apos;%1&apos;</source>
        <translation>--mode attend des droits d’accès en octal comme 644, pas &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--output-dir needs --part-size</source>
        <translation>--output-dir demande --part-size</translation>
    </message>
    <message>
        <source>--output-dir and --output exclude each other</source>
        <translation>--output-dir et --output s’excluent</translation>
    </message>
    <message>
        <source>--part-size takes a number of bytes above 0, not &apos;%1&apos;</source>
        <translation>--part-size attend un nombre d’octets supérieur à 0, pas &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 n’est pas un répertoire</translation>
    </message>
    <message>
        <source>--name is only for x-yencode and x-uuencode</source>
        <translation>--name ne vaut que pour x-yencode et x-uuencode</translation>
    </message>
    <message>
        <source>x-yencode with -o FILE joins the parts of one file from the posts in any
number of inputs, in any order, each part written at its place; status 1 names
the missing bytes (begin-end, from 1) and the damaged parts.</source>
        <translation>x-yencode avec -o FILE réunit les parties d’un fichier à partir des articles d’un
nombre quelconque d’entrées, dans n’importe quel ordre, chaque partie à sa place ; le statut 1
nomme les octets manquants (début-fin, à partir de 1) et les parties endommagées.</translation>
    </message>
    <message>
        <source>The input file; standard input if absent or -. x-yencode with -o takes several.</source>
        <translation>Le fichier d’entrée ; l’entrée standard s’il est absent ou vaut -. x-yencode avec -o en prend plusieurs.</translation>
    </message>
    <message>
        <source>joining the parts of several posts needs -o FILE, a regular file</source>
        <translation>réunir les parties de plusieurs articles demande -o FILE, un fichier ordinaire</translation>
    </message>
    <message>
        <source>skipped %1 bytes of empty lines before the first message</source>
        <translation>%1 octets de lignes vides ignorés avant le premier message</translation>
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
        <translation>Écrit une ligne JSON par message des archives PATH, dans l’ordre de l’archive :
un fichier mbox, un Maildir (cur/ puis new/, chacun dans l’ordre des noms de
fichier), un dossier de fichiers .eml (dans l’ordre des noms) ou un message seul ;
« - » lit une mbox sur l’entrée standard. Une mbox est coupée aux lignes « From » au
début ou après une ligne vide ; Content-Length est ignoré. Les archives abîmées
sont lues, et ce qui a été réparé figure dans les problèmes du message. Chaque
ligne est un objet aux clés : source (le fichier), offset (position en octets de
la ligne « From » du message, 0 pour un fichier) et size (ses octets dans le
fichier), flags (drapeaux Maildir, pour les messages Maildir seulement), messageId,
inReplyTo et references (identifiants de message sans chevrons), date (ISO 8601
avec le décalage de l’expéditeur, -00:00 s’il est inconnu, ou null) et dateRaw (le
champ Date s’il ne se lit pas, sinon null), from, sender, replyTo, to, cc et bcc
(tableaux d’objets avec name et address), subject (décodé, ou null), parts (un
tableau d’objets, un par entité dans l’ordre d’un parcours en profondeur, avec
path, type, declaredCharset, charset (celui dans lequel le texte a été lu),
transferEncoding, size (octets décodés), disposition et fileName, null si absents)
et problems (un tableau d’objets avec kind, path (null pour ceux de l’archive),
offset et detail). La sortie est en UTF-8 quoi que contienne le courrier : les
caractères de contrôle sont échappés et les octets qui ne sont pas de l’UTF-8
deviennent U+FFFD.</translation>
    </message>
    <message>
        <source>Index on N threads while one more reads (default: one per core).</source>
        <translation>Indexer sur N fils pendant qu’un autre lit (par défaut : un par cœur).</translation>
    </message>
    <message>
        <source>Read every PATH as auto (the default: a folder with cur/ or new/ is a Maildir, another folder holds .eml files, a file that starts with &quot;From &quot; or is named *.mbox is an mbox, any other file one message), mbox (mboxo: &quot;&gt;From &quot; is read &quot;From &quot;), mboxrd (one &quot;&gt;&quot; taken off &quot;&gt;&gt;From &quot; as well), maildir, eml or file.</source>
        <translation>Lire chaque PATH comme auto (par défaut : un dossier avec cur/ ou new/ est un Maildir, un autre dossier contient des fichiers .eml, un fichier qui commence par « From » ou se nomme *.mbox est une mbox, tout autre fichier un message), mbox (mboxo : « &gt;From » se lit « From »), mboxrd (un « &gt; » retiré aussi de « &gt;&gt;From »), maildir, eml ou file.</translation>
    </message>
    <message>
        <source>The archives.</source>
        <translation>Les archives.</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>aucun PATH indiqué</translation>
    </message>
    <message>
        <source>--jobs takes a number from 1 to 1024, got &apos;%1&apos;</source>
        <translation>--jobs prend un nombre de 1 à 1024, pas « %1 »</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos;; use auto, mbox, mboxrd, maildir, eml or file</source>
        <translation>format « %1 » inconnu ; utilisez auto, mbox, mboxrd, maildir, eml ou file</translation>
    </message>
    <message>
        <source>%1: warning: %2</source>
        <translation>%1 : avertissement : %2</translation>
    </message>
    <message>
        <source>print one JSON line per message of mail archives</source>
        <translation>écrire une ligne JSON par message d’archives de courrier</translation>
    </message>
    <message>
        <source>Charset for words whose own charset is unknown (default UTF-8), and for raw 8-bit text that is not UTF-8 (default: detected, else windows-1252).</source>
        <translation>Jeu de caractères des mots dont le jeu propre est inconnu (UTF-8 par défaut), et du texte 8 bits brut qui n’est pas de l’UTF-8 (par défaut : celui détecté, sinon windows-1252).</translation>
    </message>
    <message>
        <source>The message (default: standard input).</source>
        <translation>Le message (par défaut, l’entrée standard).</translation>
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
        <translation>Affiche une ligne par entité du message de FILE, dans l’ordre d’un parcours en
profondeur (une partie message/rfc822, puis le message qu’elle contient, puis les
parties de ce message). Chaque ligne a huit champs séparés par des tabulations : le
chemin (« 0 » est le message, « 2.1 » la première partie de la partie 2), le type de
contenu, le jeu de caractères déclaré et celui dans lequel le texte a été lu (« - » pour
aucun), l’encodage de transfert, la taille décodée en octets, le nom de fichier et les
problèmes trouvés (« - » pour aucun).
Avec --json, la sortie est un seul objet JSON : « parts », un tableau d’objets aux clés
path, depth, type, declaredCharset, charset, charsetReason, transferEncoding, size,
disposition, fileName (null s’il n’y en a pas) et problems (un tableau d’objets avec
kind, offset et detail), et « problems », ceux du message dans son ensemble.</translation>
    </message>
    <message>
        <source>Print JSON.</source>
        <translation>Afficher en JSON.</translation>
    </message>
    <message>
        <source>Prints the header fields of the message in FILE, one &quot;Name: text&quot; line per field
in the order received, folded lines joined, encoded words and raw 8-bit text
decoded to UTF-8. Address fields (From, To, Cc, ...) are shown as their mailboxes,
&quot;Name &lt;address&gt;&quot; joined by &quot;, &quot;. With --json the output is one JSON object:
&quot;fields&quot;, an array of objects with the keys name, value (decoded) and, for
address fields, mailboxes (an array of objects with name and address); and
&quot;rawCharset&quot;, the charset of raw 8-bit header bytes (empty when none).</source>
        <translation>Affiche les champs d’en-tête du message de FILE, une ligne « Nom: texte » par champ
dans l’ordre de réception, lignes repliées jointes, mots encodés et texte 8 bits brut
décodés en UTF-8. Les champs d’adresse (From, To, Cc, ...) sont affichés sous forme de
leurs boîtes aux lettres, « nom &lt;adresse&gt; » joints par « , ». Avec --json, la sortie est
un seul objet JSON : « fields », un tableau d’objets aux clés name, value (décodée) et,
pour les champs d’adresse, mailboxes (un tableau d’objets avec name et address) ; et
« rawCharset », le jeu de caractères des octets 8 bits bruts de l’en-tête (vide s’il n’y
en a pas).</translation>
    </message>
    <message>
        <source>Prints the text body of the message in FILE in UTF-8: the plain-text part, or
the HTML part when there is no plain one (of multipart/alternative the best one
of the kind, of other multiparts the first text part that is not an attachment).
The text is read in its declared charset when that fits, else in the one the
detector finds. A message without text is a failure (exit status 1).</source>
        <translation>Affiche le corps de texte du message de FILE en UTF-8 : la partie en texte brut, ou
la partie HTML s’il n’y en a pas (pour multipart/alternative la meilleure de ce genre,
pour les autres multiparts la première partie texte qui n’est pas une pièce jointe).
Le texte est lu dans son jeu de caractères déclaré quand il convient, sinon dans celui
que trouve le détecteur. Un message sans texte est un échec (code de retour 1).</translation>
    </message>
    <message>
        <source>Prefer the HTML part.</source>
        <translation>Préférer la partie HTML.</translation>
    </message>
    <message>
        <source>Undo format=flowed (RFC 3676).</source>
        <translation>Défaire format=flowed (RFC 3676).</translation>
    </message>
    <message>
        <source>%1: no text part</source>
        <translation>%1 : aucune partie texte</translation>
    </message>
    <message>
        <source>part %1 is a %2, not a leaf; nothing to extract</source>
        <translation>la partie %1 est de type %2, pas une feuille ; rien à extraire</translation>
    </message>
    <message>
        <source>%1 exists; not overwritten (use --force)</source>
        <translation>%1 existe déjà ; pas écrasé (utilisez --force)</translation>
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
        <translation>Écrit les pièces jointes du message de FILE, décodées, dans des fichiers de DIR (par
défaut, le répertoire courant ; DIR est créé s’il manque), ou avec --part seulement
l’entité de chemin PATH (un chemin tel que &apos;tarsin message tree&apos; l’affiche), et affiche
chaque fichier écrit. Un fichier est nommé d’après le nom de fichier de la partie, réduit
à son dernier composant de chemin ; les caractères de contrôle et les points initiaux
deviennent « _ », les noms que Windows réserve (CON, NUL, COM1, ...) reçoivent un « _ »
devant, une partie sans nom s’appelle part-PATH.bin, les noms sont coupés à 255 octets
d’UTF-8, et les noms en conflit reçoivent « -1 », « -2 », ... avant l’extension. Un
fichier existant n’est pas écrasé (un échec, code de retour 1), sauf avec --force.</translation>
    </message>
    <message>
        <source>Directory to write to.</source>
        <translation>Répertoire où écrire.</translation>
    </message>
    <message>
        <source>Extract only this part.</source>
        <translation>N’extraire que cette partie.</translation>
    </message>
    <message>
        <source>Replace existing files.</source>
        <translation>Remplacer les fichiers existants.</translation>
    </message>
    <message>
        <source>cannot create directory %1</source>
        <translation>impossible de créer le répertoire %1</translation>
    </message>
    <message>
        <source>%1: no part %2</source>
        <translation>%1 : aucune partie %2</translation>
    </message>
    <message>
        <source>list the entities of a message</source>
        <translation>lister les entités d’un message</translation>
    </message>
    <message>
        <source>print the decoded header fields of a message</source>
        <translation>afficher les champs d’en-tête décodés d’un message</translation>
    </message>
    <message>
        <source>print the text body of a message</source>
        <translation>afficher le corps de texte d’un message</translation>
    </message>
    <message>
        <source>write the attachments of a message to files</source>
        <translation>écrire les pièces jointes d’un message dans des fichiers</translation>
    </message>
    <message>
        <source>Whole MIME messages: their parts, header fields and text.</source>
        <translation>Messages MIME entiers : leurs parties, champs d’en-tête et texte.</translation>
    </message>
    <message>
        <source>read a MIME message: its parts, headers, text and attachments</source>
        <translation>lire un message MIME : ses parties, en-têtes, texte et pièces jointes</translation>
    </message>
</context>
</TS>
