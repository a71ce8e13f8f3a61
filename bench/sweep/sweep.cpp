// A sweep of the public functions over input sizes from 1 KiB to 64 MiB, in
// the shapes that cost a parser most (hostile input) and in ordinary ones:
// for each function and shape, the CPU time of one call at each size, the
// exponent of time against size (least squares over 64 KiB and up: 1.0 is
// linear, 2.0 quadratic), and the peak heap of one call at 16 MiB as a
// multiple of the input, beyond what its result holds (the result's own
// size in a column of its own). Not run in CI: a full sweep takes minutes.
//
//   sweep [FILTER] [--max-mib N]
//
// FILTER keeps the rows whose name holds it. A size whose call takes longer
// than 8 s ends its row (a "+" marks the exponent of such a row: time grows
// at least that fast). Inputs count in bytes: UTF-16 text two a unit.

#include <tarsin/codecs.h>
#include <tarsin/mimeparameters.h>
#include <tarsin/velcharsets.h>
#include <tarsin/velemailaddress.h>
#include <tarsin/velencodingprober.h>

#include "../../tests/countingallocator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

using Input = std::variant<QByteArray, QString>;

// Size in bytes of the input as made, which may differ from the size asked for. A QString counts
// two bytes per UTF-16 unit.
qint64 bytesOf(const Input &input)
{
    if (const auto *b = std::get_if<QByteArray>(&input))
        return b->size();
    return std::get<QString>(input).size() * 2;
}

// One line of the table. make builds an input of about the given number of bytes. call runs the
// function once; with a null scope it only runs it, and held may then be null too, as in the
// timing loop.
struct Row {
    std::string name;
    std::function<Input(qsizetype bytes)> make;
    // One call; returns the bytes its result holds is not asked: the heap
    // counter sees what stays alive while the result lives.
    std::function<void(const Input &, CountingAllocator::Scope *, long long *held)> call;
};

// CPU time of the whole process, all threads together. Time spent waiting or taken by other
// processes is not in it.
double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Repeats text to size bytes (of its own unit).
QByteArray repeated(QByteArrayView unit, qsizetype size)
{
    // Appends whole units until size is reached, then cuts the excess, so the last unit may be
    // incomplete: 12 bytes repeated to 1,024 make 86 units, cut by 8 bytes. The reserve covers the
    // overshoot. An empty unit would never end the loop.
    QByteArray out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    out.truncate(size);
    return out;
}

// Like repeated, but bytes is halved first because a UTF-16 unit takes two: 1,024 bytes ask for
// 512 units.
QString repeatedText(QStringView unit, qsizetype bytes)
{
    const qsizetype units = bytes / 2;
    QString out;
    out.reserve(units + unit.size());
    while (out.size() < units)
        out += unit;
    out.truncate(units);
    return out;
}

QByteArray randomBytes(qsizetype size)
{
    // Four spare bytes make the whole 32-bit words cover size when it isn't a multiple of four: 13
    // bytes give a buffer of 17, of which four words fill 16. The unfilled rest is cut off. The
    // fixed seed makes every run see the same input.
    QByteArray out(size + 4, Qt::Uninitialized);
    QRandomGenerator random(29);
    random.fillRange(reinterpret_cast<quint32 *>(out.data()), out.size() / 4);
    out.truncate(size);
    return out;
}

// Adds the size of the result's type to a volatile, so that each call ends in a load and a store
// the compiler must emit. The heap data of the result is not read.
template <typename R>
void keep(const R &result)
{
    static volatile qsizetype sink;
    sink = sink + qsizetype(sizeof(result));
}

// A row of a function of bytes, or of text.
template <typename F>
Row bytesRow(std::string name, std::function<QByteArray(qsizetype)> make, F f)
{
    // make and f are copied into the closures, so the row can outlive the arguments. The variant
    // always holds the type that call asks for, because make and call are built together here.
    return {std::move(name), [make](qsizetype n) { return Input(make(n)); },
            [f](const Input &in, CountingAllocator::Scope *scope, long long *held) {
                // kept must be read while result is alive, since it is the heap still allocated at
                // that moment. What f held only in its own locals has been freed by then and shows
                // in the peak alone. The result is destroyed at the end of the closure, inside the
                // timed call.
                const auto result = f(std::get<QByteArray>(in));
                if (scope)
                    *held = (long long)scope->kept();
                keep(result);
            }};
}

template <typename F>
Row textRow(std::string name, std::function<QString(qsizetype)> make, F f)
{
    return {std::move(name), [make](qsizetype n) { return Input(make(n)); },
            [f](const Input &in, CountingAllocator::Scope *scope, long long *held) {
                const auto result = f(std::get<QString>(in));
                if (scope)
                    *held = (long long)scope->kept();
                keep(result);
            }};
}

// Captures the pointer, not the text, so unit must outlive the row; the callers pass string
// literals. The length is found by the terminating null.
std::function<QByteArray(qsizetype)> bytesOfUnit(const char *unit)
{
    return [unit](qsizetype n) { return repeated(unit, n); };
}

// Converts the unit once, outside the closure, so its size is counted in UTF-16 units and not in
// UTF-8 bytes.
std::function<QString(qsizetype)> textOfUnit(const char *utf8)
{
    const QString unit = QString::fromUtf8(utf8);
    return [unit](qsizetype n) { return repeatedText(unit, n); };
}

std::vector<Row> rows()
{
    using namespace Tarsin;
    using namespace VelEmailAddress;
    std::vector<Row> r;
    const auto random = [](qsizetype n) { return randomBytes(n); };

    // Codecs
    r.push_back(bytesRow("base64Encode, random", random, [](const QByteArray &in) { return base64Encode(in); }));
    r.push_back(bytesRow("base64Decode, random bytes", random, [](const QByteArray &in) { return base64Decode(in); }));
    r.push_back(bytesRow("base64Decode, '=' only", bytesOfUnit("="), [](const QByteArray &in) { return base64Decode(in); }));
    // Three quarters of n random bytes encode to about n characters: 768 bytes for 1,024. Any line
    // ends come on top, which is one reason the sweep measures the real size of each input.
    r.push_back(bytesRow("base64Decode, lines", [](qsizetype n) { return base64Encode(randomBytes(n * 3 / 4)); },
                         [](const QByteArray &in) { return base64Decode(in); }));
    r.push_back(bytesRow("quotedPrintableEncode, random", random,
                         [](const QByteArray &in) { return quotedPrintableEncode(in, false); }));
    r.push_back(bytesRow("quotedPrintableDecode, '=' only", bytesOfUnit("="),
                         [](const QByteArray &in) { return quotedPrintableDecode(in); }));
    // A soft line break decodes to nothing, so the whole input collapses to almost no output.
    r.push_back(bytesRow("quotedPrintableDecode, soft breaks", bytesOfUnit("=\r\n"),
                         [](const QByteArray &in) { return quotedPrintableDecode(in); }));
    // Neither "=G" nor "=4=" is a valid escape, so the decoder meets an error at every '='.
    r.push_back(bytesRow("quotedPrintableDecode, broken escapes", bytesOfUnit("=G=4"),
                         [](const QByteArray &in) { return quotedPrintableDecode(in); }));
    r.push_back(bytesRow("uudecode, begin lines", bytesOfUnit("begin 644 x\n"),
                         [](const QByteArray &in) { return uudecode(in); }));
    r.push_back(bytesRow("uudecode, random", random, [](const QByteArray &in) { return uudecode(in); }));
    r.push_back(bytesRow("base45Decode, bad characters", bytesOfUnit("a~"),
                         [](const QByteArray &in) { return base45Decode(in); }));
    r.push_back(bytesRow("yencDecode, random", random, [](const QByteArray &in) { return yencDecode(in); }));
    r.push_back(bytesRow("yencDecode, =ybegin lines", bytesOfUnit("=ybegin line=128 size=1 name=x\r\n"),
                         [](const QByteArray &in) { return yencDecode(in); }));
    // Only the name is set; the other fields keep their defaults.
    r.push_back(bytesRow("yencEncode, random", random, [](const QByteArray &in) {
        YencInfo fields;
        fields.name = "x";
        return yencEncode(in, fields);
    }));
    // feed gets the whole input at once, and finish adds whatever the encoder still held back, so
    // the two together are the complete output.
    r.push_back(bytesRow("ChunkEncoder quoted-printable, one chunk", random, [](const QByteArray &in) {
        ChunkEncoder e(Codec::codecForName("quoted-printable"));
        QByteArray out = e.feed(in);
        out += e.finish();
        return out;
    }));
    r.push_back(bytesRow("ChunkDecoder base64, one chunk of noise", bytesOfUnit("!"), [](const QByteArray &in) {
        ChunkDecoder d(Codec::codecForName("base64"));
        QByteArray out = d.feed(in);
        out += d.finish();
        return out;
    }));

    // Header words
    const auto decodeBytes = [](const QByteArray &in) { return decodeRFC2047String(in); };
    // Each unit opens an encoded word that is never closed by "?=". A decoder that searched to the
    // end of the input from every opening would take quadratic time.
    r.push_back(bytesRow("decodeRFC2047String, unclosed words", bytesOfUnit("=?a?b?c "), decodeBytes));
    r.push_back(bytesRow("decodeRFC2047String, '=?' only", bytesOfUnit("=?"), decodeBytes));
    r.push_back(bytesRow("decodeRFC2047String, words", bytesOfUnit("=?UTF-8?B?w6k=?= "), decodeBytes));
    r.push_back(bytesRow("decodeRFC2047String, unknown charsets", bytesOfUnit("=?x-none?q?a?= "), decodeBytes));
    // Alternates encoded words with plain non-ASCII text, so the decoder has to change between the
    // two throughout.
    r.push_back(textRow("decodeRFC2047String (text), words", textOfUnit("=?UTF-8?Q?=C3=A9?= é "),
                        [](const QString &in) { return decodeRFC2047String(QStringView(in)); }));
    r.push_back(bytesRow("unfoldHeaderValue, folds", bytesOfUnit("\r\n "),
                         [](const QByteArray &in) { return unfoldHeaderValue(QByteArrayView(in)); }));
    r.push_back(textRow("unfoldHeaderValue (text), folds", textOfUnit("\n\t"),
                        [](const QString &in) { return unfoldHeaderValue(QStringView(in)); }));
    r.push_back(textRow("encodeRFC2047String, non-ASCII words", textOfUnit("Grüße aus Köln "),
                        [](const QString &in) { return encodeRFC2047String(in, "UTF-8"); }));
    r.push_back(textRow("encodeRFC2047Header, one-letter words", textOfUnit("a "),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject"); }));
    r.push_back(textRow("encodeRFC2047Header, one-letter non-ASCII", textOfUnit("é "),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject"); }));
    r.push_back(textRow("encodeRFC2047Header, non-ASCII words", textOfUnit("Grüße aus Köln "),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject"); }));
    r.push_back(textRow("encodeRFC2047Header, windows-1251", textOfUnit("Привет из Москвы "),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject", "windows-1251"); }));
    r.push_back(textRow("encodeRFC2047Header, ISO-2022-JP", textOfUnit("東京の天気 "),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject", "ISO-2022-JP"); }));
    // Without a single space the input is one word, so the encoder can't break lines between words
    // and has to split inside it.
    r.push_back(textRow("encodeRFC2047Header, one long word", textOfUnit("é"),
                        [](const QString &in) { return encodeRFC2047Header(in, "Subject"); }));
    r.push_back(textRow("encodeRFC2047AddressHeader, named mailboxes", textOfUnit("Jörg Müller <j@x.org>, "),
                        [](const QString &in) { return encodeRFC2047AddressHeader(in, "To"); }));
    // Comments that open and never close, one level per UTF-16 unit: 1 KiB of input is 512 levels
    // deep and 16 MiB over eight million. A parser that recursed for each level would run out of
    // stack.
    r.push_back(textRow("encodeRFC2047AddressHeader, nested comments", textOfUnit("(("),
                        [](const QString &in) { return encodeRFC2047AddressHeader(in, "To"); }));

    // MIME parameters
    const auto parse = [](const QByteArray &in) { return parseMimeHeaderValue(in); };
    // Each of the n / 8 repetitions takes seven bytes to open a comment and one to close it, so
    // all comments close at the end. For n = 1,024 that is 128 levels and, with the five fixed
    // characters, 1,029 bytes.
    r.push_back(bytesRow("parseMimeHeaderValue, nested comments", [](qsizetype n) {
        return "t/x" + QByteArray("; a=x (").repeated(int(n / 8)) + QByteArray(")").repeated(int(n / 8)) + " y";
    }, parse));
    // Numbering in base 36 gives every parameter a different name: p0 to pz, then p10 and on. A
    // parser that compared each new name with all earlier ones would be quadratic here. The loop
    // stops after a whole parameter; 1,024 bytes hold exactly 150 of them.
    r.push_back(bytesRow("parseMimeHeaderValue, a million parameters", [](qsizetype n) {
        QByteArray out("text/plain");
        for (int i = 0; out.size() < n; ++i)
            out += "; p" + QByteArray::number(i, 36) + "=v";
        return out;
    }, parse));
    // Numbered sections of one parameter, highest number first, so they have to be put in order
    // before joining. For n = 1,024 the numbers run from 85 down to 1 and the value is only 596
    // bytes long, which the fit allows for by using the real size.
    r.push_back(bytesRow("parseMimeHeaderValue, sections in reverse", [](qsizetype n) {
        QByteArray out("attachment");
        for (int i = int(n / 12); i > 0; --i)
            out += ";f*" + QByteArray::number(i) + "=x";
        return out;
    }, parse));
    r.push_back(bytesRow("parseMimeHeaderValue, ';' only", bytesOfUnit(";"), parse));
    // The quote of every second unit closes the string opened by the one before it, so the parser
    // keeps moving in and out of quoted text.
    r.push_back(bytesRow("parseMimeHeaderValue, quotes", bytesOfUnit("a=\""), parse));
    // The input is the parameter's value alone. Its non-ASCII characters can't stand in a plain
    // quoted string and call for the percent-encoded form of RFC 2231.
    r.push_back(textRow("formatMimeHeaderValue, RFC 2231 value", textOfUnit("ä b€"), [](const QString &in) {
        MimeHeaderValue value;
        value.type = QStringLiteral("attachment");
        value.setParameter(QStringLiteral("filename"), in);
        return formatMimeHeaderValue(value);
    }));
    // The quote and the backslash each need a backslash before them in a quoted string, so half of
    // the characters are escaped.
    r.push_back(textRow("formatMimeHeaderValue, quoted value", textOfUnit("a \"b\\"), [](const QString &in) {
        MimeHeaderValue value;
        value.type = QStringLiteral("attachment");
        value.setParameter(QStringLiteral("filename"), in);
        return formatMimeHeaderValue(value);
    }));

    // Entities
    r.push_back(textRow("resolveEntities, entities", textOfUnit("&eacute;&#233;&amp"),
                        [](const QString &in) { return VelCharsets::resolveEntities(in); }));
    // Every character could start an entity and none does. Scanning from each '&' to the end of
    // the text would be quadratic.
    r.push_back(textRow("resolveEntities, '&' only", textOfUnit("&"),
                        [](const QString &in) { return VelCharsets::resolveEntities(in); }));

    // Addresses
    const auto list = [](const char *unit) { return textOfUnit(unit); };
    r.push_back(textRow("splitAddressList, named mailboxes", list("Joe <j@x.org>, "),
                        [](const QString &in) { return splitAddressList(in); }));
    r.push_back(textRow("splitAddressList, quotes", list("\"a,"),
                        [](const QString &in) { return splitAddressList(in); }));
    r.push_back(textRow("splitAddressList, nested comments", list("(("),
                        [](const QString &in) { return splitAddressList(in); }));
    // The address is appended inside the timed call, so the copy of the input counts in the row's
    // time and heap. The three output strings are locals of the lambda and are gone before the
    // held size is read; they show in the peak only.
    r.push_back(textRow("splitAddress, long name", list("Jo "), [](const QString &in) {
        QString name, spec, comment;
        return splitAddress(in + QStringLiteral(" <a@b.c>"), name, spec, comment);
    }));
    r.push_back(textRow("isValidAddress, long local part", list("a."),
                        [](const QString &in) { return isValidAddress(in + QStringLiteral("a@b.c")); }));
    r.push_back(textRow("isValidAddressList, many", list("a@b.c, "), [](const QString &in) {
        QString bad;
        return isValidAddressList(in, bad);
    }));
    r.push_back(textRow("isValidSimpleAddress, long", list("a"),
                        [](const QString &in) { return isValidSimpleAddress(in + QStringLiteral("@b.c")); }));
    r.push_back(textRow("extractEmailAddress, '<' only", list("<"),
                        [](const QString &in) { return extractEmailAddress(in); }));
    // The first mailbox already holds an answer, so this row shows how much of the remaining list
    // is still processed.
    r.push_back(textRow("firstEmailAddress, many", list("Joe <j@x.org>, "),
                        [](const QString &in) { return firstEmailAddress(in); }));
    r.push_back(textRow("extractEmailAddressAndName, long name", list("Jo "), [](const QString &in) {
        QString mail, name;
        return extractEmailAddressAndName(in + QStringLiteral(" <a@b.c>"), mail, name);
    }));
    r.push_back(textRow("compareEmail, long", list("Jo "), [](const QString &in) {
        return compareEmail(in + QStringLiteral(" <a@b.c>"), QStringLiteral("a@b.c"), true);
    }));
    r.push_back(textRow("normalizedAddress, long name", list("Jo, "), [](const QString &in) {
        return normalizedAddress(in, QStringLiteral("a@b.c"), QString());
    }));
    r.push_back(textRow("quoteNameIfNecessary, specials", list("a,\""),
                        [](const QString &in) { return quoteNameIfNecessary(in); }));
    // Each unit ends in a dot, so the domain is a long chain of labels. Where the cut falls inside
    // a label, "de" joins what is left of it: 512 units hold 36 whole labels and "xn--bche", so
    // the last label becomes "xn--bchede".
    r.push_back(textRow("fromIdn, long domain", list("xn--bcher-kva."),
                        [](const QString &in) { return fromIdn(QStringLiteral("a@") + in + QStringLiteral("de")); }));
    r.push_back(textRow("toIdn, long domain", list("bücher."),
                        [](const QString &in) { return toIdn(QStringLiteral("a@") + in + QStringLiteral("de")); }));
    r.push_back(textRow("normalizeAddressesAndDecodeIdn, many", list("Joe <j@xn--bcher-kva.de>, "),
                        [](const QString &in) { return normalizeAddressesAndDecodeIdn(in); }));
    r.push_back(textRow("normalizeAddressesAndEncodeIdn, many", list("Joe <j@bücher.de>, "),
                        [](const QString &in) { return normalizeAddressesAndEncodeIdn(in); }));
    r.push_back(textRow("encodeMailtoUrl, long name", list("Jö "),
                        [](const QString &in) { return encodeMailtoUrl(in + QStringLiteral("<a@b.c>")); }));
    // Building the QUrl is part of the timed call, so Qt's own URL parsing counts in this row.
    r.push_back(textRow("decodeMailtoUrl, long", list("a%40"),
                        [](const QString &in) { return decodeMailtoUrl(QUrl(QStringLiteral("mailto:") + in)); }));
    r.push_back(bytesRow("parseAddressHeader, named mailboxes", bytesOfUnit("Joe Doe <joe@example.org>, "),
                         [](const QByteArray &in) { return parseAddressHeader(QByteArrayView(in)); }));
    // One byte per level here, so the nesting is twice as deep as in the text rows of the same
    // size.
    r.push_back(bytesRow("parseAddressHeader, nested comments", bytesOfUnit("(("),
                         [](const QByteArray &in) { return parseAddressHeader(QByteArrayView(in)); }));
    r.push_back(bytesRow("parseAddressHeader, commas", bytesOfUnit(","),
                         [](const QByteArray &in) { return parseAddressHeader(QByteArrayView(in)); }));
    // The backslash at the end of each unit escapes the quote that starts the next one, so the
    // first quoted string stays open to the end of the input.
    r.push_back(textRow("parseAddressHeader (text), quotes", list("\"a\\"),
                        [](const QString &in) { return parseAddressHeader(QStringView(in)); }));

    // The encoding prober, fed the whole input at once
    r.push_back(bytesRow("VelEncodingProber Universal, random", random, [](const QByteArray &in) {
        VelEncodingProber prober(VelEncodingProber::Universal);
        prober.feed(in);
        return prober.confidence();
    }));
    r.push_back(bytesRow("VelEncodingProber Universal, escapes", bytesOfUnit("\x1b$B"), [](const QByteArray &in) {
        VelEncodingProber prober(VelEncodingProber::Universal);
        prober.feed(in);
        return prober.confidence();
    }));
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Discards Qt's messages, so that a function that warns about bad input neither writes into
    // the table nor has the printing counted in its time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::string filter;
    qint64 maxBytes = 64ll << 20;
    for (int i = 1; i < argc; ++i) {
        // Takes the next argument as its value and steps over it: "--max-mib 4" gives 4,194,304
        // bytes. As the last argument, with no value after it, it is taken as the filter. Of
        // several filters the last one counts.
        if (std::strcmp(argv[i], "--max-mib") == 0 && i + 1 < argc)
            maxBytes = std::atoll(argv[++i]) << 20;
        else
            filter = argv[i];
    }
    // Must be in ascending order: the loop stops at the first size above the limit, and after a
    // size that took too long. The first entry fills the "1K us" column.
    const qint64 sizes[] = {1 << 10, 8 << 10, 64 << 10, 512 << 10, 4 << 20, 16 << 20, 64 << 20};
    // Has to be one of the sizes above, or the memory column would never be filled.
    constexpr qint64 memorySize = 16 << 20;
    constexpr double budget = 8.0;

    std::printf("%-48s %8s %8s %8s %7s %9s %9s\n", "function, shape", "1K us", "64K ms", "top s",
                "top MiB", "exponent", "mem x");
    for (const Row &row : rows()) {
        if (!filter.empty() && row.name.find(filter) == std::string::npos)
            continue;
        std::vector<std::pair<double, double>> points; // log size, log time
        double t1k = 0, t64k = 0, top = 0, topSize = 0;
        // A negative value means not measured and prints as "-".
        double memory = -1, held = 0;
        bool cut = false;
        for (const qint64 size : sizes) {
            if (size > maxBytes)
                break;
            // Built before the clock starts, so making the input is not timed.
            const Input input = row.make(size);
            const qint64 bytes = bytesOf(input);
            // Repeat small calls to 20 ms; take the best of the rounds.
            double best = 1e300;
            const int rounds = size <= (4 << 20) ? 3 : 1;
            // A round repeats the call until 20 ms are spent or 100,000 calls are made, then
            // divides. A call of 5 us runs about 4,000 times, one of 30 ms once. The smallest
            // average of the rounds is the one least disturbed by other load.
            for (int round = 0; round < rounds; ++round) {
                int calls = 0;
                const double start = cpuSeconds();
                double spent = 0;
                do {
                    row.call(input, nullptr, nullptr);
                    ++calls;
                    spent = cpuSeconds() - start;
                } while (spent < 0.02 && calls < 100000);
                best = std::min(best, spent / calls);
            }
            if (size == sizes[0])
                t1k = best;
            if (size == (64 << 10))
                t64k = best;
            // Smaller sizes stay out of the fit, because fixed costs per call would flatten the
            // slope there.
            if (size >= (64 << 10))
                points.emplace_back(std::log(double(bytes)), std::log(best));
            top = best;
            topSize = double(bytes);
            // A separate call, outside the timing. The peak includes the result, so the result's
            // share is subtracted: 48 MiB at the peak with 16 MiB held, for 16 MiB of input, gives
            // 2.00 and 1.00. The step comes before the budget check, so a row that ends at 16 MiB
            // still gets its figure.
            if (size == memorySize && CountingAllocator::isActive()) {
                CountingAllocator::Scope scope;
                long long resultHeld = 0;
                row.call(input, &scope, &resultHeld);
                memory = double((long long)scope.peak() - resultHeld) / double(bytes);
                held = double(resultHeld) / double(bytes);
            }
            // The slow size has already been added to the points and counts in the fit. The row is
            // marked as cut only when a larger size was left to run.
            if (best > budget) {
                cut = size != sizes[std::size(sizes) - 1];
                break;
            }
        }
        double exponent = 0;
        // One point has no spread in size, and the division below would be zero by zero. With
        // fewer than two points the exponent stays 0.
        if (points.size() >= 2) {
            double mx = 0, my = 0;
            for (const auto &p : points) {
                mx += p.first;
                my += p.second;
            }
            mx /= double(points.size());
            my /= double(points.size());
            // Slope of the least-squares line through the logarithms. If 64 KiB takes 1 ms, then 8
            // ms at 512 KiB gives 1.0, and 64 ms gives 2.0, since 64 is 8 squared.
            double sxy = 0, sxx = 0;
            for (const auto &p : points) {
                sxy += (p.first - mx) * (p.second - my);
                sxx += (p.first - mx) * (p.first - mx);
            }
            exponent = sxy / sxx;
        }
        char mem[32] = "-";
        if (memory >= 0)
            std::snprintf(mem, sizeof mem, "%.2f+%.2f", memory, held);
        std::printf("%-48s %8.1f %8.2f %8.3f %7.0f %8.2f%s %9s\n", row.name.c_str(), t1k * 1e6,
                    t64k * 1e3, top, topSize / double(1 << 20), exponent, cut ? "+" : " ", mem);
        // Shows each row as soon as it is done, even when the output goes to a file or a pipe and
        // is buffered in blocks.
        std::fflush(stdout);
    }
    std::printf("\nexponent: fit of log time over log size from 64 KiB up (+: a size took over %.0f s, "
                "the sweep stopped there)\nmem x: peak heap of one call at 16 MiB beyond its result, "
                "over the input, + the result's own size over the input\n",
                budget);
    return 0;
}
