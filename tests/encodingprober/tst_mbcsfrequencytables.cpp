// The language statistics of the multi-byte probers: the properties the
// distribution and pair analyses rely on, and a sanity check of the values
// against what any Japanese reader knows.

#include "encodingprober/probers/chardistribution_p.h"
#include "encodingprober/models/mbcsfrequencytables_p.h"

#include <QtTest/QtTest>

#include <vector>

using namespace velencodingprober;

// Checks the character rank tables for Korean, Simplified and Traditional Chinese and Japanese,
// and the table that sorts pairs of hiragana into categories. The rank tables are read in two
// ways: frequencyTable walks over every entry, while frequentCharacter encodes a character and
// takes its index from charOrder of the matching distribution analysis. The pair tests index their
// table by position in the hiragana block, either over all pairs or for chosen ones. The slots
// only read the tables, so they do not depend on each other's order.
class tst_MbcsFrequencyTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frequencyTable_data();
    void frequencyTable();
    void frequentCharacter_data();
    void frequentCharacter();
    void hiraganaPairCategories();
    void hiraganaPairValues_data();
    void hiraganaPairValues();
};

void tst_MbcsFrequencyTables::frequencyTable_data()
{
    QTest::addColumn<const qint16 *>("table");
    QTest::addColumn<int>("size");

    // The cast turns the array into the pointer type of the column; Qt Test requires the type
    // streamed into a row to match the one given to addColumn.
    QTest::newRow("Korean") << static_cast<const qint16 *>(EUCKRCharToFreqOrder) << EUCKRTableSize;
    QTest::newRow("Simplified Chinese") << static_cast<const qint16 *>(GB2312CharToFreqOrder) << GB2312TableSize;
    QTest::newRow("Traditional Chinese") << static_cast<const qint16 *>(Big5CharToFreqOrder) << Big5TableSize;
    QTest::newRow("Japanese") << static_cast<const qint16 *>(JISCharToFreqOrder) << JISTableSize;
}

// Ranks are distinct, non-negative, and exactly 512 of them mark the
// frequent characters.
void tst_MbcsFrequencyTables::frequencyTable()
{
    QFETCH(const qint16 *, table);
    QFETCH(int, size);

    // One flag for each value from 0 to 32767, all that a non-negative qint16 can hold. A negative
    // rank would index outside it, so the sign is checked before seen is read.
    std::vector<bool> seen(32768);
    int frequent = 0;
    for (int i = 0; i < size; ++i) {
        const qint16 rank = table[i];
        QVERIFY2(rank >= 0, qPrintable(QStringLiteral("entry %1").arg(i)));
        QVERIFY2(!seen[rank], qPrintable(QStringLiteral("rank %1 twice").arg(rank)));
        seen[rank] = true;
        if (rank < frequentRankLimit)
            ++frequent;
    }
    // As the ranks are distinct and not negative, 512 of them below the limit also means that
    // frequentRankLimit is at least 512.
    QCOMPARE(frequent, 512);
}

void tst_MbcsFrequencyTables::frequentCharacter_data()
{
    QTest::addColumn<QString>("character");
    // Used twice: as the name of the Qt converter and to choose the analysis and table in the
    // test.
    QTest::addColumn<QByteArray>("codec");

    // The most common words of each language.
    QTest::newRow("Korean i") << QStringLiteral(u"이") << QByteArray("EUC-KR");
    QTest::newRow("Korean da") << QStringLiteral(u"다") << QByteArray("EUC-KR");
    QTest::newRow("Simplified de") << QStringLiteral(u"的") << QByteArray("GB18030");
    QTest::newRow("Simplified shi") << QStringLiteral(u"是") << QByteArray("GB18030");
    QTest::newRow("Traditional de") << QStringLiteral(u"的") << QByteArray("Big5");
    QTest::newRow("Traditional ge") << QStringLiteral(u"個") << QByteArray("Big5");
    QTest::newRow("Japanese no, EUC-JP") << QStringLiteral(u"の") << QByteArray("EUC-JP");
    // The same character as in the row above from different bytes; both have to lead to a low rank
    // in the one Japanese table.
    QTest::newRow("Japanese no, Shift_JIS") << QStringLiteral(u"の") << QByteArray("Shift_JIS");
    QTest::newRow("Japanese ji, Shift_JIS") << QStringLiteral(u"字") << QByteArray("Shift_JIS");
}

// Each language's commonest characters are among its frequent ones, looked up
// as the analyses look them up.
void tst_MbcsFrequencyTables::frequentCharacter()
{
    QFETCH(QString, character);
    QFETCH(QByteArray, codec);

    QStringEncoder encoder(codec.constData());
    QVERIFY(encoder.isValid());
    const QByteArray bytes = encoder.encode(character);
    // charOrder gets a pointer without a length, so the character must be known to have two bytes
    // before the lookup.
    QCOMPARE(bytes.size(), 2);

    int order = -1;
    const qint16 *table = nullptr;
    if (codec == "EUC-KR") {
        order = EUCKRDistributionAnalysis().charOrder(bytes.constData());
        table = EUCKRCharToFreqOrder;
    } else if (codec == "GB18030") {
        // The converter is GB18030 but the table covers GB 2312. The two fit together because
        // GB18030 keeps the two-byte codes of GB 2312 characters unchanged.
        order = GB2312DistributionAnalysis().charOrder(bytes.constData());
        table = GB2312CharToFreqOrder;
    } else if (codec == "Big5") {
        order = Big5DistributionAnalysis().charOrder(bytes.constData());
        table = Big5CharToFreqOrder;
    } else if (codec == "EUC-JP") {
        order = EUCJPDistributionAnalysis().charOrder(bytes.constData());
        table = JISCharToFreqOrder;
    } else {
        // Reached for Shift_JIS, the one codec left in the rows; a row with a new codec would also
        // end up here unless it gets its own branch.
        order = SJISDistributionAnalysis().charOrder(bytes.constData());
        table = JISCharToFreqOrder;
    }
    // Must come before the next check, where a negative order would read in front of the table.
    QVERIFY(order >= 0);
    // Stricter than being one of the 512 frequent characters: the rank has to be among the lowest
    // 128.
    QVERIFY2(table[order] < 128, qPrintable(QString::number(table[order])));
}

void tst_MbcsFrequencyTables::hiraganaPairCategories()
{
    int perCategory[pairCategoryCount] = {};
    for (int a = 0; a < hiraganaCount; ++a) {
        for (int b = 0; b < hiraganaCount; ++b) {
            const int category = hiraganaPairCategory[a][b];
            // The category is the index into perCategory on the next line, so its range is checked
            // first.
            QVERIFY(category < pairCategoryCount);
            ++perCategory[category];
        }
    }
    // Every category is in use, and most pairs are never seen.
    for (int category = 1; category < pairCategoryCount; ++category)
        QVERIFY2(perCategory[category] > 0, qPrintable(QString::number(category)));
    QVERIFY(perCategory[0] > hiraganaCount * hiraganaCount / 2);
}

// Gives the row or column of a hiragana in hiraganaPairCategory, counted from small a at U+3041.
// For example shi, U+3057, gives 22 and te, U+3066, gives 37. There is no range check, so the
// argument has to lie within the hiraganaCount characters from U+3041 on.
static int order(char16_t hiragana)
{
    return hiragana - 0x3041;
}

void tst_MbcsFrequencyTables::hiraganaPairValues_data()
{
    QTest::addColumn<QString>("pair");
    // Both bounds are inclusive; equal bounds, as in the 0 rows, demand that exact category.
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");

    // Endings and particles of every Japanese sentence.
    QTest::newRow("shi te") << QStringLiteral(u"して") << 4 << 5;
    QTest::newRow("ma su") << QStringLiteral(u"ます") << 4 << 5;
    QTest::newRow("su ru") << QStringLiteral(u"する") << 3 << 5;
    // Pairs that do not occur in modern text: the obsolete wi and we, and a
    // small tsu before n.
    QTest::newRow("wi wi") << QStringLiteral(u"ゐゐ") << 0 << 0;
    QTest::newRow("we a") << QStringLiteral(u"ゑあ") << 0 << 0;
    QTest::newRow("small tsu, n") << QStringLiteral(u"っん") << 0 << 0;
    QTest::newRow("n, small a") << QStringLiteral(u"んぁ") << 0 << 0;
}

void tst_MbcsFrequencyTables::hiraganaPairValues()
{
    QFETCH(QString, pair);
    QFETCH(int, least);
    QFETCH(int, most);

    // The first character selects the row and the second the column, so shi te reads [22][37], and
    // te shi would be a different entry.
    const int category = hiraganaPairCategory[order(pair[0].unicode())][order(pair[1].unicode())];
    QVERIFY2(category >= least && category <= most, qPrintable(QString::number(category)));
}

QTEST_APPLESS_MAIN(tst_MbcsFrequencyTables)
#include "tst_mbcsfrequencytables.moc"
