// Cost of hostile values: parseMimeHeaderValue() and formatMimeHeaderValue()
// take time linear in the value and at most 4 times its size in memory
// besides the result, and report a bounded number of problems. A program of
// its own, as it counts every allocation (see countingallocator.h).

#include "../cputime.h"
#include "../countingallocator.h"

#include <tarsin/mimeparameters.h>

#include <QtTest/QTest>

using namespace Tarsin;
using Problem = MimeParameterProblem;

namespace {

QByteArray repeated(QByteArrayView head, QByteArrayView piece, qsizetype size, QByteArrayView tail = {})
{
    QByteArray out = head.toByteArray();
    out.reserve(size + tail.size());
    while (out.size() < size)
        out += piece;
    return out + tail.toByteArray();
}

// "; a=x (" k times, ")" k times, " y": each value's look past its token
// runs through all the nested comments behind it.
QByteArray nestedComments(qsizetype size)
{
    const qsizetype k = size / 8;
    return "t/x" + QByteArray("; a=x (").repeated(k) + QByteArray(")").repeated(k) + " y";
}

// Distinct names, a million parameters in 16 MiB.
QByteArray manyParameters(qsizetype size)
{
    QByteArray out("text/plain");
    out.reserve(size + 32);
    for (int i = 0; out.size() < size; ++i)
        out += "; p" + QByteArray::number(i, 36) + "=v";
    return out;
}

// Sections in reverse order, as short as they can be written.
QByteArray manySections(qsizetype size)
{
    QByteArray out("attachment");
    out.reserve(size + 32);
    const int count = int(size / 12);
    for (int i = count; i > 0; --i)
        out += ";f*" + QByteArray::number(i) + "=x";
    return out;
}

// Peak heap bytes of f() beyond what its result holds, over input bytes.
template<typename F>
double extraMemory(F f, qsizetype inputSize)
{
    CountingAllocator::Scope scope;
    long long held = 0;
    {
        const auto result = f();
        held = (long long)scope.kept();
    }
    return double((long long)scope.peak() - held) / double(inputSize);
}

} // namespace

class tst_MimeParameterLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linearTime_data();
    void linearTime();
    void problemsBounded();
    void memory_data();
    void memory();
};

void tst_MimeParameterLimits::linearTime_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("nested comments behind bare values") << 0;
    QTest::newRow("comment with ';' behind every value") << 1;
    QTest::newRow("a million parameters") << 2;
}

void tst_MimeParameterLimits::linearTime()
{
    QFETCH(int, shape);
    const auto make = [shape](qsizetype size) {
        switch (shape) {
        case 0:
            return nestedComments(size);
        case 1:
            return repeated("t/x", "; a=x (b;c) y", size);
        default:
            return manyParameters(size);
        }
    };
    const double growth = CpuTime::growthOver8x(
        make, [](const QByteArray &value) { (void)parseMimeHeaderValue(value); }, 32 << 10);
    qInfo("time at 256 KiB / time at 32 KiB: %.1f (8 when linear, 64 when quadratic)", growth);
    QVERIFY2(growth < 24, qPrintable(QString::number(growth)));
}

void tst_MimeParameterLimits::problemsBounded()
{
    QList<Problem> problems;
    const QByteArray value = repeated("t/x", "; bad; a*x=1; \"q\"=2; f*1=a; f*1=b; c=1; c=2", 1 << 20);
    const MimeHeaderValue parsed = parseMimeHeaderValue(value, &problems);
    QCOMPARE(parsed.parameters.size(), 2);
    int perKind[Problem::UnknownCharset + 1] = {};
    for (const Problem &p : std::as_const(problems))
        ++perKind[p.kind];
    QCOMPARE(perKind[Problem::MalformedParameter], 16);
    QCOMPARE(perKind[Problem::DuplicateSection], 16);
    QCOMPARE(perKind[Problem::DuplicateParameter], 16);
    QVERIFY(std::is_sorted(problems.cbegin(), problems.cend(),
                           [](const Problem &a, const Problem &b) { return a.offset < b.offset; }));
}

void tst_MimeParameterLimits::memory_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("bound"); // peak beyond the result, per byte of input
    QTest::newRow("parse, a million parameters") << 0 << 4.0;
    QTest::newRow("parse, sections in reverse") << 1 << 4.0;
    QTest::newRow("parse, nested comments") << 2 << 4.0;
    QTest::newRow("format, a long value in RFC 2231 form") << 3 << 4.0;
    QTest::newRow("format, a long quoted value") << 4 << 4.0;
    // One long value is read where it stands in the input, not copied
    // before it is converted (a copy alone is 1).
    QTest::newRow("parse, one long token") << 5 << 0.5;
    QTest::newRow("parse, one long quoted string") << 6 << 0.5;
}

void tst_MimeParameterLimits::memory()
{
    if (!CountingAllocator::isActive())
        QSKIP("allocations are not counted under a sanitizer");
    QFETCH(int, shape);
    QFETCH(double, bound);
    constexpr qsizetype size = 16 << 20;
    double multiple = 0;
    if (shape <= 2 || shape >= 5) {
        const QByteArray value = shape == 0 ? manyParameters(size)
            : shape == 1                    ? manySections(size)
            : shape == 2                    ? nestedComments(size)
            : shape == 5                    ? repeated("attachment; filename=", "abcdefgh", size)
                                            : repeated("attachment; filename=\"", "abc def ", size, "\"");
        multiple = extraMemory([&] { return parseMimeHeaderValue(value); }, value.size());
    } else {
        MimeHeaderValue value;
        value.type = QStringLiteral("attachment");
        // UTF-16 input: 2 bytes a character.
        const QString text = shape == 3 ? QString::fromUtf8("\xC3\xA4 b\xE2\x82\xAC").repeated(size / 8)
                                        : QStringLiteral("a \"b\\").repeated(size / 10);
        value.setParameter(QStringLiteral("filename"), text);
        multiple = extraMemory([&] { return formatMimeHeaderValue(value); }, text.size() * 2);
    }
    qInfo("peak beyond the result: %.2f times the input", multiple);
    QVERIFY2(multiple <= bound, qPrintable(QString::number(multiple)));
}

QTEST_GUILESS_MAIN(tst_MimeParameterLimits)
#include "tst_mimeparameterlimits.moc"
