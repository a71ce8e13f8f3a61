// Many threads at once make the very first calls into the library's lazily
// created process-wide state: the codec registry, the shared charset
// catalogue and its by-script cache, the compiled name-quoting pattern and
// simple-check expressions, the "lumo.codecs" logging category, and the charset-name cache of the header
// word decoder. Every thread must see the same, fully built objects and the
// same results. CI also runs this test under ThreadSanitizer.
//
// Nothing may touch that state before the threads start, so the expected
// values are computed afterwards, on the main thread.

#include <tarsin/codecs.h>
#include <tarsin/velcharsets.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QMutex>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtTest/QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int threadCount = 16;
constexpr int rounds = 50;

// One address for each of the simple check's expressions, and a bad one.
const QString simpleAddresses[] = {
    QStringLiteral("joe@example.org"), QStringLiteral("\"joe\"@example.org"),
    QStringLiteral("joe@[192.0.2.1]"), QStringLiteral("\"joe\"@[192.0.2.1]"),
    QStringLiteral("joe.@example.org"),
};

constexpr const char *codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231", "x-uuencode"};

// A header word per charset, built with Qt's own converters.
struct Word {
    QByteArray charset;
    QString text;
    QByteArray encoded;
};

std::vector<Word> makeWords()
{
    const struct {
        const char *charset;
        const char *utf8;
    } samples[] = {
        {"UTF-8", "Grüße, 日本"},      {"ISO-8859-1", "Grüße"},     {"iso-8859-1", "café"},
        {"ISO-8859-15", "€uro"},       {"windows-1252", "naïve"},   {"KOI8-R", "Привет"},
        {"ISO-8859-5", "Москва"},      {"windows-1251", "Здравствуй"}, {"ISO-8859-7", "Ελλάδα"},
        {"Shift_JIS", "日本語"},        {"EUC-JP", "ひらがな"},        {"GB18030", "中文"},
        {"Big5", "繁體"},              {"EUC-KR", "한국어"},          {"ISO-8859-2", "Łódź"},
    };
    std::vector<Word> words;
    for (const auto &sample : samples) {
        QStringEncoder encoder(sample.charset);
        if (!encoder.isValid())
            continue;
        const QString text = QString::fromUtf8(sample.utf8);
        const QByteArray bytes = encoder.encode(text);
        words.push_back({sample.charset, text,
                         "=?" + QByteArray(sample.charset) + "?B?" + bytes.toBase64() + "?="});
    }
    return words;
}

std::atomic<int> lumoWarnings{0};

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &)
{
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "lumo.codecs") == 0)
        lumoWarnings.fetch_add(1, std::memory_order_relaxed);
}

// What one thread saw.
struct Observed {
    const Tarsin::Codec *codecs[6] = {};
    VelCharsets *charsets = nullptr;
    QList<QStringList> byScript;
    QString quoted;
    QList<bool> simple;
    QByteArray base45;
    QStringList decoded;
    QByteArrayList used;
};

} // namespace

class FirstCallsTest : public QObject
{
    Q_OBJECT

private slots:
    void concurrentFirstCalls();
};

void FirstCallsTest::concurrentFirstCalls()
{
    const std::vector<Word> words = makeWords();
    QVERIFY(words.size() >= 8);
    const QtMessageHandler previous = qInstallMessageHandler(countingHandler);

    std::vector<Observed> observed(threadCount);
    std::mutex mutex;
    std::condition_variable go;
    bool started = false;

    // std::thread rather than QThread: ThreadSanitizer cannot see the
    // synchronisation inside an uninstrumented Qt's QThread::wait().
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            {
                std::unique_lock<std::mutex> lock(mutex);
                go.wait(lock, [&] { return started; });
            }
            Observed &seen = observed[size_t(t)];
            // Start at a different codec in each thread.
            for (int i = 0; i < 6; ++i) {
                const int n = (i + t) % 6;
                seen.codecs[n] = Tarsin::Codec::codecForName(codecNames[n]);
            }
            seen.charsets = VelCharsets::charsets();
            seen.byScript = seen.charsets->encodingsByScript();
            seen.quoted = VelEmailAddress::quoteNameIfNecessary(QStringLiteral("Smith, Joe"));
            for (const QString &address : simpleAddresses)
                seen.simple.append(VelEmailAddress::isValidSimpleAddress(address));
            seen.base45 = Tarsin::base45Decode("~~~"); // three warnings on lumo.codecs
            for (int round = 0; round < rounds; ++round) {
                for (size_t w = 0; w < words.size(); ++w) {
                    const Word &word = words[(w + size_t(t)) % words.size()];
                    QByteArray used;
                    const QString text = Tarsin::decodeRFC2047String(word.encoded, &used);
                    if (round == 0) {
                        seen.decoded.append(text);
                        seen.used.append(used);
                    } else if (text != seen.decoded.at(qsizetype(w))) {
                        seen.decoded[qsizetype(w)] = QStringLiteral("<unstable>");
                    }
                }
            }
        });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
    }
    go.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    qInstallMessageHandler(previous);

    // Now the state exists; what the main thread gets is the reference.
    QCOMPARE(lumoWarnings.load(), threadCount * 3);
    const QList<QStringList> byScript = VelCharsets::charsets()->encodingsByScript();
    QCOMPARE(byScript.size(), 16);
    for (int t = 0; t < threadCount; ++t) {
        const Observed &seen = observed[size_t(t)];
        for (int n = 0; n < 6; ++n) {
            QVERIFY(seen.codecs[n]);
            QCOMPARE(seen.codecs[n], Tarsin::Codec::codecForName(codecNames[n]));
            QCOMPARE(QByteArray(seen.codecs[n]->name()), QByteArray(codecNames[n]));
        }
        QCOMPARE(seen.charsets, VelCharsets::charsets());
        QCOMPARE(seen.byScript, byScript);
        QCOMPARE(seen.quoted, QStringLiteral("\"Smith, Joe\""));
        QCOMPARE(seen.simple, (QList<bool>{true, true, true, true, false}));
        QCOMPARE(seen.base45, Tarsin::base45Decode("000"));
        for (size_t w = 0; w < words.size(); ++w) {
            const Word &word = words[(w + size_t(t)) % words.size()];
            QCOMPARE(seen.decoded.at(qsizetype(w)), word.text);
            // One canonical spelling per charset, whatever thread met it first.
            QCOMPARE(seen.used.at(qsizetype(w)), word.charset.toUpper());
        }
    }
}

QTEST_GUILESS_MAIN(FirstCallsTest)
#include "tst_firstcalls.moc"
