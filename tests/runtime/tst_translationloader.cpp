// Loading of the library's translation catalogue: which locale names are
// tried, in what order, what a language change reloads, and the start-up from
// a thread other than the application's.
//
// Every test constructs its own application object over a temporary data
// directory that holds catalogues for some locale names, with a fake system
// locale.

#include "runtime/assetpath_p.h"
#include "runtime/translationloader_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtCore/private/qlocale_p.h>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Stands in for the operating system's locale while it exists.
class FakeSystemLocale : public QSystemLocale
{
public:
    explicit FakeSystemLocale(const QString &name) : m_locale(name) {}
    QVariant query(QueryType type, QVariant in) const override
    {
        if (type == LocaleChanged)
            return {};
        return QSystemLocale::query(type, in);
    }
    QLocale fallbackLocale() const override { return m_locale; }

private:
    QLocale m_locale;
};

QString translated(const char *source)
{
    return QCoreApplication::translate("TranslationLoaderTest", source);
}

int childCount(const QMetaObject *type)
{
    int n = 0;
    for (QObject *child : QCoreApplication::instance()->children())
        n += child->metaObject() == type;
    return n;
}

int translatorCount() { return childCount(&QTranslator::staticMetaObject); }
// The language-change watcher is a plain QObject child of the application.
int watcherCount() { return childCount(&QObject::staticMetaObject); }

} // namespace

class TranslationLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void localeNames();
    void firstInstalledWins_data();
    void firstInstalledWins();
    void languageChange();
    void startUpOffTheApplicationThread();
    void installationDataDirectory();

private:
    // Puts the compiled test catalogue for each name where the loader looks.
    void installCatalogues(const QStringList &names);
    void startApplication(const QString &systemLocale);
    void switchSystemLocale(const QString &systemLocale);

    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<FakeSystemLocale> m_systemLocale;
    std::unique_ptr<QCoreApplication> m_app;
    int m_argc = 1;
    char m_arg0[32] = "tst_translationloader";
    char *m_argv[2] = {m_arg0, nullptr};
};

void TranslationLoaderTest::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    // QStandardPaths reads these on every lookup.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataDir->filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dataDir->path()));
}

void TranslationLoaderTest::cleanup()
{
    m_app.reset();
    m_systemLocale.reset();
    m_dataDir.reset();
}

void TranslationLoaderTest::installCatalogues(const QStringList &names)
{
    for (const QString &name : names) {
        const QString target = m_dataDir->filePath(QStringLiteral("locale/%1/LC_MESSAGES/tarsin6_qt.qm").arg(name));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY2(QFile::copy(QStringLiteral(TEST_CATALOGUES "/%1.qm").arg(name), target), qPrintable(name));
    }
}

void TranslationLoaderTest::startApplication(const QString &systemLocale)
{
    switchSystemLocale(systemLocale);
    m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
}

void TranslationLoaderTest::switchSystemLocale(const QString &systemLocale)
{
    m_systemLocale.reset(); // one stand-in at a time
    m_systemLocale = std::make_unique<FakeSystemLocale>(systemLocale);
    QCOMPARE(QLocale::system().name(), systemLocale);
}

void TranslationLoaderTest::localeNames()
{
    QCOMPARE(Tarsin::catalogueLocaleNames(QLocale(QStringLiteral("de_CH"))),
             QStringList({QStringLiteral("de_CH"), QStringLiteral("de-CH"), QStringLiteral("de")}));
    QCOMPARE(Tarsin::catalogueAssetPath(QStringLiteral("pt_BR")),
             QStringLiteral("assets:/share/locale/pt_BR/LC_MESSAGES/tarsin6_qt.qm"));
}

void TranslationLoaderTest::firstInstalledWins_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected"); // translation of "catalogue"
    QTest::addColumn<QString>("onlyDe");   // translation of a text only "de" has
    QTest::addColumn<int>("translators");

    QTest::newRow("none installed") << QStringList() << "catalogue" << "only-de" << 0;
    QTest::newRow("en only") << QStringList{"en"} << "en" << "only-de" << 1;
    QTest::newRow("underscore name after en") << QStringList{"en", "de_CH"} << "de_CH" << "only-de" << 2;
    QTest::newRow("underscore name stops the search")
        << QStringList{"de_CH", "de-CH", "de"} << "de_CH" << "only-de" << 1;
    QTest::newRow("BCP 47 name") << QStringList{"de-CH", "de"} << "de-CH" << "only-de" << 1;
    QTest::newRow("language alone") << QStringList{"en", "de", "fr_FR"} << "de" << "de" << 2;
}

void TranslationLoaderTest::firstInstalledWins()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QFETCH(QString, onlyDe);
    QFETCH(int, translators);

    installCatalogues(installed);
    startApplication(QStringLiteral("de_CH"));

    QCOMPARE(translated("catalogue"), expected);
    QCOMPARE(translated("only-de"), onlyDe);
    // "en" is always tried first, so a text only it has is translated too.
    QCOMPARE(translated("only-en"), installed.contains(QLatin1String("en")) ? QStringLiteral("en")
                                                                           : QStringLiteral("only-en"));
    QCOMPARE(translatorCount(), translators);
    QCOMPARE(watcherCount(), 1);
}

void TranslationLoaderTest::languageChange()
{
    installCatalogues({QStringLiteral("de_CH"), QStringLiteral("fr_FR")});
    startApplication(QStringLiteral("de_CH"));
    QCOMPARE(translated("catalogue"), QStringLiteral("de_CH"));
    QCOMPARE(translatorCount(), 1);

    // The same locale name: nothing is loaded again.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_app.get(), &change);
    QCOMPARE(translatorCount(), 1);

    // A new locale name: its catalogue goes on top of the old one.
    switchSystemLocale(QStringLiteral("fr_FR"));
    QCoreApplication::sendEvent(m_app.get(), &change);
    QCOMPARE(translated("catalogue"), QStringLiteral("fr_FR"));
    QCOMPARE(translatorCount(), 2);

    QCoreApplication::sendEvent(m_app.get(), &change);
    switchSystemLocale(QStringLiteral("de_CH"));
    QCoreApplication::sendEvent(m_app.get(), &change);
    QCOMPARE(translated("catalogue"), QStringLiteral("de_CH"));
    QCOMPARE(translatorCount(), 3);
    QCOMPARE(watcherCount(), 1);
}

void TranslationLoaderTest::startUpOffTheApplicationThread()
{
    startApplication(QStringLiteral("de_CH"));
    QCOMPARE(translatorCount(), 0);
    installCatalogues({QStringLiteral("de")});

    std::unique_ptr<QThread> thread(QThread::create(Tarsin::startTranslations));
    thread->start();
    QVERIFY(thread->wait(10000));

    // Posted to the application thread: nothing yet...
    QCOMPARE(translatorCount(), 0);
    QCOMPARE(translated("catalogue"), QStringLiteral("catalogue"));
    // ...until it processes its events.
    QCoreApplication::processEvents();
    QCOMPARE(translated("catalogue"), QStringLiteral("de"));
    QCOMPARE(translatorCount(), 1);
}

// After the data directories the share/ directory of the library's own
// installation is searched, found from the file that holds the library code:
// here the test program, which links the library statically.
void TranslationLoaderTest::installationDataDirectory()
{
    const QString relative = QStringLiteral("locale/de/LC_MESSAGES/tarsin6_qt.qm");
    const QString assetPath = QStringLiteral("assets:/share/") + relative;
    const QString shareDir = QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                                             + QStringLiteral("/" TARSIN_LIBDIR_TO_DATADIR));
    if (QDir(shareDir).exists())
        QSKIP("the test program's own share/ directory exists; not touching it");
    const QString installed = shareDir + u'/' + relative;
    QVERIFY(QDir().mkpath(QFileInfo(installed).path()));
    const auto removeShareDir = qScopeGuard([&] { QDir(shareDir).removeRecursively(); });
    QVERIFY(QFile::copy(QStringLiteral(TEST_CATALOGUES "/fr_FR.qm"), installed));

    QCOMPARE(Tarsin::resolveAssetPath(assetPath), installed);
    // The data directories come first.
    installCatalogues({QStringLiteral("de")});
    QCOMPARE(Tarsin::resolveAssetPath(assetPath), m_dataDir->filePath(relative));
    QVERIFY(QFile::remove(m_dataDir->filePath(relative)));

    // And the loader installs what it finds there.
    startApplication(QStringLiteral("de_CH"));
    QCOMPARE(translated("catalogue"), QStringLiteral("fr_FR"));
}

QTEST_APPLESS_MAIN(TranslationLoaderTest)
#include "tst_translationloader.moc"
