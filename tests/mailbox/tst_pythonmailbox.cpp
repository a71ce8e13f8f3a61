// Cross-check with Python's mailbox and email packages (email.policy.default,
// Debian's python3): data/crosscheck.mbox, split and read by both, must give
// the same messages and, field by field, the same index entries, or one of
// the differences explained where the fields are compared. pymailbox_index.py
// calls Python through its public API only.
#include <tarsin/mailbox.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace Tarsin;

namespace {

const QString fixture = QStringLiteral(TARSIN_TEST_DATA "/crosscheck.mbox");

// The entries Python writes for the mbox at path, or an empty list after a
// QSKIP-worthy reason in *problem.
QList<QJsonObject> pythonEntries(const QString &path, QString *problem)
{
    QProcess process;
    process.start(QStringLiteral(TARSIN_PYTHON3), {QStringLiteral(TARSIN_PYMAILBOX_SCRIPT), path});
    if (!process.waitForStarted() || !process.waitForFinished(120000) || process.exitCode() != 0) {
        *problem = QStringLiteral("python3 failed: ") + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QList<QJsonObject> entries;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

QList<MessageIndex> ourEntries(const QString &path)
{
    MboxReader reader(path);
    QList<MessageIndex> entries;
    ArchiveMessage message;
    while (reader.readNext(&message))
        entries.append(indexMessage(message));
    return entries;
}

QJsonValue orNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue orNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(bytes));
}

QJsonArray idList(const QByteArrayList &ids)
{
    QJsonArray out;
    for (const QByteArray &id : ids)
        out.append(QString::fromUtf8(id));
    return out;
}

QJsonArray mailboxList(const QList<VelEmailAddress::Mailbox> &mailboxes)
{
    QJsonArray out;
    for (const VelEmailAddress::Mailbox &m : mailboxes)
        out.append(QJsonObject{{QStringLiteral("name"), m.displayName}, {QStringLiteral("address"), m.address}});
    return out;
}

} // namespace

class tst_PythonMailbox : public QObject
{
    Q_OBJECT

private slots:
    void fieldByField();
    void fromLineWithoutEmptyLine();
};

void tst_PythonMailbox::fieldByField()
{
    QString problem;
    const QList<QJsonObject> python = pythonEntries(fixture, &problem);
    if (python.isEmpty())
        QSKIP(qPrintable(problem));
    const QList<MessageIndex> ours = ourEntries(fixture);
    QCOMPARE(ours.size(), python.size());

    for (qsizetype i = 0; i < ours.size(); ++i) {
        const MessageIndex &o = ours[i];
        const QJsonObject &p = python[i];
        const QByteArray where = "message " + QByteArray::number(i) + ": ";
        auto same = [&](const char *field, const QJsonValue &mine) {
            const QJsonValue theirs = p.value(QLatin1String(field));
            QVERIFY2(mine == theirs, (where + field + ": ours " + QJsonDocument(QJsonArray{mine}).toJson(QJsonDocument::Compact)
                                      + ", Python's " + QJsonDocument(QJsonArray{theirs}).toJson(QJsonDocument::Compact))
                                         .constData());
        };
        same("messageId", orNull(o.messageId));
        same("inReplyTo", idList(o.inReplyTo));
        same("references", idList(o.references));
        // Both write ISO 8601 with the offset the sender gave. For the zone
        // "-0000" (UTC, the sender's zone unknown: RFC 5322 section 3.3)
        // Python gives a time without offset, the index RFC 3339's "-00:00".
        const QString ourDate = QJsonDocument::fromJson(messageIndexToJson(o)).object()
                                    .value(QStringLiteral("date")).toString();
        const QString pythonDate = p.value(QStringLiteral("date")).toString();
        if (pythonDate.size() == 19)
            QCOMPARE(ourDate, pythonDate + QStringLiteral("-00:00"));
        else
            same("date", o.date.isValid() ? QJsonValue(ourDate) : QJsonValue(QJsonValue::Null));
        same("dateRaw", o.date.isValid() ? QJsonValue(QJsonValue::Null) : orNull(QString::fromLatin1(o.dateText)));
        same("subject", orNull(o.subject));
        same("from", mailboxList(o.from));
        same("sender", mailboxList(o.sender));
        same("replyTo", mailboxList(o.replyTo));
        same("to", mailboxList(o.to));
        same("cc", mailboxList(o.cc));
        same("bcc", mailboxList(o.bcc));

        const QJsonArray parts = p.value(QStringLiteral("parts")).toArray();
        QCOMPARE(o.parts.size(), parts.size());
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const MessageIndexPart &mine = o.parts[k];
            const QJsonObject theirs = parts[k].toObject();
            const QByteArray at = where + "part " + mine.path.toLatin1() + ": ";
            QCOMPARE(mine.contentType, theirs.value(QStringLiteral("type")).toString());
            QVERIFY2(orNull(mine.charset) == theirs.value(QStringLiteral("declaredCharset")), at.constData());
            QVERIFY2(orNull(mine.transferEncoding) == theirs.value(QStringLiteral("transferEncoding")), at.constData());
            QVERIFY2(orNull(mine.disposition) == theirs.value(QStringLiteral("disposition")), at.constData());
            QVERIFY2(orNull(mine.fileName) == theirs.value(QStringLiteral("fileName")), at.constData());
            // Python's mailbox keeps the mbox quoting of ">From " lines in the
            // body; the reader takes one ">" off each (mboxo), so a text part
            // is one byte shorter per such line.
            const qint64 quoted = theirs.value(QStringLiteral("quotedFromLines")).toInteger();
            QVERIFY2(mine.size == theirs.value(QStringLiteral("size")).toInteger() - quoted,
                     (at + "size " + QByteArray::number(mine.size)).constData());
        }
    }
}

void tst_PythonMailbox::fromLineWithoutEmptyLine()
{
    // Python's mailbox starts a message at every line that begins "From ",
    // with or without an empty line before it; the reader only behind an
    // empty line (a "From " line in running text is part of the message, as
    // mutt and the mboxrd rules read it). Shown here on the one archive
    // where that matters.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("from-in-text.mbox"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("From a Mon Jan  4 10:00:00 2027\nSubject: one\n\nwritten by someone\nFrom here on, text\n\n"
               "From b Mon Jan  4 10:00:00 2027\nSubject: two\n\nbody\n");
    file.close();
    QString problem;
    const QList<QJsonObject> python = pythonEntries(path, &problem);
    if (python.isEmpty())
        QSKIP(qPrintable(problem));
    QCOMPARE(python.size(), 3);
    const QList<MessageIndex> ours = ourEntries(path);
    QCOMPARE(ours.size(), 2);
    QCOMPARE(ours[0].subject, QStringLiteral("one"));
    QCOMPARE(ours[1].subject, QStringLiteral("two"));
    QCOMPARE(python[2].value(QStringLiteral("subject")).toString(), QStringLiteral("two"));
}

QTEST_GUILESS_MAIN(tst_PythonMailbox)
#include "tst_pythonmailbox.moc"
