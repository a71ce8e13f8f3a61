// The index of messages: the fields of an entry, its JSON line (valid UTF-8
// and valid JSON whatever the message held), and indexArchive() on several
// threads: the same entries in archive order as on one, memory bounded by
// its ring, and a stop that ends every thread.
#include <tarsin/mailbox.h>

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringDecoder>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <atomic>

using namespace Tarsin;

namespace {

// Decodes the bytes and encodes the result again, so a sequence the decoder changed fails the
// comparison. Stateless makes a sequence cut off at the end an error; a decoder with state would
// keep it and wait for more input.
bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // The conversion runs when the decoder's result becomes a QString above, so hasError() has to
    // be read after that.
    return !decoder.hasError() && text.toUtf8() == bytes;
}

// Gives an empty object both for a syntax error, which is logged with the line, and for JSON whose
// top level is not an object. jsonAnyBytes() takes an empty result as failure.
QJsonObject parseLine(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << error.errorString() << line;
    return document.object();
}

// An archive reader over a list of messages that counts what it hands out.
class ListReader : public ArchiveReader
{
public:
    explicit ListReader(QList<QByteArray> messages) : m_messages(std::move(messages)) {}
    // Returns false at the end of the list and leaves *message as it was. The position in the list
    // serves as offset and as number, and size is a constant 1, so threadsKeepOrder() can build
    // the same entries by hand.
    bool readNext(ArchiveMessage *message) override
    {
        if (m_next >= m_messages.size())
            return false;
        *message = ArchiveMessage();
        message->data = m_messages[m_next];
        message->source = QStringLiteral("list");
        message->offset = m_next;
        message->size = 1;
        message->number = m_next++;
        read.fetch_add(1);
        return true;
    }
    QList<ArchiveProblem> problems() const override { return {}; }
    // Atomic because the handlers load it while indexArchive() may be calling readNext() on
    // another thread. Minus the messages handled, it tells how far the reader is ahead.
    std::atomic<qint64> read{0};

private:
    QList<QByteArray> m_messages;
    // A plain integer, so this reader depends on readNext() not running on two threads at once.
    qsizetype m_next = 0;
};

// The fixed seed gives the same messages on each run. About one in three is a multipart that can
// reach some 20,000 bytes and the rest are short, so indexing times differ and threads can finish
// out of order.
QList<QByteArray> generatedMessages(int count)
{
    QRandomGenerator random(3);
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i) {
        QByteArray m = "Message-ID: <" + QByteArray::number(i) + "@example.org>\nSubject: number "
                       + QByteArray::number(i) + "\nFrom: a" + QByteArray::number(i) + "@example.org\n";
        if (random.bounded(3) == 0) {
            // The text so far stops after the From field, so Content-Type still lands in the
            // header block; the empty line that ends the block is in this literal.
            m += "Content-Type: multipart/mixed; boundary=x\n\n--x\n\n"
                 + QByteArray(random.bounded(20000), 'a') + "\n--x\nContent-Transfer-Encoding: base64\n\n"
                 + QByteArray(random.bounded(2000), 'A').toBase64() + "\n--x--\n";
        } else {
            m += "\nbody " + QByteArray(random.bounded(500), 'b') + "\n";
        }
        out.append(m);
    }
    return out;
}

} // namespace

class tst_MessageIndex : public QObject
{
    Q_OBJECT

private slots:
    void fields();
    void jsonText_data();
    void jsonText();
    void jsonBytes_data();
    void jsonBytes();
    void jsonAnyBytes();
    void threadsKeepOrder_data();
    void threadsKeepOrder();
    void memoryBounded();
    void byteBudget();
    void stopEarly();
};

// Reads the two messages of index.mbox through one reader, a well-formed one and then a damaged
// one, and checks both the entry and its JSON. The calls to readNext() depend on this order, and
// the third must report the end.
void tst_MessageIndex::fields()
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/index.mbox"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    MboxReader reader(&file, QStringLiteral("index.mbox"));
    ArchiveMessage message;
    QVERIFY(reader.readNext(&message));
    const MessageIndex index = indexMessage(message);
    QCOMPARE(index.source, QStringLiteral("index.mbox"));
    QCOMPARE(index.messageId, QByteArray("first@example.org"));
    QCOMPARE(index.inReplyTo, QByteArrayList{"parent@example.org"});
    QCOMPARE(index.references, (QByteArrayList{"root@example.org", "parent@example.org"}));
    QCOMPARE(index.date.offsetFromUtc(), 3600);
    // 10:00 at +01:00 is 09:00 UTC. The offset is checked separately because toUTC() alone would
    // hide its loss.
    QCOMPARE(index.date.toUTC(), QDateTime(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC));
    QCOMPARE(index.from.size(), 1);
    QCOMPARE(index.from[0].displayName, QStringLiteral("Jörg Müller"));
    QCOMPARE(index.from[0].address, QStringLiteral("joerg@example.de"));
    QCOMPARE(index.to.size(), 2);
    QCOMPARE(index.cc.size(), 1);
    QCOMPARE(index.replyTo[0].address, QStringLiteral("list@example.org"));
    QCOMPARE(index.subject, QStringLiteral("Grüße aus Köln"));
    QCOMPARE(index.parts.size(), 3);
    // The multipart itself comes first in the list, so the index runs one ahead of the path:
    // parts[1] has the path "1".
    QCOMPARE(index.parts[1].path, QStringLiteral("1"));
    QCOMPARE(index.parts[1].charset, QByteArray("iso-8859-1"));
    QCOMPARE(index.parts[2].fileName, QStringLiteral("Bericht März.pdf"));
    QCOMPARE(index.parts[2].transferEncoding, QByteArray("base64"));
    QCOMPARE(index.parts[2].size, 11);
    QCOMPARE(index.parts[2].disposition, QStringLiteral("attachment"));
    QVERIFY(index.problems.isEmpty());

    const QJsonObject json = parseLine(messageIndexToJson(index));
    QCOMPARE(json.value(QStringLiteral("date")).toString(), QStringLiteral("2027-01-04T10:00:00+01:00"));
    QCOMPARE(json.value(QStringLiteral("dateRaw")), QJsonValue(QJsonValue::Null));
    QCOMPARE(json.value(QStringLiteral("from")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Jörg Müller"));
    QCOMPARE(json.value(QStringLiteral("parts")).toArray().at(2).toObject().value(QStringLiteral("fileName")).toString(),
             QStringLiteral("Bericht März.pdf"));
    // Empty flags leave the key out, while a missing date or Message-ID is written as null.
    QVERIFY(!json.contains(QStringLiteral("flags")));

    // The second message: a date that does not parse, no Message-ID, no
    // Subject, broken base64.
    QVERIFY(reader.readNext(&message));
    const MessageIndex second = indexMessage(message);
    QVERIFY(!second.date.isValid());
    QCOMPARE(second.dateText, QByteArray("the day before yesterday"));
    QVERIFY(second.messageId.isEmpty());
    // isNull() tells a missing Subject from an empty one; isEmpty() would accept both.
    QVERIFY(second.subject.isNull());
    const QJsonObject secondJson = parseLine(messageIndexToJson(second));
    QCOMPARE(secondJson.value(QStringLiteral("date")), QJsonValue(QJsonValue::Null));
    QCOMPARE(secondJson.value(QStringLiteral("dateRaw")).toString(), QStringLiteral("the day before yesterday"));
    QCOMPARE(secondJson.value(QStringLiteral("messageId")), QJsonValue(QJsonValue::Null));
    QStringList kinds;
    for (const MessageIndexProblem &p : second.problems)
        kinds.append(QString::fromLatin1(p.kind));
    QVERIFY2(kinds.contains(QStringLiteral("bad-base64")), qPrintable(kinds.join(u' ')));
    QVERIFY(!reader.readNext(&message));
}

// The json column holds the complete string literal with its quotes, as UTF-8 bytes.
void tst_MessageIndex::jsonText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QStringLiteral("Hello") << QByteArray("\"Hello\"");
    QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("line ends and tab") << QStringLiteral("a\r\n\tb") << QByteArray("\"a\\r\\n\\tb\"");
    QTest::newRow("other controls") << QString(QChar(0)) + QChar(0x1B) + QChar(0x7F)
                                    << QByteArray("\"\\u0000\\u001b\\u007f\"");
    // The literal is split after \x9f because a hex escape runs on over hex digits and would
    // swallow the "e".
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße €") << QByteArray("\"Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\"");
    QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << QByteArray("\"\xf0\x9f\x98\x80\"");
    // Half a surrogate pair has no UTF-8 form, so U+FFFD (EF BF BD) takes its place.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'x' << QByteArray("\"\xef\xbf\xbdx\"");
    QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029) << QByteArray("\"\\u2028\\u2029\"");
}

void tst_MessageIndex::jsonText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    MessageIndex index;
    index.subject = text;
    const QByteArray line = messageIndexToJson(index);
    const QByteArray key = "\"subject\":";
    const qsizetype at = line.indexOf(key);
    QVERIFY(at > 0);
    // The expected literal must be followed directly by the parts key, so a value that runs on is
    // caught. This also pins the key order: parts comes right after subject.
    QVERIFY2(line.mid(at + key.size()).startsWith(json + ",\"parts\""), line.constData());
}

// Malformed input is expected to give one U+FFFD per byte, not per sequence: the three bytes ED A0
// 80 become EF BF BD three times.
void tst_MessageIndex::jsonBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("UTF-8 kept") << QByteArray("\xc3\xa4@x") << QByteArray("\"\xc3\xa4@x\"");
    QTest::newRow("Latin-1 byte") << QByteArray("a\xe4z") << QByteArray("\"a\xef\xbf\xbdz\"");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\"");
    QTest::newRow("surrogate in UTF-8") << QByteArray("\xed\xa0\x80")
                                        << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"");
    QTest::newRow("cut sequence at the end") << QByteArray("a\xe2\x82") << QByteArray("\"a\xef\xbf\xbd\xef\xbf\xbd\"");
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                    << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"");
    // The length is passed because the constructor would otherwise stop at the NUL and keep just
    // "a".
    QTest::newRow("NUL and quote") << QByteArray("a\0\"", 3) << QByteArray("\"a\\u0000\\\"\"");
}

// Sets messageId directly, so the bytes reach the JSON writer without passing through the header
// parser.
void tst_MessageIndex::jsonBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, json);
    MessageIndex index;
    index.messageId = bytes;
    const QByteArray line = messageIndexToJson(index);
    QVERIFY2(line.contains("\"messageId\":" + json + ","), line.constData());
    QVERIFY(isValidUtf8(line));
}

void tst_MessageIndex::jsonAnyBytes()
{
    // Random bytes in every byte field and as a whole message: the line is
    // one line of valid UTF-8 JSON.
    QRandomGenerator random(17);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(random.bounded(0, 64), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        ArchiveMessage message;
        // The bytes may hold line ends or ">", so a round can split a field or end the header
        // block early. The checks below hold whichever fields result.
        message.data = "Subject: " + bytes + "\nFrom: " + bytes + "\nMessage-ID: <" + bytes + ">\n\n" + bytes;
        message.source = QString::fromLatin1(bytes);
        MessageIndex index = indexMessage(message);
        index.flags = bytes;
        const QByteArray line = messageIndexToJson(index);
        QVERIFY(line.endsWith('\n'));
        // A raw line end inside a string would split the entry for a reader that goes line by
        // line.
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(isValidUtf8(line));
        QVERIFY(!parseLine(line).isEmpty());
    }
}

void tst_MessageIndex::threadsKeepOrder_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("perThread");
    QTest::newRow("1 thread") << 1 << 16;
    QTest::newRow("2 threads") << 2 << 1;
    QTest::newRow("3 threads") << 3 << 4;
    QTest::newRow("8 threads") << 8 << 2;
}

void tst_MessageIndex::threadsKeepOrder()
{
    QFETCH(int, threads);
    QFETCH(int, perThread);
    const QList<QByteArray> messages = generatedMessages(600);
    QList<QByteArray> expected;
    // Fills the messages exactly as ListReader::readNext() does; if one of the two changes, the
    // other must follow or the lines differ.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        ArchiveMessage m;
        m.data = messages[i];
        m.source = QStringLiteral("list");
        m.offset = i;
        m.size = 1;
        m.number = i;
        expected.append(messageIndexToJson(indexMessage(m)));
    }
    ListReader reader(messages);
    IndexOptions options;
    options.threads = threads;
    options.messagesPerThread = perThread;
    QList<QByteArray> lines;
    qint64 number = 0;
    bool inOrder = true;
    QVERIFY(indexArchive(reader, [&](const MessageIndex &entry, const QByteArray &json) {
        // After the first mismatch && skips the increment and inOrder stays false. The handler
        // writes plain variables, which relies on indexArchive() not calling it from two threads
        // at once.
        inOrder = inOrder && entry.number == number++;
        lines.append(json);
        return true;
    }, options));
    QVERIFY(inOrder);
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void tst_MessageIndex::memoryBounded()
{
    // The reader is never more than a ring ahead of what was handed on,
    // even when the caller is slow.
    const QList<QByteArray> messages = generatedMessages(300);
    ListReader reader(messages);
    IndexOptions options;
    options.threads = 4;
    options.messagesPerThread = 3;
    // Without JSON the handler must get an empty array; a filled one makes it return false, which
    // stops the run and fails the check around it.
    options.json = false;
    qint64 handled = 0;
    qint64 mostAhead = 0;
    QVERIFY(indexArchive(reader, [&](const MessageIndex &, const QByteArray &json) {
        if (!json.isEmpty())
            return false;
        ++handled;
        // handled is raised first, so the message in hand does not count as ahead. A full ring of
        // 4 * 3 = 12 then gives 11 at most, hence the strict "<" below.
        mostAhead = qMax(mostAhead, reader.read.load() - handled);
        if (handled % 50 == 0)
            QThread::msleep(20);
        return true;
    }, options));
    QCOMPARE(handled, 300);
    QVERIFY2(mostAhead < 4 * 3, qPrintable(QString::number(mostAhead)));
    // Shows that the reader did run ahead; if it never had, the upper bound would prove nothing.
    QVERIFY(mostAhead > 0);
}

void tst_MessageIndex::byteBudget()
{
    // Messages of 10 000 bytes and a budget of 60 000 for the ring: the
    // reader stays six messages ahead at most, whatever the ring's length.
    QList<QByteArray> messages;
    // "Subject: " and the two line ends make 11 bytes, the number 1 to 3 more, so the messages
    // have 9,999 to 10,001 bytes.
    for (int i = 0; i < 200; ++i)
        messages.append("Subject: " + QByteArray::number(i) + "\n\n" + QByteArray(10000 - 13, 'x'));
    ListReader reader(messages);
    IndexOptions options;
    options.threads = 2;
    // A ring of 2 * 100 places would hold the whole list, so the bytes are what limits here: 2 *
    // 30,000 / 10,000 = 6 messages.
    options.messagesPerThread = 100;
    options.bytesPerThread = 30000;
    qint64 handled = 0;
    qint64 mostAhead = 0;
    QVERIFY(indexArchive(reader, [&](const MessageIndex &, const QByteArray &) {
        ++handled;
        mostAhead = qMax(mostAhead, reader.read.load() - handled);
        if (handled % 40 == 0)
            QThread::msleep(20);
        return true;
    }, options));
    QCOMPARE(handled, 200);
    QVERIFY2(mostAhead <= 6, qPrintable(QString::number(mostAhead)));

    // One message larger than the whole budget still passes.
    ListReader large({QByteArray("Subject: big\n\n") + QByteArray(200000, 'y'), QByteArray("Subject: after\n\n")});
    QStringList subjects;
    QVERIFY(indexArchive(large, [&](const MessageIndex &entry, const QByteArray &) {
        subjects.append(entry.subject);
        return true;
    }, options));
    QCOMPARE(subjects, (QStringList{QStringLiteral("big"), QStringLiteral("after")}));
}

void tst_MessageIndex::stopEarly()
{
    const QList<QByteArray> messages = generatedMessages(500);
    for (const int threads : {1, 2, 6}) {
        ListReader reader(messages);
        IndexOptions options;
        options.threads = threads;
        options.messagesPerThread = 2;
        int handled = 0;
        QVERIFY(!indexArchive(reader, [&](const MessageIndex &, const QByteArray &) {
            // True nine times, false on the tenth call. The run must then return false and not
            // call the handler again, so handled stays 10.
            return ++handled < 10;
        }, options));
        QCOMPARE(handled, 10);
        // Beyond the ten handled, one ring at most may have been read: with 6 threads 6 * 2 = 12,
        // so 22 of the 500.
        QVERIFY(reader.read.load() <= 10 + threads * 2);
    }
}

QTEST_GUILESS_MAIN(tst_MessageIndex)
#include "tst_messageindex.moc"
