// Many threads at once making the one-shot calls that keep per-thread state
// (converters for header words and MIME parameters, compiled address
// patterns), each thread in
// its own order, so that converters are opened, reused and replaced while
// other threads do the same. Every result must equal what the main thread
// computed alone beforehand. CI also runs this test under ThreadSanitizer.

#include <tarsin/codecs.h>
#include <tarsin/mimeparameters.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QStringEncoder>
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int threadCount = 12;
constexpr int rounds = 40;

// One call and its input; run() gives its result as bytes for comparison.
using Call = std::function<QByteArray()>;

std::vector<Call> calls()
{
    std::vector<Call> all;
    const QList<QByteArray> charsets = {"UTF-8",       "ISO-8859-1", "windows-1251", "KOI8-R",
                                        "ISO-2022-JP", "Shift_JIS",  "GB18030",      "UTF-16BE",
                                        "Big5",        "EUC-KR",     "ISO-8859-15"};
    const QList<QString> texts = {QString::fromUtf8("Grüße"), QString::fromUtf8("Привет мир"),
                                  QString::fromUtf8("日本語のテキスト"), QStringLiteral("plain"),
                                  QString::fromUtf8("中文 €")};
    for (const QByteArray &charset : charsets) {
        if (!QStringEncoder(charset.constData()).isValid())
            continue;
        for (const QString &text : texts) {
            all.push_back([charset, text] { return Tarsin::encodeRFC2047String(text, charset); });
            all.push_back([charset, text] {
                return Tarsin::encodeRFC2047Header(text + QStringLiteral(" and more ") + text,
                                                   "Subject", charset);
            });
            // An RFC 2231 parameter value in the charset.
            all.push_back([charset, text] {
                QStringEncoder encoder(charset.constData());
                const QByteArray value = "attachment; filename*=" + charset + "''"
                                         + QByteArray(encoder.encode(text)).toPercentEncoding();
                return Tarsin::parseMimeHeaderValue(value).parameter(u"filename").toUtf8();
            });
            // Decoding the word encoded: the charset if it could hold the
            // text, else UTF-8, as the used charset.
            all.push_back([charset, text] {
                QByteArray used;
                const QString decoded = Tarsin::decodeRFC2047String(
                    Tarsin::encodeRFC2047String(QStringLiteral("Re: ") + text, charset), &used);
                return decoded.toUtf8() + '|' + used;
            });
        }
    }
    for (const char *name : {"Joe Smith", "Smith, Joe", "J\xc3\xb6rg <x>", "a.b"}) {
        const QString n = QString::fromUtf8(name);
        all.push_back([n] { return VelEmailAddress::quoteNameIfNecessary(n).toUtf8(); });
    }
    for (const char *spec : {"joe@example.org", "\"joe\"@example.org", "joe@[192.0.2.1]",
                             "\"j\"@[192.0.2.1]", "bad@", "j\xc3\xb6rg@example.org"}) {
        const QString s = QString::fromUtf8(spec);
        all.push_back([s] { return QByteArray::number(VelEmailAddress::isValidSimpleAddress(s)); });
    }
    return all;
}

} // namespace

class ConcurrentCallsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameResultsOnEveryThread();
};

void ConcurrentCallsTest::sameResultsOnEveryThread()
{
    const std::vector<Call> all = calls();
    QVERIFY(all.size() > 40);
    std::vector<QByteArray> expected;
    for (const Call &call : all)
        expected.push_back(call());

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                for (size_t i = 0; i < all.size(); ++i) {
                    // From a different start in each thread and round, half
                    // of the threads backwards.
                    const size_t n = all.size();
                    const size_t at = (i + size_t(t) * 13 + size_t(round) * 5) % n;
                    const size_t k = (t & 1) ? n - 1 - at : at;
                    if (all[k]() != expected[k])
                        mismatches.fetch_add(1, std::memory_order_relaxed);
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
}

QTEST_GUILESS_MAIN(ConcurrentCallsTest)
#include "tst_concurrentcalls.moc"
