// Cross-check with Python's email package (policy.default, through walk(),
// get_content_type(), get_filename(), get_payload(decode=True) and
// get_content()) on the fixture messages: the same entities in the same
// order, the same types, file names, decoded bytes and texts, except where
// the two read damaged or ambiguous mail differently on purpose; each such
// difference is listed with its reason in knownDifference().
#include <tarsin/mimemessage.h>

#include "../pythonemail.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace Tarsin;

namespace {

const QString none = QString(QChar(0)) + QStringLiteral("none");

// The reason Python's answer differs for this entity and field, or empty.
QString knownDifference(const QString &file, const QString &path, const QString &field)
{
    // RFC 2045 section 6.4 forbids base64 on a multipart. Python ignores the
    // encoding and splits the body on the boundary (here: no parts); we keep
    // the body as one leaf (problem EncodedContainer), as GMime does.
    if (file == QLatin1StringView("bad-encodings.eml") && path == QLatin1StringView("4"))
        return QStringLiteral("encoded multipart read as a leaf");
    // Python ends the header block at the first line that is not a field
    // ("Subject : x", with a blank before the colon) and reads the rest as
    // body; we keep such lines as fields and report them, so the body
    // starts at the empty line.
    if (file == QLatin1StringView("mbox-stray.eml") && field != QLatin1StringView("tree"))
        return QStringLiteral("stray header lines kept in the header");
    if (file == QLatin1StringView("charsets.eml") && field == QLatin1StringView("text")) {
        // Python decodes with the declared charset (US-ASCII when none) and
        // puts U+FFFD for what does not fit, or fails on an unknown charset;
        // we let the detector choose when the declared charset is missing,
        // unknown or does not fit the bytes.
        if (path != QLatin1StringView("5"))
            return QStringLiteral("charset fallback by detection");
    }
    return {};
}

} // namespace

class tst_PythonMessage : public QObject
{
    Q_OBJECT

private slots:
    void fixtures();
};

void tst_PythonMessage::fixtures()
{
    QFile scriptFile(QStringLiteral(TARSIN_PYMESSAGE_SCRIPT));
    QVERIFY(scriptFile.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(scriptFile.readAll());
    const QDir data(QStringLiteral(TARSIN_TEST_DATA));
    const QStringList files = data.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 10);
    QList<QStringList> inputs;
    for (const QString &file : files)
        inputs.append({data.filePath(file)});
    QList<QStringList> outputs;
    TARSIN_RUN_PYTHON(script, inputs, &outputs);

    int compared = 0;
    int explained = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files[i];
        QFile f(data.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const MimeMessage message = parseMimeMessage(f.readAll());
        QList<const MimePart *> parts = message.parts();
        const QStringList &python = outputs[i];
        QVERIFY2(python.size() % 4 == 0, qPrintable(file));
        QVERIFY2(python.size() / 4 == parts.size(), qPrintable(file + QStringLiteral(": entity counts differ")));
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const MimePart &part = *parts[k];
            const QString where = file + QLatin1Char(' ') + part.path + QLatin1Char(' ');
            const QString type = python[4 * k];
            const QString name = python[4 * k + 1];
            const QByteArray payload = QByteArray::fromBase64(python[4 * k + 2].toLatin1());
            const QString text = python[4 * k + 3];
            if (!knownDifference(file, part.path, QStringLiteral("tree")).isEmpty()) {
                ++explained;
                continue;
            }
            QVERIFY2(type == part.contentType, qPrintable(where + type));
            QVERIFY2((name == none) == part.fileName.isNull()
                         && (name == none || name == part.fileName),
                     qPrintable(where + name + QStringLiteral(" / ") + part.fileName));
            if (part.isLeaf() && !knownDifference(file, part.path, QStringLiteral("body")).isEmpty()) {
                ++explained;
                QVERIFY(payload != part.body);
                continue;
            }
            if (part.isLeaf())
                QVERIFY2(payload == part.body, qPrintable(where + QString::fromLatin1(payload.toHex())));
            if (part.isLeaf() && part.isText()) {
                if (!knownDifference(file, part.path, QStringLiteral("text")).isEmpty()) {
                    ++explained;
                    QVERIFY(text != part.text());
                } else {
                    QVERIFY2(text == part.text(), qPrintable(where + text + QStringLiteral(" / ") + part.text()));
                }
            }
            ++compared;
        }
    }
    qInfo("%d entities agree with Python; %d differences explained", compared, explained);
}

QTEST_GUILESS_MAIN(tst_PythonMessage)
#include "tst_pythonmessage.moc"
