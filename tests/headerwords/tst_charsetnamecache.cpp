// The charset-name cache: one canonical name per spelling, compared as
// qstricmp() compares; a fixed bound on what untrusted names can store; and
// many threads decoding words in many charsets at once.

#include "headerwords/charsetnamecache_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QStringConverter>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>
#include <vector>

using Tarsin::CharsetNameCache;

class tst_CharsetNameCache : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQstricmp_data();
    void sameAsQstricmp();
    void merge_data();
    void merge();
    void bounded();
    void longNamesAreNotStored();
    void concurrentInserts();
    void concurrentDecoding();
};

void tst_CharsetNameCache::sameAsQstricmp_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("ascii case") << QByteArray("iso-8859-1") << QByteArray("ISO-8859-1");
    QTest::newRow("mixed case") << QByteArray("Utf-8") << QByteArray("uTF-8");
    QTest::newRow("different names") << QByteArray("ISO-8859-1") << QByteArray("ISO-8859-15");
    QTest::newRow("prefix") << QByteArray("UTF") << QByteArray("UTF-8");
    QTest::newRow("latin-1 letters are not folded") << QByteArray("\xe9") << QByteArray("\xc9");
    QTest::newRow("name ends at NUL") << QByteArray("utf-8\0x", 7) << QByteArray("UTF-8");
    QTest::newRow("empty names") << QByteArray("") << QByteArray();
}

// Two spellings share a canonical name exactly when qstricmp() calls them equal.
void tst_CharsetNameCache::sameAsQstricmp()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    CharsetNameCache cache;
    const QByteArray a = cache.canonicalName(first);
    const QByteArray b = cache.canonicalName(second);
    QCOMPARE(a, first.toUpper()); // the first spelling met, upper-cased
    QCOMPARE(a == b, qstricmp(first.constData(), second.constData()) == 0);
    QCOMPARE(cache.size(), a == b ? 1 : 2);
    QCOMPARE(cache.canonicalName(first), a);
}

void tst_CharsetNameCache::merge_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("nothing yet") << QByteArray() << QByteArray("KOI8-R") << QByteArray("KOI8-R");
    QTest::newRow("empty next") << QByteArray("KOI8-R") << QByteArray() << QByteArray("KOI8-R");
    QTest::newRow("same") << QByteArray("KOI8-R") << QByteArray("KOI8-R") << QByteArray("KOI8-R");
    QTest::newRow("different") << QByteArray("KOI8-R") << QByteArray("ISO-8859-1")
                               << QByteArray("UTF-8");
    QTest::newRow("UTF-8 stays") << QByteArray("UTF-8") << QByteArray("KOI8-R")
                                 << QByteArray("UTF-8");
}

void tst_CharsetNameCache::merge()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, next);
    QFETCH(QByteArray, expected);
    QCOMPARE(Tarsin::mergeUsedCharset(current, next).toByteArray(), expected);
}

// Past the bound, names that are not stored yet come back upper-cased without
// being stored; stored names keep their entries.
void tst_CharsetNameCache::bounded()
{
    CharsetNameCache cache;
    for (int i = 0; i < CharsetNameCache::capacity; ++i)
        QCOMPARE(cache.canonicalName("x-name-" + QByteArray::number(i)),
                 "X-NAME-" + QByteArray::number(i));
    QCOMPARE(cache.size(), CharsetNameCache::capacity);

    for (int i = 0; i < 1000; ++i)
        QCOMPARE(cache.canonicalName("x-more-" + QByteArray::number(i)),
                 "X-MORE-" + QByteArray::number(i));
    QCOMPARE(cache.size(), CharsetNameCache::capacity);
    QCOMPARE(cache.canonicalName("X-Name-7"), QByteArray("X-NAME-7"));
    QCOMPARE(cache.size(), CharsetNameCache::capacity);
}

void tst_CharsetNameCache::longNamesAreNotStored()
{
    CharsetNameCache cache;
    const QByteArray longName(CharsetNameCache::maxNameLength + 1, 'a');
    QCOMPARE(cache.canonicalName(longName), longName.toUpper());
    QCOMPARE(cache.size(), 0);
    const QByteArray longest(CharsetNameCache::maxNameLength, 'b');
    QCOMPARE(cache.canonicalName(longest), longest.toUpper());
    QCOMPARE(cache.size(), 1);
    // Names compare up to their first NUL, but what is stored is the whole
    // name: a short name with a long tail behind a NUL is long all the same.
    const QByteArray nulTail = QByteArray("utf-8\0", 6) + longName;
    QCOMPARE(cache.canonicalName(nulTail), nulTail.toUpper());
    QCOMPARE(cache.size(), 1);
}

// Threads storing overlapping names at once: each name is stored once, all
// threads agree, and the bound holds.
void tst_CharsetNameCache::concurrentInserts()
{
    CharsetNameCache cache;
    constexpr int threadCount = 16;
    constexpr int distinctNames = CharsetNameCache::capacity + 40;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&cache, &mismatches, t] {
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < distinctNames; ++i) {
                    const int n = (i * 7 + t * 13 + round) % distinctNames;
                    QByteArray name = "cs-" + QByteArray::number(n);
                    if ((t + round) & 1)
                        name = name.toUpper();
                    if (cache.canonicalName(name) != name.toUpper())
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
    QCOMPARE(cache.size(), CharsetNameCache::capacity);
}

// Many threads decoding words in many charsets through the public function,
// which shares the process-wide cache.
void tst_CharsetNameCache::concurrentDecoding()
{
    const QList<QByteArray> known = {
        "UTF-8", "ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "ISO-8859-7", "ISO-8859-9",
        "ISO-8859-15", "windows-1250", "windows-1251", "windows-1252", "windows-1253",
        "KOI8-R", "KOI8-U", "US-ASCII", "Shift_JIS", "EUC-JP", "GBK", "Big5", "EUC-KR",
    };
    QList<QByteArray> charsets;
    for (const QByteArray &name : known) {
        if (QStringDecoder(name.constData()).isValid())
            charsets.append(name);
    }
    QVERIFY(charsets.size() >= 2);

    constexpr int threadCount = 16;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                const QByteArray &first = charsets.at((t + round) % charsets.size());
                const QByteArray &second = charsets.at((t * 3 + round * 5) % charsets.size());
                // Spelled in varying case; ASCII reads the same in all of them.
                const QByteArray a = (round & 1) ? first.toLower() : first;
                const QByteArray b = (round & 2) ? second.toLower() : second;
                const QByteArray header = "Re: =?" + a + "?Q?abc_=3D?= =?" + b + "?B?eHl6?=";
                QByteArray used;
                const QString text = Tarsin::decodeRFC2047String(header, &used);
                const QByteArray expectedUsed = first.toUpper() == second.toUpper()
                                                    ? first.toUpper()
                                                    : QByteArray("UTF-8");
                if (text != QLatin1String("Re: abc =xyz") || used != expectedUsed)
                    ++failures;
                // A charset Qt does not know: the default is used and stored.
                const QByteArray unknown = "=?x-unknown-" + QByteArray::number(round) + "?Q?!?=";
                if (Tarsin::decodeRFC2047String(unknown, &used) != QLatin1String("!")
                    || used != "UTF-8")
                    ++failures;
                QByteArray single;
                Tarsin::decodeRFC2047String("=?" + a + "?Q?a?=", &single);
                if (single != first.toUpper())
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(tst_CharsetNameCache)
#include "tst_charsetnamecache.moc"
