// Cross-check with Python's email package (email.policy.default, Debian's
// python3): the header blocks of data/realheaders.txt, read by both. Address
// headers (From, To, Cc, ...) go to parseAddressHeader, unstructured ones
// (Subject, ...) to decodeRFC2047String after unfolding, and every field must
// give what Python gives, or the difference is one of those explained below.
// pyemail_headers.py calls Python through its public API only.
#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

using namespace VelEmailAddress;

namespace {

const QString fixturePath = QStringLiteral(TARSIN_TEST_DATA "/realheaders.txt");

// One header field as this test reads the fixture, folds left in place.
struct Field {
    int block = 0;
    QString messageId;
    QByteArray name;
    QByteArray value; // behind the ':', continuation lines included
};

// What Python made of a field: mailboxes ("name|address") or text.
struct PythonField {
    int block = 0;
    QString name;
    bool isAddress = false;
    QStringList mailboxes;
    QString text;
};

// Blocks are separated by an empty line; a line that begins with a space or
// tab continues the field before it (RFC 5322 section 2.2.3).
QList<Field> readFixture()
{
    QFile file(fixturePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll().replace("\r\n", "\n");
    QList<Field> fields;
    int blockNumber = 0;
    const QList<QByteArray> blocks = [&] {
        QList<QByteArray> out;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = data.indexOf("\n\n", from);
            const QByteArray piece = data.mid(from, at < 0 ? -1 : at - from);
            if (!piece.trimmed().isEmpty())
                out.append(piece);
            if (at < 0)
                return out;
            from = at + 2;
        }
    }();
    for (const QByteArray &block : blocks) {
        const qsizetype first = fields.size();
        for (const QByteArray &line : block.split('\n')) {
            if ((line.startsWith(' ') || line.startsWith('\t')) && fields.size() > first) {
                fields.last().value += '\n' + line;
                continue;
            }
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            fields.append({blockNumber, QString(), line.first(colon), line.sliced(colon + 1)});
        }
        QString messageId;
        for (qsizetype i = first; i < fields.size(); ++i) {
            if (fields.at(i).name == "Message-ID")
                messageId = QString::fromUtf8(fields.at(i).value.trimmed());
        }
        for (qsizetype i = first; i < fields.size(); ++i)
            fields[i].messageId = messageId;
        ++blockNumber;
    }
    return fields;
}

bool runPython(QList<PythonField> *fields, QByteArray *error)
{
    QProcess python;
    python.start(QStringLiteral(TARSIN_PYTHON3),
                 {QStringLiteral(TARSIN_PYEMAIL_SCRIPT), fixturePath});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        *error = python.readAllStandardError() + python.errorString().toUtf8();
        return false;
    }
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        PythonField field;
        field.block = record.value(QLatin1String("block")).toInt(-1);
        field.name = record.value(QLatin1String("field")).toString();
        field.isAddress = record.contains(QLatin1String("mailboxes"));
        for (const QJsonValue &mailbox : record.value(QLatin1String("mailboxes")).toArray()) {
            const QJsonArray parts = mailbox.toArray();
            field.mailboxes.append(parts.at(0).toString() + u'|' + parts.at(1).toString());
        }
        field.text = record.value(QLatin1String("text")).toString();
        fields->append(field);
    }
    return true;
}

QStringList written(const QList<Mailbox> &mailboxes)
{
    QStringList out;
    for (const Mailbox &mailbox : mailboxes)
        out.append(mailbox.displayName + u'|' + mailbox.address);
    return out;
}

// ---- The differences, and why ----------------------------------------------

enum class Difference {
    // Python writes the empty address of "Mail Delivery System <>" as "<>";
    // the address is empty, and so it is here.
    NullAddress,
    // Python leaves a domain as it is written, ACE ("xn--...") or Unicode;
    // here it is shown as fromIdn (Qt's QUrl::fromAce) and
    // normalizeAddressesAndDecodeIdn show it: in Unicode where Qt's list of
    // top-level domains allows it, else in ACE. Python's address with fromIdn
    // applied must be ours.
    AceDomain,
    // Python decodes the encoded words of a display name one by one and keeps
    // the white space between them: a character cut between two words gives
    // two U+FFFD, and "=?..?q?a?= =?..?q?_b?=" gives "a  b". RFC 2047 section
    // 6.2 drops the white space between adjacent words, and Python's own
    // reading of the same words as unstructured text (the field
    // X-Name-As-Text of the message) joins them as we do; that text must be
    // our name of the mailbox.
    PhraseWordsOneByOne,
    // Python mends a character cut between two encoded words of unstructured
    // text only for UTF-8; in Shift_JIS or GB2312 its text keeps U+FFFD where
    // the cut was. Python's reading of the same characters in one word (the
    // field X-Unsplit-Text of the message) must be our text.
    SplitCharacterNotUtf8,
    // Python drops a mailbox that follows another without a comma (it notes
    // an InvalidHeaderDefect); here it starts a new mailbox, as GMime reads
    // it. Python's mailboxes must be ours without that one.
    MissingComma,
};

struct Explained {
    const char *messageId;
    const char *field;
    Difference difference;
    int mailbox; // PhraseWordsOneByOne, MissingComma: which of ours
};

const Explained explained[] = {
    {"<20240301101500.3F2A1C0123@mx1.example.net>", "From", Difference::NullAddress, 0},
    {"<a1b2c3@shop.example.ru>", "To", Difference::PhraseWordsOneByOne, 0},
    {"<jp-4411@mail.example.jp>", "To", Difference::PhraseWordsOneByOne, 0},
    {"<jp-4411@mail.example.jp>", "Subject", Difference::SplitCharacterNotUtf8, 0},
    {"<cn-99@mail.example.cn>", "Subject", Difference::SplitCharacterNotUtf8, 0},
    {"<typo-1@desk.example.com>", "To", Difference::MissingComma, 1},
    {"<typo-1@desk.example.com>", "Cc", Difference::MissingComma, 1},
    {"<idn-8@mail.example.de>", "From", Difference::AceDomain, 0},
    {"<idn-8@mail.example.de>", "To", Difference::AceDomain, 0},
    {"<words-6@mail.example.fr>", "To", Difference::PhraseWordsOneByOne, 0},
    {"<words-7@mail.example.pt>", "From", Difference::PhraseWordsOneByOne, 0},
};

const Explained *explanationFor(const Field &field)
{
    for (const Explained &e : explained) {
        if (field.messageId == QLatin1String(e.messageId) && field.name == e.field)
            return &e;
    }
    return nullptr;
}

// Python's text of another field of the same block.
QString pythonText(const QList<PythonField> &python, int block, const char *name)
{
    for (const PythonField &field : python) {
        if (field.block == block && field.name == QLatin1String(name))
            return field.text;
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Field)

class tst_PythonEmail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAsPython_data();
    void sameAsPython();

private:
    QList<PythonField> m_python;
};

void tst_PythonEmail::initTestCase()
{
    QByteArray error;
    QVERIFY2(runPython(&m_python, &error), error.constData());
    QVERIFY(!m_python.isEmpty());
}

void tst_PythonEmail::sameAsPython_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("python"); // index into m_python

    const QList<Field> fields = readFixture();
    QVERIFY(!fields.isEmpty());
    // Python reports every address and unstructured field, in order; the
    // others (Message-ID) it reports in other classes, which this test skips.
    int p = 0;
    for (const Field &field : fields) {
        if (p < m_python.size() && m_python.at(p).block == field.block
            && m_python.at(p).name == QString::fromLatin1(field.name)) {
            QTest::addRow("%s %s", field.messageId.toLatin1().constData(), field.name.constData())
                << field << p;
            ++p;
        }
    }
    QCOMPARE(p, m_python.size()); // Python saw no field that this reading missed

    // Every explanation belongs to a field.
    for (const Explained &e : explained) {
        const bool found = std::any_of(fields.begin(), fields.end(), [&](const Field &field) {
            return explanationFor(field) == &e;
        });
        QVERIFY2(found, e.messageId);
    }
}

void tst_PythonEmail::sameAsPython()
{
    QFETCH(Field, field);
    QFETCH(int, python);
    const PythonField &peer = m_python.at(python);

    if (!peer.isAddress) {
        const QByteArray unfolded = Tarsin::unfoldHeaderValue(field.value);
        // The white space behind the ':' is not part of the text.
        qsizetype start = 0;
        while (start < unfolded.size() && (unfolded[start] == ' ' || unfolded[start] == '\t'))
            ++start;
        const QString ours = Tarsin::decodeRFC2047String(QByteArrayView(unfolded).sliced(start),
                                                         nullptr);
        const Explained *e = explanationFor(field);
        if (!e) {
            QCOMPARE(ours, peer.text);
            return;
        }
        QCOMPARE(e->difference, Difference::SplitCharacterNotUtf8);
        QVERIFY2(ours != peer.text, "the explained difference is gone");
        QCOMPARE(ours, pythonText(m_python, field.block, "X-Unsplit-Text"));
        return;
    }

    QStringList ours = written(parseAddressHeader(QByteArrayView(field.value)));
    const Explained *e = explanationFor(field);
    if (!e) {
        QCOMPARE(ours, peer.mailboxes);
        return;
    }
    QVERIFY2(ours != peer.mailboxes, "the explained difference is gone");
    QStringList expected = peer.mailboxes;
    switch (e->difference) {
    case Difference::NullAddress:
        expected.replaceInStrings(QRegularExpression(QStringLiteral("\\|<>$")),
                                  QStringLiteral("|"));
        break;
    case Difference::AceDomain:
        for (QString &mailbox : expected) {
            const qsizetype bar = mailbox.lastIndexOf(u'|');
            mailbox = mailbox.first(bar + 1) + fromIdn(mailbox.sliced(bar + 1));
        }
        break;
    case Difference::PhraseWordsOneByOne: {
        QString &mailbox = expected[e->mailbox];
        mailbox = pythonText(m_python, field.block, "X-Name-As-Text")
                  + mailbox.sliced(mailbox.lastIndexOf(u'|'));
        break;
    }
    case Difference::MissingComma:
        QVERIFY(e->mailbox < ours.size());
        ours.removeAt(e->mailbox);
        break;
    case Difference::SplitCharacterNotUtf8:
        QFAIL("explained for a text field only");
    }
    QCOMPARE(ours, expected);
}

QTEST_GUILESS_MAIN(tst_PythonEmail)
#include "tst_pythonemail.moc"
