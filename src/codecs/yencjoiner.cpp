// Joining the posts of a yEnc 1.3 multi-part file. Each post says where its
// bytes lie ("=ypart begin= end=", numbered from 1) and carries the CRC-32
// of its part (pcrc32=) and of the whole file (crc32=). The joiner decodes
// each post as it comes, writes its bytes at their offset, and keeps only
// the ranges that good parts hold and each good part's CRC-32; the file's
// CRC-32 is the parts' CRCs combined in order (crc32Combine()), so the file
// is never read back unless overlapping parts leave no such order.

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"

#include <QtCore/QIODevice>

#include <map>
#include <memory>

namespace Tarsin {

namespace {

// Decoded bytes are handled in pieces of this size.
constexpr qsizetype scratchSize = 64 * 1024;

// Disjoint, non-adjacent ranges of bytes (numbered from 1), by first byte.
class RangeSet
{
public:
    void add(qint64 begin, qint64 end)
    {
        auto it = mRanges.upper_bound(begin);
        if (it != mRanges.begin() && std::prev(it)->second + 1 >= begin) {
            --it;
            begin = it->first;
            end = qMax(end, it->second);
            it = mRanges.erase(it);
        }
        while (it != mRanges.end() && it->first <= end + 1) {
            end = qMax(end, it->second);
            it = mRanges.erase(it);
        }
        mRanges.emplace(begin, end);
    }

    bool intersects(qint64 begin, qint64 end) const
    {
        bool found = false;
        forEachCovered(begin, end, [&found](qint64, qint64) { found = true; });
        return found;
    }

    // Calls gap(b, e) for each stretch of begin..end that no range holds.
    template<typename Gap>
    void forEachGap(qint64 begin, qint64 end, Gap gap) const
    {
        qint64 next = begin;
        forEachCovered(begin, end, [&](qint64 b, qint64 e) {
            if (b > next)
                gap(next, b - 1);
            next = e + 1;
        });
        if (next <= end)
            gap(next, end);
    }

private:
    // Calls covered(b, e) for the parts of begin..end that ranges hold, in order.
    template<typename Covered>
    void forEachCovered(qint64 begin, qint64 end, Covered covered) const
    {
        auto it = mRanges.upper_bound(begin);
        if (it != mRanges.begin())
            --it;
        for (; it != mRanges.end() && it->first <= end; ++it) {
            if (it->second >= begin)
                covered(qMax(begin, it->first), qMin(end, it->second));
        }
    }

    std::map<qint64, qint64> mRanges;
};

} // namespace

class YencJoinerPrivate
{
public:
    enum class Placing : quint8 {
        Undecided, // the keyword lines are not read yet
        Writing,   // a part of the file: its bytes go to the device
        Skipping,  // not part of the file, or nowhere to put it
    };

    explicit YencJoinerPrivate(QIODevice *d) : device(d), scratch(new char[scratchSize]) {}

    void decodeInto(const char *&s, const char *send);
    void place(const YencInfo &info);
    void write(const char *data, qsizetype size);
    void endPost();
    void report(YencJoinProblem::Kind kind, const YencInfo &info, YencRange range);
    qint64 knownSize() const { return file.size >= 0 ? file.size : lastByte; }
    std::optional<quint32> combinedCrc() const;
    std::optional<quint32> crcFromDevice(qint64 size) const;

    QIODevice *const device;
    const std::unique_ptr<char[]> scratch;
    std::unique_ptr<YencDecoderPrivate> decoder; // the post being read
    Placing placing = Placing::Undecided;
    qint64 position = 0; // where the next decoded byte goes, from 0
    YencRange range;     // what the post being read says it holds

    bool haveFile = false;
    YencFields file;
    RangeSet good;
    std::map<std::pair<qint64, qint64>, quint32> goodParts; // range -> CRC-32
    bool sawEmptyFile = false; // a good single post of 0 bytes
    qint64 lastByte = 0;
    int posts = 0;
    bool writeFailed = false;
    QList<YencJoinProblem> problems;
};

void YencJoinerPrivate::report(YencJoinProblem::Kind kind, const YencInfo &info, YencRange where)
{
    YencJoinProblem problem;
    problem.kind = kind;
    problem.part = info.part;
    problem.range = where;
    problem.name = info.name;
    problems.append(problem);
}

// Decides where the post's bytes go, from its keyword lines.
void YencJoinerPrivate::place(const YencInfo &info)
{
    ++posts;
    placing = Placing::Skipping;
    range = info.part > 0 ? YencRange{info.partBegin, info.partEnd}
                          : YencRange{1, info.size >= 0 ? info.size : 0};
    if (!haveFile) {
        haveFile = true;
        file.name = info.name;
        file.total = info.total;
        file.size = info.size;
        file.lineLength = info.lineLength;
    } else if (info.name != file.name || (info.total > 0 && file.total > 0 && info.total != file.total)
               || (info.size >= 0 && file.size >= 0 && info.size != file.size)) {
        report(YencJoinProblem::OtherFile, info, range);
        return;
    } else {
        if (file.total <= 0)
            file.total = info.total;
        if (file.size < 0)
            file.size = info.size;
    }
    const bool placed = info.part == 0 || info.partBegin > 0;
    if (!placed || (file.size >= 0 && (range.begin > file.size + 1 || range.end > file.size))) {
        report(YencJoinProblem::BadRange, info, range);
        return;
    }
    placing = Placing::Writing;
    position = range.begin - 1;
}

// Writes decoded bytes where no good part has written yet.
void YencJoinerPrivate::write(const char *data, qsizetype size)
{
    const qint64 first = position + 1;
    qint64 last = position + size;
    position += size;
    if (file.size >= 0)
        last = qMin(last, file.size); // the part is too long; its check will say so
    if (first > last || writeFailed)
        return;
    good.forEachGap(first, last, [&](qint64 b, qint64 e) {
        if (writeFailed)
            return;
        const qint64 n = e - b + 1;
        if (!device->seek(b - 1) || device->write(data + (b - first), n) != n)
            writeFailed = true;
    });
}

void YencJoinerPrivate::decodeInto(const char *&s, const char *send)
{
    char *d = scratch.get();
    decoder->decode(s, send, d, scratch.get() + scratchSize);
    // The first data byte comes after the keyword lines ("=ypart" too).
    if (placing == Placing::Undecided && d != scratch.get())
        place(decoder->info());
    if (placing == Placing::Writing && d != scratch.get())
        write(scratch.get(), d - scratch.get());
}

// The post is over: checks it and keeps its range if it is good.
void YencJoinerPrivate::endPost()
{
    char *d = scratch.get();
    while (!decoder->finish(d, scratch.get() + scratchSize)) {
        if (placing == Placing::Writing)
            write(scratch.get(), d - scratch.get());
        d = scratch.get();
    }
    const std::unique_ptr<YencDecoderPrivate> post = std::move(decoder);
    const YencInfo info = post->info();
    if (!info.foundBegin)
        return; // text without a post
    if (placing == Placing::Undecided)
        place(info);
    if (placing == Placing::Writing && d != scratch.get())
        write(scratch.get(), d - scratch.get());
    if (placing != Placing::Writing)
        return;
    if (!file.crc32 && info.crc32)
        file.crc32 = info.crc32;
    const YencRange decoded{range.begin, range.begin + info.decodedSize - 1};
    lastByte = qMax(lastByte, qMax(decoded.end, range.end));
    if (!info.foundEnd) {
        report(YencJoinProblem::TruncatedPart, info, range);
        return;
    }
    if (!info.sizeMatches() || (info.hasCrc() && !info.crcMatches())) {
        report(YencJoinProblem::DamagedPart, info, range);
        return;
    }
    if (info.decodedSize == 0) {
        sawEmptyFile = sawEmptyFile || knownSize() == 0;
        return;
    }
    const auto key = std::make_pair(decoded.begin, decoded.end);
    const auto same = goodParts.find(key);
    if (same != goodParts.end()) {
        if (same->second != info.decodedCrc32)
            report(YencJoinProblem::DifferingDuplicate, info, decoded);
        return; // an identical copy changes nothing
    }
    if (good.intersects(decoded.begin, decoded.end))
        report(YencJoinProblem::Overlap, info, decoded);
    goodParts.emplace(key, info.decodedCrc32);
    good.add(decoded.begin, decoded.end);
}

// The parts' CRCs combined from byte 1 on, where good parts follow one
// another; else, if the device can be read, the bytes it holds.
std::optional<quint32> YencJoinerPrivate::combinedCrc() const
{
    const qint64 size = knownSize();
    quint32 crc = 0;
    qint64 next = 1;
    while (next <= size) {
        const auto it = goodParts.lower_bound(std::make_pair(next, qint64(0)));
        if (it == goodParts.end() || it->first.first != next)
            return crcFromDevice(size);
        // Of the parts that start here, the longest.
        auto longest = it;
        for (auto j = it; j != goodParts.end() && j->first.first == next; ++j)
            longest = j;
        const qint64 end = qMin(longest->first.second, size);
        if (end != longest->first.second)
            return crcFromDevice(size);
        crc = crc32Combine(crc, longest->second, end - next + 1);
        next = end + 1;
    }
    return crc;
}

std::optional<quint32> YencJoinerPrivate::crcFromDevice(qint64 size) const
{
    if (!device->isReadable() || !device->seek(0))
        return std::nullopt;
    quint32 crc = 0;
    for (qint64 left = size; left > 0;) {
        const qint64 n = device->read(scratch.get(), qMin<qint64>(left, scratchSize));
        if (n <= 0)
            return std::nullopt;
        crc = crc32Update(crc, scratch.get(), n);
        left -= n;
    }
    return crc;
}

YencJoiner::YencJoiner(QIODevice *device) : d(new YencJoinerPrivate(device)) {}

YencJoiner::~YencJoiner() = default;

bool YencJoiner::feed(QByteArrayView chunk)
{
    const char *s = chunk.data();
    const char *const send = s + chunk.size();
    while (s != send) {
        if (!d->decoder) {
            d->decoder = std::make_unique<YencDecoderPrivate>();
            d->decoder->setStopAtEnd(true);
            d->placing = YencJoinerPrivate::Placing::Undecided;
        }
        d->decodeInto(s, send);
        if (d->decoder->atEnd()) {
            const bool next = d->decoder->endedByBegin();
            d->endPost();
            if (next) {
                // The "=ybegin " that ended the post begins the next one.
                d->decoder = std::make_unique<YencDecoderPrivate>();
                d->decoder->setStopAtEnd(true);
                d->decoder->startInBeginLine();
                d->placing = YencJoinerPrivate::Placing::Undecided;
            }
        }
    }
    return !d->writeFailed;
}

void YencJoiner::endInput()
{
    if (d->decoder)
        d->endPost();
}

int YencJoiner::postCount() const
{
    return d->posts;
}

YencFields YencJoiner::file() const
{
    return d->file;
}

QList<YencRange> YencJoiner::missingRanges() const
{
    QList<YencRange> missing;
    const qint64 size = d->knownSize();
    if (size > 0)
        d->good.forEachGap(1, size, [&missing](qint64 b, qint64 e) { missing.append({b, e}); });
    return missing;
}

QList<YencJoinProblem> YencJoiner::problems() const
{
    QList<YencJoinProblem> all = d->problems;
    if (d->file.crc32 && missingRanges().isEmpty() && d->posts > 0) {
        const std::optional<quint32> crc = fileCrc32();
        if (crc && *crc != *d->file.crc32) {
            YencJoinProblem problem;
            problem.kind = YencJoinProblem::FileCrcMismatch;
            problem.range = {1, d->knownSize()};
            problem.name = d->file.name;
            all.append(problem);
        }
    }
    return all;
}

std::optional<quint32> YencJoiner::fileCrc32() const
{
    const bool any = !d->goodParts.empty() || d->sawEmptyFile;
    if (!any || !missingRanges().isEmpty())
        return std::nullopt;
    return d->combinedCrc();
}

bool YencJoiner::isComplete() const
{
    const std::optional<quint32> crc = fileCrc32();
    return crc && (!d->file.crc32 || *crc == *d->file.crc32);
}

bool YencJoiner::writeOk() const
{
    return !d->writeFailed;
}

} // namespace Tarsin
