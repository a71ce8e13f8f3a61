// MIME messages: the tree of the fixtures, header blocks, bodies and their
// charsets, what a client asks first, limits, linear time on hostile
// shapes, and the streaming parser against the one-shot one at every cut.
#include <tarsin/headerwords.h>
#include <tarsin/mimemessage.h>

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

#include "../cputime.h"

using namespace Tarsin;

namespace {

// Ends the whole test program when the file cannot be opened. An empty array instead would let
// comparisons between two parsers pass without testing anything.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The list that streamingAtEveryCut() runs over. It is written out, so a new fixture is cut up
// there only once its name is added here.
QStringList fixtureNames()
{
    return {QStringLiteral("nested.eml"),         QStringLiteral("nested-crlf.eml"),
            QStringLiteral("forwarded.eml"),      QStringLiteral("digest.eml"),
            QStringLiteral("broken-boundaries.eml"), QStringLiteral("boundary-prefix.eml"),
            QStringLiteral("no-boundary-param.eml"), QStringLiteral("filenames.eml"),
            QStringLiteral("charsets.eml"),       QStringLiteral("header-utf8.eml"),
            QStringLiteral("header-latin1.eml"),  QStringLiteral("uuencode.eml"),
            QStringLiteral("mbox-stray.eml"),     QStringLiteral("flowed.eml"),
            QStringLiteral("bad-encodings.eml")};
}

// Names each kind once, in the order of first occurrence, and drops the offsets; problemList()
// keeps both repeats and offsets. Two bad-base64 problems in one part show up as a single
// "bad-base64".
QString problemNames(const QList<MimeProblem> &problems)
{
    QStringList names;
    for (const MimeProblem &p : problems) {
        const QString name = QString::fromLatin1(mimeProblemKindName(p.kind));
        if (!names.contains(name))
            names.append(name);
    }
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(','));
}

// The columns of treeText() are separated by single blanks, so an empty value needs a sign of its
// own or the columns behind it would shift.
QString dash(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// One line per entity, as "tarsin message tree" prints it.
QString treeText(const MimeMessage &message)
{
    QStringList lines;
    for (const MimePart *part : message.parts()) {
        // The file name is tested for null and not passed through dash(), so a name that is
        // present but empty does not look like a missing one.
        lines << QStringList{part->path,
                             part->contentType,
                             dash(QString::fromLatin1(part->declaredCharset)),
                             dash(QString::fromLatin1(part->charsetUsed)),
                             dash(QString::fromLatin1(part->transferEncodingName)),
                             QString::number(part->decodedSize),
                             part->fileName.isNull() ? QStringLiteral("-") : part->fileName,
                             problemNames(part->problems)}
                     .join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// Everything the parsers report, bodies included, for comparing them.
struct Record {
    QString path;
    QString type;
    QByteArray charset;
    // The offsets count bytes from the start of the input, so equal records also mean that both
    // parsers found the entity at the same place.
    qint64 headerOffset, bodyOffset, bodySize, decodedSize;
    QByteArray body, preamble, epilogue;
    QString problems;
    QStringList fields;
    // Compares each field of the struct. A field added to Record has to be added here too, or a
    // difference in it goes unnoticed.
    bool operator==(const Record &o) const
    {
        return path == o.path && type == o.type && charset == o.charset
            && headerOffset == o.headerOffset && bodyOffset == o.bodyOffset
            && bodySize == o.bodySize && decodedSize == o.decodedSize && body == o.body
            && preamble == o.preamble && epilogue == o.epilogue && problems == o.problems
            && fields == o.fields;
    }
};

// Writes kind@offset for each problem in the order reported, so the comparison also fails when two
// parsers agree on the kinds but not on place, number or order.
QString problemList(const QList<MimeProblem> &problems)
{
    QStringList all;
    for (const MimeProblem &p : problems)
        all << QString::fromLatin1(mimeProblemKindName(p.kind)) + QLatin1Char('@')
                + QString::number(p.offset);
    return all.join(QLatin1Char(' '));
}

// Copies what the part holds at the moment of the call. For a parsed message that is the finished
// part; the Recorder calls it at partBegin(), before the content has arrived, and completes the
// record later.
Record recordOf(const MimePart &part)
{
    Record r{part.path, part.contentType, part.charsetUsed, part.headerOffset, part.bodyOffset,
             part.bodySize, part.decodedSize, part.body, part.preamble, part.epilogue,
             problemList(part.problems), {}};
    // The raw bytes go in as hex because decoding them for display could make different bytes look
    // equal. The decoded text behind "=" covers the charset and encoded-word steps as well.
    for (const MimeHeaderField &f : part.header.fields)
        r.fields << QString::fromLatin1(f.raw.toHex()) + QLatin1Char('=') + f.text;
    return r;
}

QList<Record> oneShotRecords(const MimeMessage &message)
{
    QList<Record> records;
    for (const MimePart *part : message.parts())
        records << recordOf(*part);
    return records;
}

// Turns the parser's events back into records like those of oneShotRecords(). partBegin() appends
// a record, the data calls extend the innermost open one, and partEnd() fills in what is known
// only at the end. Records stay in the order of their beginnings, which must match the order of
// MimeMessage::parts().
class Recorder : public MimeStreamHandler
{
public:
    QList<Record> records;
    // A stack of the parts begun but not yet ended, innermost last. It holds indexes rather than
    // pointers because records may move its elements when it grows.
    QList<qsizetype> open;
    int maxOpen = 0;
    void partBegin(const MimePart &part) override
    {
        records << recordOf(part);
        open << records.size() - 1;
        maxOpen = qMax(maxOpen, int(open.size()));
    }
    void partData(const MimePart &part, QByteArrayView bytes) override
    {
        // Content must belong to the innermost open part. On a mismatch QVERIFY records the
        // failure and returns, so the bytes are not added to the wrong record.
        QVERIFY(records[open.last()].path == part.path);
        records[open.last()].body += bytes;
    }
    void partPreamble(const MimePart &, QByteArrayView bytes) override
    {
        records[open.last()].preamble += bytes;
    }
    void partEpilogue(const MimePart &, QByteArrayView bytes) override
    {
        records[open.last()].epilogue += bytes;
    }
    void partEnd(const MimePart &part) override
    {
        // Pops the part and gives its record in one step, which relies on parts ending in reverse
        // order of their beginnings. Path, type, header fields and offsets stay as partBegin() saw
        // them.
        Record &r = records[open.takeLast()];
        r.charset = part.charsetUsed;
        r.bodySize = part.bodySize;
        r.decodedSize = part.decodedSize;
        r.problems = problemList(part.problems);
    }
};

// Feeds data in pieces that end at the given offsets, then the rest. Cuts {3, 7} in ten bytes give
// the pieces 0-3, 3-7 and 7-10; an empty list gives one piece. The cuts must not decrease or
// exceed the size, since sliced() needs a valid range.
QList<Record> streamedRecords(const QByteArray &data, const QList<qsizetype> &cuts,
                              QList<MimeProblem> *problems = nullptr)
{
    Recorder recorder;
    MimeStreamParser parser(&recorder);
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        parser.feed(QByteArrayView(data).sliced(from, cut - from));
        from = cut;
    }
    parser.feed(QByteArrayView(data).sliced(from));
    // Before this the parser cannot know that no more input follows; an unclosed multipart, for
    // instance, can be reported only now.
    parser.finish();
    // The problems of the message as a whole; those of a single part are in its record.
    if (problems)
        *problems = parser.problems();
    return recorder.records;
}

// Describes the first entity that differs, or returns an empty string when the lists are equal,
// which callers compare with QString(). The text shows body sizes and problems even when another
// field, such as an offset, is the one that differs.
QString describeDifference(const QList<Record> &a, const QList<Record> &b)
{
    // Checked first because the loop below uses one index for both lists.
    if (a.size() != b.size())
        return QStringLiteral("%1 entities against %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]))
            return QStringLiteral("entity %1 (%2) differs: body %3 / %4 bytes, problems '%5' / '%6'")
                .arg(i)
                .arg(a[i].path)
                .arg(a[i].body.size())
                .arg(b[i].body.size())
                .arg(a[i].problems, b[i].problems);
    }
    return {};
}

// Counts parts and decoded body bytes and stores no content. linearTime() uses it to time the
// parser alone, streamingMemory() to see how much has been handed on so far.
class CountingHandler : public MimeStreamHandler
{
public:
    qint64 bytes = 0;
    qint64 parts = 0;
    void partBegin(const MimePart &) override { ++parts; }
    void partData(const MimePart &, QByteArrayView data) override { bytes += data.size(); }
    void partEnd(const MimePart &) override {}
};

// The thread's CPU seconds for one streaming parse of data, the best of a
// few runs (other programs on a loaded machine cost wall-clock time, not
// this thread's CPU time). The handler keeps nothing, so that the time is
// the parser's own and not that of a growing tree in memory (whose cache
// misses are no fault of the parser).
double parseSeconds(const QByteArray &data, const MimeParseOptions &options = {})
{
    // Each run builds its own handler and parser, so none starts with the state left by the one
    // before.
    return CpuTime::best([&] {
        CountingHandler handler;
        MimeStreamParser parser(&handler, options);
        parser.feed(data);
        parser.finish();
    }, 5);
}

} // namespace

class tst_MimeMessage : public QObject
{
    Q_OBJECT

private slots:
    void tree_data();
    void tree();
    void streamingAtEveryCut_data();
    void streamingAtEveryCut();
    void lineEndsDoNotChangeTheTree();
    void headerBlock();
    void headerRawEightBit_data();
    void headerRawEightBit();
    void headerCharsetOfTheMessage();
    void decodeRawHeaderBytes_data();
    void decodeRawHeaderBytes();
    void envelope();
    void date_data();
    void date();
    void bodies();
    void texts_data();
    void texts();
    void textBody();
    void attachments();
    void unflow_data();
    void unflow();
    void base64Damage();
    void limits();
    void linearTime_data();
    void linearTime();
    void streamingMemory();
};

// The expected text has one line per entity in depth-first order. Paths number the children from 1
// below their parent; the root is "0" and does not appear in its children's paths, so the second
// child of part 1 is "1.2".
void tst_MimeMessage::tree_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // path type declared-charset used-charset transfer-encoding decoded-size file-name problems
    QTest::newRow("nested multiparts") << "nested.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 multipart/alternative - - - 0 - -\n"
           "1.1 text/plain utf-8 utf-8 - 10 - -\n"
           "1.2 multipart/related - - - 0 - -\n"
           "1.2.1 text/html utf-8 utf-8 - 16 - -\n"
           "1.2.2 image/png - - base64 256 - -\n"
           "2 application/pdf - - base64 280 report.pdf -";
    // The message/rfc822 part is an entity of its own, and the root of the message inside it is
    // its first child: 2, then 2.1, then 2.1.1 for the first part of that inner multipart.
    QTest::newRow("forwarded message") << "forwarded.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 text/plain us-ascii us-ascii - 9 - -\n"
           "2 message/rfc822 - - - 0 - -\n"
           "2.1 multipart/mixed - - - 0 - -\n"
           "2.1.1 text/plain - us-ascii - 13 - -\n"
           "2.1.2 text/plain - us-ascii - 5 notes.txt -";
    // RFC 2046 section 5.1.5: in a digest the default type is message/rfc822.
    QTest::newRow("digest") << "digest.eml"
        << "0 multipart/digest - - - 0 - -\n"
           "1 message/rfc822 - - - 0 - -\n"
           "1.1 text/plain - us-ascii - 13 - -\n"
           "2 message/rfc822 - - - 0 - -\n"
           "2.1 text/plain - us-ascii - 14 - -\n"
           "3 text/plain - us-ascii - 13 - -";
    // The outer boundary ends the inner multipart, which was not closed.
    QTest::newRow("missing closing boundaries") << "broken-boundaries.eml"
        << "0 multipart/mixed - - - 0 - missing-closing-boundary\n"
           "1 multipart/alternative - - - 0 - missing-closing-boundary\n"
           "1.1 text/plain - us-ascii - 16 - -\n"
           "2 text/plain - us-ascii - 17 - -";
    // "abc" is a prefix of "abcdef"; blanks after a boundary are allowed.
    QTest::newRow("boundary that prefixes another") << "boundary-prefix.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 multipart/mixed - - - 0 - -\n"
           "1.1 text/plain - us-ascii - 3 - -\n"
           "1.2 text/plain - us-ascii - 3 - -\n"
           "2 text/plain - us-ascii - 25 - -";
    // Without a boundary the content cannot be split, so it stays as the 41-byte body of a single
    // leaf that keeps its multipart type.
    QTest::newRow("multipart without boundary") << "no-boundary-param.eml"
        << "0 multipart/mixed - - - 41 - missing-boundary-parameter";
    // Outlook's encoded word in quotes, Thunderbird's RFC 2231 continuations,
    // and a content type name without a disposition.
    QTest::newRow("file names") << "filenames.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 application/octet-stream - - base64 3 \u00dcbersicht.pdf -\n"
           "2 application/octet-stream - - base64 3 \u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb.txt -\n"
           "3 image/jpeg - - base64 3 photo.jpg -";
    // Missing charset with Latin-1 bytes; "us-ascii" holding UTF-8; a charset
    // nobody knows; "utf-8" holding Latin-1; a declared legacy charset that fits.
    QTest::newRow("charsets") << "charsets.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 text/plain - windows-1252 - 40 - charset-mismatch\n"
           "2 text/plain us-ascii UTF-8 - 17 - charset-mismatch\n"
           "3 text/plain x-unknown-charset us-ascii - 16 - unknown-charset\n"
           "4 text/plain utf-8 windows-1252 - 38 - charset-mismatch\n"
           "5 text/plain koi8-r koi8-r - 17 - -";
    QTest::newRow("8-bit header in UTF-8") << "header-utf8.eml"
        << "0 text/plain utf-8 utf-8 - 5 - -";
    // UTF-8 in the header above is no problem, but bytes that needed another charset are read and
    // reported as header-charset-fallback.
    QTest::newRow("8-bit header in Latin-1") << "header-latin1.eml"
        << "0 text/plain iso-8859-1 iso-8859-1 - 5 - header-charset-fallback";
    // uuencode and yEnc inside text parts stay text; x-uuencode is decoded.
    QTest::newRow("uuencode and yEnc") << "uuencode.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 text/plain - us-ascii - 53 - -\n"
           "2 application/octet-stream - - x-uuencode 5 hello.txt -\n"
           "3 text/plain - us-ascii - 53 - -";
    QTest::newRow("mbox From line, stray header line") << "mbox-stray.eml"
        << "0 text/plain - us-ascii - 5 - blank-before-colon,stray-header-line";
    // Each part carries a different damage and still gives a result. The unknown encoding leaves
    // its 16 bytes unchanged, and a multipart declared as base64 gets a problem for the encoding
    // itself besides the one for its bad data.
    QTest::newRow("bad encodings") << "bad-encodings.eml"
        << "0 multipart/mixed - - - 0 - -\n"
           "1 application/octet-stream - - base64 6 - bad-base64\n"
           "2 text/plain - us-ascii quoted-printable 7 - bad-quoted-printable\n"
           "3 text/plain - us-ascii x-rot13 16 - unknown-transfer-encoding\n"
           "4 multipart/mixed - - base64 0 - encoded-container,bad-base64";
}

void tst_MimeMessage::tree()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const MimeMessage message = parseMimeMessage(fixture(file.toLatin1().constData()));
    QCOMPARE(treeText(message), expected);
}

void tst_MimeMessage::streamingAtEveryCut_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &name : fixtureNames())
        QTest::newRow(name.toLatin1().constData()) << name;
}

// The one-shot parser and the streaming one give the same entities, the
// same bytes and the same problems, however the input is cut.
void tst_MimeMessage::streamingAtEveryCut()
{
    QFETCH(QString, file);
    const QByteArray data = fixture(file.toLatin1().constData());
    const MimeMessage message = parseMimeMessage(data);
    const QList<Record> expected = oneShotRecords(message);
    QList<MimeProblem> problems;
    // The uncut input comes first: if this fails, the fault lies in the streaming itself and not
    // in how a cut is handled.
    QCOMPARE(describeDifference(streamedRecords(data, {}, &problems), expected), QString());
    QCOMPARE(problemList(problems), problemList(message.problems));
    // Runs from 0 up to and including the size, so an empty first piece and an empty last piece
    // are tried too. One parse per byte makes the cost grow with the square of the fixture's size,
    // so fixtures should stay small.
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        const QString difference = describeDifference(streamedRecords(data, {cut}), expected);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("cut at %1: ").arg(cut) + difference));
    }
    // Starts at 1, so each piece, the last included, is exactly one byte long.
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < data.size(); ++i)
        everyByte << i;
    QCOMPARE(describeDifference(streamedRecords(data, everyByte), expected), QString());
    // Many cuts in one input reach states that a single cut cannot. The fixed seed repeats the
    // same cuts on each run, with pieces of 1 to 39 bytes after a first one of 1 to 8.
    QRandomGenerator random(22);
    for (int round = 0; round < 20; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = random.bounded(1, 9); at < data.size(); at += random.bounded(1, 40))
            cuts << at;
        QCOMPARE(describeDifference(streamedRecords(data, cuts), expected), QString());
    }
}

void tst_MimeMessage::lineEndsDoNotChangeTheTree()
{
    const MimeMessage lf = parseMimeMessage(fixture("nested.eml"));
    const MimeMessage crlf = parseMimeMessage(fixture("nested-crlf.eml"));
    const auto lfParts = lf.parts();
    const auto crlfParts = crlf.parts();
    QCOMPARE(crlfParts.size(), lfParts.size());
    for (qsizetype i = 0; i < lfParts.size(); ++i) {
        QCOMPARE(crlfParts[i]->path, lfParts[i]->path);
        QCOMPARE(crlfParts[i]->contentType, lfParts[i]->contentType);
        QCOMPARE(crlfParts[i]->fileName, lfParts[i]->fileName);
        // Only the number of problems is compared, because the additional CR of each line shifts
        // their offsets.
        QCOMPARE(crlfParts[i]->problems.size(), lfParts[i]->problems.size());
        // The line end before a boundary belongs to the boundary in both.
        QCOMPARE(QByteArray(crlfParts[i]->body).replace("\r\n", "\n"), lfParts[i]->body);
    }
    // No line end here, since the one before the first boundary line belongs to the boundary. The
    // epilogue below has no boundary behind it and keeps its own, LF or CR LF as in the file.
    QCOMPARE(lf.root.preamble, QByteArray("preamble text"));
    QCOMPARE(crlf.root.preamble, QByteArray("preamble text"));
    QCOMPARE(lf.root.epilogue, QByteArray("epilogue text\n"));
    QCOMPARE(crlf.root.epilogue, QByteArray("epilogue text\r\n"));
}

void tst_MimeMessage::headerBlock()
{
    const MimeMessage message = parseMimeMessage(fixture("mbox-stray.eml"));
    const MimeHeader &h = message.header();
    // The mbox "From " line is no field; the stray line is kept in place.
    QCOMPARE(h.fields.size(), 5);
    QCOMPARE(h.fields[0].name, QByteArray("Subject"));
    QCOMPARE(h.fields[0].text, QStringLiteral("blank before colon"));
    // A line without a colon becomes a field with an empty name at its place in the block, so
    // nothing of the header is lost and the fields behind it keep their order.
    QCOMPARE(h.fields[1].name, QByteArray());
    QCOMPARE(h.fields[1].raw, QByteArray("this line has no colon"));
    // Repeated fields are kept, looked up without regard to case.
    QCOMPARE(h.allFields("X-REPEATED").size(), 2);
    // For a repeated field text() gives the first one; allFields() is the way to the others.
    QCOMPARE(h.text("x-repeated"), QStringLiteral("one"));
    // Raw bytes as folded, value unfolded.
    QCOMPARE(h.field("long")->raw, QByteArray("Long: first\n second\n\tthird"));
    // Unfolding removes just the line end and keeps the blank or tab behind it, so the tab before
    // "third" is still there.
    QCOMPARE(h.value("Long"), QByteArray("first second\tthird"));
    QCOMPARE(message.root.body, QByteArray("body\n"));
    QCOMPARE(message.root.problems.size(), 2);
    QCOMPARE(message.root.problems[0].kind, MimeProblem::BlankBeforeColon);
    QCOMPARE(message.root.problems[1].kind, MimeProblem::StrayHeaderLine);

    // The header block ends at the first empty line, CR LF or LF; an
    // encoded word is decoded in text but kept in the raw value.
    const MimeMessage crlf = parseMimeMessage(
        "Subject: =?utf-8?q?caf=C3=A9?=\r\n folded\r\n\r\nX-Not: header\r\n");
    QCOMPARE(crlf.subject(), QStringLiteral("caf\u00e9 folded"));
    QCOMPARE(crlf.header().value("Subject"), QByteArray("=?utf-8?q?caf=C3=A9?= folded"));
    // Looks like a field but stands behind the empty line, so it is body, and the field count
    // below stays at one.
    QCOMPARE(crlf.root.body, QByteArray("X-Not: header\r\n"));
    QCOMPARE(crlf.header().fields.size(), 1);
}

void tst_MimeMessage::headerRawEightBit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArrayList>("charsets");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("rawCharset");
    // An empty charset list means that no charset is suggested and the parser has to find one
    // itself. The rawCharset column is the one it reports as used.
    QTest::newRow("UTF-8 (RFC 6532)") << "header-utf8.eml" << QByteArrayList()
                                      << QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln \u2013 \u65e5\u672c")
                                      << QByteArray("UTF-8");
    QTest::newRow("Latin-1, detected") << "header-latin1.eml" << QByteArrayList()
                                       << QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln, sch\u00f6ne Gr\u00fc\u00dfe")
                                       << QByteArray("windows-1252");
    // ISO 8859-2 reads 0xFC as "ü" too, but 0xF6 "ö" and 0xDF "ß" as well.
    QTest::newRow("Latin-1, as the caller says") << "header-latin1.eml"
                                                 << QByteArrayList{"ISO-8859-2"}
                                                 << QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln, sch\u00f6ne Gr\u00fc\u00dfe")
                                                 << QByteArray("ISO-8859-2");
    // KOI8-R has a character for each of these bytes, so the caller's choice is taken although the
    // text makes no sense: 0xFC becomes U+042D, 0xDF U+044A and 0xF6 U+0416.
    QTest::newRow("Latin-1, read as KOI8-R") << "header-latin1.eml" << QByteArrayList{"KOI8-R"}
                                             << QStringLiteral("Gr\u042d\u044ae aus K\u0416ln, sch\u0416ne Gr\u042d\u044ae")
                                             << QByteArray("KOI8-R");
}

void tst_MimeMessage::headerRawEightBit()
{
    QFETCH(QString, file);
    QFETCH(QByteArrayList, charsets);
    QFETCH(QString, subject);
    QFETCH(QByteArray, rawCharset);
    MimeParseOptions options;
    options.headerCharsets = charsets;
    const MimeMessage message = parseMimeMessage(fixture(file.toLatin1().constData()), options);
    QCOMPARE(message.subject(), subject);
    QCOMPARE(message.header().rawCharset, rawCharset);
    QCOMPARE(message.from().size(), 1);
    // The sender's name holds the same 0xFC byte as the subject and must be read with the same
    // charset. So the row that expects U+042D in the subject expects it in the name as well.
    QCOMPARE(message.from().first().displayName.left(3), subject.startsWith(QStringLiteral("Gr\u042d"))
             ? QStringLiteral("J\u042dr") : QStringLiteral("J\u00fcr"));
}

// The charset found for the message header's raw bytes reads those of its
// parts too, whose own few bytes would tell the detector little.
void tst_MimeMessage::headerCharsetOfTheMessage()
{
    const QByteArray data = "Subject: Gr\xfc\xdf" "e aus K\xf6ln, sch\xf6ne Gr\xfc\xdf" "e und \xe0 bient\xf4t\n"
                            "Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                            "Content-Type: application/pdf\n"
                            "Content-Disposition: attachment; filename=\"r\xe9sum\xe9.pdf\"\n\nx\n--b--\n";
    const MimeMessage m = parseMimeMessage(data);
    const QByteArray charset = m.header().rawCharset;
    // Which legacy charset the detector picks is left open, since several read these bytes alike.
    // What matters is that the part gets the same one and that its file name comes out right.
    QVERIFY(!charset.isEmpty() && charset != "UTF-8");
    QCOMPARE(m.part(u"1")->header.rawCharset, charset);
    QCOMPARE(m.part(u"1")->fileName, QStringLiteral("r\u00e9sum\u00e9.pdf"));
}

void tst_MimeMessage::decodeRawHeaderBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("charsets");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("used");
    // Pure ASCII needs no conversion, so the charset reported as used is empty even though the
    // caller offers one.
    QTest::newRow("ASCII") << QByteArray("plain =?utf-8?q?x?=") << QByteArrayList{"KOI8-R"}
                           << QStringLiteral("plain =?utf-8?q?x?=") << QByteArray();
    // The bytes C3 B6 are valid UTF-8, and that is tried before the caller's list, although KOI8-R
    // could read them too.
    QTest::newRow("UTF-8 wins over the list") << QByteArray("K\xc3\xb6ln") << QByteArrayList{"KOI8-R"}
                                              << QStringLiteral("K\u00f6ln") << QByteArray("UTF-8");
    QTest::newRow("first charset that fits") << QByteArray("K\xf6ln")
                                             << QByteArrayList{"x-nonexistent", "ISO-8859-1"}
                                             << QStringLiteral("K\u00f6ln") << QByteArray("ISO-8859-1");
    // US-ASCII cannot read 0xF6; the next one can.
    QTest::newRow("skips a charset that does not fit") << QByteArray("K\xf6ln")
                                                       << QByteArrayList{"US-ASCII", "ISO-8859-15"}
                                                       << QStringLiteral("K\u00f6ln") << QByteArray("ISO-8859-15");
    // The last resort when the list offers nothing usable: 0x80 is the euro sign in windows-1252.
    QTest::newRow("nothing known: windows-1252") << QByteArray("\x80 5")
                                                 << QByteArrayList{"x-nonexistent"}
                                                 << QStringLiteral("\u20ac 5") << QByteArray("windows-1252");
    // Bytes inside an encoded word belong to the word's charset: kept.
    QTest::newRow("8-bit only inside a word") << QByteArray("=?ISO-8859-1?Q?\xe9?=")
                                              << QByteArrayList() << QStringLiteral("=?ISO-8859-1?Q?\u00e9?=")
                                              << QByteArray();
    // The null text marks the row whose result mixes UTF-8 with a raw 0xE9 and so cannot be given
    // as one string. The test compares its bytes instead.
    QTest::newRow("8-bit inside and outside") << QByteArray("\xe9t\xe9 =?ISO-8859-1?Q?\xe9?=")
                                              << QByteArrayList{"ISO-8859-1"}
                                              << QString()
                                              << QByteArray("ISO-8859-1");
    QTest::newRow("detected") << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4 \xcd\xc9\xd2 \xd0\xd2\xc9\xd7\xc5\xd4 \xcd\xc9\xd2 \xd7\xd3\xc5\xcd")
                              << QByteArrayList()
                              << QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 \u043f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 \u0432\u0441\u0435\u043c")
                              << QByteArray("KOI8-R");
}

void tst_MimeMessage::decodeRawHeaderBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, charsets);
    QFETCH(QString, text);
    QFETCH(QByteArray, used);
    // Starts with a value that no row expects, so the function has to overwrite it, also when the
    // answer is empty.
    QByteArray usedCharset("stale");
    const QByteArray result = Tarsin::decodeRawHeaderBytes(bytes, charsets, &usedCharset);
    // The other rows accept a match read as Latin-1 or as UTF-8. Converted text is UTF-8, but the
    // row with a byte only inside an encoded word keeps its raw 0xE9, which matches only as
    // Latin-1.
    if (text.isNull()) // the word's raw byte kept, the text converted
        QCOMPARE(result, QByteArray("\xc3\xa9t\xc3\xa9 =?ISO-8859-1?Q?\xe9?="));
    else
        QCOMPARE(QString::fromLatin1(result) == text || QString::fromUtf8(result) == text, true);
    QCOMPARE(usedCharset, used);
}

void tst_MimeMessage::envelope()
{
    const QByteArray data =
        "Message-ID: <abc@example.org> (comment)\n"
        "In-Reply-To: <p1@example.org>\n"
        "References: <p0@example.org>\n <p1@example.org> bare@example.org\n"
        "From: =?utf-8?q?Ren=C3=A9e?= <renee@example.org>\n"
        "Sender: s@example.org\n"
        "Reply-To: Team: a@example.org, b@example.org;\n"
        "To: x@example.org, \"Y, Z\" <y@example.org>\n"
        "Cc: c@example.org\n"
        "Cc: d@example.org\n"
        "Bcc: \n"
        "Date: Mon, 4 Jan 2027 21:30:00 +0100\n"
        "\n";
    const MimeMessage m = parseMimeMessage(data);
    const MimeHeader &h = m.header();
    // The angle brackets and the comment behind them are not part of the ID.
    QCOMPARE(h.messageId(), QByteArray("abc@example.org"));
    QCOMPARE(h.inReplyTo(), QByteArrayList{"p1@example.org"});
    // The folded second line belongs to the field, and an ID without angle brackets is taken too,
    // in the order written.
    QCOMPARE(h.references(), (QByteArrayList{"p0@example.org", "p1@example.org", "bare@example.org"}));
    QCOMPARE(m.from().size(), 1);
    QCOMPARE(m.from()[0].displayName, QStringLiteral("Ren\u00e9e"));
    QCOMPARE(m.from()[0].address, QStringLiteral("renee@example.org"));
    QCOMPARE(h.mailboxes("Sender").size(), 1);
    // A group counts through its members: "Team:" gives no mailbox of its own, the two addresses
    // inside it do.
    QCOMPARE(h.mailboxes("Reply-To").size(), 2);
    // The comma inside the quoted name must not separate addresses; splitting at each comma would
    // give three.
    QCOMPARE(m.to().size(), 2);
    QCOMPARE(m.to()[1].displayName, QStringLiteral("Y, Z"));
    QCOMPARE(m.cc().size(), 2); // repeated fields together
    QCOMPARE(h.mailboxes("Bcc").size(), 0);
    QCOMPARE(m.date(), QDateTime(QDate(2027, 1, 4), QTime(20, 30), Qt::UTC));
    QCOMPARE(h.dateText(), QByteArray("Mon, 4 Jan 2027 21:30:00 +0100"));
    // An empty Bcc, a repeated Cc and a bare reference are accepted without a problem being
    // reported.
    QVERIFY(m.allProblems().isEmpty());
}

void tst_MimeMessage::date_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime utc(QDate(2027, 1, 4), QTime(20, 30), Qt::UTC);
    QTest::newRow("RFC 5322") << QByteArray("Mon, 4 Jan 2027 20:30:00 +0000") << utc;
    QTest::newRow("no weekday, no seconds") << QByteArray("4 Jan 2027 20:30 +0000") << utc;
    // RFC 5322 section 4.3: obsolete zone names, comments
    QTest::newRow("GMT") << QByteArray("Mon, 4 Jan 2027 20:30:00 GMT") << utc;
    // EST is five hours behind UTC, so 15:30 is 20:30 UTC. PDT below is seven behind, which makes
    // 13:30 the same moment.
    QTest::newRow("EST") << QByteArray("Mon, 4 Jan 2027 15:30:00 EST") << utc;
    QTest::newRow("PDT") << QByteArray("Mon, 4 Jan 2027 13:30:00 PDT") << utc;
    QTest::newRow("comment") << QByteArray("Mon, 4 Jan 2027 21:30:00 +0100 (CET)") << utc;
    QTest::newRow("folded") << QByteArray("Mon, 4 Jan 2027\n 20:30:00 +0000") << utc;
    QTest::newRow("garbage") << QByteArray("yesterday") << QDateTime();
}

void tst_MimeMessage::date()
{
    QFETCH(QByteArray, value);
    QFETCH(QDateTime, expected);
    const MimeMessage m = parseMimeMessage("Date: " + value + "\n\n");
    // Validity is compared first, so the garbage row passes only when the date is invalid and not
    // when it falls back to some default.
    QCOMPARE(m.date().isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(m.date().toUTC(), expected);
}

void tst_MimeMessage::bodies()
{
    const QByteArray data = fixture("nested.eml");
    const MimeMessage m = parseMimeMessage(data);
    const MimePart *png = m.part(u"1.2.2");
    QVERIFY(png);
    QByteArray all;
    // A body with each of the 256 byte values once, NUL and line ends included, shows that decoded
    // data is not treated as text on the way.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QCOMPARE(png->body, all);
    QCOMPARE(png->contentId, QByteArray("img1@example.org"));
    // The raw body is a view into the input, without the line end that
    // belongs to the boundary behind it.
    QCOMPARE(png->rawBody().data() >= data.constData(), true);
    QCOMPARE(QByteArray::fromBase64(png->rawBody().toByteArray()), all);
    QVERIFY(!png->rawBody().endsWith('\n'));
    QCOMPARE(m.part(u"1.1")->body, QByteArray("plain body"));
    QCOMPARE(m.part(u"1.1")->rawBody(), QByteArrayView("plain body"));

    const MimeMessage uu = parseMimeMessage(fixture("uuencode.eml"));
    QCOMPARE(uu.part(u"2")->body, QByteArray("hello"));
    QVERIFY(uu.part(u"1")->text().contains(QStringLiteral("begin 644 hello.txt")));

    const MimeMessage bad = parseMimeMessage(fixture("bad-encodings.eml"));
    // The damage is reported; the decoders read what they can.
    QCOMPARE(bad.part(u"1")->body, QByteArray::fromBase64("AAECBAUG"));
    // "=ZZ" is no hex escape and "=4" is cut off at the end, so both stay in the text as they
    // stood.
    QCOMPARE(bad.part(u"2")->body, QByteArray("a=ZZb=4"));
    QCOMPARE(bad.part(u"3")->body, QByteArray("unknown encoding"));
    QVERIFY(bad.isDamaged());

    // An unclosed multipart at the end of the input.
    const MimeMessage cut = parseMimeMessage(
        "Content-Type: multipart/mixed; boundary=b\n\n--b\n\npart one\n--b\n\npart tw");
    // The root and its two parts. The input stops in the middle of the second, which keeps the
    // bytes that arrived.
    QCOMPARE(cut.parts().size(), 3);
    QCOMPARE(cut.part(u"2")->body, QByteArray("part tw"));
    // The same event is reported twice: on the multipart that was not closed and on the message as
    // a whole.
    QCOMPARE(cut.root.problems.first().kind, MimeProblem::MissingClosingBoundary);
    QCOMPARE(cut.problems.first().kind, MimeProblem::Truncated);
    // A closing boundary without a final line end.
    const MimeMessage closed =
        parseMimeMessage("Content-Type: multipart/mixed; boundary=b\n\n--b\n\nx\n--b--");
    QVERIFY(closed.allProblems().isEmpty());
    QCOMPARE(closed.part(u"1")->body, QByteArray("x"));
}

// The path column selects a part of charsets.eml. The reason travels as an int, so the enum need
// not be registered as a meta type to be a test column.
void tst_MimeMessage::texts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reason");
    QTest::newRow("no charset, Latin-1") << "1"
        << QStringLiteral("caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, d\u00e9j\u00e0 vu, na\u00efve fa\u00e7ade")
        << int(MimePart::DetectedMissing);
    QTest::newRow("us-ascii holding UTF-8") << "2" << QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln")
                                            << int(MimePart::DetectedMismatch);
    // The charset name is unknown but the bytes are plain ASCII, so the text is read and only the
    // reason tells that the declaration was not used.
    QTest::newRow("unknown charset") << "3" << QStringLiteral("plain ascii text")
                                     << int(MimePart::DetectedUnknown);
    QTest::newRow("utf-8 holding Latin-1") << "4"
        << QStringLiteral("M\u00fcnchen ist sch\u00f6n und gr\u00fcn im Fr\u00fchling")
        << int(MimePart::DetectedMismatch);
    QTest::newRow("KOI8-R as declared") << "5"
        << QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442, \u043a\u0430\u043a \u0434\u0435\u043b\u0430?")
        << int(MimePart::DeclaredCharset);
}

void tst_MimeMessage::texts()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(int, reason);
    const MimeMessage m = parseMimeMessage(fixture("charsets.eml"));
    const MimePart *part = m.part(path);
    QVERIFY(part);
    QCOMPARE(part->text(), text);
    QCOMPARE(int(part->charsetReason), reason);
}

void tst_MimeMessage::textBody()
{
    const MimeMessage nested = parseMimeMessage(fixture("nested.eml"));
    QCOMPARE(nested.textPart()->path, QStringLiteral("1.1"));
    // The HTML part lies one level deeper, inside the multipart/related, so the search has to go
    // into nested multiparts.
    QCOMPARE(nested.textPart(MimeMessage::PreferHtml)->path, QStringLiteral("1.2.1"));
    QCOMPARE(nested.textBody(MimeMessage::PreferHtml), QStringLiteral("<p>html body</p>"));
    // The forwarded message's text is not the message's.
    const MimeMessage forwarded = parseMimeMessage(fixture("forwarded.eml"));
    QCOMPARE(forwarded.textBody(), QStringLiteral("see below"));
    // No plain part: the HTML one.
    const MimeMessage htmlOnly = parseMimeMessage(
        "Content-Type: multipart/alternative; boundary=a\n\n--a\nContent-Type: text/html\n\n<b>x</b>\n--a--\n");
    QCOMPARE(htmlOnly.textBody(), QStringLiteral("<b>x</b>"));
    // Only attachments: no text.
    const MimeMessage none = parseMimeMessage(fixture("filenames.eml"));
    // Without a text part the result is a null pointer, which callers have to check before they
    // use it.
    QVERIFY(!none.textPart());
    QCOMPARE(parseMimeMessage(fixture("flowed.eml")).textBody(MimeMessage::PreferPlain, true),
             QStringLiteral("This is a long paragraph that flows.\n> quoted line that flows too\n-- \nsig\n"));
}

void tst_MimeMessage::attachments()
{
    const MimeMessage nested = parseMimeMessage(fixture("nested.eml"));
    const auto a = nested.attachments();
    // The PNG of the same message, an image with a Content-ID inside the multipart/related, is not
    // counted as an attachment.
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0]->fileName, QStringLiteral("report.pdf"));
    // The line has 14 bytes, so twenty of them make the 280 bytes that tree_data() expects for
    // this part.
    QCOMPARE(a[0]->body, QByteArray("%PDF-1.4 fake\n").repeated(20));
    // Inside the forwarded message too.
    const MimeMessage forwarded = parseMimeMessage(fixture("forwarded.eml"));
    const auto f = forwarded.attachments();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0]->path, QStringLiteral("2.1.2"));
    // The third one has no Content-Disposition, just a name in its content type, and still counts.
    QCOMPARE(parseMimeMessage(fixture("filenames.eml")).attachments().size(), 3);
}

void tst_MimeMessage::unflow_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("delSp");
    QTest::addColumn<QString>("out");
    // RFC 3676 section 4.2
    QTest::newRow("joined") << "a \nb\n" << false << "a b\n";
    // With DelSp the blank before the line end is only a mark for joining and is dropped; without
    // it the blank is part of the text.
    QTest::newRow("delsp") << "a \nb\n" << true << "ab\n";
    QTest::newRow("fixed lines stay") << "a\nb\n" << false << "a\nb\n";
    QTest::newRow("CR LF") << "a \r\nb\r\n" << false << "a b\n";
    QTest::newRow("space-stuffed") << " From here\n" << false << "From here\n";
    // The first line ends in a blank and would flow, but the next has another quote depth, so they
    // are not joined.
    QTest::newRow("quote depth change ends") << "> a \n>> b\n" << false << "> a \n>> b\n";
    // "-- " ends in a blank as well, yet it never flows, or the signature would be pulled up into
    // the separator line.
    QTest::newRow("signature separator") << "-- \nsig\n" << false << "-- \nsig\n";
    QTest::newRow("no final line end") << "a \nb" << false << "a b";
}

void tst_MimeMessage::unflow()
{
    QFETCH(QString, in);
    QFETCH(bool, delSp);
    QFETCH(QString, out);
    QCOMPARE(unflowText(in, delSp), out);
}

// The damage check of base64 bodies takes blocks of 64 bytes at a time and
// falls back to the byte loop; the first bad byte is found wherever it is.
void tst_MimeMessage::base64Damage()
{
    const QByteArray head = "Content-Transfer-Encoding: base64\n\n";
    // Four lines of 77 bytes, 308 in all. Lines and blocks of 64 have different lengths, so line
    // ends fall at different places in the blocks. Each position is then damaged in turn.
    const QByteArray clean = (QByteArray(76, 'Q') + '\n').repeated(4);
    QVERIFY(parseMimeMessage(head + clean).allProblems().isEmpty());
    for (qsizetype at = 0; at < clean.size(); ++at) {
        // One ASCII character outside the alphabet, one byte with the high bit set, and the
        // padding character, which is wrong only by its position.
        for (const char bad : {'!', '\x80', '='}) {
            QByteArray body = clean;
            body[at] = bad;
            const MimeMessage m = parseMimeMessage(head + body);
            const QList<MimeProblem> problems = m.allProblems();
            // "=" is padding: bad only when data follows it (always, here,
            // except at the very end).
            const bool lastData = at >= clean.size() - 2;
            if (bad == '=' && (lastData || clean[at] == '\n'))
                continue;
            QVERIFY2(problems.size() == 1 && problems[0].kind == MimeProblem::BadBase64,
                     qPrintable(QStringLiteral("at %1").arg(at)));
            // Offsets count from the start of the message, so the 35 bytes of head are added. A
            // bad byte is reported where it stands, "=" at the first data byte behind it: at 10
            // gives 35 + 11 = 46. At 75 a line end comes between, so the data starts at 77, two
            // further on.
            const qint64 expected = head.size() + (bad == '=' ? at + (clean[at + 1] == '\n' ? 2 : 1) : at);
            QCOMPARE(problems[0].offset, expected);
        }
    }
}

void tst_MimeMessage::limits()
{
    // Depth: the multipart at the limit is one leaf holding the rest.
    QByteArray deep;
    // Ten multiparts, each inside the one before and none closed, so the depth limit is reached
    // long before the input ends.
    for (int i = 0; i < 10; ++i)
        deep += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\n\n--b"
            + QByteArray::number(i) + "\n";
    deep += "\ntext\n";
    MimeParseOptions options;
    options.maxDepth = 4;
    MimeMessage m = parseMimeMessage(deep, options);
    // The root has depth 0, so a limit of 4 leaves the entities at depths 0 to 4, five in all, the
    // last of which takes the remaining input unparsed.
    QCOMPARE(m.parts().size(), 5);
    QCOMPARE(m.parts().last()->problems.first().kind, MimeProblem::DepthLimit);
    QVERIFY(m.parts().last()->body.endsWith("\ntext")); // the last line end was the missing boundary's

    // Parts: past the limit, the rest is one leaf.
    QByteArray many = "Content-Type: multipart/mixed; boundary=b\n\n";
    for (int i = 0; i < 100; ++i)
        many += "--b\n\npart " + QByteArray::number(i) + "\n";
    many += "--b--\n";
    // Reset to the defaults, so that only the limit set next is in force.
    options = {};
    options.maxParts = 10;
    m = parseMimeMessage(many, options);
    // The root and parts 0 to 8 make ten; the eleventh entity is the leaf that holds the rest.
    QCOMPARE(m.parts().size(), 11);
    const MimePart *rest = m.parts().last();
    QCOMPARE(rest->problems.first().kind, MimeProblem::PartLimit);
    // The rest is not parsed at all, so the body starts with the empty line that would have ended
    // the header block of part 9 and keeps the boundary lines, the closing one included.
    QVERIFY(rest->body.startsWith("\npart 9\n--b\n"));
    QVERIFY(rest->body.endsWith("part 99\n--b--\n"));

    // Header block: past the limit, the rest of the block is body.
    QByteArray big;
    for (int i = 0; i < 100; ++i)
        big += "X-Field-" + QByteArray::number(i) + ": " + QByteArray(40, 'v') + "\n";
    big += "\nbody\n";
    options = {};
    options.maxHeaderBytes = 1000;
    m = parseMimeMessage(big, options);
    // A field line has 52 or 53 bytes, so about 19 fit into 1,000; 25 leaves some room for how the
    // limit is counted.
    QVERIFY(m.header().fields.size() < 25);
    QCOMPARE(m.root.problems.first().kind, MimeProblem::HeaderLimit);
    QVERIFY(m.root.body.endsWith("\nbody\n"));
    // The body must reach exactly to the end of the input, so no byte is lost where the header
    // block was cut off.
    QCOMPARE(qint64(m.header().fields.size() * 0) + m.root.bodyOffset + m.root.bodySize, qint64(big.size()));

    // The defaults.
    const MimeParseOptions defaults;
    // linearTime() counts on these values: it allows 64 levels and 10,001 entities for its limited
    // parse.
    QCOMPARE(defaults.maxDepth, 64);
    QCOMPARE(defaults.maxParts, 10000);
    QCOMPARE(defaults.maxHeaderBytes, qint64(1024 * 1024));
}

void tst_MimeMessage::linearTime_data()
{
    QTest::addColumn<int>("shape");
    // The number selects the case in hostile() that builds the input.
    QTest::newRow("nested multiparts") << 0;
    QTest::newRow("boundary lines") << 1;
    QTest::newRow("long boundaries") << 2;
    QTest::newRow("lines of dashes") << 3;
    QTest::newRow("nested messages") << 4;
}

// Builds an input whose size grows about linearly with n, so that linearTime() can set the growth
// in time against the growth in size.
static QByteArray hostile(int shape, int n)
{
    QByteArray data;
    switch (shape) {
    case 0: // n nested multiparts, each with its own boundary, never closed
        for (int i = 0; i < n; ++i)
            data += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) + "\"\n\n--b"
                + QByteArray::number(i) + "\n";
        break;
    case 1: // n boundary lines of empty parts
        data = "Content-Type: multipart/mixed; boundary=b\n\n";
        for (int i = 0; i < n; ++i)
            data += "--b\n\n";
        break;
    case 2: { // boundaries of 10,000 characters, and lines that almost match them
        // The second line of each pair differs from the boundary in its last character only, so a
        // comparison has to run over the full length. A pair takes 20,007 bytes, and with n / 100
        // pairs the small input has about 5 MB.
        const QByteArray b(10000, 'x');
        data = "Content-Type: multipart/mixed; boundary=\"" + b + "\"\n\n";
        for (int i = 0; i < n / 100; ++i)
            data += "--" + b + "\n\n--" + b.chopped(1) + "y\n";
        break;
    }
    case 3: // lines of dashes inside an open multipart
        // Each of these lines starts with the "--" of a boundary, so the parser has to look closer
        // before it can take it as text.
        data = "Content-Type: multipart/mixed; boundary=b\n\n--b\n\n";
        for (int i = 0; i < n; ++i)
            data += "------------------------------------\n";
        break;
    case 4: // message/rfc822 inside message/rfc822
        for (int i = 0; i < n; ++i)
            data += "Content-Type: message/rfc822\n\n";
        break;
    }
    return data;
}

// Time grows with the input, not faster: four times the input takes about
// four times as long (a quadratic parser would take sixteen).
void tst_MimeMessage::linearTime()
{
    QFETCH(int, shape);
    // The default depth limit keeps paths short (a path grows with the
    // depth, so an unlimited tree is quadratic in its own size); the part
    // limit is lifted so that every boundary line starts a part.
    MimeParseOptions options;
    options.maxParts = 10000000;
    const QByteArray small = hostile(shape, 25000);
    const QByteArray large = hostile(shape, 100000);
    const double ratio = parseSeconds(large, options) / parseSeconds(small, options);
    // Computed from the real sizes, because it is not exactly 4: the boundary numbers in shape 0
    // get longer as n grows.
    const double sizeRatio = double(large.size()) / small.size();
    qInfo("%d bytes -> %d bytes: time ratio %.2f (size ratio %.2f)", int(small.size()),
          int(large.size()), ratio, sizeRatio);
    // With four times the input the bound is about 10. That leaves room for noise above the
    // expected 4 and is still well below the 16 of quadratic growth.
    QVERIFY2(ratio < sizeRatio * 2.5, qPrintable(QString::number(ratio)));
    // With the default limits the tree stays small.
    const MimeMessage limited = parseMimeMessage(large);
    // The default of 10,000 parts and one more entity for the leaf that takes the rest.
    QVERIFY(limited.parts().size() <= 10001);
    for (const MimePart *part : limited.parts())
        QVERIFY(part->depth <= 64);
}

// A large body passes through: what the parser keeps does not grow with it.
// Measured as the parser's own retained bytes through the handler's view:
// every byte fed comes out as soon as its line is known not to be a boundary.
void tst_MimeMessage::streamingMemory()
{
    CountingHandler handler;
    MimeStreamParser parser(&handler);
    parser.feed("Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                "Content-Transfer-Encoding: base64\n\n");
    const QByteArray line = QByteArray(76, 'A') + '\n';
    // The chunk ends with a line end, so after each feed the parser stands at the start of a line,
    // where a boundary could follow.
    const QByteArray chunk = line.repeated(1000);
    qint64 expected = 0;
    for (int i = 0; i < 200; ++i) {
        parser.feed(chunk);
        // 76 base64 characters give 57 bytes, so the 1,000 lines of 77 bytes in a chunk add
        // 57,000.
        expected += chunk.size() / 77 * 57;
        // All but the last line's line end has been decoded and handed on.
        QVERIFY(handler.bytes >= expected - 57);
    }
    parser.feed("--b--\n");
    parser.finish();
    // Exact at the end, 200 * 57,000 = 11,400,000 bytes: nothing may remain in the parser after
    // finish(), and the boundary line must not have been decoded as data.
    QCOMPARE(handler.bytes, expected);
}

QTEST_GUILESS_MAIN(tst_MimeMessage)
#include "tst_mimemessage.moc"
