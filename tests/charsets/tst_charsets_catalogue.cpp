// The encoding catalogue: names, descriptions and their inverse, grouping by
// script, the shared instance, and translation under the context
// "VelCharsets" with each text's disambiguation.

#include <tarsin/velcharsets.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Translates from a table keyed by "source|disambiguation" and counts every
// lookup it sees under the context "VelCharsets".
class TableTranslator : public QTranslator
{
public:
    // A pair that is absent here yields a null string, which Qt takes as "no translation", so the
    // English source text comes through.
    QHash<QString, QString> table;
    // Mutable because translate() is const. Misses are counted as well as hits, so a test can also
    // check which texts were asked for without being translated.
    mutable QHash<QString, int> lookups;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        // Leaving before the count keeps texts of other contexts, such as Qt's own, out of the
        // lookups.
        if (qstrcmp(context, "VelCharsets") != 0)
            return QString();
        const QString key = QString::fromUtf8(sourceText) + u'|' + QString::fromUtf8(disambiguation);
        ++lookups[key];
        return table.value(key);
    }
    // No catalogue file is loaded, so the base class would report an empty translator, and Qt
    // announces no language change when an empty one is installed.
    bool isEmpty() const override { return false; }
};

// Installs a translator for the lifetime of the object.
class InstalledTranslator
{
public:
    // The translator is not owned and must outlive this object. The tests declare it first, so
    // that reverse destruction order removes it from the application before it is destroyed.
    explicit InstalledTranslator(QTranslator *translator) : m_translator(translator)
    {
        QCoreApplication::installTranslator(m_translator);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(m_translator); }

private:
    QTranslator *m_translator;
};

// The disambiguation that script names are looked up with, hence the second half of their table
// keys: "Thai|@item Text character set".
const QString scriptComment = u"@item Text character set"_s;

// Each inner list starts with the script name, followed by its encodings. The order of groups and
// of encodings is part of the expectation, and tests address groups by index: 13 is Thai, 14 is
// Unicode. A new encoding here also changes the count of 46 that two tests check.
QList<QStringList> expectedGroups()
{
    return {
        {u"Western European"_s, u"ISO 8859-1"_s, u"ISO 8859-15"_s, u"ISO 8859-14"_s, u"cp 1252"_s, u"IBM850"_s},
        {u"Central European"_s, u"ISO 8859-2"_s, u"ISO 8859-3"_s, u"cp 1250"_s},
        {u"Baltic"_s, u"ISO 8859-4"_s, u"ISO 8859-13"_s, u"cp 1257"_s},
        {u"South-Eastern Europe"_s, u"ISO 8859-16"_s},
        {u"Turkish"_s, u"cp 1254"_s, u"ISO 8859-9"_s},
        {u"Cyrillic"_s, u"KOI8-R"_s, u"ISO 8859-5"_s, u"cp 1251"_s, u"KOI8-U"_s, u"IBM866"_s},
        {u"Chinese Traditional"_s, u"Big5"_s, u"Big5-HKSCS"_s},
        {u"Chinese Simplified"_s, u"GB18030"_s, u"GBK"_s, u"GB2312"_s},
        {u"Korean"_s, u"EUC-KR"_s, u"windows-949"_s},
        {u"Japanese"_s, u"sjis"_s, u"ISO-2022-JP"_s, u"EUC-JP"_s},
        {u"Greek"_s, u"ISO 8859-7"_s, u"cp 1253"_s},
        {u"Arabic"_s, u"ISO 8859-6"_s, u"cp 1256"_s},
        {u"Hebrew"_s, u"ISO 8859-8"_s, u"ISO 8859-8-I"_s, u"cp 1255"_s},
        {u"Thai"_s, u"TIS620"_s, u"ISO 8859-11"_s},
        {u"Unicode"_s, u"UTF-8"_s, u"UTF-16"_s, u"utf7"_s, u"ucs2"_s, u"ISO 10646-UCS-2"_s},
        {u"Other"_s, u"windows-1258"_s, u"IBM874"_s, u"TSCII"_s},
    };
}

// Registered before the shared instance exists, so it runs after the
// instance has been destroyed at exit; a dangling pointer fails the process.
void checkSharedInstanceGoneAtExit()
{
    if (VelCharsets::charsets() != nullptr) {
        std::fputs("FAIL: VelCharsets::charsets() is not null after its destruction\n", stderr);
        // An exit handler cannot change the status by returning, and calling exit() again from one
        // is undefined. _exit() ends the process at once with status 3, even when all tests
        // passed.
        _exit(3);
    }
}

} // namespace

// Except in sharedInstance(), the tests build their own VelCharsets, because an object keeps the
// script groups in the language in which they were first requested.
class TestCharsetCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void availableEncodingNames();
    void descriptiveEncodingNames();
    void descriptionForEncoding_data();
    void descriptionForEncoding();
    void encodingForName_data();
    void encodingForName();
    void encodingForNameInvertsDescriptions();
    void encodingsByScript();
    void sharedInstance();
    void translationContextsAndDisambiguations();
    void placeholdersInTranslationsAreNotReplacedTwice();
    void byScriptCacheKeepsFirstTranslation();
    void equalScriptTranslationsShareAGroup();
};

void TestCharsetCatalogue::initTestCase()
{
    // Qt Test runs this slot before the test functions. Exit handlers and destructors of static
    // objects run in reverse order of registration, so registering later, after the instance was
    // created, would run the check while it is still alive.
    QVERIFY(std::atexit(checkSharedInstanceGoneAtExit) == 0);
}

void TestCharsetCatalogue::availableEncodingNames()
{
    const VelCharsets charsets;
    const QStringList names = charsets.availableEncodingNames();
    // The sum of the encodings in expectedGroups(): 5 + 3 + 3 + 1 + 2 + 5 and so on over its 16
    // groups.
    QCOMPARE(names.size(), 46);
    // Sorted by UTF-16 code units: upper case before lower case, "11" before "2".
    const QStringList head{u"Big5"_s, u"Big5-HKSCS"_s, u"EUC-JP"_s, u"EUC-KR"_s,
                           u"GB18030"_s, u"GB2312"_s, u"GBK"_s, u"IBM850"_s};
    const QStringList tail{u"cp 1257"_s, u"sjis"_s, u"ucs2"_s, u"utf7"_s, u"windows-1258"_s,
                           u"windows-949"_s};
    QCOMPARE(names.mid(0, head.size()), head);
    QCOMPARE(names.mid(names.size() - tail.size()), tail);
    QVERIFY(names.indexOf(u"ISO 8859-11"_s) < names.indexOf(u"ISO 8859-2"_s));
    // This accepts equal neighbours; a duplicate name is caught by the comparison with the groups
    // below.
    QVERIFY(std::is_sorted(names.cbegin(), names.cend()));

    // The same names as the groups, each once.
    QStringList grouped;
    for (const QStringList &group : expectedGroups())
        grouped += group.mid(1);
    // Sorts by code units like the list under test, so that the comparison depends on the content
    // alone.
    grouped.sort(Qt::CaseSensitive);
    QCOMPARE(names, grouped);
}

void TestCharsetCatalogue::descriptiveEncodingNames()
{
    const VelCharsets charsets;
    const QStringList names = charsets.descriptiveEncodingNames();
    QCOMPARE(names.size(), 46);
    for (const QString &name : names) {
        QVERIFY2(name.contains(u" ( "_s), qPrintable(name));
        QVERIFY2(name.endsWith(u" )"_s), qPrintable(name));
    }
    // The whole description is the sort key, so scripts come first and encodings decide within
    // one: "ISO" precedes "cp" because upper case sorts first, and "ISO 8859-13" precedes "ISO
    // 8859-4" because '1' is less than '4'.
    QCOMPARE(names.mid(0, 3),
             (QStringList{u"Arabic ( ISO 8859-6 )"_s, u"Arabic ( cp 1256 )"_s, u"Baltic ( ISO 8859-13 )"_s}));
    QCOMPARE(names.mid(44), (QStringList{u"Western European ( ISO 8859-15 )"_s,
                                         u"Western European ( cp 1252 )"_s}));
    QVERIFY(std::is_sorted(names.cbegin(), names.cend()));
}

void TestCharsetCatalogue::descriptionForEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ISO 8859-1") << u"ISO 8859-1"_s << u"Western European ( ISO 8859-1 )"_s;
    QTest::newRow("UTF-8") << u"UTF-8"_s << u"Unicode ( UTF-8 )"_s;
    QTest::newRow("ISO 8859-8-I") << u"ISO 8859-8-I"_s << u"Hebrew ( ISO 8859-8-I )"_s;
    QTest::newRow("TSCII, last row") << u"TSCII"_s << u"Other ( TSCII )"_s;
    // Exact and case-sensitive: anything else is another encoding.
    QTest::newRow("iso 8859-1, case differs") << u"iso 8859-1"_s << u"Other encoding (iso 8859-1)"_s;
    QTest::newRow("ISO-8859-1, MIME spelling") << u"ISO-8859-1"_s << u"Other encoding (ISO-8859-1)"_s;
    // The trailing space makes the name unknown and is kept in the result: input is neither
    // trimmed before the search nor afterwards.
    QTest::newRow("Big5 with a space") << u"Big5 "_s << u"Other encoding (Big5 )"_s;
    QTest::newRow("prefix of a name") << u"ISO 8859"_s << u"Other encoding (ISO 8859)"_s;
    QTest::newRow("latin1") << u"latin1"_s << u"Other encoding (latin1)"_s;
    QTest::newRow("empty") << QString() << u"Other encoding ()"_s;
    QTest::newRow("placeholder in the name") << u"%1"_s << u"Other encoding (%1)"_s;
}

void TestCharsetCatalogue::descriptionForEncoding()
{
    QFETCH(QString, encoding);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets().descriptionForEncoding(encoding), expected);
}

void TestCharsetCatalogue::encodingForName_data()
{
    QTest::addColumn<QString>("descriptiveName");
    QTest::addColumn<QString>("expected");

    // Together the rows fix the rule: the text between the last "(" and the last ")" is taken and
    // trimmed. Here " ISO 8859-1 " becomes "ISO 8859-1".
    QTest::newRow("description") << u"Western European ( ISO 8859-1 )"_s << u"ISO 8859-1"_s;
    QTest::newRow("other encoding") << u"Other encoding (latin1)"_s << u"latin1"_s;
    QTest::newRow("bare name, trimmed") << u" UTF-8 "_s << u"UTF-8"_s;
    // With a "(" but no ")" after it, the rest of the text is returned with its leading space.
    QTest::newRow("no ), not trimmed") << u"abc ( def"_s << u" def"_s;
    QTest::newRow("last parentheses") << u"a (b) (c)"_s << u"c"_s;
    QTest::newRow("text after )") << u"x ( y ) z"_s << u"y"_s;
    // The last "(" stands before "y" and the last ")" at the very end, so the inner ")" stays in
    // the result.
    QTest::newRow("last ) inside") << u"x (y) z)"_s << u"y) z"_s;
    // QCOMPARE treats null and empty strings as equal, so this row does not tell them apart.
    QTest::newRow("empty parentheses") << u"x ()"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestCharsetCatalogue::encodingForName()
{
    QFETCH(QString, descriptiveName);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets().encodingForName(descriptiveName), expected);
}

void TestCharsetCatalogue::encodingForNameInvertsDescriptions()
{
    const VelCharsets charsets;
    const QStringList names = charsets.availableEncodingNames();
    QStringList fromMenu;
    for (const QString &description : charsets.descriptiveEncodingNames())
        fromMenu.append(charsets.encodingForName(description));
    // The descriptions are ordered by script, so the names taken from them must be sorted again
    // before they can match.
    fromMenu.sort(Qt::CaseSensitive);
    QCOMPARE(fromMenu, names);
    for (const QString &name : names)
        QCOMPARE(charsets.encodingForName(charsets.descriptionForEncoding(name)), name);
    QCOMPARE(charsets.encodingForName(charsets.descriptionForEncoding(u"x-unknown"_s)), u"x-unknown"_s);
}

void TestCharsetCatalogue::encodingsByScript()
{
    const VelCharsets charsets;
    const QList<QStringList> groups = charsets.encodingsByScript();
    QCOMPARE(groups, expectedGroups());
    // The second call is answered from the object's cache and must give the same groups.
    QCOMPARE(charsets.encodingsByScript(), groups);
}

void TestCharsetCatalogue::sharedInstance()
{
    VelCharsets *const shared = VelCharsets::charsets();
    QVERIFY(shared);
    QCOMPARE(VelCharsets::charsets(), shared);
    QCOMPARE(shared->encodingsByScript(), expectedGroups());
    QCOMPARE(VelCharsets::charsets(), shared);
}

void TestCharsetCatalogue::translationContextsAndDisambiguations()
{
    TableTranslator translator;
    // The two "%1 ( %2 )" entries differ only in disambiguation: the first serves
    // descriptionForEncoding(), the second descriptiveEncodingNames(). Giving them different
    // translations shows which one was used, and "%2 [%1]" also shows that a translation may swap
    // the parts.
    translator.table = {
        {u"Western European|"_s + scriptComment, u"Westeuropäisch"_s},
        {u"Unicode|"_s + scriptComment, u"Unicode-Zeichen"_s},
        {u"%1 ( %2 )|@item %1 character set, %2 encoding"_s, u"%2 [%1]"_s},
        {u"%1 ( %2 )|@item Text encoding: %1 character set, %2 encoding"_s, u"%1: %2"_s},
        {u"Other encoding (%1)|@item"_s, u"Andere Kodierung (%1)"_s},
    };
    const InstalledTranslator installed(&translator);
    const VelCharsets charsets;

    QCOMPARE(charsets.descriptionForEncoding(u"ISO 8859-15"_s), u"ISO 8859-15 [Westeuropäisch]"_s);
    QCOMPARE(charsets.descriptionForEncoding(u"latin1"_s), u"Andere Kodierung (latin1)"_s);
    // Untranslated scripts keep their English names.
    QCOMPARE(charsets.descriptionForEncoding(u"KOI8-R"_s), u"KOI8-R [Cyrillic]"_s);

    const QStringList descriptive = charsets.descriptiveEncodingNames();
    QVERIFY(descriptive.contains(u"Westeuropäisch: cp 1252"_s));
    QVERIFY(descriptive.contains(u"Unicode-Zeichen: utf7"_s));
    QVERIFY(descriptive.contains(u"Greek: cp 1253"_s));
    // The inverse finds no parentheses in this translation: whole text, trimmed.
    QCOMPARE(charsets.encodingForName(u"Greek: cp 1253"_s), u"Greek: cp 1253"_s);

    const QList<QStringList> groups = charsets.encodingsByScript();
    QCOMPARE(groups.first().first(), u"Westeuropäisch"_s);
    QCOMPARE(groups.at(14).first(), u"Unicode-Zeichen"_s);
    QCOMPARE(groups.size(), 16);

    // Every text was asked for with its own disambiguation, nothing else.
    for (auto it = translator.lookups.cbegin(); it != translator.lookups.cend(); ++it) {
        const QString key = it.key();
        // A text requested without its disambiguation, such as "Greek|", matches none of the three
        // forms and fails here.
        QVERIFY2(key.endsWith(u'|' + scriptComment) || key.startsWith(u"%1 ( %2 )|"_s)
                     || key == u"Other encoding (%1)|@item"_s,
                 qPrintable(key));
    }
}

void TestCharsetCatalogue::placeholdersInTranslationsAreNotReplacedTwice()
{
    TableTranslator translator;
    translator.table = {{u"Baltic|"_s + scriptComment, u"%2 Baltic"_s}};
    const InstalledTranslator installed(&translator);
    const VelCharsets charsets;
    // Both arguments must be inserted in one step. Replacing "%1" first would give "%2 Baltic ( %2
    // )", and the encoding would then land in both places: "cp 1257 Baltic ( cp 1257 )".
    QCOMPARE(charsets.descriptionForEncoding(u"cp 1257"_s), u"%2 Baltic ( cp 1257 )"_s);
    QVERIFY(charsets.descriptiveEncodingNames().contains(u"%2 Baltic ( ISO 8859-4 )"_s));
}

void TestCharsetCatalogue::byScriptCacheKeepsFirstTranslation()
{
    const VelCharsets charsets;
    QList<QStringList> first;
    {
        TableTranslator translator;
        translator.table = {{u"Thai|"_s + scriptComment, u"Thaï"_s}};
        const InstalledTranslator installed(&translator);
        // The first call on this object, which translates the script names and fills the cache.
        first = charsets.encodingsByScript();
        QCOMPARE(translator.lookups.value(u"Thai|"_s + scriptComment), 2); // two Thai rows
    }
    QCOMPARE(first.at(13), (QStringList{u"Thaï"_s, u"TIS620"_s, u"ISO 8859-11"_s}));

    // Another language now: the cache neither changes nor translates again,
    // while the other operations follow the new language.
    TableTranslator later;
    later.table = {{u"Thai|"_s + scriptComment, u"Tailandés"_s}};
    const InstalledTranslator installed(&later);
    QCOMPARE(charsets.encodingsByScript(), first);
    // Must stay ahead of the next check, which itself looks up "Thai" and would raise the count.
    QCOMPARE(later.lookups.value(u"Thai|"_s + scriptComment), 0);
    QCOMPARE(charsets.descriptionForEncoding(u"TIS620"_s), u"Tailandés ( TIS620 )"_s);
    // A new object sees the new language.
    QCOMPARE(VelCharsets().encodingsByScript().at(13).first(), u"Tailandés"_s);
}

void TestCharsetCatalogue::equalScriptTranslationsShareAGroup()
{
    TableTranslator translator;
    translator.table = {
        {u"Central European|"_s + scriptComment, u"Europe"_s},
        {u"Baltic|"_s + scriptComment, u"Europe"_s},
    };
    const InstalledTranslator installed(&translator);
    const QList<QStringList> groups = VelCharsets().encodingsByScript();
    // One less than the usual 16, as two scripts now share a title.
    QCOMPARE(groups.size(), 15);
    // The merged group stands where its first script stood. Its encodings are interleaved, with
    // "ISO 8859-4" ahead of "cp 1250", rather than one script's list following the other's.
    QCOMPARE(groups.at(1), (QStringList{u"Europe"_s, u"ISO 8859-2"_s, u"ISO 8859-3"_s, u"ISO 8859-4"_s,
                                        u"ISO 8859-13"_s, u"cp 1250"_s, u"cp 1257"_s}));
    QCOMPARE(groups.at(2).first(), u"South-Eastern Europe"_s);
}

// Creates a QCoreApplication, which installing translators needs, without requiring a display.
QTEST_GUILESS_MAIN(TestCharsetCatalogue)

#include "tst_charsets_catalogue.moc"
