// Base64 throughput at 1 KiB, 1 MiB and 64 MiB of random bytes, in three
// forms: one line without line ends (the "b" codec of encoded words), and
// MIME lines of 76 characters ended by LF or by CR LF ("base64"). Each form
// is encoded, and its encoded text decoded, by Tarsin and, on the same bytes
// in the same run, by the libraries a user would pick instead: Qt's
// QByteArray::toBase64/fromBase64, GMime 3's step functions and OpenSSL's
// EVP_EncodeBlock/EVP_DecodeBlock and streaming EVP_EncodeUpdate and
// EVP_DecodeUpdate. A memcpy of the same input is the bandwidth reference.
//
// What the peers write: Qt's toBase64 and EVP_EncodeBlock write one line,
// GMime 76-character LF lines, EVP_EncodeUpdate 64-character LF lines; none
// writes CR LF, so the CR LF encode table shows them with their LF lines.
// EVP_DecodeBlock does not skip line ends, so for MIME text it is given one
// line at a time. Decoding sizes name the raw data; the input is its
// encoded form (4/3 of it and the line ends).
//
// Tarsin is measured streaming into a buffer that is kept (as the C peers
// are; the first ratios use this one), with its one-shot form, streaming
// into a freshly allocated buffer (the one-shot form should be as fast), with
// each of its group kernels forced ("Tarsin, portable", "SSSE3", "AVX2"; those
// the processor lacks are left out) and with its byte loop alone, which
// defines the output. Figures are MB/s of input. On a shared machine run it
// with --benchmark_repetitions=5 (the tables then use the medians).

#include <tarsin/codecs.h>

#include "codecs/base64codec_p.h"

#include "../benchreport.h"
#include "codecbench.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>
#include <openssl/evp.h>

#include <QtCore/QByteArray>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TarsinBench;
using Tarsin::Codec;

const Codec &codecB()
{
    static const Codec *const codec = Codec::codecForName("b");
    return *codec;
}

const Codec &codecBase64()
{
    static const Codec *const codec = Codec::codecForName("base64");
    return *codec;
}

SizedInputs rawInput(slicesOf([](qsizetype size) { return randomBytes(size); }));

// The three forms. Each gives its codec and newline type and its encoded
// text for each raw size.
struct Form {
    const char *name;      // in benchmark names: B, LF, CRLF
    const char *title;     // in table titles
    bool lines;            // MIME lines ("base64") or one line ("b")
    Codec::NewlineType newline;

    const Codec &codec() const { return lines ? codecBase64() : codecB(); }
};

const Form forms[] = {
    {"B", "one line (\"b\")", false, Codec::NewlineLF},
    {"LF", "76-character LF lines", true, Codec::NewlineLF},
    {"CRLF", "76-character CR LF lines", true, Codec::NewlineCRLF},
};

SizedInputs encodedInputs[] = {
    SizedInputs(converted(&rawInput, [](const QByteArray &in) {
        return forms[0].codec().encode(in, forms[0].newline);
    })),
    SizedInputs(converted(&rawInput, [](const QByteArray &in) {
        return forms[1].codec().encode(in, forms[1].newline);
    })),
    SizedInputs(converted(&rawInput, [](const QByteArray &in) {
        return forms[2].codec().encode(in, forms[2].newline);
    })),
};

// Line starts and lengths (without the line end) of an encoded text.
std::vector<std::pair<qsizetype, int>> linesOf(const QByteArray &text)
{
    std::vector<std::pair<qsizetype, int>> result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype contentEnd = end;
        if (contentEnd > start && text.at(contentEnd - 1) == '\r')
            --contentEnd;
        result.emplace_back(start, int(contentEnd - start));
        start = end + 1;
    }
    return result;
}

// The conversions, one function per form and direction for the cursor
// measurements of codecbench.h, which take plain function pointers.
template<int F>
struct Conversions {
    static const Form &form() { return forms[F]; }
    static qsizetype maxEncoded(qsizetype n) { return form().codec().maxEncodedSizeFor(n, form().newline); }
    static qsizetype maxDecoded(qsizetype n) { return form().codec().maxDecodedSizeFor(n, form().newline); }
    static void encode(const char *&s, const char *se, char *&d, const char *de)
    {
        form().codec().encode(s, se, d, de, form().newline);
    }
    static void decode(const char *&s, const char *se, char *&d, const char *de)
    {
        form().codec().decode(s, se, d, de, form().newline);
    }
    static QByteArray encodeOneShot(const QByteArray &in)
    {
        // The public one-shot function where there is one for the form.
        if (F == 1)
            return Tarsin::base64Encode(in);
        return form().codec().encode(in, form().newline);
    }
    static QByteArray decodeOneShot(const QByteArray &in) { return Tarsin::base64Decode(in); }
};

// A streaming object of the form's codec with one kernel forced (the byte
// loop alone with Kernel::ByteLoop).
template<class Streamer>
Body kernelEncode(const Form &form, Tarsin::Kernel kernel)
{
    return [&form, kernel](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        QByteArray out(form.codec().maxEncodedSizeFor(turns.largest(), form.newline),
                       Qt::Uninitialized);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            Streamer encoder(form.newline);
            const char *s = in.constData();
            char *d = out.data();
            const char *const de = out.constData() + out.size();
            encoder.setKernel(kernel);
            encoder.encode(s, s + in.size(), d, de);
            encoder.finish(d, de);
            benchmark::DoNotOptimize(d);
            benchmark::ClobberMemory();
        }
    };
}

Body kernelDecode(const Form &form, Tarsin::Kernel kernel)
{
    return [&form, kernel](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        QByteArray out(form.codec().maxDecodedSizeFor(turns.largest(), form.newline),
                       Qt::Uninitialized);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            Tarsin::Base64Decoder decoder(form.newline);
            const char *s = in.constData();
            char *d = out.data();
            const char *const de = out.constData() + out.size();
            decoder.setKernel(kernel);
            decoder.decode(s, s + in.size(), d, de);
            decoder.finish(d, de);
            benchmark::DoNotOptimize(d);
            benchmark::ClobberMemory();
        }
    };
}

// The kernels' row names.
std::string kernelRowName(Tarsin::Kernel kernel)
{
    switch (kernel) {
    case Tarsin::Kernel::ByteLoop:
        return "ByteLoop";
    case Tarsin::Kernel::Portable:
        return "Portable";
    case Tarsin::Kernel::Ssse3:
        return "SSSE3";
    case Tarsin::Kernel::Avx2:
        return "AVX2";
    case Tarsin::Kernel::Avx512:
        return "AVX512";
    }
    return "?";
}

// Peers

Body qtToBase64()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        for (auto _ : state) {
            QByteArray out = turns.next().toBase64();
            benchmark::DoNotOptimize(out.data());
        }
    };
}

Body qtFromBase64()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        for (auto _ : state) {
            QByteArray out = QByteArray::fromBase64(turns.next());
            benchmark::DoNotOptimize(out.data());
        }
    };
}

const unsigned char *bytesOf(const QByteArray &in)
{
    return reinterpret_cast<const unsigned char *>(in.constData());
}

Body gmimeEncode()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<unsigned char> out(GMIME_BASE64_ENCODE_LEN(size_t(turns.largest())));
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            int mimeState = 0;
            guint32 save = 0;
            const size_t n = g_mime_encoding_base64_encode_close(bytesOf(in), size_t(in.size()),
                                                                 out.data(), &mimeState, &save);
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
    };
}

Body gmimeDecode()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<unsigned char> out(size_t(turns.largest()));
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            int mimeState = 0;
            guint32 save = 0;
            const size_t n = g_mime_encoding_base64_decode_step(bytesOf(in), size_t(in.size()),
                                                                out.data(), &mimeState, &save);
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
    };
}

Body opensslEncodeBlock()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<unsigned char> out(size_t(4 * ((turns.largest() + 2) / 3) + 1));
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            const int n = EVP_EncodeBlock(out.data(), bytesOf(in), int(in.size()));
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
    };
}

using EncodeContext = std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX *)>;

Body opensslEncodeUpdate()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        // 64 characters and an LF for each 48 input bytes, plus the final line.
        std::vector<unsigned char> out(size_t(turns.largest() / 48 + 2) * 65 + 1);
        const EncodeContext ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            int n = 0;
            int tail = 0;
            EVP_EncodeInit(ctx.get());
            EVP_EncodeUpdate(ctx.get(), out.data(), &n, bytesOf(in), int(in.size()));
            EVP_EncodeFinal(ctx.get(), out.data() + n, &tail);
            benchmark::DoNotOptimize(tail);
            benchmark::ClobberMemory();
        }
    };
}

Body opensslDecodeBlock()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<unsigned char> out(size_t(turns.largest()));
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            const int n = EVP_DecodeBlock(out.data(), bytesOf(in), int(in.size()));
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
    };
}

Body opensslDecodeBlockPerLine()
{
    return [](benchmark::State &state, const Pool &pool) {
        std::vector<std::vector<std::pair<qsizetype, int>>> lines;
        for (const QByteArray &in : pool)
            lines.push_back(linesOf(in));
        Turns turns(pool);
        std::vector<unsigned char> out(size_t(turns.largest()));
        size_t at = 0;
        for (auto _ : state) {
            const unsigned char *const text = bytesOf(turns.next());
            unsigned char *d = out.data();
            for (const auto &[start, length] : lines[at])
                d += EVP_DecodeBlock(d, text + start, length);
            at = at + 1 == lines.size() ? 0 : at + 1;
            benchmark::DoNotOptimize(d);
            benchmark::ClobberMemory();
        }
    };
}

Body opensslDecodeUpdate()
{
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<unsigned char> out(size_t(turns.largest()));
        const EncodeContext ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            int n = 0;
            int tail = 0;
            EVP_DecodeInit(ctx.get());
            EVP_DecodeUpdate(ctx.get(), out.data(), &n, bytesOf(in), int(in.size()));
            EVP_DecodeFinal(ctx.get(), out.data() + n, &tail);
            benchmark::DoNotOptimize(tail);
            benchmark::ClobberMemory();
        }
    };
}

using Impls = std::vector<std::pair<std::string, std::string>>;

// Registers the cases of form F and returns the rows of their tables.
template<int F>
void registerForm(Impls *encodeRows, Impls *decodeRows)
{
    using C = Conversions<F>;
    const Form &form = forms[F];
    const std::string encodeCase = std::string("Encode") + form.name;
    const std::string decodeCase = std::string("Decode") + form.name;
    const auto raw = [](qsizetype n) -> const Pool & { return rawInput(n); };
    const auto encoded = [](qsizetype n) -> const Pool & { return encodedInputs[F](n); };

    const auto add = [](Impls *rows, const std::string &caseName, const std::string &impl,
                        const std::string &label, auto input, Body body) {
        registerCase(caseName, impl, input, std::move(body));
        rows->emplace_back(impl, label);
    };

    add(encodeRows, encodeCase, "Tarsin", "Tarsin", raw, intoKeptBuffer(&C::maxEncoded, &C::encode));
    add(encodeRows, encodeCase, "TarsinOneShot", "Tarsin one-shot", raw, oneShot(&C::encodeOneShot));
    add(encodeRows, encodeCase, "TarsinFreshBuffer", "Tarsin into a new buffer", raw,
        intoFreshBuffer(&C::maxEncoded, &C::encode));
    for (const Tarsin::Kernel kernel : Tarsin::base64Kernels) {
        if (kernel == Tarsin::Kernel::ByteLoop || !Tarsin::base64KernelAvailable(kernel))
            continue;
        const std::string name = kernelRowName(kernel);
        add(encodeRows, encodeCase, "Tarsin" + name, "Tarsin, " + name, raw,
            form.lines ? kernelEncode<Tarsin::Base64Encoder>(form, kernel)
                       : kernelEncode<Tarsin::Rfc2047BEncodingEncoder>(form, kernel));
    }
    add(encodeRows, encodeCase, "TarsinByteLoop", "Tarsin, byte loop", raw,
        form.lines ? kernelEncode<Tarsin::Base64Encoder>(form, Tarsin::Kernel::ByteLoop)
                   : kernelEncode<Tarsin::Rfc2047BEncodingEncoder>(form, Tarsin::Kernel::ByteLoop));
    if (form.lines) {
        add(encodeRows, encodeCase, "GMime", "GMime (LF lines)", raw, gmimeEncode());
        add(encodeRows, encodeCase, "OpenSSLUpdate", "OpenSSL EncodeUpdate (64, LF)", raw,
            opensslEncodeUpdate());
    } else {
        add(encodeRows, encodeCase, "QtToBase64", "Qt toBase64", raw, qtToBase64());
        add(encodeRows, encodeCase, "OpenSSLBlock", "OpenSSL EncodeBlock", raw, opensslEncodeBlock());
    }
    add(encodeRows, encodeCase, "Memcpy", "memcpy", raw, memcpyReference());

    add(decodeRows, decodeCase, "Tarsin", "Tarsin", encoded, intoKeptBuffer(&C::maxDecoded, &C::decode));
    add(decodeRows, decodeCase, "TarsinOneShot", "Tarsin one-shot", encoded, oneShot(&C::decodeOneShot));
    add(decodeRows, decodeCase, "TarsinFreshBuffer", "Tarsin into a new buffer", encoded,
        intoFreshBuffer(&C::maxDecoded, &C::decode));
    for (const Tarsin::Kernel kernel : Tarsin::base64Kernels) {
        if (kernel == Tarsin::Kernel::ByteLoop || !Tarsin::base64KernelAvailable(kernel))
            continue;
        const std::string name = kernelRowName(kernel);
        add(decodeRows, decodeCase, "Tarsin" + name, "Tarsin, " + name, encoded,
            kernelDecode(form, kernel));
    }
    add(decodeRows, decodeCase, "TarsinByteLoop", "Tarsin, byte loop", encoded,
        kernelDecode(form, Tarsin::Kernel::ByteLoop));
    add(decodeRows, decodeCase, "QtFromBase64", "Qt fromBase64", encoded, qtFromBase64());
    add(decodeRows, decodeCase, "GMime", "GMime", encoded, gmimeDecode());
    if (form.lines) {
        add(decodeRows, decodeCase, "OpenSSLBlockPerLine", "OpenSSL DecodeBlock per line", encoded,
            opensslDecodeBlockPerLine());
        add(decodeRows, decodeCase, "OpenSSLUpdate", "OpenSSL DecodeUpdate", encoded,
            opensslDecodeUpdate());
    } else {
        add(decodeRows, decodeCase, "OpenSSLBlock", "OpenSSL DecodeBlock", encoded,
            opensslDecodeBlock());
    }
    add(decodeRows, decodeCase, "Memcpy", "memcpy", encoded, memcpyReference());
}

// The peers must read Tarsin's text as the data it was made from, or the
// comparison means nothing.
void checkPeers()
{
    const qsizetype n = 1024;
    const QByteArray &raw = rawInput(n).front();
    bool agree = true;
    for (int f = 0; f < 3; ++f) {
        const QByteArray &text = encodedInputs[f](n).front();
        agree = agree && QByteArray::fromBase64(text) == raw;
        std::vector<unsigned char> out(size_t(text.size()));
        int mimeState = 0;
        guint32 save = 0;
        const size_t g = g_mime_encoding_base64_decode_step(
            reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()),
            out.data(), &mimeState, &save);
        agree = agree && QByteArrayView(reinterpret_cast<char *>(out.data()), qsizetype(g)) == raw;
        EVP_ENCODE_CTX *ctx = EVP_ENCODE_CTX_new();
        int m = 0;
        int tail = 0;
        EVP_DecodeInit(ctx);
        EVP_DecodeUpdate(ctx, out.data(), &m, reinterpret_cast<const unsigned char *>(text.constData()),
                         int(text.size()));
        EVP_DecodeFinal(ctx, out.data() + m, &tail);
        EVP_ENCODE_CTX_free(ctx);
        agree = agree && QByteArrayView(reinterpret_cast<char *>(out.data()), m + tail) == raw;
    }
    std::printf("Qt, GMime and OpenSSL decode Tarsin's base64 %s\n",
                agree ? "back to the input" : "DIFFERENTLY");
}

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    checkPeers();

    Impls encodeRows[3], decodeRows[3];
    registerForm<0>(&encodeRows[0], &decodeRows[0]);
    registerForm<1>(&encodeRows[1], &decodeRows[1]);
    registerForm<2>(&encodeRows[2], &decodeRows[2]);

    // The one-shot form against streaming into a new buffer of the same size.
    const Impls oneShotRatio = {{"TarsinOneShot", "TarsinFreshBuffer"}};
    const int status = runBenchmarks(argc, argv, [&](const RatioReporter &reporter) {
        for (int f = 0; f < 3; ++f) {
            printSizeTable(reporter, std::string("Base64 encode, ") + forms[f].title,
                           std::string("Encode") + forms[f].name, "Tarsin", encodeRows[f], oneShotRatio);
            printSizeTable(reporter, std::string("Base64 decode, ") + forms[f].title,
                           std::string("Decode") + forms[f].name, "Tarsin", decodeRows[f], oneShotRatio);
        }
    });
    g_mime_shutdown();
    return status;
}
