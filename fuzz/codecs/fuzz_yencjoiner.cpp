// Joining yEnc parts: the fuzzer's payload is a file, cut into posts that
// are fed in a fuzzer-chosen order, some damaged (a byte changed anywhere in
// the post), some duplicated, all in fuzzer-chosen pieces, several posts in
// one input or one each. Whatever happens: every byte that the joiner does
// not report missing is the file's; a complete file is the file and has its
// CRC-32; without damage the file is complete and nothing is reported.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

#include <QtCore/QBuffer>

#include <algorithm>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const unsigned partSizeChoice = in.take(1, 255);
    const unsigned piece = in.take(1, 64);
    const unsigned seed = in.take(0, 255) << 8 | in.take(0, 255);
    const unsigned damageMask = in.take(0, 255);
    const unsigned duplicateMask = in.take(0, 255);
    const bool oneInput = in.take(0, 1);
    const bool crlf = in.take(0, 1);
    const QByteArrayView file = in.rest();

    // At most 32 parts.
    const qint64 partSize = qMax<qint64>(partSizeChoice, file.size() / 32 + 1);
    Tarsin::YencFields fields;
    fields.name = "fuzz.bin";
    fields.lineLength = int(partSizeChoice % 64) + 1;
    QList<QByteArray> posts = Tarsin::yencEncodeParts(
        file, fields, partSize, crlf ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF);
    std::mt19937 random(seed);
    bool damaged = false;
    const qsizetype count = posts.size();
    for (int i = 0; i < count; ++i) {
        if (duplicateMask & (1u << (i % 8)))
            posts.append(posts[i]);
        if (damageMask & (1u << (i % 8))) {
            QByteArray &post = posts[i];
            const qsizetype at = qsizetype(random() % quint32(post.size()));
            post[at] = char(post[at] ^ (1 + random() % 255));
            damaged = true;
        }
    }
    std::shuffle(posts.begin(), posts.end(), random);

    QByteArray storage;
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    Tarsin::YencJoiner joiner(&buffer);
    const QByteArray all = oneInput ? posts.join("\nsome text between\n") : QByteArray();
    for (const QByteArray &input : oneInput ? QList<QByteArray>{all} : posts) {
        for (qsizetype at = 0; at < input.size(); at += piece)
            TARSIN_FUZZ_CHECK(joiner.feed(QByteArrayView(input).sliced(at, qMin<qsizetype>(piece, input.size() - at))));
        joiner.endInput();
    }

    // CRC-32 finds every change of one byte, so no damaged post passes as good.
    const QList<Tarsin::YencRange> missing = joiner.missingRanges();
    const bool sameFile = joiner.file().name == "fuzz.bin" && joiner.file().size == file.size();
    qint64 next = 1;
    const auto checkGood = [&](qint64 begin, qint64 end) {
        if (end < begin)
            return;
        // Bytes a good part holds: the file's (the device may end early
        // when the last part is missing).
        TARSIN_FUZZ_CHECK(end <= storage.size() || !sameFile || end > file.size());
        end = qMin<qint64>(end, storage.size());
        if (sameFile && end >= begin)
            TARSIN_FUZZ_CHECK(QByteArrayView(storage).sliced(begin - 1, end - begin + 1)
                              == file.sliced(begin - 1, end - begin + 1));
    };
    for (const Tarsin::YencRange &range : missing) {
        TARSIN_FUZZ_CHECK(range.begin >= next && range.end >= range.begin);
        checkGood(next, range.begin - 1);
        next = range.end + 1;
    }
    if (sameFile)
        checkGood(next, file.size());
    if (joiner.isComplete() && joiner.file().size == file.size()) {
        TARSIN_FUZZ_CHECK(storage == file);
        TARSIN_FUZZ_CHECK(joiner.fileCrc32() == Tarsin::crc32(file));
    }
    if (!damaged) {
        TARSIN_FUZZ_CHECK(joiner.isComplete());
        TARSIN_FUZZ_CHECK(joiner.problems().isEmpty());
        TARSIN_FUZZ_CHECK(storage == file);
    }
    return 0;
}
