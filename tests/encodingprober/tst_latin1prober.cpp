// dxLatin1Prober: the character classes and pair frequencies of
// windows-1252 text, markup, the undefined bytes that rule it out, and the
// counting against a plain loop.

#include "encodingprober/probers/latin1prober_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

#include <cstdlib>

using namespace velencodingprober;
using namespace proberfixtures;

class tst_Latin1Prober : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateAndConfidence_data();
    void stateAndConfidence();
    void ignoresMarkup();
    void matchesPlainLoop_data();
    void matchesPlainLoop();
    void excludedByRandomBytes();
};

void tst_Latin1Prober::stateAndConfidence_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");

    QTest::newRow("French, German and Spanish prose")
        << fixture("sbcs-western.windows-1252.txt") << int(Undecided) << 0.45f
        << 0.5f;
    QTest::newRow("only very likely pairs") << QByteArray("caf\xe9 cr\xe8me \xe0 la fran\xe7"
                                                          "aise")
                                            << int(Undecided) << 0.5f << 0.5f;
    QTest::newRow("nothing seen") << QByteArray() << int(Undecided) << 0.0f << 0.0f;
    // Capital accented vowel after a small ASCII letter: very unlikely,
    // weighted twenty times against the likely pairs.
    QTest::newRow("mixed case inside words") << QByteArray("ab\xc9 cd\xc0 ef\xc8") << int(Undecided)
                                             << 0.0f << 0.0f;
    QTest::newRow("Cyrillic read as Latin-1")
        << fixture("sbcs-ru.koi8-r.txt") << int(Undecided) << 0.0f << 0.0f;
    // Bytes that windows-1252 leaves undefined
    for (const char b : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        QTest::addRow("undefined byte %02X", quint8(b))
            << (QByteArray("texte ") + b + "mot") << int(Excluded) << 0.01f << 0.01f;
    }
}

void tst_Latin1Prober::stateAndConfidence()
{
    QFETCH(QByteArray, input);
    QFETCH(int, state);
    QFETCH(float, minimum);
    QFETCH(float, maximum);

    dxLatin1Prober prober;
    QCOMPARE(prober.charSetName(), "windows-1252");
    QCOMPARE(int(prober.handleData(input.constData(), input.size())), state);
    const float c = prober.confidence();
    QVERIFY2(c >= minimum && c <= maximum, qPrintable(QString::number(c)));

    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    QCOMPARE(prober.confidence(), 0.0f);
    for (int f = 0; f < dxLatin1Prober::FrequencyCategories; ++f)
        QCOMPARE(prober.frequencyCount(f), 0u);
}

void tst_Latin1Prober::ignoresMarkup()
{
    // Words inside a tag are not text, except the tag's last word.
    dxLatin1Prober insideTag;
    const QByteArray tagged("<p class=x\x81y id=z>texte</p>");
    QCOMPARE(insideTag.handleData(tagged.constData(), tagged.size()), Undecided);

    dxLatin1Prober lastWordOfTag;
    const QByteArray last("<p id=x\x81y>texte</p>");
    QCOMPARE(lastWordOfTag.handleData(last.constData(), last.size()), Excluded);

    // After Excluded it goes on, but nothing visible changes.
    const QByteArray good("caf\xe9");
    QCOMPARE(lastWordOfTag.handleData(good.constData(), good.size()), Excluded);
    QCOMPARE(lastWordOfTag.confidence(), 0.01f);
}

void tst_Latin1Prober::matchesPlainLoop_data()
{
    QTest::addColumn<QByteArray>("data");

    // Letters, accented letters, punctuation, spaces and tags, no undefined
    // byte; more than one 64 KiB block.
    const QByteArray alphabet("aeiouAEIOU  ,.<>\xe9\xe8\xe0\xc9\xc0\xe7\xdf\xf1\xfc\x9a\x8a\xa0");
    const QByteArray text = randomBytes(200000, alphabet);
    QTest::newRow("random Western text") << text;
    for (int at : {0, 70000, 65534, 199999}) {
        QByteArray broken = text;
        broken[at] = '\x81';
        QTest::addRow("undefined byte at %d", at) << broken;
    }
}

void tst_Latin1Prober::matchesPlainLoop()
{
    QFETCH(QByteArray, data);

    for (int chunk : {1 << 20, 4096, 7}) {
        dxLatin1Prober prober;
        feed(prober, data, chunk);

        // The same chunks through the same filter, then the pairs one by
        // one up to the chunk's first illegal pair; the chunks after it are
        // counted as well (which changes nothing visible once excluded).
        quint32 counts[4] = {};
        bool excluded = false;
        quint8 last = 1;
        for (int at = 0; at < data.size(); at += chunk) {
            char *out = nullptr;
            unsigned int length = 0;
            QVERIFY(dxCharSetProber::filterOutsideTags(data.constData() + at,
                                                       qMin(chunk, int(data.size() - at)), &out,
                                                       &length));
            for (unsigned int i = 0; i < length; ++i) {
                const quint8 cls = dxLatin1Prober::charClass(quint8(out[i]));
                const quint8 f = dxLatin1Prober::pairFrequency(last, cls);
                if (f == 0) {
                    excluded = true;
                    break;
                }
                ++counts[f];
                last = cls;
            }
            std::free(out);
        }
        QCOMPARE(prober.state(), excluded ? Excluded : Undecided);
        for (int f = 0; f < 4; ++f)
            QCOMPARE(prober.frequencyCount(f), counts[f]);
    }
}

void tst_Latin1Prober::excludedByRandomBytes()
{
    // Random bytes hold undefined windows-1252 bytes, in chunks of any size.
    const QByteArray data = randomBytes(1 << 16);
    for (int chunk : {1, 2, 63, 4096, 1 << 16}) {
        dxLatin1Prober latin1;
        feed(latin1, data, chunk);
        QCOMPARE(latin1.state(), Excluded);
    }
}

QTEST_APPLESS_MAIN(tst_Latin1Prober)
#include "tst_latin1prober.moc"
