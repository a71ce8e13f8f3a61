// The single-byte language models of the generated list: the layout and value classes every
// order map and pair matrix must have, checked against Qt's own decoding of
// each code page, and a check on held-out text that the orders below 64 are
// the language's frequent letters.

#include "encodingprober/generated/sbcsmodellist_p.h"
#include "proberfixtures.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QStringDecoder>
#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

struct ModelInfo {
    QByteArray row;
    const SingleByteModel *model;
    const char *language;
    QChar::Script script;
    QByteArray fixture; // held-out text in this code page
};

// Held-out text for a model: the fixture of one of its languages in its code
// page, else one in another code page of the language (text that reads the
// same in two code pages serves both: Turkish, Estonian, Thai, ISO-8859-15).
QByteArray fixtureFor(const SingleByteModelEntry &entry)
{
    const QDir data(QStringLiteral(TARSIN_TEST_DATA));
    const QStringList languages = QString::fromLatin1(entry.corpusLanguages).split(QLatin1Char(' '));
    for (const QString &language : languages) {
        const QString name = QStringLiteral("sbcs-%1.%2.txt")
                                 .arg(language, QString::fromLatin1(entry.model->name).toLower());
        if (data.exists(name))
            return name.toLatin1();
    }
    for (const QString &language : languages) {
        const QStringList any = data.entryList({QStringLiteral("sbcs-%1.*.txt").arg(language)},
                                               QDir::Files, QDir::Name);
        if (!any.isEmpty())
            return any.first().toLatin1();
    }
    return QByteArray();
}

QList<ModelInfo> makeModels()
{
    QList<ModelInfo> infos;
    for (const SingleByteModelEntry &entry : singleByteModels) {
        infos.append({QByteArray(entry.languageName) + ' ' + entry.model->name, entry.model,
                      entry.language, entry.script, fixtureFor(entry)});
    }
    return infos;
}

const QList<ModelInfo> models = makeModels();

bool isAsciiPunctuation(int b)
{
    return (b >= 0x20 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60)
        || (b >= 0x7B && b <= 0x7F);
}

// Qt's view of one byte of a code page; a null QChar where Qt has no
// single character for it.
QChar decodeByte(const char *encoding, int b)
{
    QStringDecoder decoder(encoding);
    const char byte = char(b);
    const QString s = decoder(QByteArrayView(&byte, 1));
    return s.size() == 1 ? s.at(0) : QChar();
}

} // namespace

class tst_SbcsModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderMap_data();
    void orderMap();
    void pairMatrix_data();
    void pairMatrix();
    void sameLetterSameOrder();
    void frequentLettersOfHeldOutText_data();
    void frequentLettersOfHeldOutText();
};

void tst_SbcsModels::orderMap_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(models.size()); ++i)
        QTest::newRow(models[i].row.constData()) << i;
}

void tst_SbcsModels::orderMap()
{
    QFETCH(int, index);
    const ModelInfo &info = models[index];
    const quint8 *orders = info.model->charToOrder;
    QStringDecoder decoder(info.model->name);
    QVERIFY2(decoder.isValid(), info.model->name);

    // The orders below 64 are 1 to n, each given to exactly one byte.
    QList<int> frequent;
    for (int b = 0; b < 256; ++b) {
        QVERIFY2(orders[b] != 0, qPrintable(QString::number(b, 16)));
        if (orders[b] < FrequentOrders)
            frequent.append(orders[b]);
    }
    std::sort(frequent.begin(), frequent.end());
    QVERIFY(frequent.size() >= 24);
    for (int i = 0; i < frequent.size(); ++i)
        QCOMPARE(frequent.at(i), i + 1);

    for (int b = 0; b < 256; ++b) {
        const QByteArray where = "byte " + QByteArray::number(b, 16);
        const int order = orders[b];
        if (b >= '0' && b <= '9') {
            QVERIFY2(order == 252, where);
        } else if (b == '\n' || b == '\r') {
            QVERIFY2(order == 254, where);
        } else if (b < 0x20) {
            QVERIFY2(order == 255, where);
        } else if (isAsciiPunctuation(b)) {
            QVERIFY2(order == 253, where);
        } else if (b < 0x80) { // ASCII letters: another script, or the Latin models' own
            QVERIFY2(order < 250 && (order >= 64 || info.script == QChar::Script_Latin), where);
        } else {
            const QChar c = decodeByte(info.model->name, b);
            // No character of the code page: a C1 control or a byte it leaves
            // undefined (Qt's ICU tables map some of those to the Latin-1
            // character of the same value).
            const bool noCharacter = c.isNull() || c == QChar::ReplacementCharacter
                || c.category() == QChar::Other_Control || c.category() == QChar::Other_PrivateUse
                || c.unicode() == b;
            if (order < FrequentOrders) {
                // Thai vowel signs and tone marks, the Vietnamese tone marks
                // (combining, of no script of their own) and the Arabic
                // tatweel (common to the Arabic-script languages) count too.
                const QChar::Script script = c.script();
                QVERIFY2((c.isLetter() || c.isMark())
                             && (script == info.script || script == QChar::Script_Common
                                 || script == QChar::Script_Inherited),
                         where);
            } else if (order < NonCharacterOrders) {
                // Other letters, marks, symbols and punctuation count as
                // characters, and so do bytes that text in this code page
                // never holds.
                QVERIFY2(c.isLetterOrNumber() || c.isMark() || c.isSymbol() || c.isPunct()
                             || (order == 249 && noCharacter),
                         where);
            } else {
                QVERIFY2(order == 253, where);
                QVERIFY2(c.isSpace() || c.category() == QChar::Other_Format, where);
            }
        }
    }
}

void tst_SbcsModels::pairMatrix_data()
{
    orderMap_data();
}

void tst_SbcsModels::pairMatrix()
{
    QFETCH(int, index);
    const quint8 *matrix = models[index].model->pairCategory;
    int perCategory[4] = {};
    for (int i = 0; i < 64 * 64; ++i) {
        QVERIFY(matrix[i] <= 3);
        ++perCategory[matrix[i]];
    }
    QCOMPARE(perCategory[3], 512);
    QCOMPARE(perCategory[2], 512);
    for (int i = 0; i < 64; ++i) {
        QCOMPARE(matrix[i], quint8(0));      // row 0
        QCOMPARE(matrix[i * 64], quint8(0)); // column 0
    }

    // Category 3 lies only where both orders belong to a letter: the
    // positive pairs are real pairs of the language.
    QSet<int> used;
    for (int b = 0; b < 256; ++b)
        used.insert(models[index].model->charToOrder[b]);
    for (int prev = 1; prev < 64; ++prev)
        for (int cur = 1; cur < 64; ++cur)
            if (matrix[prev * 64 + cur] == 3)
                QVERIFY(used.contains(prev) && used.contains(cur));
}

void tst_SbcsModels::sameLetterSameOrder()
{
    // Every map of one language gives a frequent letter the same order.
    QHash<QByteArray, QHash<int, QChar>> letterOfOrder;
    for (const ModelInfo &info : models) {
        QHash<int, QChar> &known = letterOfOrder[info.language];
        for (int b = 0x80; b < 256; ++b) {
            const int order = info.model->charToOrder[b];
            if (order >= FrequentOrders)
                continue;
            const QChar c = decodeByte(info.model->name, b);
            if (known.contains(order))
                QVERIFY2(known.value(order) == c, info.row);
            else
                known.insert(order, c);
        }
    }
    QSet<QByteArray> languages;
    for (const ModelInfo &info : models)
        languages.insert(info.language);
    QCOMPARE(letterOfOrder.size(), languages.size());
}

void tst_SbcsModels::frequentLettersOfHeldOutText_data()
{
    orderMap_data();
}

void tst_SbcsModels::frequentLettersOfHeldOutText()
{
    QFETCH(int, index);
    const ModelInfo &info = models[index];
    const QByteArray bytes = fixture(info.fixture.constData());
    QVERIFY(bytes.size() > 1000);
    const QString text = QStringDecoder(info.model->name)(bytes);

    QHash<QChar, int> counts;
    int letters = 0;
    for (QChar c : text) {
        if (c.isLetter() && c.script() == info.script) {
            ++counts[c];
            ++letters;
        }
    }
    QVERIFY(letters > 1000);

    QStringEncoder encoder(info.model->name);
    auto orderOf = [&](QChar c) {
        const QByteArray b = encoder(QString(c));
        return b.size() == 1 ? int(info.model->charToOrder[quint8(b.at(0))]) : 255;
    };
    int frequent = 0;
    QChar top;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (orderOf(it.key()) < FrequentOrders)
            frequent += it.value();
        if (top.isNull() || it.value() > counts.value(top))
            top = it.key();
    }
    // Text not used to make the tables: its letters are nearly all among
    // the frequent ones, and its commonest letter is among the first five.
    // Latin alphabets with their letters beyond ASCII have more than 63, so
    // some capitals are not among the frequent ones, and their commonest
    // letters are close in count (and counted in the words with a high byte).
    const bool latin = info.script == QChar::Script_Latin;
    QVERIFY2(frequent >= letters * (latin ? 0.98 : 0.99),
             qPrintable(QString::number(double(frequent) / letters)));
    QVERIFY2(orderOf(top) <= (latin ? 10 : 5), qPrintable(QString(top)));
}

QTEST_APPLESS_MAIN(tst_SbcsModels)
#include "tst_sbcsmodels.moc"
