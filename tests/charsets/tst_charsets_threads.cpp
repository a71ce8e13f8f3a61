// Many threads at once on the shared VelCharsets instance: concurrent first
// calls of charsets() make one instance, and the by-script cache is filled
// exactly once while other threads already read it. Build with
// -DTARSIN_SANITIZERS=thread to have ThreadSanitizer watch the same runs.

#include <tarsin/velcharsets.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int threadCount = 16;

// Runs body(index) on threadCount threads released together.
template<typename Body>
void runTogether(Body body)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&go, &body, i] {
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            body(i);
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread &t : threads)
        t.join();
}

// Counts how often the script names are translated; changes nothing.
class CountingTranslator : public QTranslator
{
public:
    mutable std::atomic<int> scriptLookups{0};

    QString translate(const char *context, const char *, const char *disambiguation, int) const override
    {
        if (qstrcmp(context, "VelCharsets") == 0 && qstrcmp(disambiguation, "@item Text character set") == 0)
            scriptLookups.fetch_add(1, std::memory_order_relaxed);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestCharsetThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Must run first: nothing before it may have called charsets().
    void concurrentFirstCallsShareOneInstance();
    void byScriptCacheFilledOnceUnderContention();
    void entitiesFromManyThreads();
};

void TestCharsetThreads::concurrentFirstCallsShareOneInstance()
{
    const QList<QStringList> expected = VelCharsets().encodingsByScript();
    const QStringList expectedNames = VelCharsets().descriptiveEncodingNames();

    VelCharsets *seen[threadCount] = {};
    std::atomic<int> mismatches{0};
    runTogether([&](int i) {
        VelCharsets *charsets = VelCharsets::charsets();
        seen[i] = charsets;
        for (int round = 0; round < 50; ++round) {
            if (charsets->encodingsByScript() != expected)
                mismatches.fetch_add(1);
            if (round % 10 == 0 && charsets->descriptiveEncodingNames() != expectedNames)
                mismatches.fetch_add(1);
        }
    });
    QVERIFY(seen[0]);
    for (VelCharsets *charsets : seen)
        QCOMPARE(charsets, seen[0]);
    QCOMPARE(VelCharsets::charsets(), seen[0]);
    QCOMPARE(mismatches.load(), 0);
}

void TestCharsetThreads::byScriptCacheFilledOnceUnderContention()
{
    CountingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QList<QStringList> expected = VelCharsets().encodingsByScript();
    QCOMPARE(translator.scriptLookups.load(), 46); // one per catalogue row

    // Fresh objects, so that every round races for the first fill.
    for (int round = 0; round < 100; ++round) {
        translator.scriptLookups = 0;
        const VelCharsets charsets;
        std::atomic<int> mismatches{0};
        runTogether([&](int) {
            if (charsets.encodingsByScript() != expected)
                mismatches.fetch_add(1);
        });
        QCOMPARE(mismatches.load(), 0);
        QCOMPARE(translator.scriptLookups.load(), 46);
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestCharsetThreads::entitiesFromManyThreads()
{
    const QString text = u"&lt;p&gt;caf&eacute; &#x1F600; &#8364;&amp;&nosuch;"_s;
    const QString expected = u"<p>caf\u00E9 \U0001F600 \u20AC&&nosuch;"_s;
    std::atomic<int> mismatches{0};
    runTogether([&](int i) {
        for (int round = 0; round < 200; ++round) {
            if (VelCharsets::resolveEntities(text) != expected)
                mismatches.fetch_add(1);
            const QChar ch{char16_t(0x100 + i * 200 + round)};
            if (VelCharsets::resolveEntities(VelCharsets::toEntity(ch)) != QString(ch))
                mismatches.fetch_add(1);
        }
    });
    QCOMPARE(mismatches.load(), 0);
}

QTEST_GUILESS_MAIN(TestCharsetThreads)

#include "tst_charsets_threads.moc"
