// Indexing an mbox: MB/s and messages/s of indexArchive() with JSON lines on
// 1, 2, 4, 8 and all threads (plus the reader thread), the reader alone, the
// peak memory of each run, and Python's mailbox + email (policy.default,
// tests/mailbox/pymailbox_index.py: the same fields) against one thread on
// the same slice of the archive.
//
// The archive is generated at start into a temporary file, 256 MiB or more
// (TARSIN_BENCH_MAILBOX_MIB to change): text mail (plain and
// quoted-printable), list traffic with long References and many
// recipients, legacy charsets (KOI8-R, ISO-8859-1, Shift_JIS, GB2312) in
// encoded words and 8-bit bodies, and mail with base64 attachments. It is
// read from the page cache, so MB/s measure the work, not the disk.
//
//   bench_mailbox [--benchmark_repetitions=3]
//
// Each index run reads the archive through MboxReader's memory map, as the
// tool does.

#include "../benchreport.h"

#include <tarsin/mailbox.h>

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>

#include <sys/resource.h>

#ifdef __GLIBC__
#  include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The runs open the archive again by name, so file must outlive every reader: destroying a
// QTemporaryFile removes it from disk. The byte total is the base of the MB/s figures, and
// BM_Tarsin_Index compares the number of messages it gets with the total kept here.
struct Archive {
    std::unique_ptr<QFile> file;
    qint64 bytes = 0;
    qint64 messages = 0;
};

QByteArray word(QRandomGenerator &random)
{
    static const char *const words[] = {"the", "mail", "archive", "index", "thread", "build", "patch",
                                        "review", "merge", "release", "meeting", "server", "report",
                                        "question", "answer", "budget", "draft", "version", "test"};
    // bounded(n) yields 0 to n - 1, so the index follows the table's size. Adding or removing a
    // word changes the whole generated archive, and figures from before and after are then not
    // comparable.
    return words[random.bounded(int(std::size(words)))];
}

QByteArray sentence(QRandomGenerator &random, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += word(random);
    }
    return out;
}

QByteArray address(QRandomGenerator &random)
{
    return "user" + QByteArray::number(random.bounded(5000)) + "@host" + QByteArray::number(random.bounded(300))
           + ".example.org";
}

QByteArray messageId(QRandomGenerator &random)
{
    // A 64-bit number in base 36 takes at most 13 digits, which keeps the ids short yet
    // practically free of duplicates.
    return "<" + QByteArray::number(random.generate64(), 36) + "." + QByteArray::number(random.bounded(100000))
           + "@mail.example.org>";
}

QByteArray dateLine(QRandomGenerator &random)
{
    static const char *const zones[] = {"+0000", "+0100", "-0500", "+0900", "-0800", "+0530"};
    // Hours run from 10 to 23 and minutes from 10 to 59, so both have two digits without padding.
    // The day stops at 28 and may have one digit.
    return "Date: Mon, " + QByteArray::number(1 + random.bounded(28)) + " Jan 2027 "
           + QByteArray::number(10 + random.bounded(14)) + ":" + QByteArray::number(10 + random.bounded(50))
           + ":00 " + zones[random.bounded(int(std::size(zones)))] + "\n";
}

// Ends after MIME-Version without the blank line that closes a header, so the caller can append
// its own fields and must then write that blank line itself. The subject goes in as it is and must
// hold no line break.
QByteArray commonHeader(QRandomGenerator &random, const QByteArray &subject)
{
    return "From: Person " + QByteArray::number(random.bounded(900)) + " <" + address(random) + ">\nTo: "
           + address(random) + "\nSubject: " + subject + "\n" + dateLine(random) + "Message-ID: "
           + messageId(random) + "\nMIME-Version: 1.0\n";
}

QByteArray textMail(QRandomGenerator &random)
{
    QByteArray m = commonHeader(random, sentence(random, 6));
    const int lines = 20 + random.bounded(80);
    if (random.bounded(2)) {
        m += "Content-Type: text/plain; charset=us-ascii\nContent-Transfer-Encoding: 7bit\n\n";
        for (int i = 0; i < lines; ++i)
            m += sentence(random, 8 + random.bounded(6)) + "\n";
    } else {
        m += "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n";
        // The escapes decode to "café naïve €". An escape is exactly two hex digits, so the line
        // number after =AC is plain text: =AC12 gives the euro sign followed by 12.
        for (int i = 0; i < lines; ++i)
            m += sentence(random, 6) + " caf=C3=A9 na=C3=AFve =E2=82=AC" + QByteArray::number(i) + "\n";
    }
    return m;
}

QByteArray listMail(QRandomGenerator &random)
{
    QByteArray m = commonHeader(random, "Re: [dev-list] " + sentence(random, 5));
    m += "Cc: ";
    const int cc = 3 + random.bounded(25);
    // Each recipient after the first starts on a new line with a space, which makes it a
    // continuation of the Cc field. With 3 to 27 recipients the field spans as many lines.
    for (int i = 0; i < cc; ++i)
        m += (i ? ",\n " : "") + QByteArray("\"Member ") + QByteArray::number(i) + "\" <" + address(random) + ">";
    m += "\nIn-Reply-To: " + messageId(random) + "\nReferences:";
    // 20 to 149 ids, each on its own folded line, so the reader and the parser meet header fields
    // of several kilobytes.
    const int references = 20 + random.bounded(130);
    for (int i = 0; i < references; ++i)
        m += "\n " + messageId(random);
    m += "\nList-Id: Development <dev.lists.example.org>\nList-Unsubscribe: <mailto:dev-leave@lists.example.org>\n"
         "Sender: dev-bounces@lists.example.org\nReply-To: dev@lists.example.org\n"
         "Content-Type: text/plain; charset=utf-8; format=flowed\n\n";
    const int lines = 30 + random.bounded(100);
    // The space before the line break marks a soft break in format=flowed text. Every fourth line,
    // starting with the first, is a quoted one.
    for (int i = 0; i < lines; ++i)
        m += (i % 4 == 0 ? "> " : "") + sentence(random, 10) + " \n";
    return m;
}

QByteArray legacyMail(QRandomGenerator &random)
{
    // The subject is a ready encoded word, while the text is UTF-16 and gets converted to charset
    // for the body. The two may differ: the shift_jis entry has an ISO-2022-JP subject.
    struct Legacy {
        const char *charset;
        const char *subject;
        const char16_t *text;
    };
    static const Legacy legacies[] = {
        {"koi8-r", "=?KOI8-R?B?8NLJ18XUIMnaIO3P08vX2Q==?=", u"Привет из Москвы, как дела у вас сегодня?"},
        {"iso-8859-1", "=?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?=", u"Grüße aus Köln, schöne Tage und Käse für alle."},
        {"shift_jis", "=?ISO-2022-JP?B?GyRCJEckRCRHJDckRyQ3GyhC?=", u"日本語のテキストです。会議は明日の午後です。"},
        {"gb2312", "=?GB2312?B?xOO6w6OsysC95w==?=", u"你好，世界。我们明天开会讨论这个问题。"},
    };
    const Legacy &legacy = legacies[random.bounded(int(std::size(legacies)))];
    // The header is built here rather than by commonHeader() because the sender's name has to be
    // an encoded word in the legacy charset too.
    QByteArray m = "From: =?" + QByteArray(legacy.charset) + "?Q?Sender?= <" + address(random) + ">\nTo: "
                   + address(random) + "\nSubject: " + legacy.subject + "\n" + dateLine(random)
                   + "Message-ID: " + messageId(random) + "\nMIME-Version: 1.0\nContent-Type: text/plain; charset="
                   + legacy.charset + "\nContent-Transfer-Encoding: 8bit\n\n";
    QStringEncoder encoder(legacy.charset);
    // The text is converted once and the resulting bytes are repeated for every line, so the body
    // is raw 8-bit data in the declared charset.
    const QByteArray line = encoder(QStringView(legacy.text));
    const int lines = 20 + random.bounded(60);
    for (int i = 0; i < lines; ++i)
        m += line + "\n";
    return m;
}

QByteArray attachmentMail(QRandomGenerator &random)
{
    QByteArray m = commonHeader(random, "Report " + sentence(random, 3));
    m += "Content-Type: multipart/mixed; boundary=\"=_part_boundary\"\n\n--=_part_boundary\n"
         "Content-Type: text/plain; charset=utf-8\n\nSee the attached file.\n" + sentence(random, 30) + "\n";
    const int files = 1 + random.bounded(2);
    for (int f = 0; f < files; ++f) {
        // 30,000 to 929,999 bytes per file. With one or two files, a single such mail can exceed 2
        // MiB once encoded.
        QByteArray payload(30000 + random.bounded(900000), Qt::Uninitialized);
        for (qsizetype i = 0; i + 8 <= payload.size(); i += 8) {
            const quint64 v = random.generate64();
            memcpy(payload.data() + i, &v, 8);
        }
        QByteArray encoded = payload.toBase64();
        // The two names differ on purpose of form: name is plain ASCII, while filename* is
        // percent-encoded UTF-8 on a folded line and decodes to "Bericht März 0.pdf" for the first
        // file.
        m += "--=_part_boundary\nContent-Type: application/pdf; name=\"report-" + QByteArray::number(f)
             + ".pdf\"\nContent-Transfer-Encoding: base64\nContent-Disposition: attachment;\n"
               " filename*=UTF-8''Bericht%20M%C3%A4rz%20" + QByteArray::number(f) + ".pdf\n\n";
        // mid() stops at the end of the data, so the last line is simply shorter. 30,000 bytes
        // become 40,000 characters: 526 lines of 76 and one of 24. The base64 alphabet has neither
        // "-" nor a space, so no line can look like the boundary or a "From " line.
        for (qsizetype i = 0; i < encoded.size(); i += 76)
            m += encoded.mid(i, 76) + "\n";
    }
    m += "--=_part_boundary--\n";
    return m;
}

const Archive &archive()
{
    // Generated on the first call and kept until the program exits, so all runs read the same
    // file.
    static const Archive generated = [] {
        Archive a;
        // An unset or non-numeric variable reads as 0 and, like a negative value, selects the
        // default.
        const qint64 mib = qEnvironmentVariableIntValue("TARSIN_BENCH_MAILBOX_MIB");
        const qint64 target = (mib > 0 ? mib : 256) << 20;
        // TARSIN_BENCH_MAILBOX_FILE keeps the archive at that path (for
        // profiling the tool on it), written anew on each run.
        const QString keep = qEnvironmentVariable("TARSIN_BENCH_MAILBOX_FILE");
        if (keep.isEmpty()) {
            auto temporary = std::make_unique<QTemporaryFile>();
            temporary->open();
            a.file = std::move(temporary);
        } else {
            a.file = std::make_unique<QFile>(keep);
            a.file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        QRandomGenerator random(2027);
        QByteArray buffer;
        // The total grows only when the buffer is written, so the size is checked in steps of a
        // little over 8 MiB. The default target takes at most 32 such steps, and a target of 1 MiB
        // still gives an archive of more than 8 MiB.
        while (a.bytes < target) {
            QByteArray message;
            // Shares by number of messages: 55% text, 25% list, 12% legacy and 8% attachments. By
            // size the attachments weigh far more, as each holds at least 40,000 characters of
            // base64.
            const int pick = random.bounded(100);
            if (pick < 55)
                message = textMail(random);
            else if (pick < 80)
                message = listMail(random);
            else if (pick < 92)
                message = legacyMail(random);
            else
                message = attachmentMail(random);
            buffer += "From " + address(random) + " Mon Jan  4 10:00:00 2027\n";
            // Quoting has to come before the message joins the buffer, since the separator line
            // just added must stay unquoted. The "From:" field is no separator, having a colon
            // where that has a space.
            buffer += Tarsin::MboxWriter::quoteFromLines(message, Tarsin::MboxReader::Mboxo);
            buffer += "\n";
            ++a.messages;
            if (buffer.size() > (8 << 20)) {
                a.file->write(buffer);
                a.bytes += buffer.size();
                buffer.clear();
            }
        }
        a.file->write(buffer);
        a.bytes += buffer.size();
        // The file stays open here while readers open it by name, so data still in QFile's buffer
        // would be missing for them.
        a.file->flush();
        std::fprintf(stderr, "archive: %.1f MiB, %lld messages\n", a.bytes / 1048576.0, a.messages);
        return a;
    }();
    return generated;
}

// The first messages of the archive up to about bytes, for Python.
const Archive &slice()
{
    static const Archive cut = [] {
        Archive s;
        const qint64 mib = qEnvironmentVariableIntValue("TARSIN_BENCH_MAILBOX_SLICE_MIB");
        const qint64 limit = (mib > 0 ? mib : 32) << 20;
        auto temporary = std::make_unique<QTemporaryFile>();
        temporary->open();
        s.file = std::move(temporary);
        Tarsin::MboxReader reader(archive().file->fileName());
        Tarsin::ArchiveMessage message;
        QFile source(archive().file->fileName());
        source.open(QIODevice::ReadOnly);
        // The limit is checked before each message, so the slice holds whole messages and the last
        // one may pass the limit. A smaller archive is copied to its end.
        while (s.bytes < limit && reader.readNext(&message)) {
            // The raw bytes are copied by offset and size through a second handle, which leaves
            // the reader's own position alone.
            source.seek(message.offset);
            s.file->write(source.read(message.size));
            s.bytes += message.size;
            ++s.messages;
        }
        s.file->flush();
        return s;
    }();
    return cut;
}

// Memory in use now, in MiB: resident (VmRSS, Linux; 0 elsewhere) and the
// heap in use (glibc's mallinfo2, 0 elsewhere). The runs sample both as
// they go and report the largest.
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line such as "VmRSS:  204800 kB" gives 200.0: stod() skips the blanks and stops before
        // the unit. If the file cannot be opened, the loop body never runs.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// User and system time of the whole process, all threads.
double processCpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double heapMiB()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are not part of uordblks, so hblkhd adds them.
    return double(info.uordblks + info.hblkhd) / 1048576.0;
#else
    return 0;
#endif
}

void BM_Tarsin_Index(benchmark::State &state, const Archive *(*which)(), int threads)
{
    // This call may generate the archive, so it stands before the timed loop and before the first
    // CPU reading.
    const Archive &a = *which();
    qint64 lines = 0;
    double peakResident = 0;
    double peakHeap = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        Tarsin::MboxReader reader(a.file->fileName());
        reader.setMemoryMapped(true);
        Tarsin::IndexOptions options;
        options.threads = threads;
        qint64 jsonBytes = 0;
        Tarsin::indexArchive(reader, [&](const Tarsin::MessageIndex &, const QByteArray &json) {
            jsonBytes += json.size();
            // Sampling costs time, hence only every 512th message; shorter peaks can be missed.
            // The count runs on across iterations, so with 300 messages per pass the first sample
            // falls in the second pass. The counters have no lock, so the callback must not run on
            // two threads at once.
            if (++lines % 512 == 0) {
                peakResident = std::max(peakResident, residentMiB());
                peakHeap = std::max(peakHeap, heapMiB());
            }
            return true;
        }, options);
        benchmark::DoNotOptimize(jsonBytes);
    }
    state.SetBytesProcessed(state.iterations() * a.bytes);
    state.counters["msgs_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    // CPU time of all threads: with the wall time it shows whether more
    // threads waste work, whatever else runs on the machine.
    state.counters["cpu_MBps"] = double(state.iterations() * a.bytes) / 1e6
                                 / std::max(processCpuSeconds() - cpuBefore, 1e-9);
    state.counters["peak_rss_MiB"] = peakResident;
    state.counters["peak_heap_MiB"] = peakHeap;
    // Catches repeated messages as well as missing ones, so a wrong split cannot pass as a good
    // rate.
    if (lines != state.iterations() * a.messages)
        state.SkipWithError("messages lost");
}

void BM_Tarsin_Split(benchmark::State &state)
{
    const Archive &a = archive();
    qint64 messages = 0;
    for (auto _ : state) {
        Tarsin::MboxReader reader(a.file->fileName());
        reader.setMemoryMapped(true);
        Tarsin::ArchiveMessage message;
        // Nothing is done with the messages but counting, so this rate bounds what indexing can
        // reach with a single reader.
        while (reader.readNext(&message))
            ++messages;
    }
    state.SetBytesProcessed(state.iterations() * a.bytes);
    state.counters["msgs_per_s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}

void BM_Python_Index(benchmark::State &state)
{
    const Archive &s = slice();
    for (auto _ : state) {
        QProcess python;
        // Discarding the output keeps QProcess from collecting all of the script's lines in
        // memory.
        python.setStandardOutputFile(QProcess::nullDevice());
        python.start(QStringLiteral(TARSIN_PYTHON3),
                     {QStringLiteral(TARSIN_PYMAILBOX_SCRIPT), s.file->fileName()});
        // -1 turns off the default limit of 30 seconds, which a large slice could exceed. The time
        // measured includes starting the interpreter.
        if (!python.waitForStarted() || !python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
    state.counters["msgs_per_s"] =
        benchmark::Counter(double(state.iterations() * s.messages), benchmark::Counter::kIsRate);
}

// Passed as functions, so registering a benchmark generates nothing; the archive is built when a
// run first needs it.
const Archive *wholeArchive() { return &archive(); }
const Archive *sliceArchive() { return &slice(); }

std::string threadsName(int threads)
{
    return "BM_Tarsin_Index/threads:" + std::to_string(threads);
}

// The name the reporter knows a run by.
std::string runName(const std::string &name)
{
    // Google Benchmark appends these parts for MinTime(1.0) and UseRealTime(). Changing either in
    // main() without this suffix makes the lookups miss their runs.
    return name + "/min_time:1.000/real_time";
}

} // namespace

int main(int argc, char **argv)
{
    const int all = qMax(1, QThread::idealThreadCount());
    std::vector<int> counts = {1, 2, 4, 8};
    // Avoids registering a count twice. With 16 threads the list is 1, 2, 4, 8, 16; with 6 it is
    // 1, 2, 4, 8, 6.
    if (all != 1 && all != 2 && all != 4 && all != 8)
        counts.push_back(all);
    for (const int n : counts) {
        benchmark::RegisterBenchmark(threadsName(n).c_str(), BM_Tarsin_Index, wholeArchive, n)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("BM_Tarsin_Split", BM_Tarsin_Split)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_Tarsin_IndexSlice/threads:1", BM_Tarsin_Index, sliceArchive, 1)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
    // A fixed iteration count replaces MinTime here, so the name ends in /iterations:1/real_time
    // and does not go through runName().
    benchmark::RegisterBenchmark("BM_Python_IndexSlice", BM_Python_Index)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    return TarsinBench::runBenchmarks(argc, argv, [&](const TarsinBench::RatioReporter &r) {
        r.printTable("Index, one thread, MB/s of mbox (same slice)",
                     {{"Tarsin / Python mailbox+email", runName("BM_Tarsin_IndexSlice/threads:1"),
                       "BM_Python_IndexSlice/iterations:1/real_time"}});
        const auto &rates = r.mbPerSecond();
        const auto messages = r.counter("msgs_per_s");
        const auto peaks = r.counter("peak_rss_MiB");
        const auto heaps = r.counter("peak_heap_MiB");
        const auto cpu = r.counter("cpu_MBps");
        const std::string oneName = runName(threadsName(1));
        // Both efficiencies are relative to the run on one thread; if a filter left it out, there
        // is no base and the table is skipped.
        const auto one = rates.find(oneName);
        if (one == rates.end())
            return;
        std::printf("\n%-8s %9s %11s %11s %9s %12s %8s %9s\n", "threads", "MB/s", "messages/s",
                    "efficiency", "CPU MB/s", "CPU efficiency", "RSS MiB", "heap MiB");
        for (const int n : counts) {
            const std::string name = runName(threadsName(n));
            const auto rate = rates.find(name);
            if (rate == rates.end())
                continue;
            // If one thread makes 200 MB/s and four make 600, the efficiency is 600 / 4 / 200 =
            // 0.75. CPU efficiency is not divided by n, because CPU time already adds up all
            // threads: 190 against 200 CPU MB/s gives 0.95.
            std::printf("%-8d %9.1f %11.0f %11.2f %9.1f %12.2f %8.0f %9.1f\n", n, rate->second,
                        messages.at(name), rate->second / n / one->second, cpu.at(name),
                        cpu.at(name) / cpu.at(oneName), peaks.at(name), heaps.at(name));
        }
        std::fflush(stdout);
    });
}
