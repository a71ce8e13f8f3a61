// Cross-check with GMime 3 (its parser and data wrappers, public API only)
// on the fixture messages: the same entities in depth-first order, the same
// content types, file names and decoded bytes, except for the differences
// listed with their reasons in knownDifference().

// GMime first: Qt's keyword macros (signals, slots) break GLib's headers.
#include <gmime/gmime.h>

#include <tarsin/mimemessage.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace Tarsin;

namespace {

struct Entity {
    QString type;
    QString fileName; // null when none
    QByteArray body;  // decoded; leaves only
    bool leaf;
};

void walk(GMimeObject *object, QList<Entity> *out)
{
    Entity e;
    GMimeContentType *type = g_mime_object_get_content_type(object);
    char *mimeType = g_mime_content_type_get_mime_type(type); // ours to free
    e.type = QString::fromUtf8(mimeType).toLower();
    g_free(mimeType);
    e.leaf = false;
    if (GMIME_IS_PART(object)) {
        e.leaf = true;
        const char *name = g_mime_part_get_filename(GMIME_PART(object));
        if (name)
            e.fileName = QString::fromUtf8(name);
        if (GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(object))) {
            GByteArray *bytes = g_byte_array_new();
            GMimeStream *sink = g_mime_stream_mem_new_with_byte_array(bytes);
            g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(sink), FALSE);
            g_mime_data_wrapper_write_to_stream(content, sink);
            e.body = QByteArray(reinterpret_cast<const char *>(bytes->data), int(bytes->len));
            g_object_unref(sink);
            g_byte_array_free(bytes, TRUE);
        }
    }
    out->append(e);
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
            walk(g_mime_multipart_get_part(multipart, i), out);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage *inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (inner && g_mime_message_get_mime_part(inner))
            walk(g_mime_message_get_mime_part(inner), out);
    }
}

QList<Entity> gmimeEntities(const QByteArray &data)
{
    QList<Entity> out;
    GMimeStream *stream = g_mime_stream_mem_new_with_buffer(data.constData(), data.size());
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    if (message && g_mime_message_get_mime_part(message))
        walk(g_mime_message_get_mime_part(message), &out);
    if (message)
        g_object_unref(message);
    g_object_unref(parser);
    g_object_unref(stream);
    return out;
}

// The reason GMime differs for this file (and entity, and field), or empty.
QString knownDifference(const QString &file, const QString &path, const QString &field)
{
    // GMime drops an escape cut off at the end ("=4"); we keep it as it
    // stood, as RFC 2045 section 6.7 suggests and Python does.
    if (file == QLatin1StringView("bad-encodings.eml") && path == QLatin1StringView("2")
        && field == QLatin1StringView("body"))
        return QStringLiteral("broken escape at the end kept");
    // In a multipart that the input ends without closing, GMime keeps the
    // last line end in the last part; we take it for the line end of the
    // missing boundary line, as Python does.
    if (file == QLatin1StringView("broken-boundaries.eml") && path == QLatin1StringView("2")
        && field == QLatin1StringView("body"))
        return QStringLiteral("last line end of an unclosed multipart");
    // A multipart without a boundary parameter: GMime keeps an empty
    // multipart and drops its body; we keep the body as one leaf, so that
    // nothing is lost (problem MissingBoundaryParameter).
    if (file == QLatin1StringView("no-boundary-param.eml") && field == QLatin1StringView("body"))
        return QStringLiteral("multipart without boundary kept as a leaf");
    return {};
}

} // namespace

class tst_GMimeMessage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_mime_init(); }
    void cleanupTestCase() { g_mime_shutdown(); }
    void fixtures_data();
    void fixtures();
};

void tst_GMimeMessage::fixtures_data()
{
    QTest::addColumn<QString>("file");
    const QDir data(QStringLiteral(TARSIN_TEST_DATA));
    for (const QString &file : data.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
        QTest::newRow(file.toLatin1().constData()) << file;
}

void tst_GMimeMessage::fixtures()
{
    QFETCH(QString, file);
    QFile f(QStringLiteral(TARSIN_TEST_DATA "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    const MimeMessage message = parseMimeMessage(data);
    const QList<const MimePart *> ours = message.parts();
    const QList<Entity> theirs = gmimeEntities(data);
    if (!knownDifference(file, QString(), QStringLiteral("tree")).isEmpty())
        QSKIP(qPrintable(knownDifference(file, QString(), QStringLiteral("tree"))));
    QCOMPARE(theirs.size(), ours.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const MimePart &part = *ours[i];
        const Entity &e = theirs[i];
        QCOMPARE(e.type, part.contentType);
        QCOMPARE(e.fileName, part.fileName);
        if (!knownDifference(file, part.path, QStringLiteral("body")).isEmpty())
            QVERIFY(e.body != part.body); // still a difference, and still explained
        else if (part.isLeaf())
            QVERIFY2(e.body == part.body, qPrintable(part.path + QStringLiteral(": ") + QString::fromLatin1(e.body.toHex())));
    }
}

QTEST_GUILESS_MAIN(tst_GMimeMessage)
#include "tst_gmimemessage.moc"
