// With a German or French system locale the tool prints the library's texts
// (validation messages, encoding descriptions, prober kinds) from the installed catalogues.
// The catalogues of the build tree stand in for an installation.

#include "clitool.h"

#include <QtCore/QProcessEnvironment>
#include <QtTest/QtTest>

// Runs the tool under one locale for each row and compares a single line of what it prints. A row
// holds the locale, the arguments and that line; translatedOutput builds an environment that
// points to the catalogues, joins standard output and standard error, and looks for the line. The
// rows are of two sorts: texts that must come out in the language of the locale, and answers that
// must stay the same whatever the language.
class CliTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void translatedOutput_data();
    void translatedOutput();
};

void CliTranslationsTest::translatedOutput_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");

    const QStringList validate{QStringLiteral("address"), QStringLiteral("validate"), QStringLiteral("joe@")};
    const QStringList describe{QStringLiteral("charsets"), QStringLiteral("--descriptive")};
    QTest::newRow("English, no catalogue") << "C.UTF-8" << validate
        << "The email address you entered is not valid because it does not contain a domain part.";
    QTest::newRow("German message") << "de_DE.UTF-8" << validate
        << "Die eingegebene E-Mail-Adresse ist ungültig, da sie keinen Domain-Teil enthält.";
    // The region plays no part in the expected text: fr_CA here, and de_AT and fr_BE below, get
    // the plain French or German one.
    QTest::newRow("French message, language alone") << "fr_CA.UTF-8" << validate
        << "L'adresse électronique saisie n'est pas valable car elle ne contient pas de partie domaine.";
    // The two languages begin with different encodings, IBM874 and ISO 8859-6, so the order of the
    // list changes with the language and not just its wording.
    QTest::newRow("German descriptions") << "de_AT.UTF-8" << describe << "Andere ( IBM874 )";
    QTest::newRow("French descriptions") << "fr_FR.UTF-8" << describe << "Arabe ( ISO 8859-6 )";
    // Kind names are listed untranslated and translated, and --kind takes
    // both in any letter case.
    const QStringList kinds{QStringLiteral("detect"), QStringLiteral("--list-kinds")};
    QTest::newRow("German prober kinds") << "de_DE.UTF-8" << kinds << "Disabled\tDeaktiviert";
    QTest::newRow("French prober kinds") << "fr_BE.UTF-8" << kinds << "Disabled\tDésactivé";
    // The tool prints the path as it was given, so the same cleaned string serves as the argument
    // and as the start of the expected line.
    const QString sample = QDir::cleanPath(QStringLiteral(TARSIN_TEST_DATA "/../../encodingprober/data/sbcs-ru.koi8-r.txt"));
    // The English and the German name, each in a second letter case; all four must select the same
    // kind and lead to KOI8-R.
    for (const char *kind : {"Cyrillic", "cyrillic", "Kyrillisch", "KYRILLISCH"}) {
        QTest::addRow("German, --kind %s", kind)
            << "de_DE.UTF-8" << QStringList{QStringLiteral("detect"), QStringLiteral("--kind"), QLatin1String(kind), sample}
            << sample + QStringLiteral(": KOI8-R");
    }

    // Answers that scripts compare stay as they are in every language:
    // encoding names, "binary", "empty", the prober's states, "same",
    // "different", "valid", the fields of "message tree" (charsets, transfer
    // encodings, problem names) and the field names of "message headers".
    QTest::newRow("German answer") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("address"), QStringLiteral("compare"), QStringLiteral("a@b.c"), QStringLiteral("a@b.c")}
        << "same";
    QTest::newRow("French answer") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("address"), QStringLiteral("simple"), QStringLiteral("joe@example.com")}
        << "valid";
    QTest::newRow("German verdict") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("detect"), QStringLiteral("--verbose"), sample}
        << sample + QStringLiteral(": KOI8-R (confidence 0.99, Found)");
    QTest::newRow("German verdict, empty") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("detect"), QStringLiteral("/dev/null")}
        << QStringLiteral("/dev/null: empty");
    // The tool's own executable serves as binary input. TARSIN_TOOL has to be a string literal,
    // since it is joined to the text beside it at compile time.
    QTest::newRow("French verdict, binary") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("detect"), QStringLiteral("--verbose"), QStringLiteral(TARSIN_TOOL)}
        << QStringLiteral(TARSIN_TOOL ": binary");
    const QString latin1Header = QDir::cleanPath(QStringLiteral(TARSIN_TEST_DATA "/../../message/data/header-latin1.eml"));
    QTest::newRow("German message tree") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("tree"), latin1Header}
        << "0\ttext/plain\tiso-8859-1\tiso-8859-1\t7bit\t5\t-\theader-charset-fallback";
    QTest::newRow("French message headers") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("headers"), latin1Header}
        << "From: Jürgen Müller <j@example.de>";
    // Sentences are translated: the tool's help and errors (the first line
    // of standard output, or else of standard error).
    QTest::newRow("French help") << "fr_FR.UTF-8" << QStringList{QStringLiteral("help"), QStringLiteral("header")}
        << "Mots encodés RFC 2047 dans les valeurs d’en-tête de courrier et de news.";
    QTest::newRow("German error") << "de_DE.UTF-8" << QStringList{QStringLiteral("header")}
        << "tarsin: Aktion fehlt; möglich sind decode, encode (siehe 'tarsin header --help')";
    // Texts are compared character by character: the curly apostrophe in "d’arguments" must be the
    // one in the catalogue. A reworded translation needs the same change in its row.
    QTest::newRow("French error") << "fr_FR.UTF-8" << QStringList{QStringLiteral("codecs"), QStringLiteral("x")}
        << "tarsin: trop d’arguments (voir 'tarsin codecs --help')";
    // Placeholders such as PATH, FILE and NAME stay untranslated inside a translated sentence.
    QTest::newRow("German error, message index") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("index")}
        << "tarsin: kein PATH angegeben (siehe 'tarsin message index --help')";
    QTest::newRow("French error, message index --jobs") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("index"), QStringLiteral("--jobs"),
                       QStringLiteral("0"), QStringLiteral("x")}
        << "tarsin: --jobs prend un nombre de 1 à 1024, pas « 0 » (voir 'tarsin message index --help')";
    QTest::newRow("German help, message") << "de_DE.UTF-8" << QStringList{QStringLiteral("help"), QStringLiteral("message")}
        << "Ganze MIME-Nachrichten: ihre Teile, Kopfzeilen und ihr Text.";
    QTest::newRow("French help, message text") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("help"), QStringLiteral("message"), QStringLiteral("text")}
        << "Affiche le corps de texte du message de FILE en UTF-8 : la partie en texte brut, ou";
    // No directory can be made below a device file, so this fails for whoever runs the test, root
    // included.
    QTest::newRow("German error, message extract --dir") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("extract"), QStringLiteral("--dir"),
                       QStringLiteral("/dev/null/x"), QStringLiteral("/dev/null")}
        << "tarsin: Verzeichnis /dev/null/x kann nicht angelegt werden";
    // The directory for temporary files exists, so what is left to fail is the part number: an
    // empty message has no part 7.
    QTest::newRow("French error, message extract --part") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("message"), QStringLiteral("extract"), QStringLiteral("--dir"),
                       QDir::tempPath(), QStringLiteral("--part"), QStringLiteral("7"),
                       QStringLiteral("/dev/null")}
        << "tarsin: /dev/null : aucune partie 7";
    QTest::newRow("German help, parameters") << "de_DE.UTF-8" << QStringList{QStringLiteral("help"), QStringLiteral("params")}
        << "Parameter von MIME-Kopfzeilen: Werte von Content-Type und Content-Disposition (RFC 2045, RFC 2231).";
    // A yEnc post carries a file name, and standard input has none to offer. x-uuencode differs:
    // it writes "-" in that place.
    QTest::newRow("French yEnc error") << "fr_FR.UTF-8" << QStringList{QStringLiteral("encode"), QStringLiteral("x-yencode")}
        << "tarsin: x-yencode attend --name NAME pour l’entrée standard (voir 'tarsin encode --help')";
    QTest::newRow("German uuencode mode error") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("encode"), QStringLiteral("x-uuencode"), QStringLiteral("--mode"), QStringLiteral("9")}
        << "tarsin: --mode erwartet oktale Zugriffsrechte wie 644, nicht '9' (siehe 'tarsin encode --help')";
    // The files a and b need not exist: the missing -o is what must be reported, not a file that
    // cannot be read.
    QTest::newRow("French yEnc joining error") << "fr_FR.UTF-8"
        << QStringList{QStringLiteral("decode"), QStringLiteral("x-yencode"), QStringLiteral("a"), QStringLiteral("b")}
        << "tarsin: réunir les parties de plusieurs articles demande -o FILE, un fichier ordinaire (voir 'tarsin decode --help')";
    QTest::newRow("German folding option error") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("header"), QStringLiteral("encode"), QStringLiteral("--one-word"), QStringLiteral("--crlf"), QStringLiteral("x")}
        << "tarsin: --crlf gilt nicht mit --one-word (siehe 'tarsin header encode --help')";
    QTest::newRow("German binary refusal") << "de_DE.UTF-8"
        << QStringList{QStringLiteral("detect"), QStringLiteral("--decode"), QStringLiteral(TARSIN_TOOL)}
        << QStringLiteral("tarsin: " TARSIN_TOOL ": binäre Daten, kein Text in einer Kodierung: nichts dekodiert");
}

void CliTranslationsTest::translatedOutput()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    // Starting from the system's environment keeps settings the tool may need to start, such as
    // library paths; only the locale and the data directories are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL takes precedence over LANG and the single LC_ variables, so one set by the person
    // running the tests would win if LANG alone were changed.
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.insert(QStringLiteral("LANG"), lang);
    // Both variables are replaced, so that catalogues of an installed copy are not picked up in
    // place of those just built.
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral(TARSIN_DATA_DIR));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(TARSIN_DATA_DIR));
    const ToolRun run = runTool(arguments, QByteArray(), env);
    // The rows mix answers, refusals and wrong use, so no exact status is asked for; "address
    // validate joe@", for one, ends with 1. A negative number is none of the tool's statuses.
    QVERIFY(run.exitCode >= 0);
    // Standard output has to come first: the first line is then taken from standard error only if
    // standard output is empty.
    const QString out = QString::fromUtf8(run.out) + QString::fromUtf8(run.err);
    // Help texts have the usage line before.
    const QStringList lines = out.split(QLatin1Char('\n'));
    // contains() on the list matches a whole line, not a piece of one. constFirst() needs at least
    // one argument, so a row cannot have an empty list.
    if (arguments.constFirst() == QLatin1String("help"))
        QVERIFY2(lines.contains(firstLine), qPrintable(out));
    else
        QCOMPARE(lines.constFirst(), firstLine);
}

QTEST_GUILESS_MAIN(CliTranslationsTest)
#include "tst_cli_translations.moc"
