// An installation into a prefix of one's own works as it is, and after it
// is moved: the tool finds its library without LD_LIBRARY_PATH (a run path
// relative to the tool), the library finds its catalogues relative to itself,
// and the headers, the man page and the bash completion are in their places.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// Installs the build tree once into a temporary directory with CMake and then checks the result as
// a user would find it. initTestCase() must succeed first, since the other tests read the prefix
// it sets. installedTool() starts the installed program in an environment stripped of outside
// help, so a library or catalogue can't be picked up from the usual overrides. The test that moves
// the installation puts it back when it ends, which keeps the shared prefix valid whatever test
// runs next.
class tst_CliInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void runsWithoutLibraryPath();
    void runsAfterMove();

private:
    // An exit code of -1 means that the tool did not finish in time, did not start or crashed.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // The installation root is a parameter, so that the moved copy can be run while the member
    // still holds the old path.
    Run installedTool(const QString &prefix, const QStringList &args, const QString &lang);

    // Owns the directory on disk and removes it with its contents when the test object is
    // destroyed.
    QTemporaryDir dir;
    QString prefix;
};

void tst_CliInstall::initTestCase()
{
    QVERIFY(dir.isValid());
    prefix = dir.filePath(QStringLiteral("prefix"));
    QProcess install;
    // CMake's errors arrive on standard error; merging the channels lets the failure message below
    // include them.
    install.setProcessChannelMode(QProcess::MergedChannels);
    // This copies what has been built and does not build anything, so the build tree must be
    // complete beforehand.
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix});
    // Up to two minutes. The result is also false when CMake could not be started.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

tst_CliInstall::Run tst_CliInstall::installedTool(const QString &where, const QStringList &args,
                                                  const QString &lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited value could lead the loader to the library and hide a broken run path.
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    // LC_ALL takes precedence over LANG; setting both leaves no mix with the caller's locale.
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.insert(QStringLiteral("LANG"), lang);
    // No data directory holds a catalogue: only the installation's own can.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("no-data")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("no-data")));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(where + QStringLiteral("/" INSTALL_BINDIR "/tarsin"), args);
    // A command that reads standard input sees its end at once instead of waiting until the
    // timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30000))
        return {};
    // exitCode() has no meaning after a crash, so -1 replaces it; the output is still returned.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError()};
}

void tst_CliInstall::installedFiles_data()
{
    // Paths are relative to the prefix. Rows for optional parts exist just when the build defines
    // the matching macro.
    QTest::addColumn<QString>("path");
    QTest::newRow("version header") << QStringLiteral(INSTALL_INCLUDEDIR "/tarsin/version.h");
    QTest::newRow("codec header") << QStringLiteral(INSTALL_INCLUDEDIR "/tarsin/codecs.h");
    QTest::newRow("export header") << QStringLiteral(INSTALL_INCLUDEDIR "/tarsin/tarsin_export.h");
    QTest::newRow("CMake package") << QStringLiteral(INSTALL_LIBDIR "/cmake/Tarsin/TarsinConfig.cmake");
    QTest::newRow("pkg-config file") << QStringLiteral(INSTALL_LIBDIR "/pkgconfig/tarsin.pc");
#ifdef HAVE_HELP_FILES
    QTest::newRow("man page") << QStringLiteral(INSTALL_MANDIR "/man1/tarsin.1");
    QTest::newRow("bash completion")
        << QStringLiteral(INSTALL_DATADIR "/bash-completion/completions/tarsin");
#endif
#ifdef HAVE_TRANSLATIONS
    QTest::newRow("German catalogue")
        << QStringLiteral(INSTALL_DATADIR "/locale/de/LC_MESSAGES/tarsin6_qt.qm");
#endif
}

void tst_CliInstall::installedFiles()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(prefix + u'/' + path), qPrintable(path));
}

void tst_CliInstall::runsWithoutLibraryPath()
{
    // --version is enough here: with a shared library that can't be found, the loader stops the
    // program before main().
    const Run run = installedTool(prefix, {QStringLiteral("--version")}, QStringLiteral("C.UTF-8"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("tarsin "));
}

void tst_CliInstall::runsAfterMove()
{
    const QString moved = dir.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(prefix, moved));
    // Runs on each way out, also when a failed check returns early. It is set up after the rename
    // has succeeded, so it never tries to undo a move that did not happen.
    const auto moveBack = qScopeGuard([&] { QDir().rename(moved, prefix); });
    Run run = installedTool(moved, {QStringLiteral("header"), QStringLiteral("decode"),
                                    QStringLiteral("=?UTF-8?Q?caf=C3=A9?=")},
                            QStringLiteral("C.UTF-8"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("caf\xc3\xa9\n"));
#ifdef HAVE_TRANSLATIONS
    // The German text shows that the catalogue was found at the new place. Exit status 1 is the
    // "no" answer, and the text goes to standard output.
    run = installedTool(moved, {QStringLiteral("address"), QStringLiteral("validate"), QStringLiteral("joe@")},
                        QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("Die eingegebene E-Mail-Adresse ist ungültig, da sie keinen Domain-Teil enthält.\n"));
#endif
}

QTEST_GUILESS_MAIN(tst_CliInstall)
#include "tst_cli_install.moc"
