// The mbox reader and writer: where messages split, what their offsets,
// sizes and bytes are, how ">From " lines are unquoted in mboxo and mboxrd,
// what a broken archive gives, and that every byte of an archive belongs to
// exactly one message (or to the skipped empty lines at its start), at any
// chunking of the device and across the reader's own read buffer.
#include "archivetesting.h"
#include "referencesplit.h"

#include <tarsin/mailbox.h>

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>

using namespace Tarsin;
using TarsinTest::readAll;
using TarsinTest::referenceSplit;
using TarsinTest::TrickleDevice;

namespace {

using Kinds = QList<int>;

// Reads a whole archive from memory: opens a buffer over the bytes, runs the reader to its end
// with readAll() and hands back what it gave. Buffer and reader die on return while the callers go
// on using the messages, so nothing in a message may depend on either of them. The fixed source
// name is what splitting() looks for in the messages.
QList<ArchiveMessage> readBytes(const QByteArray &archive, MboxReader::Variant variant,
                                QList<ArchiveProblem> *problems = nullptr)
{
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    MboxReader reader(&buffer, QStringLiteral("test.mbox"), variant);
    const QList<ArchiveMessage> messages = readAll(reader);
    // Fetched after the last message, so that the list also holds what the reader finds out on its
    // way through the archive.
    if (problems)
        *problems = reader.problems();
    return messages;
}

// Reduces problems to their kinds and keeps order and duplicates. Comparing two such lists
// therefore also fixes the order in which the reader reports.
Kinds kindsOf(const QList<ArchiveProblem> &problems)
{
    Kinds kinds;
    for (const ArchiveProblem &p : problems)
        kinds.append(p.kind);
    return kinds;
}

// Checks messages against the line-by-line reading of the same archive.
void compareWithReference(const QByteArray &archive, const QList<ArchiveMessage> &messages,
                          const QList<ArchiveProblem> &problems, bool mboxrd)
{
    // A failing QCOMPARE in this helper returns from the helper, not from the test that called it.
    // A caller that loops has to ask QTest::currentTestFailed() if it wants to stop.
    const TarsinTest::ReferenceSplit expected = referenceSplit(archive, mboxrd);
    QCOMPARE(messages.size(), expected.messages.size());
    qint64 skipped = 0;
    for (const ArchiveProblem &p : problems) {
        if (p.kind == ArchiveProblem::SkippedBytes)
            skipped += p.size;
    }
    QCOMPARE(skipped, expected.skipped);
    // Skipped bytes lie before the first message, so the running position starts behind them. For
    // "\n\r\n\nFrom a\nX: 1\n" that is 4; the message has offset 4 and size 12, which ends at 16,
    // the size of the archive.
    qint64 covered = skipped;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ArchiveMessage &m = messages[i];
        const TarsinTest::ReferenceMessage &e = expected.messages[i];
        QCOMPARE(m.number, i);
        // Offset equal to the sum of the sizes so far means no gap and no overlap between
        // neighbours. The comparison with the reference below it is independent of that sum.
        QCOMPARE(m.offset, covered);
        QCOMPARE(m.offset, e.offset);
        QCOMPARE(m.size, e.size);
        QCOMPARE(m.fromLine, e.fromLine);
        QCOMPARE(m.data, e.data);
        // Checked in both directions: the problem must be there when the From line is missing, and
        // must not be there otherwise.
        QCOMPARE(kindsOf(m.problems).contains(ArchiveProblem::MissingFromLine), !e.hasFromLine);
        covered += m.size;
    }
    // The offsets alone would not show bytes lost behind the last message; the total does.
    QCOMPARE(covered, qint64(archive.size()));
}

// Strings pieces together without regard to lines, so that cases also arise across the joints:
// "From" and " " make the start of a From line, ">" and "From " a quoted one, "\r" and "\n" a CR
// LF.
QByteArray randomArchive(QRandomGenerator &random, int pieces)
{
    // Pieces that make the cases meet: From lines at line starts, after
    // empty lines or not, quoted ones, CR LF, NUL, lines without an end.
    static const QByteArray parts[] = {
        "From ", "From a@b Mon Jan  1 00:00:00 2001\n", "\n", "\r\n", "\r", ">", ">>From x\n",
        ">From y\n", "Subject: s\n", "body line\n", "x", "From", " ", "\0", "Content-Length: 3\n",
    };
    QByteArray out;
    // The upper end of bounded() is exclusive, which keeps the index within the array. The cast
    // selects the int overload for the unsigned result of std::size().
    for (int i = 0; i < pieces; ++i)
        out += parts[random.bounded(int(std::size(parts)))];
    return out;
}

} // namespace

// Fixed cases come as rows of the _data slots, which Qt Test runs before the slot of the same
// name. They state offsets, data and problems by hand and then go through compareWithReference()
// as well, so a mistake shared by reader and reference can still show. The random tests rely on
// the reference or on a second way of reading the same bytes, and use constant seeds, so a failure
// comes back on the next run.
class tst_MboxReader : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void brokenArchives_data();
    void brokenArchives();
    void unquoting_data();
    void unquoting();
    void randomArchives();
    void acrossReadBuffer();
    void trickleDevice();
    void maximumMessageSize();
    void roundTrip_data();
    void roundTrip();
    void fileAndMissingFile();
    void memoryMapped();
};

void tst_MboxReader::splitting_data()
{
    // A row gives just offsets and data; splitting() derives the sizes from the offsets.
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QByteArrayList>("data");

    QTest::newRow("two messages")
        << QByteArray("From a Mon\nA: 1\n\nbody\n\nFrom b Tue\nB: 2\n\nmore\n\n")
        << QList<qint64>{0, 23} << QByteArrayList{"A: 1\n\nbody\n", "B: 2\n\nmore\n"};
    // A From line not behind an empty line is part of the message.
    QTest::newRow("From line not after an empty line")
        << QByteArray("From a\nX: 1\n\nline\nFrom me, hello\n\nFrom b\n\nc\n")
        << QList<qint64>{0, 34} << QByteArrayList{"X: 1\n\nline\nFrom me, hello\n", "\nc\n"};
    // Content-Length is not trusted (here it is too short).
    QTest::newRow("Content-Length ignored")
        << QByteArray("From a\nContent-Length: 2\n\nabcdef\n\nFrom b\nX: y\n")
        << QList<qint64>{0, 34} << QByteArrayList{"Content-Length: 2\n\nabcdef\n", "X: y\n"};
    // An empty line of CR LF separates too, and here takes two bytes: 8 + 14 + 2 gives the offset
    // 24. The line ends inside the data stay as they are.
    QTest::newRow("CR LF")
        << QByteArray("From a\r\nA: 1\r\n\r\nbody\r\n\r\nFrom b\r\nB: 2\r\n")
        << QList<qint64>{0, 24} << QByteArrayList{"A: 1\r\n\r\nbody\r\n", "B: 2\r\n"};
    // The empty line right behind the From line is taken as the separator, not as data: 7 + 1
    // gives the offset 8, and the data is empty.
    QTest::newRow("empty message") << QByteArray("From a\n\nFrom b\nX: 1\n")
                                   << QList<qint64>{0, 8} << QByteArrayList{"", "X: 1\n"};
    QTest::newRow("no separator at the end") << QByteArray("From a\nX: 1\n")
                                             << QList<qint64>{0} << QByteArrayList{"X: 1\n"};
    // Both lines stand behind an empty line, so it is the missing blank after "From" alone that
    // keeps them in the message.
    QTest::newRow("\"From\" without a blank is no From line")
        << QByteArray("From a\nX: 1\n\nFromage\n\nFrom:x\n")
        << QList<qint64>{0} << QByteArrayList{"X: 1\n\nFromage\n\nFrom:x\n"};
}

void tst_MboxReader::splitting()
{
    QFETCH(QByteArray, archive);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QByteArrayList, data);
    QList<ArchiveProblem> problems;
    const QList<ArchiveMessage> messages = readBytes(archive, MboxReader::Mboxo, &problems);
    QCOMPARE(messages.size(), offsets.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QCOMPARE(messages[i].offset, offsets[i]);
        // A message reaches to the start of the next one, and the last to the end of the archive,
        // so the size includes From line, quotes and separator.
        const qint64 end = i + 1 < offsets.size() ? offsets[i + 1] : archive.size();
        QCOMPARE(messages[i].size, end - offsets[i]);
        QCOMPARE(messages[i].data, data[i]);
        QCOMPARE(messages[i].source, QStringLiteral("test.mbox"));
        QVERIFY(messages[i].fromLine.startsWith("From "));
        // The CR of a CR LF belongs to the line end and must not stay in the From line.
        QVERIFY(!messages[i].fromLine.endsWith('\r'));
    }
    // This is the list of the archive, not those of the messages: in the CR LF row the messages
    // have a problem of their own, and this list is empty all the same.
    QVERIFY(problems.isEmpty());
    compareWithReference(archive, messages, problems, false);
}

void tst_MboxReader::brokenArchives_data()
{
    // Problems are kept at two levels. Those of a message travel with it, while skipped empty
    // lines belong to no message and are reported by the reader itself.
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QList<Kinds>>("messageProblems");
    QTest::addColumn<Kinds>("archiveProblems");

    using P = ArchiveProblem;
    QTest::newRow("no From line at the start")
        << QByteArray("X: 1\n\nfirst\n\nFrom b\nY: 2\n\nsecond\n")
        << QList<Kinds>{{P::MissingFromLine}, {}} << Kinds{};
    QTest::newRow("no From line at all") << QByteArray("X: 1\n\nonly\n")
                                         << QList<Kinds>{{P::MissingFromLine}} << Kinds{};
    // {{}} stands for one message without problems; the {} in the next row stands for no message
    // at all.
    QTest::newRow("empty lines before the first From line")
        << QByteArray("\n\r\n\nFrom a\nX: 1\n") << QList<Kinds>{{}} << Kinds{P::SkippedBytes};
    QTest::newRow("nothing but empty lines") << QByteArray("\n\n\r\n") << QList<Kinds>{}
                                             << Kinds{P::SkippedBytes};
    QTest::newRow("empty archive") << QByteArray() << QList<Kinds>{} << Kinds{};
    QTest::newRow("final message without a line end")
        << QByteArray("From a\nX: 1\n\nFrom b\nY: 2\n\nlast words")
        << QList<Kinds>{{}, {P::MissingFinalLineEnd}} << Kinds{};
    // A From line cut off at the end of the archive still makes a message. It has two problems,
    // and their order here is the order the reader must report them in.
    QTest::newRow("From line without a line end")
        << QByteArray("From a\nX: 1\n\nFrom b")
        << QList<Kinds>{{}, {P::MissingFinalLineEnd, P::EmptyMessage}} << Kinds{};
    QTest::newRow("CR LF") << QByteArray("From a\r\nX: 1\r\n")
                           << QList<Kinds>{{P::CrLfLineEnds}} << Kinds{};
    // The first line serves as a header although no From line came before it, and the CR LF is
    // still noticed in that message. The empty line then separates as usual.
    QTest::newRow("CR LF without From line")
        << QByteArray("X: 1\r\n\r\nFrom a\r\nY: 1\r\n")
        << QList<Kinds>{{P::MissingFromLine, P::CrLfLineEnds}, {P::CrLfLineEnds}} << Kinds{};
    // The length is given because the constructor would otherwise stop at the NUL: 13 bytes up to
    // the body and 6 for "ab", NUL, "cd" and the line end.
    QTest::newRow("NUL bytes") << QByteArray("From a\nX: 1\n\nab\0cd\n", 19)
                               << QList<Kinds>{{P::NulBytes}} << Kinds{};
    QTest::newRow("empty message") << QByteArray("From a\n\nFrom b\nX: 1\n")
                                   << QList<Kinds>{{P::EmptyMessage}, {}} << Kinds{};
}

void tst_MboxReader::brokenArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QList<Kinds>, messageProblems);
    QFETCH(Kinds, archiveProblems);
    QList<ArchiveProblem> problems;
    const QList<ArchiveMessage> messages = readBytes(archive, MboxReader::Mboxo, &problems);
    QCOMPARE(messages.size(), messageProblems.size());
    for (qsizetype i = 0; i < messages.size(); ++i)
        QCOMPARE(kindsOf(messages[i].problems), messageProblems[i]);
    QCOMPARE(kindsOf(problems), archiveProblems);
    // Nothing is lost: every byte is some message's or skipped.
    compareWithReference(archive, messages, problems, false);
    // Offsets of problems count from the start of the archive, not of the message. The end itself
    // is allowed, since a problem may lie just behind the last byte.
    for (const ArchiveMessage &m : messages) {
        for (const ArchiveProblem &p : m.problems)
            QVERIFY(p.offset >= m.offset && p.offset <= m.offset + m.size);
    }
}

void tst_MboxReader::unquoting_data()
{
    // One body with its expected data in each variant, where the two differ just for lines with
    // more than one quote.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("mboxo");
    QTest::addColumn<QByteArray>("mboxrd");

    QTest::newRow("one quote") << QByteArray(">From here\n") << QByteArray("From here\n")
                               << QByteArray("From here\n");
    // Here the variants part: mboxo takes a quote away only where a single one stands before "From
    // ", mboxrd takes one away from a run of any length.
    QTest::newRow("two quotes") << QByteArray(">>From here\n") << QByteArray(">>From here\n")
                                << QByteArray(">From here\n");
    QTest::newRow("three quotes") << QByteArray(">>>From x\n") << QByteArray(">>>From x\n")
                                  << QByteArray(">>From x\n");
    QTest::newRow("first line of the body") << QByteArray(">From x\nY\n") << QByteArray("From x\nY\n")
                                            << QByteArray("From x\nY\n");
    QTest::newRow("not at a line start") << QByteArray("a >From x\n") << QByteArray("a >From x\n")
                                         << QByteArray("a >From x\n");
    // Without "From " in full, blank included, a line is not a quoted one and keeps its ">" in
    // both variants.
    QTest::newRow("quote of no From") << QByteArray(">Fro x\n>From\n") << QByteArray(">Fro x\n>From\n")
                                      << QByteArray(">Fro x\n>From\n");
    QTest::newRow("after an empty line") << QByteArray("a\n\n>From x\n")
                                         << QByteArray("a\n\nFrom x\n") << QByteArray("a\n\nFrom x\n");
    QTest::newRow("CR LF") << QByteArray("a\r\n>>From x\r\n") << QByteArray("a\r\n>>From x\r\n")
                           << QByteArray("a\r\n>From x\r\n");
}

void tst_MboxReader::unquoting()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, mboxo);
    QFETCH(QByteArray, mboxrd);
    // The body stands twice: once with a separator and a From line behind it, once at the very end
    // of the archive. It also follows the From line directly, so its first line is tested as the
    // first line of a message.
    const QByteArray archive = "From a\n" + body + "\nFrom b\n" + body;
    for (const auto variant : {MboxReader::Mboxo, MboxReader::Mboxrd}) {
        const QList<ArchiveMessage> messages = readBytes(archive, variant);
        QCOMPARE(messages.size(), 2);
        const QByteArray &expected = variant == MboxReader::Mboxo ? mboxo : mboxrd;
        QCOMPARE(messages[0].data, expected);
        QCOMPARE(messages[1].data, expected);
        // 8 is the From line of 7 bytes and the separator. The body counts as it stands in the
        // archive: ">From here\n" has 11 bytes, so the offset is 19, although its data has just
        // 10.
        QCOMPARE(messages[1].offset, 8 + body.size());
    }
}

void tst_MboxReader::randomArchives()
{
    QRandomGenerator random(24);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray archive = randomArchive(random, random.bounded(1, 40));
        for (const bool mboxrd : {false, true}) {
            QList<ArchiveProblem> problems;
            const QList<ArchiveMessage> messages =
                readBytes(archive, mboxrd ? MboxReader::Mboxrd : MboxReader::Mboxo, &problems);
            compareWithReference(archive, messages, problems, mboxrd);
            // The comparison returned to this loop on failure, so the loop has to stop by itself.
            // Otherwise the archive that failed would be lost among thousands of rounds.
            if (QTest::currentTestFailed()) {
                // The excluded characters stay readable, while a CR is printed as %0D and can be
                // told from a line feed.
                qInfo() << "archive" << archive.toPercentEncoding(" \n>");
                return;
            }
        }
    }
}

void tst_MboxReader::acrossReadBuffer()
{
    // Messages of every size around the reader's 1 MiB chunk, so that From
    // lines, quoted lines and separators fall on chunk ends.
    QRandomGenerator random(7);
    // The archive is five times as long as the chunk. Varied line lengths and line counts keep the
    // chunk ends from falling on the same kind of place again and again.
    QByteArray archive;
    while (archive.size() < 5 * 1024 * 1024) {
        archive += "From sender@example.org Mon Jan  4 10:00:00 2027\nSubject: x\n\n";
        const int lines = random.bounded(1, 4000);
        for (int i = 0; i < lines; ++i) {
            switch (random.bounded(8)) {
            case 0: archive += ">From quoted\n"; break;
            case 1: archive += ">>From twice\n"; break;
            case 2: archive += "\n"; break;
            default: archive += QByteArray(random.bounded(1, 200), 'a') + '\n';
            }
        }
        // The empty line that lets the next From line count. The bodies hold no unquoted "From "
        // line, so the messages split just here.
        archive += "\n";
    }
    for (const bool mboxrd : {false, true}) {
        QList<ArchiveProblem> problems;
        const QList<ArchiveMessage> messages =
            readBytes(archive, mboxrd ? MboxReader::Mboxrd : MboxReader::Mboxo, &problems);
        // Guards the test itself: with few messages hardly a boundary would come near a chunk end,
        // and the comparison would show little.
        QVERIFY(messages.size() > 10);
        compareWithReference(archive, messages, problems, mboxrd);
    }
}

void tst_MboxReader::trickleDevice()
{
    QRandomGenerator random(11);
    for (int round = 0; round < 200; ++round) {
        const QByteArray archive = randomArchive(random, random.bounded(1, 60));
        // The same archive in one buffer is the measure here. Its agreement with the reference is
        // the matter of randomArchives().
        const QList<ArchiveMessage> whole = readBytes(archive, MboxReader::Mboxrd);
        // Steps of 1, 4 and 7: at 1 even "\r\n" and "From " come in parts, and the others cut the
        // lines at shifting places.
        for (int step = 1; step <= 7; step += 3) {
            TrickleDevice device(archive, step);
            device.open(QIODevice::ReadOnly);
            MboxReader reader(&device, QString(), MboxReader::Mboxrd);
            const QList<ArchiveMessage> trickled = readAll(reader);
            QCOMPARE(trickled.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i) {
                QCOMPARE(trickled[i].data, whole[i].data);
                QCOMPARE(trickled[i].offset, whole[i].offset);
                QCOMPARE(trickled[i].size, whole[i].size);
                QCOMPARE(kindsOf(trickled[i].problems), kindsOf(whole[i].problems));
            }
        }
    }
}

void tst_MboxReader::maximumMessageSize()
{
    // A message of 3 MiB with a limit of 100 000 bytes: cut there, but its
    // offset and size and the message behind it are those of the archive.
    QByteArray big = "From a\nX: 1\n\n";
    while (big.size() < 3 * 1024 * 1024)
        big += ">From quoted line\nplain line of text\n";
    // The separator, counted to the big message: its size and the offset of the next one are both
    // big.size().
    big += "\n";
    const QByteArray archive = big + "From b\nY: 2\n\nsmall\n";
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    MboxReader reader(&buffer, QString());
    // Must be set before reading starts, since the first message is the one to be cut.
    reader.setMaximumMessageSize(100000);
    const QList<ArchiveMessage> messages = readAll(reader);
    QCOMPARE(messages.size(), 2);
    // The limit applies to the data after unquoting, so exactly 100000 bytes remain, while the
    // size below still counts the quotes and the part cut off.
    QCOMPARE(messages[0].data.size(), 100000);
    // Asked the other way round: the expected text must start with the first 40 bytes of the data.
    // The literal has 53 bytes, and the 40 take in the line whose quote is gone.
    QVERIFY(QByteArray("X: 1\n\nFrom quoted line\nplain line of text\nFrom quoted").startsWith(messages[0].data.left(40)));
    QVERIFY(kindsOf(messages[0].problems).contains(ArchiveProblem::MessageTooLarge));
    QCOMPARE(messages[0].size, big.size());
    QCOMPARE(messages[1].offset, big.size());
    QCOMPARE(messages[1].data, QByteArray("Y: 2\n\nsmall\n"));
    // The cut must not carry over into the next message.
    QVERIFY(messages[1].problems.isEmpty());

    // Just at the limit: whole, no problem.
    QBuffer exact;
    // 13 bytes in the archive but 6 of data. With a limit of 6 this passes only if the From line
    // does not count and the limit itself is still allowed.
    exact.setData("From a\n12345\n");
    exact.open(QIODevice::ReadOnly);
    MboxReader atLimit(&exact, QString());
    atLimit.setMaximumMessageSize(6);
    const QList<ArchiveMessage> one = readAll(atLimit);
    QCOMPARE(one.size(), 1);
    QCOMPARE(one[0].data, QByteArray("12345\n"));
    QVERIFY(one[0].problems.isEmpty());
}

void tst_MboxReader::roundTrip_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QByteArrayList>("messages");

    // Texts a careless writer or reader would change: a "From " line behind an empty line would
    // split the message if it were not quoted, and of several empty lines at the end just the
    // added separator may be taken away.
    const QByteArrayList plain = {
        "Subject: a\n\nFrom the start of a line\n",
        "Subject: b\n\n>From quoted already? no: written as it stands\n",
        "",
        "Subject: c\r\n\r\nCR LF body\r\nFrom here\r\n",
        "From line first\n\nFrom again\n\n\n",
        "X: trailing empty lines\n\n\n\n",
    };
    // plain[1] is left out. The mboxo reader turns a line starting with ">From " into one with
    // "From ", so a quote that was already in the text does not come back.
    QTest::newRow("mboxo") << int(MboxReader::Mboxo)
                           << QByteArrayList{plain[0], plain[2], plain[3], plain[4], plain[5]};
    QByteArrayList rd = plain;
    // Runs of quotes, which mboxrd must give back unchanged, and a ">From" without a blank, which
    // is no quoted line.
    rd << "Y: z\n\n>>From two\n>>>From three\n>From\n";
    QTest::newRow("mboxrd") << int(MboxReader::Mboxrd) << rd;
}

void tst_MboxReader::roundTrip()
{
    QFETCH(int, variant);
    QFETCH(QByteArrayList, messages);
    const auto v = MboxReader::Variant(variant);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    MboxWriter writer(&out, v);
    // The From line is passed without a line end and read back the same way.
    for (const QByteArray &m : messages)
        QVERIFY(writer.write(m, "From someone@example.org Mon Jan  4 10:00:00 2027"));
    out.close();
    const QList<ArchiveMessage> read = readBytes(out.data(), v);
    QCOMPARE(read.size(), messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QCOMPARE(read[i].data, messages[i]);
        QCOMPARE(read[i].fromLine, QByteArray("From someone@example.org Mon Jan  4 10:00:00 2027"));
    }

    // Random bodies over the characters that matter: mboxrd gives back
    // any text that ends in a line end.
    if (v != MboxReader::Mboxrd)
        return;
    QRandomGenerator random(5);
    static const QByteArray parts[] = {"From ", ">", "\n", "\r\n", "x", " ", "\n\n"};
    for (int round = 0; round < 2000; ++round) {
        QByteArrayList bodies;
        // The initialiser runs once, so the count is drawn once: one to three bodies.
        for (int k = random.bounded(1, 4); k > 0; --k) {
            QByteArray body;
            for (int i = random.bounded(0, 20); i > 0; --i)
                body += parts[random.bounded(int(std::size(parts)))];
            // Reading back yields equal bytes just for text with a final line end, so one is added
            // where it is missing. An empty draw becomes "\n", which must come back as one empty
            // line, not as an empty message.
            if (!body.endsWith('\n'))
                body += '\n';
            bodies.append(body);
        }
        QBuffer archive;
        archive.open(QIODevice::WriteOnly);
        MboxWriter rdWriter(&archive, MboxReader::Mboxrd);
        for (const QByteArray &b : bodies)
            rdWriter.write(b);
        archive.close();
        const QList<ArchiveMessage> back = readBytes(archive.data(), MboxReader::Mboxrd);
        // An equal count shows that no line of a body was taken for a separator, even after "\n\n"
        // and "From " met.
        QCOMPARE(back.size(), bodies.size());
        for (qsizetype i = 0; i < bodies.size(); ++i)
            QCOMPARE(back[i].data, bodies[i]);
    }
}

void tst_MboxReader::fileAndMissingFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("From a\nX: 1\n\nFrom b\nY: 2\n");
    // Closed so that the bytes are in the file before the reader opens it by name. The file itself
    // stays until the object is destroyed.
    file.close();
    MboxReader reader(file.fileName());
    const QList<ArchiveMessage> messages = readAll(reader);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].source, file.fileName());
    // 7 for the From line, 5 for the header and 1 for the separator.
    QCOMPARE(messages[1].offset, 13);

    // A file that cannot be opened gives no message. The caller learns of it from readNext()
    // returning false together with the ReadError, so a false alone does not mean a good end.
    MboxReader missing(file.fileName() + QStringLiteral(".missing"));
    ArchiveMessage message;
    QVERIFY(!missing.readNext(&message));
    QCOMPARE(kindsOf(missing.problems()), Kinds{ArchiveProblem::ReadError});
    QVERIFY(!missing.problems().first().detail.isEmpty());
}

void tst_MboxReader::memoryMapped()
{
    // Read through a map, the same messages as read from the device; data
    // that needed no unquoting is not copied.
    QRandomGenerator random(13);
    for (int round = 0; round < 300; ++round) {
        const QByteArray archive = randomArchive(random, random.bounded(1, 60));
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(archive);
        file.close();
        for (const auto variant : {MboxReader::Mboxo, MboxReader::Mboxrd}) {
            QList<ArchiveProblem> problems;
            const QList<ArchiveMessage> expected = readBytes(archive, variant, &problems);
            MboxReader reader(file.fileName(), variant);
            reader.setMemoryMapped(true);
            // In two of three rounds the limit of 1 GiB is far above these archives. In the others
            // a limit of 16 sends cut messages through the map as well.
            reader.setMaximumMessageSize(round % 3 == 0 ? 16 : qint64(1) << 30);
            QList<ArchiveMessage> mapped;
            ArchiveMessage message;
            while (reader.readNext(&message)) {
                mapped.append(message);
                // The data may point into the map, so it is copied while the reader still holds
                // it. The constructor from pointer and size makes a real copy and so reads the
                // bytes through the map.
                mapped.last().data = QByteArray(message.data.constData(), message.data.size());
            }
            // The expected messages were read without this limit and cannot be compared; these
            // rounds just run to the end.
            if (round % 3 == 0)
                continue;
            QCOMPARE(mapped.size(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i) {
                QCOMPARE(mapped[i].data, expected[i].data);
                QCOMPARE(mapped[i].offset, expected[i].offset);
                QCOMPARE(mapped[i].size, expected[i].size);
                QCOMPARE(kindsOf(mapped[i].problems), kindsOf(expected[i].problems));
            }
            QCOMPARE(kindsOf(reader.problems()), kindsOf(problems));
        }
    }
    // No copy: the data of a plain message points into the map, and of a
    // quoted one into a copy of its own.
    QTemporaryFile file;
    QVERIFY(file.open());
    // The first message has no quoted line and can be given as it stands; the second needs its ">"
    // removed.
    file.write("From a\nX: 1\n\nFrom b\nY: 2\n\n>From quoted\n");
    file.close();
    MboxReader reader(file.fileName());
    reader.setMemoryMapped(true);
    ArchiveMessage first;
    ArchiveMessage second;
    QVERIFY(reader.readNext(&first));
    // Read before the first is looked at: the data of the first has to stay valid across the next
    // call, with the reader alive.
    QVERIFY(reader.readNext(&second));
    QCOMPARE(first.data, QByteArray("X: 1\n"));
    QCOMPARE(second.data, QByteArray("Y: 2\n\nFrom quoted\n"));
    // A byte array over foreign memory has no buffer of its own and does not count as detached.
    // This is asked just where pointers have 8 bytes.
    if (sizeof(void *) == 8)
        QVERIFY(!first.data.isDetached());
}

// Runs the tests with a QCoreApplication, without a display. The .moc include is needed because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(tst_MboxReader)
#include "tst_mboxreader.moc"
