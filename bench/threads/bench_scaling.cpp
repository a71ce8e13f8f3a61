// How the one-shot calls of the public API scale over threads: codecs,
// header words, entities and the encoding catalogue, addresses and the
// encoding prober. Each call runs on 1, 2, 4 and 8 threads and on as many
// threads as the machine has cores, all at once, each thread on data of its
// own (made by the thread itself before the clock starts, so no two threads
// share a byte of input or output).
//
// After the runs a table gives, for every call, the speed of one thread among
// N relative to the speed of a thread alone (1.00 is perfect scaling). Calls
// that share nothing between threads lose only what the machine itself loses
// with more busy cores (shared caches, memory bandwidth, clock, neighbours on
// a virtual machine); the compute-bound calls (base64Decode, the prober) show
// how much that is in the same run. A call well below them writes something
// that all threads share: a reference count, a lock, a counter.
//
// The threads are workers of the benchmark's own (see Workers) that run
// rounds of about 10 ms at once; a run's figure is its wall-clock
// throughput, and a second table gives the throughput per second of CPU
// time, which tells threads that slow each other down from threads that
// other programs keep off their cores. A QCoreApplication exists, as in an
// application, so the translated texts go through Qt's translator lookup.
// A last table gives the peak heap use of one call of each as a multiple of
// its input (malloc() is counted only then, while the workers rest; see
// tests/countingallocator.h).
// On a shared machine repeat the runs; the tables then use the medians:
//   bench_scaling --benchmark_repetitions=3 --benchmark_min_time=0.2

#include <tarsin/codecs.h>
#include <tarsin/mimeparameters.h>
#include <tarsin/velcharsets.h>
#include <tarsin/velemailaddress.h>
#include <tarsin/velencodingprober.h>

#include "../../tests/randombytes.h"
#include "../benchreport.h"
#include "../encodedwords.h"
#include "../../tests/countingallocator.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringEncoder>
#include <QtCore/QUrl>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using TarsinTest::randomBytes;

using TarsinBench::bWord;
using TarsinBench::qWord;

// One pass of a call over one thread's data.
struct Pass {
    qint64 bytes = 0;          // input bytes a pass reads
    qint64 largest = 0;        // bytes of its largest input (UTF-16 counts two a unit)
    std::function<void()> run; // the calls of one pass
};

struct Call {
    std::string name;
    std::function<Pass()> make; // runs in the measuring thread
};

// Sums the sizes of a list of inputs.
template<class List>
qint64 totalSize(const List &list)
{
    qint64 bytes = 0;
    for (const auto &item : list)
        bytes += item.size();
    return bytes;
}

// A pass that calls f on every item of list.
template<class List, class F>
Pass overItems(List list, F f)
{
    Pass pass;
    pass.bytes = totalSize(list);
    for (const auto &item : list)
        pass.largest = std::max<qint64>(pass.largest, qint64(item.size() * sizeof(*item.data())));
    pass.run = [list = std::move(list), f] {
        for (const auto &item : list)
            f(item);
    };
    return pass;
}

// ---- inputs ----

const char *const asciiWords[] = {
    "Re:", "Fwd:", "weekly", "sync", "notes", "budget", "draft", "v2", "call", "today",
    "[team]", "build", "green", "again", "release", "plan", "review", "please", "thanks", "#812",
};
const char *const utf8Phrases[] = {
    "Schöne Grüße", "Straße gesperrt", "À bientôt", "Déjà vu", "Ζωή και χαρά", "Ölçüm raporu",
    "東京の天気", "北京欢迎你", "Дорогой друг", "Fußball heute", "Česká pošta", "Ärger im Büro",
};
const char *const latin1Phrases[] = {
    "Crème brûlée", "Où est la gare?", "Müller & Söhne", "Año nuevo", "Tête-à-tête",
    "Blåbær og fløde", "Große Änderung", "Élève modèle",
};
const char *const cyrillicPhrases[] = {
    "Счёт на оплату", "Встреча в пятницу", "Отчёт за квартал", "Добро пожаловать",
    "Новости недели", "Проверка связи", "Привет из Москвы", "Заказ отправлен",
};

template<std::size_t N>
const char *pick(QRandomGenerator &random, const char *const (&table)[N])
{
    return table[random.bounded(int(N))];
}

QByteArray asciiText(QRandomGenerator &random, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += pick(random, asciiWords);
    }
    return out;
}

QByteArray cyrillicWord(const char *utf8)
{
    QStringEncoder encoder("windows-1251");
    return "=?windows-1251?B?" + QByteArray(encoder.encode(QString::fromUtf8(utf8))).toBase64()
           + "?=";
}

enum class HeaderKind { Utf8B, Latin1Q, Cyrillic, Plain, Mixed };

// 200 header values of one kind: a few ASCII words around one to three
// encoded words, or plain ASCII subjects.
QList<QByteArray> headerValues(HeaderKind kind)
{
    QRandomGenerator random(2231);
    QList<QByteArray> values;
    for (int i = 0; i < 200; ++i) {
        HeaderKind k = kind;
        if (kind == HeaderKind::Mixed)
            k = HeaderKind(i % 4);
        QByteArray value = asciiText(random, 1 + random.bounded(3));
        const int words = 1 + random.bounded(3);
        for (int w = 0; w < words && k != HeaderKind::Plain; ++w) {
            value += ' ';
            if (k == HeaderKind::Utf8B)
                value += bWord(pick(random, utf8Phrases));
            else if (k == HeaderKind::Latin1Q)
                value += qWord(pick(random, latin1Phrases));
            else
                value += cyrillicWord(pick(random, cyrillicPhrases));
        }
        if (k == HeaderKind::Plain)
            value += ' ' + asciiText(random, 4 + random.bounded(6));
        values.append(value);
    }
    return values;
}

// Mail-like text: lines of words, about a fifth of them non-ASCII (UTF-8).
QByteArray mailText(qsizetype size)
{
    QRandomGenerator random(1521);
    QByteArray text;
    while (text.size() < size) {
        QByteArray line;
        while (line.size() < 60) {
            line += random.bounded(5) == 0 ? pick(random, utf8Phrases) : pick(random, asciiWords);
            line += ' ';
        }
        text += line + "\r\n";
    }
    text.truncate(size);
    return text;
}

// uuencode (POSIX), 45 bytes a line.
QByteArray uuencoded(const QByteArray &data)
{
    auto put = [](int six) { return char(six ? six + 32 : '`'); };
    QByteArray out = "begin 644 data.bin\n";
    for (qsizetype at = 0; at < data.size(); at += 45) {
        const qsizetype n = qMin<qsizetype>(45, data.size() - at);
        out += put(int(n));
        for (qsizetype i = 0; i < n; i += 3) {
            uchar b[3] = {};
            for (qsizetype k = 0; k < 3 && i + k < n; ++k)
                b[k] = uchar(data[at + i + k]);
            out += put(b[0] >> 2);
            out += put(((b[0] & 3) << 4) | (b[1] >> 4));
            out += put(((b[1] & 15) << 2) | (b[2] >> 6));
            out += put(b[2] & 63);
        }
        out += '\n';
    }
    return out + "`\nend\n";
}

// Base45 (RFC 9285 section 4).
QByteArray base45Encoded(const QByteArray &data)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    QByteArray out;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        int n = uchar(data[i]) * 256 + uchar(data[i + 1]);
        for (int k = 0; k < 3; ++k) {
            out += alphabet[n % 45];
            n /= 45;
        }
    }
    return out;
}

QString htmlText()
{
    QString text;
    for (int i = 0; i < 100; ++i) {
        text += QStringLiteral("Caf&eacute; &amp; cr&egrave;me &lt;b&gt;&#233;t&#xE9;&lt;/b&gt; "
                               "&copy; 2024 &nbsp;&euro;&#8364; plain words &unknown; & more\n");
    }
    return text;
}

// Address lists of five addresses in the common forms.
QList<QString> addressLists()
{
    const QString forms[] = {
        QStringLiteral("jane.doe@example.org"),
        QStringLiteral("Joe Smith <joe.smith@mail.example.com>"),
        QStringLiteral("\"Miller, Ann\" <ann.miller@lists.example.net>"),
        QStringLiteral("peter@xn--bcher-kva.de (Peter P.)"),
        QString::fromUtf8(bWord("Jörg Müller")) + QStringLiteral(" <joerg@example.de>"),
        QString::fromUtf8(qWord("François Côté")) + QStringLiteral(" <fc@example.fr>"),
        QStringLiteral("\"Zoë Renée\" <zoe@bücher.example>"),
    };
    QList<QString> lists;
    for (int i = 0; i < 40; ++i) {
        QStringList list;
        for (int k = 0; k < 5; ++k)
            list.append(forms[(i + 3 * k) % std::size(forms)]);
        lists.append(list.join(QStringLiteral(", ")));
    }
    return lists;
}

// Single addresses, the entries of addressLists().
QList<QString> addresses()
{
    QList<QString> all;
    for (const QString &list : addressLists())
        all += VelEmailAddress::splitAddressList(list);
    return all;
}

QByteArray proberSample(const char *file, qsizetype size)
{
    QFile in(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(file));
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", file);
    const QByteArray sample = in.readAll();
    QByteArray text;
    while (text.size() < size)
        text += sample;
    text.truncate(size);
    return text;
}

// ---- the calls ----

template<class T>
void keep(T &&value)
{
    benchmark::DoNotOptimize(value);
}

Pass proberPass(VelEncodingProber::ProberType type, const char *file, qsizetype size)
{
    Pass pass;
    const QByteArray text = proberSample(file, size);
    pass.bytes = text.size();
    pass.largest = text.size();
    pass.run = [text, type] {
        VelEncodingProber prober(type);
        for (qsizetype at = 0; at < text.size() && prober.state() == VelEncodingProber::Searching;
             at += 4096)
            prober.feed(QByteArrayView(text).sliced(at, qMin<qsizetype>(4096, text.size() - at)));
        keep(prober.confidence());
    };
    return pass;
}

Pass headerPass(HeaderKind kind, bool withUsedCharset)
{
    return overItems(headerValues(kind), [withUsedCharset](const QByteArray &value) {
        QByteArray used;
        keep(Tarsin::decodeRFC2047String(value, withUsedCharset ? &used : nullptr));
    });
}

std::vector<Call> calls()
{
    using namespace Tarsin;
    using namespace VelEmailAddress;
    std::vector<Call> c;
    auto add = [&c](std::string name, std::function<Pass()> make) {
        c.push_back({std::move(name), std::move(make)});
    };

    // Codecs
    add("base64Encode 256 KiB", [] {
        return overItems(QList<QByteArray>{randomBytes(256 << 10, 1)},
                         [](const QByteArray &in) { keep(base64Encode(in)); });
    });
    add("base64Decode 256 KiB", [] {
        return overItems(QList<QByteArray>{base64Encode(randomBytes(192 << 10, 2))},
                         [](const QByteArray &in) { keep(base64Decode(in)); });
    });
    add("quotedPrintableEncode 64 KiB", [] {
        return overItems(QList<QByteArray>{mailText(64 << 10)},
                         [](const QByteArray &in) { keep(quotedPrintableEncode(in, false)); });
    });
    add("quotedPrintableDecode 64 KiB", [] {
        return overItems(QList<QByteArray>{quotedPrintableEncode(mailText(48 << 10), false)},
                         [](const QByteArray &in) { keep(quotedPrintableDecode(in)); });
    });
    add("uudecode 64 KiB", [] {
        return overItems(QList<QByteArray>{uuencoded(randomBytes(45 << 10, 3))},
                         [](const QByteArray &in) { keep(uudecode(in)); });
    });
    add("base45Decode 16 KiB", [] {
        return overItems(QList<QByteArray>{base45Encoded(randomBytes(10 << 10, 4))},
                         [](const QByteArray &in) { keep(base45Decode(in)); });
    });
    add("yencEncode 64 KiB", [] {
        return overItems(QList<QByteArray>{randomBytes(64 << 10, 5)}, [](const QByteArray &in) {
            YencInfo fields;
            fields.name = "data.bin";
            keep(yencEncode(in, fields));
        });
    });
    add("yencDecode 64 KiB", [] {
        YencInfo fields;
        fields.name = "data.bin";
        return overItems(QList<QByteArray>{yencEncode(randomBytes(60 << 10, 6), fields)},
                         [](const QByteArray &in) { keep(yencDecode(in)); });
    });

    // Header words
    add("decodeRFC2047String, UTF-8 B words", [] { return headerPass(HeaderKind::Utf8B, false); });
    add("decodeRFC2047String, ISO-8859-1 Q words",
        [] { return headerPass(HeaderKind::Latin1Q, false); });
    add("decodeRFC2047String, windows-1251 B words",
        [] { return headerPass(HeaderKind::Cyrillic, false); });
    add("decodeRFC2047String, plain text without words",
        [] { return headerPass(HeaderKind::Plain, false); });
    add("decodeRFC2047String, mixed, used charset",
        [] { return headerPass(HeaderKind::Mixed, true); });
    add("decodeRFC2047String, text form, mixed", [] {
        QList<QString> values;
        for (const QByteArray &value : headerValues(HeaderKind::Mixed))
            values.append(QString::fromUtf8(value));
        return overItems(values, [](const QString &value) { keep(decodeRFC2047String(value)); });
    });
    auto encodePass = [](const char *charset, const char *const *phrases, int count) {
        QList<QString> texts;
        for (int i = 0; i < 200; ++i)
            texts.append(QStringLiteral("Re: ") + QString::fromUtf8(phrases[i % count])
                         + QStringLiteral(" (draft)"));
        const QByteArray cs(charset);
        return overItems(texts, [cs](const QString &text) { keep(encodeRFC2047String(text, cs)); });
    };
    add("encodeRFC2047String, UTF-8", [encodePass] {
        return encodePass("UTF-8", utf8Phrases, int(std::size(utf8Phrases)));
    });
    add("encodeRFC2047String, ISO-8859-1", [encodePass] {
        return encodePass("ISO-8859-1", latin1Phrases, int(std::size(latin1Phrases)));
    });
    add("encodeRFC2047String, windows-1251", [encodePass] {
        return encodePass("windows-1251", cyrillicPhrases, int(std::size(cyrillicPhrases)));
    });
    auto headerPassFor = [](const char *charset, const char *const *phrases, int count) {
        QList<QString> texts;
        for (int i = 0; i < 100; ++i) {
            QString text = QStringLiteral("Re: ");
            for (int k = 0; k < 6; ++k)
                text += QString::fromUtf8(phrases[(i + k) % count]) + u' ';
            texts.append(text);
        }
        const QByteArray cs(charset);
        return overItems(texts, [cs](const QString &text) {
            keep(encodeRFC2047Header(text, "Subject", cs));
        });
    };
    add("encodeRFC2047Header, UTF-8", [headerPassFor] {
        return headerPassFor("UTF-8", utf8Phrases, int(std::size(utf8Phrases)));
    });
    add("encodeRFC2047Header, windows-1251", [headerPassFor] {
        return headerPassFor("windows-1251", cyrillicPhrases, int(std::size(cyrillicPhrases)));
    });
    add("unfoldHeaderValue", [] {
        QList<QByteArray> values;
        for (const QByteArray &value : headerValues(HeaderKind::Mixed))
            values.append(QByteArray(value).replace(' ', "\r\n "));
        return overItems(values, [](const QByteArray &value) { keep(unfoldHeaderValue(value)); });
    });
    add("parseMimeHeaderValue", [] {
        QStringEncoder cp1251("windows-1251");
        const QByteArray cyrillic =
            QByteArray(cp1251.encode(QString::fromUtf8(cyrillicPhrases[0]))).toPercentEncoding();
        QList<QByteArray> values;
        for (int i = 0; i < 50; ++i) {
            values.append("text/plain; charset=\"utf-8\"; format=flowed");
            values.append("attachment; filename*0*=UTF-8''" + QByteArray("Gr\xC3\xBC\xC3\x9F").toPercentEncoding()
                          + "; filename*1=e.txt; size=" + QByteArray::number(1000 + i));
            values.append("attachment; filename*=windows-1251''" + cyrillic + ".pdf");
            values.append("inline; filename=\"" + bWord(utf8Phrases[i % std::size(utf8Phrases)])
                          + ".txt\"");
        }
        return overItems(values, [](const QByteArray &value) { keep(parseMimeHeaderValue(value)); });
    });
    add("formatMimeHeaderValue", [] {
        QList<QString> names;
        for (const char *phrase : utf8Phrases)
            names.append(QString::fromUtf8(phrase) + QStringLiteral(".pdf"));
        return overItems(names, [](const QString &name) {
            MimeHeaderValue value;
            value.type = QStringLiteral("attachment");
            value.setParameter(QStringLiteral("filename"), name);
            keep(formatMimeHeaderValue(value));
        });
    });

    // Entities and the encoding catalogue
    add("resolveEntities", [] {
        return overItems(QList<QString>{htmlText()},
                         [](const QString &text) { keep(VelCharsets::resolveEntities(text)); });
    });
    add("fromEntity", [] {
        QList<QString> names;
        for (const char *name : {"amp", "eacute", "nbsp", "#233", "#xE9", "euro", "copy",
                                 "unknown", "&#8364", "szlig", "Omega", "hellip"})
            names.append(QString::fromLatin1(name));
        return overItems(names, [](const QString &name) { keep(VelCharsets::fromEntity(name)); });
    });
    add("toEntity", [] {
        return overItems(QList<QString>{QString::fromUtf8("Grüße aus Köln, 東京 €")},
                         [](const QString &text) {
                             for (const QChar ch : text)
                                 keep(VelCharsets::toEntity(ch));
                         });
    });
    add("descriptionForEncoding", [] {
        return overItems(VelCharsets::charsets()->availableEncodingNames(), [](const QString &name) {
            keep(VelCharsets::charsets()->descriptionForEncoding(name));
        });
    });
    add("encodingForName", [] {
        return overItems(VelCharsets::charsets()->descriptiveEncodingNames(),
                         [](const QString &name) {
                             keep(VelCharsets::charsets()->encodingForName(name));
                         });
    });
    add("encodingsByScript", [] {
        return overItems(QList<QString>{QStringLiteral("x")},
                         [](const QString &) { keep(VelCharsets::charsets()->encodingsByScript()); });
    });

    // Addresses
    add("splitAddressList", [] {
        return overItems(addressLists(), [](const QString &list) { keep(splitAddressList(list)); });
    });
    add("splitAddress", [] {
        return overItems(addresses(), [](const QString &address) {
            QString name, spec, comment;
            keep(splitAddress(address, name, spec, comment));
        });
    });
    add("isValidAddress", [] {
        return overItems(addresses(), [](const QString &address) { keep(isValidAddress(address)); });
    });
    add("isValidAddressList", [] {
        return overItems(addressLists(), [](const QString &list) {
            QString bad;
            keep(isValidAddressList(list, bad));
        });
    });
    add("isValidSimpleAddress", [] {
        QList<QString> specs;
        for (const QString &address : addresses())
            specs.append(extractEmailAddress(address));
        return overItems(specs, [](const QString &spec) { keep(isValidSimpleAddress(spec)); });
    });
    add("extractEmailAddress", [] {
        return overItems(addresses(), [](const QString &address) {
            keep(extractEmailAddress(address));
        });
    });
    add("firstEmailAddress", [] {
        return overItems(addressLists(), [](const QString &list) { keep(firstEmailAddress(list)); });
    });
    add("extractEmailAddressAndName", [] {
        return overItems(addresses(), [](const QString &address) {
            QString mail, name;
            keep(extractEmailAddressAndName(address, mail, name));
        });
    });
    add("compareEmail", [] {
        return overItems(addresses(), [](const QString &address) {
            keep(compareEmail(address, QStringLiteral("Joe Smith <joe.smith@mail.example.com>"),
                              true));
        });
    });
    add("quoteNameIfNecessary", [] {
        return overItems(QList<QString>{QStringLiteral("Joe Smith"), QStringLiteral("Smith, Joe"),
                                        QString::fromUtf8("Jörg Müller"), QStringLiteral("a.b")},
                         [](const QString &name) { keep(quoteNameIfNecessary(name)); });
    });
    add("normalizedAddress", [] {
        return overItems(addresses(), [](const QString &address) {
            keep(normalizedAddress(address, QStringLiteral("joe@example.org"),
                                   QStringLiteral("work")));
        });
    });
    add("fromIdn", [] {
        return overItems(QList<QString>{QStringLiteral("peter@xn--bcher-kva.de"),
                                        QStringLiteral("a@xn--mller-kva.example")},
                         [](const QString &spec) { keep(fromIdn(spec)); });
    });
    add("toIdn", [] {
        return overItems(QList<QString>{QString::fromUtf8("peter@bücher.de"),
                                        QString::fromUtf8("a@müller.example")},
                         [](const QString &spec) { keep(toIdn(spec)); });
    });
    add("normalizeAddressesAndDecodeIdn, 200 addresses", [] {
        return overItems(addressLists(), [](const QString &list) {
            keep(normalizeAddressesAndDecodeIdn(list));
        });
    });
    add("normalizeAddressesAndEncodeIdn, 200 addresses", [] {
        return overItems(addressLists(), [](const QString &list) {
            keep(normalizeAddressesAndEncodeIdn(list));
        });
    });
    add("parseAddressHeader", [] {
        QList<QByteArray> lists;
        for (const QString &list : addressLists())
            lists.append(list.toUtf8());
        return overItems(lists, [](const QByteArray &list) { keep(parseAddressHeader(list)); });
    });
    add("encodeRFC2047AddressHeader", [] {
        return overItems(addressLists(), [](const QString &list) {
            keep(encodeRFC2047AddressHeader(list, "To"));
        });
    });
    add("encodeMailtoUrl", [] {
        return overItems(addresses(), [](const QString &address) { keep(encodeMailtoUrl(address)); });
    });
    add("decodeMailtoUrl", [] {
        QList<QString> urls;
        for (const QString &address : addresses())
            urls.append(encodeMailtoUrl(address).toString());
        return overItems(urls, [](const QString &url) { keep(decodeMailtoUrl(QUrl(url))); });
    });
    add("emailParseResultToString", [] {
        return overItems(QList<QString>{QStringLiteral("x")}, [](const QString &) {
            for (int r = 0; r <= VelEmailAddress::NoDot; ++r)
                keep(emailParseResultToString(EmailParseResult(r)));
        });
    });

    // The encoding prober: a fresh prober per text, fed in 4 KiB chunks.
    add("VelEncodingProber Universal, 10 KiB Russian", [] {
        return proberPass(VelEncodingProber::Universal, "sbcs-ru.windows-1251.txt", 10 << 10);
    });
    add("VelEncodingProber Universal, 10 KiB Japanese", [] {
        return proberPass(VelEncodingProber::Universal, "mbcs-ja.shift_jis.txt", 10 << 10);
    });
    add("VelEncodingProber Cyrillic, 10 KiB", [] {
        return proberPass(VelEncodingProber::Cyrillic, "sbcs-ru.koi8-r.txt", 10 << 10);
    });
    add("VelEncodingProber Unicode, 10 KiB", [] {
        return proberPass(VelEncodingProber::Unicode, "unicode-ru.utf-8", 10 << 10);
    });
    add("proberTypeForName", [] {
        return overItems(QList<QString>{QStringLiteral("Cyrillic"), QStringLiteral("Japanese"),
                                        QStringLiteral("none")},
                         [](const QString &name) {
                             keep(VelEncodingProber::proberTypeForName(name));
                         });
    });
    return c;
}

// N worker threads, none of them the benchmark's own, each with a Pass of its
// own (made by the worker), running rounds of passes on command. A worker
// frees only what it allocated. (Google Benchmark's own threads would not
// do: the main thread is one of them and, after every run, frees small
// blocks that the others allocated; glibc's per-thread cache then hands
// those blocks to the main thread's next allocations, amid another thread's
// live ones, so that two threads write one cache line.)
class Workers
{
public:
    Workers(int count, const std::function<Pass()> &make)
    {
        m_workers.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            m_workers.emplace_back(new Worker);
        for (auto &worker : m_workers)
            worker->thread = std::thread([this, w = worker.get(), make] { work(*w, make); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ready == int(m_workers.size()); });
    }

    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        for (auto &worker : m_workers)
            worker->thread.join();
    }

    qint64 bytesPerPass() const { return m_workers.front()->pass.bytes; }
    int count() const { return int(m_workers.size()); }

    struct Round {
        double wallSeconds = 0; // mean over the workers
        double cpuSeconds = 0;  // sum over the workers
    };

    // Every worker runs `passes` passes, all at once.
    Round run(int passes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_passes = passes;
        m_done = 0;
        ++m_round;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done == int(m_workers.size()); });
        Round round;
        for (const auto &worker : m_workers) {
            round.wallSeconds += worker->wallSeconds / double(m_workers.size());
            round.cpuSeconds += worker->cpuSeconds;
        }
        return round;
    }

private:
    struct Worker {
        std::thread thread;
        Pass pass;
        double wallSeconds = 0;
        double cpuSeconds = 0;
    };

    static double threadCpuSeconds()
    {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    void work(Worker &worker, const std::function<Pass()> &make)
    {
        worker.pass = make();
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_ready;
        m_changed.notify_all();
        for (int seen = 0;;) {
            m_changed.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit)
                break;
            seen = m_round;
            const int passes = m_passes;
            lock.unlock();
            const double cpuStart = threadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < passes; ++i)
                worker.pass.run();
            worker.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worker.cpuSeconds = threadCpuSeconds() - cpuStart;
            lock.lock();
            ++m_done;
            m_changed.notify_all();
        }
        worker.pass = Pass(); // freed by the thread that made it
    }

    std::vector<std::unique_ptr<Worker>> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_ready = 0;
    int m_round = 0;
    int m_passes = 0;
    int m_done = 0;
    bool m_quit = false;
};

// One run: rounds of about 10 ms per worker, timed by the workers.
void BM_OnThreads(benchmark::State &state, const std::function<Pass()> &make, int threads)
{
    Workers workers(threads, make);
    const Workers::Round probe = workers.run(1);
    const int passes = int(qBound(1.0, 0.01 / qMax(probe.wallSeconds, 1e-9), 1e6));
    double cpuSeconds = 0;
    for (auto _ : state) {
        const Workers::Round round = workers.run(passes);
        state.SetIterationTime(round.wallSeconds);
        cpuSeconds += round.cpuSeconds;
    }
    const double bytes = double(state.iterations()) * passes * workers.bytesPerPass() * threads;
    state.SetBytesProcessed(qint64(bytes));
    // Bytes per second of CPU time, per thread.
    state.counters["cpu_MBps"] = bytes / qMax(cpuSeconds, 1e-9) / 1e6;
}

std::vector<int> threadCounts()

{
    std::set<int> counts = {1, 2, 4, 8};
    counts.insert(int(std::max(1u, std::thread::hardware_concurrency())));
    return {counts.begin(), counts.end()};
}

std::string benchmarkName(const std::string &call, int threads)
{
    return call + "/threads:" + std::to_string(threads);
}

std::string runName(const std::string &call, int threads)
{
    return benchmarkName(call, threads) + "/manual_time";
}

// Per-thread speed at N threads relative to one thread, for every call; for
// the wall-clock rates the per-thread speed is the total over N.
void printScaling(const char *title, const std::map<std::string, double> &rates, bool perThread,
                  const std::vector<Call> &all)
{
    const std::vector<int> counts = threadCounts();
    std::printf("\n%s\n", title);
    std::printf("%-50s %10s", "call", "1T MB/s");
    for (const int n : counts) {
        if (n > 1)
            std::printf(" %6d", n);
    }
    std::printf("\n");
    for (const Call &call : all) {
        const auto one = rates.find(runName(call.name, 1));
        if (one == rates.end() || one->second <= 0)
            continue;
        std::printf("%-50s %10.1f", call.name.c_str(), one->second);
        for (const int n : counts) {
            if (n == 1)
                continue;
            const auto at = rates.find(runName(call.name, n));
            if (at == rates.end())
                std::printf(" %6s", "-");
            else
                std::printf(" %6.2f", at->second / (perThread ? n : 1) / one->second);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// Peak heap use of one call as a multiple of its input (the largest input of
// the call's pass; the peak of a pass is that of its largest call, as each
// result is freed before the next call). Counted with the workers at rest,
// after one pass that fills the caches a thread keeps (converters, charset
// names).
void printMemory(const std::map<std::string, double> &rates, const std::vector<Call> &all)
{
    if (!CountingAllocator::isActive()) {
        std::printf("\nPeak heap: not counted under a sanitizer\n");
        return;
    }
    std::printf("\nPeak heap of one call (result included) over its input\n");
    std::printf("%-50s %10s %12s %10s\n", "call", "1T MB/s", "input bytes", "peak/input");
    for (const Call &call : all) {
        const auto one = rates.find(runName(call.name, 1));
        if (one == rates.end())
            continue;
        Pass pass = call.make();
        pass.run();
        long long peak = 0;
        CountingAllocator::setCounting(true);
        {
            CountingAllocator::Scope scope;
            pass.run();
            peak = (long long)scope.peak();
        }
        CountingAllocator::setCounting(false);
        std::printf("%-50s %10.1f %12lld %10.2f\n", call.name.c_str(), one->second,
                    (long long)pass.largest, double(peak) / double(std::max<qint64>(pass.largest, 1)));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CountingAllocator::setCounting(false); // but for the memory table
    const std::vector<Call> all = calls();
    for (const Call &call : all) {
        for (const int n : threadCounts()) {
            benchmark::RegisterBenchmark(benchmarkName(call.name, n).c_str(), BM_OnThreads,
                                         call.make, n)
                ->UseManualTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TarsinBench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printScaling("Per-thread speed relative to one thread, wall clock (1.00 = perfect scaling)",
                 reporter.mbPerSecond(), true, all);
    // Where other programs take cores away, wall-clock scaling drops while
    // this one does not; where threads slow each other down (a shared cache
    // line, a lock that spins), both drop. On a virtual machine, time stolen
    // by the host may count as CPU time.
    printScaling("Per-thread speed relative to one thread, per second of CPU time",
                 reporter.counter("cpu_MBps"), false, all);
    // Memory beside the times, so that a call that starts to hold more shows
    // here and not only in a sweep.
    printMemory(reporter.mbPerSecond(), all);
    benchmark::Shutdown();
    return 0;
}
