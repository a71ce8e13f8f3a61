// Unfolding of header values (RFC 5322 section 2.2.3), byte and text forms
// from one table.

#include <tarsin/codecs.h>

#include <QtTest/QtTest>

// Checks that unfolding removes a line break only where a space or tab follows it, and leaves that
// white space and the other bytes alone. Qt Test fills the table through unfold_data() and then
// calls unfold() once per row, which runs both overloads of unfoldHeaderValue(). The text form is
// made from the same bytes with fromUtf8(), so a new row has to hold valid UTF-8.
class tst_HeaderUnfolding : public QObject
{
    Q_OBJECT

private slots:
    void unfold_data();
    void unfold();
};

void tst_HeaderUnfolding::unfold_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("one line") << QByteArray("Re: notes") << QByteArray("Re: notes");
    // RFC 5322 section 2.2.3: the line break goes, the white space stays
    QTest::newRow("CR LF space") << QByteArray("a\r\n b") << QByteArray("a b");
    QTest::newRow("CR LF tab") << QByteArray("a\r\n\tb") << QByteArray("a\tb");
    QTest::newRow("LF space") << QByteArray("a\n b") << QByteArray("a b");
    QTest::newRow("fold before several spaces") << QByteArray("a\r\n   b") << QByteArray("a   b");
    QTest::newRow("a list folded twice")
        << QByteArray("Joe <j@x.org>,\r\n Ann <a@y.org>,\n\t\"B, C\" <b@z.org>")
        << QByteArray("Joe <j@x.org>, Ann <a@y.org>,\t\"B, C\" <b@z.org>");
    // Each break is followed by a space, so both go and both spaces stay, which leaves two between
    // a and b.
    QTest::newRow("line of white space only") << QByteArray("a\r\n \r\n b") << QByteArray("a  b");
    QTest::newRow("at the start") << QByteArray("\r\n a") << QByteArray(" a");
    // The e is written as \x65 because a hex escape takes in every hex digit that follows: \x9fe
    // would be one escape, too large for a char.
    QTest::newRow("non-ASCII") << QByteArray("Gr\xc3\xbc\xc3\x9f\x65\r\n K\xc3\xb6ln")
                               << QByteArray("Gr\xc3\xbc\xc3\x9f\x65 K\xc3\xb6ln");
    // Not folds
    QTest::newRow("line break before text") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("line break at the end") << QByteArray("a\r\n") << QByteArray("a\r\n");
    QTest::newRow("lone CR before space") << QByteArray("a\r b") << QByteArray("a\r b");
    // Only one CR belongs to the break; the first is followed by another CR and stays.
    QTest::newRow("CR before CR LF space") << QByteArray("a\r\r\n b") << QByteArray("a\r b");
    QTest::newRow("empty line, then a fold") << QByteArray("a\n\n b") << QByteArray("a\n b");
}

void tst_HeaderUnfolding::unfold()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Tarsin::unfoldHeaderValue(QByteArrayView(input)), expected);
    QCOMPARE(Tarsin::unfoldHeaderValue(QStringView(QString::fromUtf8(input))),
             QString::fromUtf8(expected));
}

QTEST_GUILESS_MAIN(tst_HeaderUnfolding)
#include "tst_headerunfolding.moc"
