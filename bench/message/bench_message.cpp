// Messages parsed and every part decoded (transfer encoding, and the text of
// text parts in UTF-8), Tarsin against GMime 3 (its parser and data
// wrappers) and Python's email package, on a mix: a text mail, a mail heavy
// with base64 attachments, a digest of 1,000 messages and a deeply nested
// one. Python runs as a separate process that times itself; its figure
// enters the tables through manual timing. BM_Tarsin_Stream1GiB streams a
// 1 GiB message made on the fly and reports the peak resident memory the
// streaming parser added ("peak_MiB").
// GMime first: Qt's keyword macros (signals, slots) break GLib's headers.
#include <gmime/gmime.h>

#include "../benchreport.h"
#include "../../tests/randombytes.h"

#include <tarsin/mimemessage.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Encodes data as base64 in lines of at most 76 characters, each ended by a newline, the last one
// included. The callers rely on that final newline: a boundary line appended next starts on a line
// of its own. 49,152 bytes give 65,536 characters, so 862 full lines and one of 24, 66,399 bytes
// in all.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Room for the text, one newline per full line, and a newline for a shorter last line, so the
    // appends need no new allocation.
    out.reserve(b64.size() + b64.size() / 76 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + '\n';
    return out;
}

// Builds a multipart/alternative mail that says the same text twice: as ISO-8859-1 in
// quoted-printable, then as UTF-8 HTML sent as it is. Parsing it therefore exercises transfer
// decoding and two charsets.
QByteArray textMail()
{
    // The bytes are ISO-8859-1. The literal is split after \xdf because a hex escape takes every
    // hex digit that follows, and the letter e would become part of it.
    QByteArray paragraph = "Gr\xfc\xdf" "e aus K\xf6ln! Dies ist ein ganz gew\xf6hnlicher Absatz "
                           "mit Umlauten, der sich einige Male wiederholt.\n";
    QByteArray plain = paragraph.repeated(40);
    QByteArray qp;
    for (char c : plain) {
        // The cast matters where char is signed: a byte such as 0xFC would otherwise be negative
        // and never reach 0x80. It comes out as =FC. Values from 0x80 up always have two hex
        // digits, so no zero padding is needed. The paragraph holds no '=' that would need
        // escaping, and its newlines stay as line breaks.
        if (uchar(c) >= 0x80)
            qp += '=' + QByteArray::number(uchar(c), 16).toUpper();
        else
            qp += c;
    }
    return "From: =?utf-8?q?J=C3=BCrgen?= <j@example.de>\nTo: a@example.org\n"
           "Subject: =?iso-8859-1?q?Gr=FC=DFe?=\nDate: Mon, 4 Jan 2027 10:00:00 +0100\n"
           "Message-ID: <t1@example.de>\nMIME-Version: 1.0\n"
           "Content-Type: multipart/alternative; boundary=\"alt\"\n\n"
           "--alt\nContent-Type: text/plain; charset=iso-8859-1\n"
           "Content-Transfer-Encoding: quoted-printable\n\n" + qp +
           "\n--alt\nContent-Type: text/html; charset=utf-8\n\n<html><body>" +
           QString::fromLatin1(plain).toUtf8() + "</body></html>\n--alt--\n";
}

// Builds a multipart/mixed mail with a short text and four attachments of 1 MiB before encoding.
// In base64 with its newlines each takes 1,416,501 bytes, so the message comes to about 5.4 MiB,
// nearly all of it transfer encoding.
QByteArray attachmentMail()
{
    QByteArray m = "From: a@example.org\nSubject: files\nMIME-Version: 1.0\n"
                   "Content-Type: multipart/mixed; boundary=\"mix\"\n\n"
                   "--mix\nContent-Type: text/plain; charset=utf-8\n\nSee the attachments.\n";
    for (int i = 0; i < 4; ++i) {
        m += "--mix\nContent-Type: application/octet-stream\n"
             "Content-Disposition: attachment; filename=\"file" + QByteArray::number(i) + ".bin\"\n"
             "Content-Transfer-Encoding: base64\n\n" + base64Lines(TarsinTest::randomBytes(1 << 20, quint32(i + 1)));
    }
    return m + "--mix--\n";
}

// Builds a digest of 1,000 small messages. The empty line straight after each boundary ends an
// empty part header; inside multipart/digest such a part defaults to message/rfc822, so the From
// line that follows is the header of an embedded message and not of the part.
QByteArray digest()
{
    QByteArray m = "From: list@example.org\nSubject: digest\nMIME-Version: 1.0\n"
                   "Content-Type: multipart/digest; boundary=\"dig\"\n\n";
    for (int i = 0; i < 1000; ++i) {
        m += "--dig\n\nFrom: member" + QByteArray::number(i) + "@example.org\n"
             "Subject: message " + QByteArray::number(i) + "\nContent-Type: text/plain\n\n"
             "A short message of the digest, number " + QByteArray::number(i) + ".\n";
    }
    return m + "--dig--\n";
}

// Builds 50 multiparts inside one another. Each round ends with an open boundary line, so the
// Content-Type written by the next round, or by the final return, is the header of that
// multipart's second part. The first part at each level is a small text leaf.
QByteArray deepNesting()
{
    QByteArray m = "From: a@example.org\nSubject: deep\nMIME-Version: 1.0\n";
    QByteArray tail;
    for (int i = 0; i < 50; ++i) {
        const QByteArray b = "level" + QByteArray::number(i);
        m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\n\n--" + b +
             "\nContent-Type: text/plain\n\nleaf at level " + QByteArray::number(i) + "\n--" + b + "\n";
        // Prepending puts the closing lines in the reverse order of opening: level49 closes first,
        // level0 last.
        tail.prepend("--" + b + "--\n");
    }
    return m + "Content-Type: text/plain\n\nthe deepest leaf\n" + tail;
}

// The messages are built on the first call and live until the process ends, so references into the
// map stay valid. main calls this before any benchmark runs, which keeps the building out of the
// timings. The keys also form the benchmark names, the file names given to Python and the names
// looked up in its output, so they must agree everywhere and hold no space.
const std::map<std::string, QByteArray> &mix()
{
    static const std::map<std::string, QByteArray> messages = {
        {"Text", textMail()},
        {"Attachments", attachmentMail()},
        {"Digest", digest()},
        {"Deep", deepNesting()},
    };
    return messages;
}

// Parses the message anew in each iteration and sums the sizes of decoded text and bodies, which
// gives DoNotOptimize a value that depends on the work. Destroying the message falls inside the
// timed loop too. Throughput counts the raw message, not the decoded bytes, so the three libraries
// compare on the same figure.
void tarsinParse(benchmark::State &state, const std::string &name)
{
    const QByteArray &data = mix().at(name);
    for (auto _ : state) {
        const Tarsin::MimeMessage message = Tarsin::parseMimeMessage(data);
        qsizetype size = 0;
        for (const Tarsin::MimePart *part : message.parts()) {
            if (part->isLeaf() && part->isText())
                size += part->text().size();
            size += part->body.size();
        }
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// Walks the tree depth first and adds the decoded size of each leaf to size. Multiparts and
// embedded messages recurse; an embedded message without content is passed over. Parts and
// messages reached through the getters belong to their parent and are not released here.
void gmimeDecode(GMimeObject *object, gsize *size)
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        const int n = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < n; ++i)
            gmimeDecode(g_mime_multipart_get_part(multipart, i), size);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage *inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (inner && g_mime_message_get_mime_part(inner))
            gmimeDecode(g_mime_message_get_mime_part(inner), size);
    } else if (GMIME_IS_PART(object)) {
        // A text part is also a GMimePart, so it must be tested first; otherwise its text would
        // only be transfer-decoded and not converted to UTF-8. The returned string belongs to the
        // caller, and g_free accepts null.
        if (GMIME_IS_TEXT_PART(object)) {
            char *text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
            if (text)
                *size += strlen(text);
            g_free(text);
        } else if (GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(object))) {
            // The null stream throws its input away, so writing to it runs the transfer decoder
            // without the cost of storing the result.
            GMimeStream *sink = g_mime_stream_null_new();
            *size += g_mime_data_wrapper_write_to_stream(content, sink);
            g_object_unref(sink);
        }
    }
}

// Counterpart of tarsinParse: stream, parser and message are created and released in each
// iteration, so their setup and teardown are part of the time.
void gmimeParse(benchmark::State &state, const std::string &name)
{
    const QByteArray &data = mix().at(name);
    for (auto _ : state) {
        GMimeStream *stream = g_mime_stream_mem_new_with_buffer(data.constData(), data.size());
        GMimeParser *parser = g_mime_parser_new_with_stream(stream);
        GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
        gsize size = 0;
        if (message && g_mime_message_get_mime_part(message))
            gmimeDecode(g_mime_message_get_mime_part(message), &size);
        benchmark::DoNotOptimize(size);
        // The parser returns null when it can't build a message, and g_object_unref must not be
        // given null. Parser and stream each carry a reference of their own to drop.
        if (message)
            g_object_unref(message);
        g_object_unref(parser);
        g_object_unref(stream);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// Seconds per parse of each message of the mix by Python, measured once.
const std::map<std::string, double> &pythonSeconds()
{
    static const std::map<std::string, double> seconds = [] {
        std::map<std::string, double> result;
        // Static, so the directory and its files last until the process ends.
        static QTemporaryDir dir;
        QStringList files;
        for (const auto &entry : mix()) {
            const QString path = dir.filePath(QString::fromStdString(entry.first));
            // The file object goes out of scope at the end of each round, which flushes and closes
            // it. The data is therefore on disk before Python starts below.
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(entry.second);
            files << path;
        }
        QProcess python;
        python.start(QStringLiteral(TARSIN_PYTHON3),
                     QStringList{QStringLiteral(TARSIN_PYBENCH_SCRIPT)} + files);
        // Waits up to ten minutes. A failed start, a timeout or a nonzero exit code leaves the map
        // empty, and because the map is static the run is not tried again.
        if (!python.waitForFinished(600000) || python.exitCode() != 0)
            return result;
        for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
            // A result line is a message name, one space and the seconds. Lines with another
            // number of fields are skipped, among them the empty one after the last newline.
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                result[fields[0].toStdString()] = fields[1].toDouble();
        }
        return result;
    }();
    return seconds;
}

// Does no parsing itself: it hands the one measured time to every iteration, which takes effect
// because main registers it with UseManualTime. A name without a figure is reported as an error
// instead of a zero time. The first call runs Python, before the loop starts.
void pythonParse(benchmark::State &state, const std::string &name)
{
    const auto found = pythonSeconds().find(name);
    if (found == pythonSeconds().end()) {
        state.SkipWithError("python3 did not run");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(found->second);
    state.SetBytesProcessed(state.iterations() * mix().at(name).size());
}

// Reads one field of /proc/self/status in KiB. The field name must include its colon: for "VmRSS:"
// and a line "VmRSS:    1234 kB" the rest is trimmed to "1234 kB" and the first word gives 1234.
// Returns -1 where the file can't be opened or has no such line.
long residentKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Counts the decoded bytes and keeps none of them, so that the memory measured is what the parser
// itself holds.
class NullHandler final : public Tarsin::MimeStreamHandler
{
public:
    qint64 bytes = 0;
    void partBegin(const Tarsin::MimePart &) override {}
    void partData(const Tarsin::MimePart &, QByteArrayView data) override { bytes += data.size(); }
    void partEnd(const Tarsin::MimePart &) override {}
};

// A 1 GiB message: a text part and one base64 attachment, fed in 64 KiB
// chunks made on the fly. The peak resident size is reset first (Linux:
// "5" to /proc/self/clear_refs), so the counter is this run's peak.
void BM_Tarsin_Stream1GiB(benchmark::State &state)
{
    const QByteArray head = "From: a@example.org\nSubject: big\nMIME-Version: 1.0\n"
                            "Content-Type: multipart/mixed; boundary=\"big\"\n\n"
                            "--big\nContent-Type: text/plain\n\nA big file follows.\n"
                            "--big\nContent-Type: application/octet-stream\n"
                            "Content-Disposition: attachment; filename=\"big.bin\"\n"
                            "Content-Transfer-Encoding: base64\n\n";
    // 48 KiB is a multiple of three, so the chunk's base64 ends without padding and can be
    // repeated as one continuous body. The chunk is allocated before the baseline is read and so
    // is not counted as added.
    const QByteArray chunk = base64Lines(TarsinTest::randomBytes(48 * 1024, 7)); // 64 KiB of lines
    const qint64 total = qint64(1) << 30;
    long peak = 0;
    long added = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        // The write is buffered and reaches the kernel at the latest here, so the file must be
        // closed before the memory is read. Where the reset isn't possible, VmHWM still covers the
        // earlier benchmarks.
        clear.close();
        const long before = residentKiB("VmRSS:");
        NullHandler handler;
        Tarsin::MimeStreamParser parser(&handler);
        parser.feed(head);
        qint64 fed = head.size();
        // Whole chunks are fed, so the total runs slightly past 1 GiB: 16,172 chunks of 66,399
        // bytes. The figure in fed, not the target, goes into the throughput.
        while (fed < total) {
            parser.feed(chunk);
            fed += chunk.size();
        }
        parser.feed("--big--\n");
        parser.finish();
        benchmark::DoNotOptimize(handler.bytes);
        // Read while the parser still exists, after finish has handled the end of the message.
        peak = residentKiB("VmHWM:");
        added = peak - before;
        bytes = fed;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.counters["added_MiB"] = double(added) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    for (const auto &entry : mix()) {
        const std::string &name = entry.first;
        benchmark::RegisterBenchmark(("BM_Tarsin_" + name).c_str(), tarsinParse, name);
        benchmark::RegisterBenchmark(("BM_GMime_" + name).c_str(), gmimeParse, name);
        benchmark::RegisterBenchmark(("BM_Python_" + name).c_str(), pythonParse, name)->UseManualTime();
    }
    benchmark::RegisterBenchmark("BM_Tarsin_Stream1GiB", BM_Tarsin_Stream1GiB)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // The callback pairs benchmarks by their full names. Google Benchmark appends "/manual_time"
    // to a benchmark that uses manual time, so the Python names need that suffix to be found.
    const int status = TarsinBench::runBenchmarks(argc, argv, [](const TarsinBench::RatioReporter &r) {
        std::vector<TarsinBench::Ratio> gmime, python;
        for (const auto &entry : mix()) {
            gmime.push_back({entry.first + ": Tarsin / GMime", "BM_Tarsin_" + entry.first,
                             "BM_GMime_" + entry.first});
            python.push_back({entry.first + ": Tarsin / Python", "BM_Tarsin_" + entry.first,
                              "BM_Python_" + entry.first + "/manual_time"});
        }
        r.printTable("Parse and decode every part, MB/s of message", gmime);
        r.printTable("Parse and decode every part, MB/s of message", python);
        const auto peak = r.counter("peak_MiB");
        const auto added = r.counter("added_MiB");
        for (const auto &entry : peak) {
            std::printf("\nStreaming a 1 GiB message: peak resident size of the process %.1f MiB,"
                        " %.1f MiB above its size before\n",
                        entry.second, added.count(entry.first) ? added.at(entry.first) : 0.0);
        }
    });
    g_mime_shutdown();
    return status;
}
