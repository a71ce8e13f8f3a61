// The line-start scan of the mbox reader against its byte loop: every
// string over "\nF>x" up to eight bytes at every start, and long random
// ones at every start and end near the sixteen-byte steps. On x86 this
// holds the SSE2 scan to the loop; elsewhere the memchr one.
#include "mailbox/linescan_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

using namespace Tarsin;

class tst_LineScan : public QObject
{
    Q_OBJECT

private slots:
    void exhaustive();
    void random();
};

void tst_LineScan::exhaustive()
{
#ifdef __SSE2__
    qInfo("scan: SSE2 (the memchr scan is built where there is no SSE2)");
#else
    qInfo("scan: memchr (no SSE2 here)");
#endif
    static const char alphabet[] = "\nF>x";
    for (int length = 1; length <= 8; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= 4;
        for (int n = 0; n < combinations; ++n) {
            QByteArray text(length, Qt::Uninitialized);
            for (int i = 0, v = n; i < length; ++i, v /= 4)
                text[i] = alphabet[v % 4];
            const char *begin = text.constData();
            const char *end = begin + text.size();
            for (const char *from = begin + 1; from <= end; ++from)
                QCOMPARE(findMarkedLineStart(from, end) - begin, findMarkedLineStartBytewise(from, end) - begin);
        }
    }
}

void tst_LineScan::random()
{
    QRandomGenerator generator(8);
    for (int round = 0; round < 300; ++round) {
        QByteArray text(generator.bounded(1, 300), Qt::Uninitialized);
        const int newlines = generator.bounded(1, 40);
        for (char &c : text) {
            const int r = generator.bounded(newlines + 3);
            c = r == 0 ? 'F' : r == 1 ? '>' : r == 2 ? '\n' : char('a' + r % 26);
        }
        const char *begin = text.constData();
        for (qsizetype start = 1; start <= text.size(); ++start) {
            for (qsizetype stop = start; stop <= qMin(text.size(), start + 40); ++stop)
                QCOMPARE(findMarkedLineStart(begin + start, begin + stop) - begin,
                         findMarkedLineStartBytewise(begin + start, begin + stop) - begin);
        }
    }
}

QTEST_GUILESS_MAIN(tst_LineScan)
#include "tst_linescan.moc"
