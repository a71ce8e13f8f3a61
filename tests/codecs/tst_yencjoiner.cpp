// Joining the posts of a yEnc multi-part file and splitting a file into
// them: parts in every order, with article text around them and several in
// one input, fed in pieces of any size; missing, damaged, truncated,
// duplicated and overlapping parts, posts of another file, and a wrong
// crc32= of the file.

#include <tarsin/codecs.h>

#include "codecs/crc32_p.h"

#include "streamcompare.h"

#include <QtCore/QBuffer>
#include <QtTest/QTest>

#include <algorithm>
#include <random>

using namespace Tarsin;

namespace {

using StreamCompare::randomBytes;

// Cuts the 10000 test bytes into four parts: 1 to 3000, 3001 to 6000, 6001 to 9000 and 9001 to
// 10000. The ranges written out in problems_data() and the offset 3000 in problems() depend on
// this value.
constexpr qint64 partSize = 3000;

// Sets the name alone. A caller that goes on to yencPartFields() has to add the size, because the
// range of a part is worked out from it.
YencFields fileFields()
{
    YencFields fields;
    fields.name = "holiday.jpg";
    return fields;
}

// A news article around a post, as a reader saves it.
QByteArray article(const QByteArray &post, int n)
{
    return "Path: news.example!not-for-mail\nFrom: poster@example.org\nSubject: holiday.jpg (" 
        + QByteArray::number(n) + ")\nMessage-ID: <" + QByteArray::number(n)
        + "@example.org>\n\nHere it comes.\n\n" + post + "\n-- \nposted with care\n";
}

// What a joiner reports once all input is fed, copied out because the joiner and its buffer end
// with join().
struct Joined {
    QByteArray bytes;
    bool complete = false;
    QList<YencRange> missing;
    QList<YencJoinProblem> problems;
    std::optional<quint32> crc;
    int posts = 0;
};

// Feeds each input in pieces of `piece` bytes into a joiner writing to a
// buffer that starts out filled with "#".
Joined join(const QList<QByteArray> &inputs, qsizetype piece, qsizetype fileSize)
{
    // With a fileSize of 0 the buffer grows as the joiner writes. With the full size, bytes that
    // no post reached can still be recognised by their "#".
    QByteArray storage(fileSize, '#');
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    YencJoiner joiner(&buffer);
    for (const QByteArray &input : inputs) {
        for (qsizetype at = 0; at < input.size(); at += piece)
            joiner.feed(QByteArrayView(input).sliced(at, qMin(piece, input.size() - at)));
        // Called once per input, not per piece. A post without its "=yend" line at the end of an
        // input can only be told from an unfinished one when the joiner knows that nothing
        // follows.
        joiner.endInput();
    }
    Joined j;
    j.complete = joiner.isComplete();
    j.missing = joiner.missingRanges();
    j.problems = joiner.problems();
    j.crc = joiner.fileCrc32();
    j.posts = joiner.postCount();
    buffer.close();
    j.bytes = storage;
    return j;
}

// Keeps the order of the problems, so a test can compare the whole list at once and then look at
// the part number separately.
QList<YencJoinProblem::Kind> kinds(const QList<YencJoinProblem> &problems)
{
    QList<YencJoinProblem::Kind> out;
    for (const YencJoinProblem &p : problems)
        out.append(p.kind);
    return out;
}

} // namespace

class tst_YencJoiner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void partFields_data();
    void partFields();
    void splitPosts();
    void joinsInEveryOrder();
    void severalPostsInOneInput();
    void singlePost();
    void problems_data();
    void problems();
    void damagedPartReplacedLater();

private:
    // Filled once by initTestCase(), which Qt Test runs before the other tests and their data
    // functions, so problems_data() can already build its rows from these. Tests alter copies of
    // the posts, never the list itself.
    QByteArray file;
    quint32 fileCrc = 0;
    QList<QByteArray> posts;
};

void tst_YencJoiner::initTestCase()
{
    // The fixed seed makes the generator give the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(2001);
    file = randomBytes(random, 10000);
    fileCrc = crc32Update(0, file.constData(), file.size());
    posts = yencEncodeParts(file, fileFields(), partSize);
    QCOMPARE(posts.size(), 4);
}

void tst_YencJoiner::partFields_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("partSize");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("begin");
    QTest::addColumn<qint64>("end");
    QTest::newRow("first of three") << qint64(10) << qint64(4) << 1 << 3 << qint64(1) << qint64(4);
    QTest::newRow("last, shorter") << qint64(10) << qint64(4) << 3 << 3 << qint64(9) << qint64(10);
    QTest::newRow("exact parts") << qint64(8) << qint64(4) << 2 << 2 << qint64(5) << qint64(8);
    QTest::newRow("one part") << qint64(3) << qint64(4) << 1 << 1 << qint64(1) << qint64(3);
    // Ranges are 1-based and include their end, so an empty range has its end one below its begin:
    // 0 - 1 + 1 = 0 bytes. The empty file still counts as one part.
    QTest::newRow("empty file") << qint64(0) << qint64(4) << 1 << 1 << qint64(1) << qint64(0);
    // A part number past the last gets the range of the last part, here 9 to 10, not one beyond
    // the file.
    QTest::newRow("part beyond total") << qint64(10) << qint64(4) << 9 << 3 << qint64(9) << qint64(10);
}

void tst_YencJoiner::partFields()
{
    QFETCH(qint64, size);
    // Hides the constant of the same name within this function, so the rows can use parts of 4
    // bytes.
    QFETCH(qint64, partSize);
    QFETCH(int, part);
    QFETCH(int, total);
    QFETCH(qint64, begin);
    QFETCH(qint64, end);
    YencFields file = fileFields();
    file.size = size;
    const YencFields fields = yencPartFields(file, partSize, part);
    QCOMPARE(fields.total, total);
    QCOMPARE(fields.partBegin, begin);
    QCOMPARE(fields.partEnd, end);
    QCOMPARE(fields.size, size);
    QCOMPARE(fields.name, file.name);
}

// What the posts of a split file say, read back one by one.
void tst_YencJoiner::splitPosts()
{
    QByteArray joined;
    for (int i = 0; i < posts.size(); ++i) {
        const int part = i + 1;
        // For i = 1 this gives 3001 to 6000. For i = 3 the end would be 12000 and is cut to the
        // file size, 10000.
        const qint64 begin = i * partSize + 1;
        const qint64 end = qMin<qint64>(file.size(), begin + partSize - 1);
        QVERIFY(posts[i].startsWith("=ybegin part=" + QByteArray::number(part)
                                    + " total=4 line=128 size=10000 name=holiday.jpg\n=ypart begin="
                                    + QByteArray::number(begin) + " end=" + QByteArray::number(end)
                                    + "\n"));
        // QByteArray::number() drops leading zeros, while the line holds eight digits, hence the
        // padding.
        const QByteArray crc = QByteArray::number(fileCrc, 16).rightJustified(8, '0');
        // The size here is that of the part, unlike the one in "=ybegin", which is that of the
        // whole file.
        QVERIFY(posts[i].contains("\n=yend size=" + QByteArray::number(end - begin + 1) + " part="
                                  + QByteArray::number(part) + " pcrc32="));
        QVERIFY(posts[i].endsWith(" crc32=" + crc + "\n"));
        YencInfo info;
        joined += yencDecode(posts[i], &info);
        QVERIFY(info.sizeMatches());
        QVERIFY(info.crcMatches());
    }
    QCOMPARE(joined, file);
}

void tst_YencJoiner::joinsInEveryOrder()
{
    // Must start sorted: next_permutation() returns false after the last ordering, so only from
    // the first one does the loop see all 24.
    QList<int> order{0, 1, 2, 3};
    int round = 0;
    do {
        QList<QByteArray> inputs;
        for (int i : order)
            inputs.append(article(posts[i], i));
        // Takes the five piece sizes in turn, so over 24 rounds each is used at least four times.
        // The largest is longer than any article and feeds it whole.
        const qsizetype piece = QList<qsizetype>{1, 7, 100, 4096, 1 << 20}.at(round++ % 5);
        const Joined j = join(inputs, piece, 0);
        QCOMPARE(j.bytes, file);
        QVERIFY(j.complete);
        QVERIFY(j.missing.isEmpty());
        QVERIFY(j.problems.isEmpty());
        QCOMPARE(j.crc, std::optional<quint32>(fileCrc));
        QCOMPARE(j.posts, 4);
    } while (std::next_permutation(order.begin(), order.end()));
}

void tst_YencJoiner::severalPostsInOneInput()
{
    // One saved newsgroup: articles one after another, and a post directly
    // behind another one's data, without its "=yend" line.
    const QByteArray all = article(posts[2], 2) + article(posts[0], 0) + posts[3] + posts[1];
    // A piece of 1 splits every keyword line across calls, and 65536 holds the whole input in a
    // single call.
    for (qsizetype piece : {1, 13, 65536}) {
        const Joined j = join({all}, piece, 0);
        QCOMPARE(j.bytes, file);
        QVERIFY(j.complete);
        QCOMPARE(j.posts, 4);
    }
    // Part 2 without its end line, followed directly by the "=ybegin" of part 3. The whole part 2
    // comes last and fills the gap, but the truncation stays reported and the cut post counts as
    // the fifth.
    QByteArray cut = posts[1];
    cut.truncate(cut.indexOf("=yend"));
    const Joined j = join({posts[0] + cut + posts[2] + posts[3] + posts[1]}, 4096, 0);
    QVERIFY(j.complete);
    QCOMPARE(kinds(j.problems), QList<YencJoinProblem::Kind>{YencJoinProblem::TruncatedPart});
    QCOMPARE(j.problems[0].part, 2);
    QCOMPARE(j.posts, 5);
}

void tst_YencJoiner::singlePost()
{
    YencFields fields = fileFields();
    const Joined j = join({article(yencEncode(file, fields), 1)}, 4096, 0);
    QCOMPARE(j.bytes, file);
    QVERIFY(j.complete);
    QCOMPARE(j.crc, std::optional<quint32>(fileCrc));
    const Joined empty = join({yencEncode(QByteArray(), fields)}, 4096, 0);
    QVERIFY(empty.complete);
    QCOMPARE(empty.bytes, QByteArray());
    // Input without a post leaves no file behind, so it must not pass for complete, unlike the
    // post of an empty file above.
    const Joined none = join({"no post here\n"}, 4096, 0);
    QVERIFY(!none.complete);
    QCOMPARE(none.posts, 0);
}

void tst_YencJoiner::problems_data()
{
    QTest::addColumn<QList<QByteArray>>("inputs");
    QTest::addColumn<QList<YencJoinProblem::Kind>>("expected");
    QTest::addColumn<QList<qint64>>("missing"); // begin, end, begin, end, ...
    QTest::addColumn<int>("part");              // of the first problem

    using K = YencJoinProblem;
    QTest::newRow("part 2 missing") << QList<QByteArray>{posts[0], posts[2], posts[3]}
                                    << QList<K::Kind>{} << QList<qint64>{3001, 6000} << 0;
    QTest::newRow("parts 1 and 4 missing") << QList<QByteArray>{posts[1], posts[2]}
                                           << QList<K::Kind>{} << QList<qint64>{1, 3000, 9001, 10000}
                                           << 0;
    QByteArray damaged = posts[2];
    // The tenth encoded byte after the "=ypart" line, well inside the first data line of 128. The
    // next line picks "b" if it is already "a", so the byte changes in every case.
    const qsizetype data = damaged.indexOf("\n", damaged.indexOf("=ypart")) + 10;
    damaged[data] = damaged[data] == 'a' ? 'b' : 'a';
    QTest::newRow("part 3 damaged")
        << QList<QByteArray>{posts[0], posts[1], damaged, posts[3]}
        << QList<K::Kind>{K::DamagedPart} << QList<qint64>{6001, 9000} << 3;
    QByteArray truncated = posts[3];
    truncated.truncate(truncated.indexOf("=yend"));
    QTest::newRow("part 4 truncated")
        << QList<QByteArray>{posts[0], posts[1], posts[2], truncated}
        << QList<K::Kind>{K::TruncatedPart} << QList<qint64>{9001, 10000} << 4;
    QTest::newRow("identical duplicate ignored")
        << QList<QByteArray>{posts[1], posts[0], posts[1], posts[2], posts[3], posts[1]}
        << QList<K::Kind>{} << QList<qint64>{} << 0;
    // A good post of part 2 with other bytes.
    YencFields fields = yencPartFields([this] {
        // Name, size and CRC are those of the real file, so the post is accepted as belonging to
        // it and only its bytes differ.
        YencFields f = fileFields();
        f.size = file.size();
        f.crc32 = fileCrc;
        return f;
    }(), partSize, 2);
    const QByteArray other = yencEncode(QByteArray(partSize, 'x'), fields);
    QTest::newRow("differing duplicate reported, first kept")
        << QList<QByteArray>{posts[0], posts[1], other, posts[2], posts[3]}
        << QList<K::Kind>{K::DifferingDuplicate} << QList<qint64>{} << 2;
    // Bytes 2001 to 5000 lie across parts 1 and 2. The data is the right one for that range,
    // offset 2000 onwards, so the overlap is reported even though no byte disagrees.
    YencFields overlapping = fields;
    overlapping.partBegin = 2001;
    overlapping.partEnd = 5000;
    QTest::newRow("overlap reported")
        << QList<QByteArray>{posts[0], posts[1], posts[2], posts[3],
                             yencEncode(file.mid(2000, 3000), overlapping)}
        << QList<K::Kind>{K::Overlap} << QList<qint64>{} << 2;
    // Size, range and CRC still match, so the name alone marks the post as foreign.
    YencFields stranger = fields;
    stranger.name = "other.jpg";
    QTest::newRow("post of another file not written")
        << QList<QByteArray>{posts[0], yencEncode(QByteArray(partSize, 'x'), stranger), posts[2],
                             posts[3]}
        << QList<K::Kind>{K::OtherFile} << QList<qint64>{3001, 6000} << 2;
    // The first 1000 bytes would fit into the file, but the end, 12000, is past 10000. The post is
    // refused as a whole and 9001 to 10000 stays missing.
    YencFields outside = fields;
    outside.partBegin = 9001;
    outside.partEnd = 12000;
    QTest::newRow("range outside the file")
        << QList<QByteArray>{posts[0], posts[1], posts[2], yencEncode(QByteArray(partSize, 'x'), outside)}
        << QList<K::Kind>{K::BadRange} << QList<qint64>{9001, 10000} << 2;
    // The space before "crc32=" in the search text keeps "pcrc32=" out of the replacement, so each
    // part remains good and only the CRC of the file is wrong.
    QList<QByteArray> wrongCrc;
    for (QByteArray post : posts)
        wrongCrc.append(post.replace(" crc32=" + QByteArray::number(fileCrc, 16).rightJustified(8, '0'),
                                     " crc32=00000000"));
    QTest::newRow("file CRC differs")
        << wrongCrc << QList<K::Kind>{K::FileCrcMismatch} << QList<qint64>{} << 0;
}

void tst_YencJoiner::problems()
{
    QFETCH(QList<QByteArray>, inputs);
    QFETCH(QList<YencJoinProblem::Kind>, expected);
    QFETCH(QList<qint64>, missing);
    QFETCH(int, part);

    const Joined j = join(inputs, 1000, file.size());
    QCOMPARE(kinds(j.problems), expected);
    // The part column of rows without a problem is a mere filler. In the row with the wrong file
    // CRC its 0 is compared, as that problem belongs to no part.
    if (!expected.isEmpty())
        QCOMPARE(j.problems.first().part, part);
    QList<qint64> gaps;
    for (const YencRange &r : j.missing)
        gaps << r.begin << r.end;
    QCOMPARE(gaps, missing);
    // Reported duplicates and overlaps leave the file complete.
    QCOMPARE(j.complete, missing.isEmpty() && !expected.contains(YencJoinProblem::FileCrcMismatch));
    // Every byte that a good part holds is in place; a gap holds what the
    // damaged post gave, or is untouched.
    qint64 next = 1;
    // The empty range added at the end, 10001 to 10000, makes the loop also check what follows the
    // last gap. With 3001 to 6000 missing, it compares 3000 bytes at offset 0, then 4000 at offset
    // 6000.
    for (const YencRange &r : j.missing + QList<YencRange>{{file.size() + 1, file.size()}}) {
        QCOMPARE(j.bytes.mid(next - 1, r.begin - next), file.mid(next - 1, r.begin - next));
        next = r.end + 1;
    }
    // The foreign post claimed 3001 to 6000, which is offset 3000 here. The "#" filler must still
    // be there, where a damaged part may have left its bytes.
    if (expected == QList<YencJoinProblem::Kind>{YencJoinProblem::OtherFile})
        QCOMPARE(j.bytes.mid(3000, 3000), QByteArray(3000, '#'));
}

void tst_YencJoiner::damagedPartReplacedLater()
{
    // Same change of one data byte as in problems_data(), but here the good post of part 2 arrives
    // last. It has to overwrite what the damaged one left, and the damage is still reported.
    QByteArray damaged = posts[1];
    const qsizetype data = damaged.indexOf("\n", damaged.indexOf("=ypart")) + 10;
    damaged[data] = damaged[data] == 'a' ? 'b' : 'a';
    const Joined j = join({posts[0], damaged, posts[2], posts[3], posts[1]}, 512, 0);
    QCOMPARE(j.bytes, file);
    QVERIFY(j.complete);
    QCOMPARE(kinds(j.problems), QList<YencJoinProblem::Kind>{YencJoinProblem::DamagedPart});
}

// Runs the tests without an application object. The moc output is included below it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_APPLESS_MAIN(tst_YencJoiner)
#include "tst_yencjoiner.moc"
