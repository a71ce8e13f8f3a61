// ChunkEncoder and ChunkDecoder against the cursor loop they stand for: the
// same 8 MiB fed in chunks of 4 KiB, 64 KiB and 1 MiB, once through feed()
// and finish(), once through Encoder/Decoder with a destination buffer that
// is made once and kept. The ratio shows what the byte-array results cost.

#include "../benchreport.h"

#include <tarsin/codecs.h>

#include <map>
#include <memory>
#include <random>
#include <string>

using namespace Tarsin;

namespace {

const QByteArray &plainInput()
{
    // Built on the first call and kept, so later calls return the same array. The fixed seed makes
    // the bytes repeat from run to run.
    static const QByteArray data = [] {
        std::mt19937 random(45);
        QByteArray bytes(8 * 1024 * 1024, Qt::Uninitialized);
        // About three bytes in four are lowercase letters and the rest take any value from 0 to
        // 255, so quoted-printable meets both bytes it can copy and bytes it must escape.
        for (char &c : bytes)
            c = random() % 4 ? char('a' + random() % 26) : char(random());
        return bytes;
    }();
    return data;
}

const QByteArray &input(bool decoding, const char *codec)
{
    // Keyed by codec name, so both benchmarks of a codec decode the same text. A std::map keeps
    // references to its elements valid when others are inserted, so a returned reference survives
    // later calls.
    static std::map<std::string, QByteArray> encoded;
    if (!decoding)
        return plainInput();
    QByteArray &bytes = encoded[codec];
    if (bytes.isEmpty())
        bytes = Codec::codecForName(codec)->encode(plainInput());
    return bytes;
}

// The cursor loop: one buffer of the chunk's bound, reused for every chunk.
template<typename Streamer>
qsizetype cursorLoop(Streamer &streamer, const QByteArray &in, qsizetype chunk, QByteArray &buffer)
{
    qsizetype total = 0;
    char *const start = buffer.data();
    const char *const end = start + buffer.size();
    for (qsizetype at = 0; at < in.size(); at += chunk) {
        const char *s = in.constData() + at;
        // The plain 8 MiB divides evenly by all three chunk sizes, but encoded text need not, so
        // the last chunk is cut to what is left.
        const char *const send = s + qMin(chunk, in.size() - at);
        // Each round starts again at the front of the buffer and overwrites the last output, of
        // which only the size is kept. A false result means the chunk needs another round, with s
        // already moved on.
        for (;;) {
            char *d = start;
            bool done;
            // The branch not taken is never instantiated, so a streamer needs only the method of
            // its own direction.
            if constexpr (std::is_same_v<Streamer, Encoder>)
                done = streamer.encode(s, send, d, end);
            else
                done = streamer.decode(s, send, d, end);
            total += d - start;
            if (done)
                break;
        }
    }
    // finish() can also run out of room, so it is repeated until it returns true.
    for (bool done = false; !done;) {
        char *d = start;
        done = streamer.finish(d, end);
        total += d - start;
    }
    return total;
}

void BM_Cursor(benchmark::State &state, bool decoding, const char *codecName)
{
    const Codec *codec = Codec::codecForName(codecName);
    // Fetched before the timed loop, which keeps generating and encoding the data out of the
    // figures.
    const QByteArray &in = input(decoding, codecName);
    const qsizetype chunk = state.range(0);
    QByteArray buffer((decoding ? codec->maxDecodedSizeFor(chunk) : codec->maxEncodedSizeFor(chunk)) + 64,
                      Qt::Uninitialized);
    for (auto _ : state) {
        qsizetype total;
        if (decoding) {
            // finish() ends a stream, so each iteration makes a new one. BM_Chunk also constructs
            // its object inside the loop, so both timings include set-up.
            const std::unique_ptr<Decoder> decoder(codec->makeDecoder());
            total = cursorLoop(*decoder, in, chunk, buffer);
        } else {
            const std::unique_ptr<Encoder> encoder(codec->makeEncoder());
            total = cursorLoop(*encoder, in, chunk, buffer);
        }
        benchmark::DoNotOptimize(total);
    }
    // Counts input bytes, so decoding rates refer to the encoded text. RatioReporter skips runs
    // without this rate.
    state.SetBytesProcessed(state.iterations() * in.size());
}

// The forwarding reference lets BM_Chunk pass a temporary, which lives until the call returns.
template<typename Streamer>
qsizetype feedChunks(Streamer &&streamer, const QByteArray &in, qsizetype chunk)
{
    qsizetype total = 0;
    for (qsizetype at = 0; at < in.size(); at += chunk)
        total += streamer.feed(QByteArrayView(in).sliced(at, qMin(chunk, in.size() - at))).size();
    return total + streamer.finish().size();
}

void BM_Chunk(benchmark::State &state, bool decoding, const char *codecName)
{
    const Codec *codec = Codec::codecForName(codecName);
    const QByteArray &in = input(decoding, codecName);
    const qsizetype chunk = state.range(0);
    for (auto _ : state) {
        const qsizetype total = decoding ? feedChunks(ChunkDecoder(codec), in, chunk)
                                         : feedChunks(ChunkEncoder(codec), in, chunk);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

} // namespace

// Run names come out as BM_Chunk/Encode_Base64/4096, and main() rebuilds them as strings.
#define CHUNK_BENCHMARKS(name, decoding, codec)                                               \
    BENCHMARK_CAPTURE(BM_Cursor, name, decoding, codec)->Arg(4096)->Arg(65536)->Arg(1 << 20);   \
    BENCHMARK_CAPTURE(BM_Chunk, name, decoding, codec)->Arg(4096)->Arg(65536)->Arg(1 << 20);

CHUNK_BENCHMARKS(Encode_Base64, false, "base64")
CHUNK_BENCHMARKS(Decode_Base64, true, "base64")
CHUNK_BENCHMARKS(Encode_QP, false, "quoted-printable")
CHUNK_BENCHMARKS(Decode_QP, true, "quoted-printable")

int main(int argc, char **argv)
{
    return TarsinBench::runBenchmarks(argc, argv, [](const TarsinBench::RatioReporter &reporter) {
        std::vector<TarsinBench::Ratio> rows;
        for (const char *name : {"Encode_Base64", "Decode_Base64", "Encode_QP", "Decode_QP"}) {
            // These must match the Arg() values, 1 << 20 being 1048576; printTable() silently
            // drops a row whose name matches no run.
            for (const char *chunk : {"4096", "65536", "1048576"}) {
                const std::string run = std::string(name) + '/' + chunk;
                // The chunk class is the numerator: 900 MB/s against 1000 for the cursor loop
                // prints 0.90x.
                rows.push_back({run, "BM_Chunk/" + run, "BM_Cursor/" + run});
            }
        }
        reporter.printTable("Chunk classes / cursor loop, MB/s of input", rows);
    });
}
