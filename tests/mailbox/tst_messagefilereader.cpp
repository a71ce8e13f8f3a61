// Messages in files of their own: a Maildir (cur/ before new/, each in name
// order, tmp/ and dot files left alone, flags from the names), a folder of
// .eml files, files one by one, and the choice of reader for a path.
#include "archivetesting.h"

#include <tarsin/mailbox.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace Tarsin;
using TarsinTest::readAll;

namespace {

// Creates the directories on the way, so a test sets up a tree by naming its files. It returns
// void because QVERIFY leaves with a plain return, and such a failure ends just this helper. The
// destructor of QFile closes the file, so the contents are there when the call returns.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Keeps the order of reading and drops the directory, whose name changes from run to run, so the
// result can be compared with a fixed list.
QStringList fileNames(const QList<ArchiveMessage> &messages)
{
    QStringList names;
    for (const ArchiveMessage &m : messages)
        names.append(QFileInfo(m.source).fileName());
    return names;
}

} // namespace

// The tests build a small tree in a temporary directory, read it through one of the factories of
// MessageFileReader or through openArchive(), and compare names, flags, data and problems. The
// directory object is declared before the reader, so the files outlast it.
class tst_MessageFileReader : public QObject
{
    Q_OBJECT

private slots:
    void maildir();
    void maildirFlags_data();
    void maildirFlags();
    void emlFolder();
    void files();
    void openArchive_data();
    void openArchive();
};

void tst_MessageFileReader::maildir()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Written in an order other than the expected one: new/ before cur/, and 2 before 1. The order
    // of reading thus cannot come from the order of creation.
    writeFile(root + QStringLiteral("/new/1700000003.M3.host"), "Subject: new\n\nn\n");
    writeFile(root + QStringLiteral("/cur/1700000002.M2.host:2,S"), "Subject: two\n\nb\n");
    writeFile(root + QStringLiteral("/cur/1700000001.M1.host:2,FRS"), "Subject: one\r\n\r\na\r\n");
    writeFile(root + QStringLiteral("/cur/.hidden"), "x");
    writeFile(root + QStringLiteral("/tmp/1700000009.M9.host"), "Subject: in delivery\n\n");
    // A directory inside cur/ is no message and must not show up as one, not even as a read error.
    QDir(root).mkpath(QStringLiteral("cur/subfolder"));

    const std::unique_ptr<MessageFileReader> reader = MessageFileReader::maildir(root);
    const QList<ArchiveMessage> messages = readAll(*reader);
    QCOMPARE(fileNames(messages),
             (QStringList{QStringLiteral("1700000001.M1.host:2,FRS"),
                          QStringLiteral("1700000002.M2.host:2,S"), QStringLiteral("1700000003.M3.host")}));
    QCOMPARE(messages[0].flags, QByteArray("FRS"));
    QCOMPARE(messages[1].flags, QByteArray("S"));
    QCOMPARE(messages[2].flags, QByteArray());
    QCOMPARE(messages[0].data, QByteArray("Subject: one\r\n\r\na\r\n"));
    // The bytes of the file with both bytes of a line end counted: 14 + 2 + 3.
    QCOMPARE(messages[0].size, 19);
    QCOMPARE(messages[0].problems.size(), 1);
    QCOMPARE(messages[0].problems[0].kind, ArchiveProblem::CrLfLineEnds);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        // The numbers run on from cur/ into new/, while the offset is 0 because a message starts
        // its own file.
        QCOMPARE(messages[i].number, i);
        QCOMPARE(messages[i].offset, 0);
    }
    QVERIFY(reader->problems().isEmpty());

    // A directory without the Maildir folders gives no message but one problem, so it can be told
    // from a Maildir that is merely empty.
    QTemporaryDir empty;
    const std::unique_ptr<MessageFileReader> none = MessageFileReader::maildir(empty.path());
    QVERIFY(readAll(*none).isEmpty());
    QCOMPARE(none->problems().size(), 1);
    QCOMPARE(none->problems()[0].kind, ArchiveProblem::ReadError);
}

void tst_MessageFileReader::maildirFlags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("flags");
    // The comma and "S=400" in front of the ":2," belong to the name. Flags start behind the
    // marker, not at the first comma.
    QTest::newRow("standard") << QStringLiteral("123.M1P2.host,S=400:2,DFPRST") << QByteArray("DFPRST");
    QTest::newRow("no flags") << QStringLiteral("123.M1.host:2,") << QByteArray();
    QTest::newRow("no info") << QStringLiteral("123.M1.host") << QByteArray();
    // Lower-case letters are kept along with the standard ones and in the order of the name.
    QTest::newRow("keywords") << QStringLiteral("123.host:2,Sab") << QByteArray("Sab");
    QTest::newRow("Windows separator") << QStringLiteral("123.host!2,RS") << QByteArray("RS");
    QTest::newRow("experimental info 1 is not flags") << QStringLiteral("123.host:1,xyz") << QByteArray();
}

void tst_MessageFileReader::maildirFlags()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, flags);
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/cur/") + name, "X: 1\n\n");
    const std::unique_ptr<MessageFileReader> reader = MessageFileReader::maildir(dir.path());
    const QList<ArchiveMessage> messages = readAll(*reader);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].flags, flags);
}

void tst_MessageFileReader::emlFolder()
{
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/b.eml"), "Subject: b\n\n");
    // The suffix counts in either case, and the name is given back as it is written.
    writeFile(dir.path() + QStringLiteral("/a.EML"), "Subject: a\n\n");
    writeFile(dir.path() + QStringLiteral("/B.eml"), "Subject: B\n\n");
    writeFile(dir.path() + QStringLiteral("/notes.txt"), "not a message");
    // Folders below the given one are not searched, so this file must be absent from the result.
    writeFile(dir.path() + QStringLiteral("/sub/c.eml"), "Subject: c\n\n");
    const std::unique_ptr<MessageFileReader> reader = MessageFileReader::emlFolder(dir.path());
    // Names in code order: upper case before lower case.
    QCOMPARE(fileNames(readAll(*reader)),
             (QStringList{QStringLiteral("B.eml"), QStringLiteral("a.EML"), QStringLiteral("b.eml")}));
}

void tst_MessageFileReader::files()
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a");
    const QString missing = dir.path() + QStringLiteral("/missing");
    const QString empty = dir.path() + QStringLiteral("/empty");
    // 6 bytes of header and empty line, 17 of text and the NUL. The length is given because the
    // NUL would otherwise end the array.
    writeFile(a, QByteArray("X: 1\n\nno final line end\0", 24));
    writeFile(empty, QByteArray());
    const std::unique_ptr<MessageFileReader> reader = MessageFileReader::files({a, missing, empty});
    QCOMPARE(reader->paths(), (QStringList{a, missing, empty}));
    // Cuts the first file after 10 bytes, 6 + 4, while its size stays 24. The NUL and the missing
    // line end lie behind the cut and are not reported, so one problem remains.
    reader->setMaximumMessageSize(10);
    const QList<ArchiveMessage> messages = readAll(*reader);
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages[0].data, QByteArray("X: 1\n\nno f"));
    QCOMPARE(messages[0].size, 24);
    QCOMPARE(messages[0].problems.size(), 1);
    QCOMPARE(messages[0].problems[0].kind, ArchiveProblem::MessageTooLarge);
    // Unlike a missing mbox, a missing file in the list still gives a message, with the error in
    // it. Results so stay in step with the paths, and reading goes on to the next file.
    QCOMPARE(messages[1].source, missing);
    QCOMPARE(messages[1].problems.size(), 1);
    QCOMPARE(messages[1].problems[0].kind, ArchiveProblem::ReadError);
    QCOMPARE(messages[2].problems.size(), 1);
    QCOMPARE(messages[2].problems[0].kind, ArchiveProblem::EmptyMessage);

    // Without the limit the same file shows both problems, in this order. The NUL is at 23, the
    // last byte of the file.
    const std::unique_ptr<MessageFileReader> whole = MessageFileReader::files({a});
    const QList<ArchiveMessage> one = readAll(*whole);
    QCOMPARE(one[0].data.size(), 24);
    QCOMPARE(one[0].problems.size(), 2);
    QCOMPARE(one[0].problems[0].kind, ArchiveProblem::MissingFinalLineEnd);
    QCOMPARE(one[0].problems[1].kind, ArchiveProblem::NulBytes);
    QCOMPARE(one[0].problems[1].offset, 23);
}

void tst_MessageFileReader::openArchive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("messages");

    // Both texts hold two messages when read as mbox and one when read as a single file, so the
    // count alone tells which reader was chosen. They differ in whether the first line is a From
    // line.
    const QByteArray twoInMbox = "From a\nX: 1\n\nFrom b\nY: 2\n";
    const QByteArray noFromLine = "X: 1\n\nbody\n\nFrom b\nY: 2\n";
    const int automatic = int(ArchiveFormat::Automatic);
    QTest::newRow("mbox by its first line") << QStringLiteral("archive") << twoInMbox << automatic << 2;
    QTest::newRow("message file") << QStringLiteral("message") << noFromLine << automatic << 1;
    QTest::newRow("mbox by name") << QStringLiteral("list.mbox") << noFromLine << automatic << 2;
    QTest::newRow("mbox asked for") << QStringLiteral("message") << noFromLine << int(ArchiveFormat::Mboxrd) << 2;
    // A format asked for goes before what the contents look like, here as in the row above it.
    QTest::newRow("one message asked for") << QStringLiteral("archive") << twoInMbox
                                           << int(ArchiveFormat::MessageFile) << 1;
    // For a directory the From line inside the file does not matter: the file is one message,
    // where the same bytes as an mbox would be two.
    QTest::newRow("Maildir") << QStringLiteral("maildir/cur/1:2,S") << twoInMbox << automatic << 1;
    QTest::newRow("eml folder") << QStringLiteral("folder/1.eml") << twoInMbox << automatic << 1;
}

void tst_MessageFileReader::openArchive()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(int, format);
    QFETCH(int, messages);
    QTemporaryDir dir;
    writeFile(dir.path() + u'/' + name, contents);
    // Just the first part of the name is opened: for "maildir/cur/1:2,S" that is the directory
    // "maildir", for a plain name the file itself.
    const QString path = dir.path() + u'/' + name.section(u'/', 0, 0);
    // The qualified name is needed, as the test slot of the same name hides the function inside
    // this class.
    const std::unique_ptr<ArchiveReader> reader = Tarsin::openArchive(path, ArchiveFormat(format));
    QCOMPARE(readAll(*reader).size(), messages);

    // The caller gets a reader even for a path that does not exist. The failure appears on
    // reading, as false from readNext() and one ReadError.
    const std::unique_ptr<ArchiveReader> missing = Tarsin::openArchive(path + QStringLiteral("-not-there"));
    ArchiveMessage message;
    QVERIFY(!missing->readNext(&message));
    QCOMPARE(missing->problems().size(), 1);
    QCOMPARE(missing->problems()[0].kind, ArchiveProblem::ReadError);
}

QTEST_GUILESS_MAIN(tst_MessageFileReader)
#include "tst_messagefilereader.moc"
