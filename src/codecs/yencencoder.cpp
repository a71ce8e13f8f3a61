// Encoding yEnc 1.3 posts (the format: yenccodec.cpp). Each data byte b is
// written as (b + 42) mod 256 in lines of line= characters; NUL, LF, CR and
// "=" are always escaped, TAB and space at the start or end of a line (which
// transports strip) and "." at the start of a line (which NNTP doubles) too.

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"
#include "codecs/yencpost_p.h"

#include <limits>

namespace Tarsin {

using Yenc::escapeOffset;
using Yenc::offset;

namespace {

// What the encoder does with a byte once 42 has been added to it.
enum : quint8 {
    Plain = 0,
    Critical = 1,   // always escaped
    Blank = 2,      // TAB and space: escaped at the start and end of a line
    Dot = 3,        // escaped at the start of a line
};

constexpr quint8 classOf(uchar c)
{
    return c == 0 || c == '\n' || c == '\r' || c == '=' ? Critical
        : c == '\t' || c == ' '                           ? Blank
        : c == '.'                                        ? Dot
                                                          : Plain;
}

} // namespace

class YencEncoderPrivate
{
public:
    YencEncoderPrivate(const YencFields &fields, Codec::NewlineType newline)
        : header(Yenc::headerLines(fields, newline)),
          lineLength(Yenc::effectiveLineLength(fields.lineLength)),
          part(fields.part),
          fileCrc32(fields.crc32),
          crlf(newline == Codec::NewlineCRLF),
          kernel(yencKernelInUse())
    {
    }

    QByteArray header;
    qsizetype headerPos = 0;
    QByteArray trailer; // built in finish()
    qsizetype trailerPos = 0;
    const int lineLength;
    const int part;
    const std::optional<quint32> fileCrc32;
    const bool crlf;
    const YencKernel kernel;
    int column = 0;
    quint32 crc = 0;
    qint64 count = 0;
    // A last input byte that becomes TAB or space waits until it is known
    // whether it ends the data, and so its line.
    bool hasHeldByte = false;
    uchar heldByte = 0;
    bool finishing = false;
    bool finished = false;
};

YencEncoder::YencEncoder(const YencFields &fields, Codec::NewlineType newline)
    : Encoder(newline), d(new YencEncoderPrivate(fields, newline))
{
}

YencEncoder::~YencEncoder() = default;

qsizetype YencEncoder::maxEncodedSizeFor(qsizetype insize, const YencFields &fields,
                                         Codec::NewlineType newline)
{
    if (insize < 0)
        return 0;
    const qsizetype fixed = Yenc::headerLines(fields, newline).size() + Yenc::maxTrailerSize;
    // Each byte gives at most two characters, each line at least lineLength
    // characters and a line end of at most two bytes: at most 6 × insize in
    // all, below 8 × insize.
    if (insize > (Yenc::maxSize - fixed) / 8)
        return Yenc::maxSize;
    const qsizetype characters = 2 * insize;
    const qsizetype lineEnd = newline == Codec::NewlineCRLF ? 2 : 1;
    return fixed + characters + (characters / Yenc::effectiveLineLength(fields.lineLength) + 1) * lineEnd;
}

bool YencEncoder::writeByte(uchar byte, bool last, char *&dcursor, const char *const dend)
{
    // One data byte with the general rules, through write() so that a full
    // destination keeps the rest in the overflow buffer. At most four bytes.
    const uchar c = uchar(byte + offset);
    const quint8 kind = classOf(c);
    const bool escape = kind == Critical
        || (kind == Blank && (d->column == 0 || last || d->column + 1 >= d->lineLength))
        || (kind == Dot && d->column == 0);
    if (escape) {
        write('=', dcursor, dend);
        write(char(c + escapeOffset), dcursor, dend);
        d->column += 2;
    } else {
        write(char(c), dcursor, dend);
        ++d->column;
    }
    if (d->column >= d->lineLength) {
        d->column = 0;
        return writeCRLF(dcursor, dend);
    }
    return dcursor != dend;
}

bool YencEncoder::encode(const char *&scursor, const char *const send, char *&dcursor,
                         const char *const dend)
{
    if (d->finishing)
        return true;
    const char *const consumed = scursor;
    while (scursor != send) {
        if (!flushOutputBuffer(dcursor, dend))
            break;
        if (d->headerPos < d->header.size()) {
            write(d->header.at(d->headerPos++), dcursor, dend);
            continue;
        }
        if (d->hasHeldByte) {
            // More input follows, so the held byte does not end the data.
            d->hasHeldByte = false;
            writeByte(d->heldByte, false, dcursor, dend);
            continue;
        }
        // Plain bytes inside a line, straight into the destination while
        // it has room for a byte, an escape and a line end.
        while (scursor != send && dend - dcursor >= 4) {
#ifdef TARSIN_X86_KERNELS
            // Whole blocks in the middle of a line.
            if (d->column >= 1 && d->kernel != YencKernel::Portable) {
                const uchar *s = reinterpret_cast<const uchar *>(scursor);
                if (d->kernel == YencKernel::Avx512Vbmi2)
                    YencKernels::encodeAvx512Vbmi2(s, reinterpret_cast<const uchar *>(send), dcursor,
                                                   dend, d->column, d->lineLength);
                else // AVX2, and AVX-512 without VBMI2
                    YencKernels::encodeAvx2(s, reinterpret_cast<const uchar *>(send), dcursor, dend,
                                            d->column, d->lineLength);
                scursor = reinterpret_cast<const char *>(s);
                if (scursor == send || dend - dcursor < 4)
                    break;
            }
#endif
            const uchar c = uchar(uchar(*scursor) + offset);
            if (classOf(c) != Plain)
                break;
            ++scursor;
            *dcursor++ = char(c);
            if (++d->column >= d->lineLength) {
                d->column = 0;
                if (d->crlf)
                    *dcursor++ = '\r';
                *dcursor++ = '\n';
            }
        }
        if (scursor == send)
            break;
        const uchar byte = uchar(*scursor++);
        if (scursor == send && classOf(uchar(byte + offset)) == Blank) {
            d->heldByte = byte;
            d->hasHeldByte = true;
            break;
        }
        writeByte(byte, false, dcursor, dend);
    }
    d->crc = crc32Update(d->crc, consumed, scursor - consumed);
    d->count += scursor - consumed;
    return scursor == send;
}

bool YencEncoder::finish(char *&dcursor, const char *const dend)
{
    if (d->finished)
        return flushOutputBuffer(dcursor, dend);
    d->finishing = true;
    for (;;) {
        if (!flushOutputBuffer(dcursor, dend))
            return false;
        if (d->headerPos < d->header.size()) {
            write(d->header.at(d->headerPos++), dcursor, dend);
        } else if (d->hasHeldByte) {
            d->hasHeldByte = false;
            writeByte(d->heldByte, true, dcursor, dend); // the last byte of the data
        } else if (d->column > 0) {
            d->column = 0;
            writeCRLF(dcursor, dend);
        } else if (d->trailer.isNull()) {
            d->trailer = Yenc::trailerLine(d->count, d->part, d->crc, d->fileCrc32,
                                           d->crlf ? Codec::NewlineCRLF : Codec::NewlineLF);
        } else if (d->trailerPos < d->trailer.size()) {
            write(d->trailer.at(d->trailerPos++), dcursor, dend);
        } else {
            d->finished = true;
            return true;
        }
    }
}

QByteArray yencEncode(QByteArrayView data, const YencFields &fields, Codec::NewlineType newline)
{
    YencFields withSize = fields;
    if (withSize.size < 0 && withSize.part == 0)
        withSize.size = data.size();
    QByteArray out(YencEncoder::maxEncodedSizeFor(data.size(), withSize, newline), Qt::Uninitialized);
    const char *scursor = data.data();
    char *dcursor = out.data();
    const char *const dend = out.constData() + out.size();
    YencEncoder encoder(withSize, newline);
    encoder.encode(scursor, data.data() + data.size(), dcursor, dend);
    encoder.finish(dcursor, dend);
    out.truncate(dcursor - out.constData());
    return out;
}

YencFields yencPartFields(const YencFields &file, qint64 partSize, int part)
{
    YencFields fields = file;
    const qint64 size = qMax<qint64>(file.size, 0);
    partSize = qMax<qint64>(partSize, 1);
    const qint64 total = qMax<qint64>(1, (size + partSize - 1) / partSize);
    fields.total = int(qMin<qint64>(total, std::numeric_limits<int>::max()));
    fields.part = qBound(1, part, fields.total);
    fields.size = size;
    fields.partBegin = qint64(fields.part - 1) * partSize + 1;
    fields.partEnd = qMin(size, fields.partBegin + partSize - 1);
    return fields;
}

QList<QByteArray> yencEncodeParts(QByteArrayView data, const YencFields &fields, qint64 partSize,
                                  Codec::NewlineType newline)
{
    YencFields file = fields;
    file.size = data.size();
    file.crc32 = crc32Update(0, data.data(), data.size());
    QList<QByteArray> posts;
    const int total = yencPartFields(file, partSize, 1).total;
    for (int part = 1; part <= total; ++part) {
        const YencFields partFields = yencPartFields(file, partSize, part);
        const qint64 begin = partFields.partBegin - 1;
        posts.append(yencEncode(data.sliced(begin, partFields.partEnd - begin), partFields, newline));
    }
    return posts;
}

} // namespace Tarsin
