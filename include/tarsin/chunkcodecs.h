/// \file
/// ChunkEncoder and ChunkDecoder: a codec's streaming objects behind calls
/// that take and give byte arrays, for input that arrives piece by piece.
#ifndef TARSIN_CHUNKCODECS_H
#define TARSIN_CHUNKCODECS_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>
#include <tarsin/yenc.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <memory>
#include <optional>

namespace Tarsin {

class ChunkEncoderPrivate;

/// Chunk in, bytes out: an Encoder behind a pair of calls that take and give
/// byte arrays, for input that arrives piece by piece (a file read in blocks,
/// a network reply). The result of all feed() calls followed by finish() is
/// byte for byte what Codec::encode() gives for the whole input at once.
///
/// \code
/// Tarsin::ChunkEncoder encoder(Tarsin::Codec::codecForName("base64"));
/// while (!file.atEnd())
///     out.write(encoder.feed(file.read(65536)));
/// out.write(encoder.finish());
/// \endcode
///
/// Each call sizes its result once from the codec's bound and writes into it
/// directly, so large chunks cost what the Encoder itself costs. Not
/// copyable; used by one thread at a time.
class TARSIN_EXPORT ChunkEncoder
{
public:
    /// An encoder for codec with line ends in the given convention. Invalid
    /// (see isValid()) when codec is null or cannot encode.
    explicit ChunkEncoder(const Codec *codec, Codec::NewlineType newline = Codec::NewlineLF);
    /// A yEnc encoder ("x-yencode") that writes one post with these fields:
    /// a caller that knows the size of its input ahead sets fields.size, so
    /// that "=ybegin" carries size= as strict readers want, and the name.
    /// The output is byte for byte what yencEncode() gives.
    explicit ChunkEncoder(const YencFields &fields, Codec::NewlineType newline = Codec::NewlineLF);
    ~ChunkEncoder();

    /// False when there is no encoder: every call then returns an empty array.
    bool isValid() const;
    /// Encodes the next chunk and returns the output that is ready; some of
    /// it may wait for the next chunk or finish(). After finish() the chunk is
    /// ignored and the result is empty.
    QByteArray feed(QByteArrayView chunk);
    /// Ends the input and returns the output still pending (padding, a final
    /// line end). Later calls return an empty array.
    QByteArray finish();

private:
    Q_DISABLE_COPY(ChunkEncoder)
    const std::unique_ptr<ChunkEncoderPrivate> d;
};

class ChunkDecoderPrivate;

/// Chunk in, bytes out for decoding: a Decoder behind feed() and finish(), as
/// ChunkEncoder is for encoding. The result of all calls is byte for byte what
/// Codec::decode() gives for the whole input. When the decoder recognises the
/// end of its data (base64 padding, the "end" line of uuencode, the "=yend"
/// line of yEnc), the rest of that chunk and all later chunks are ignored, as
/// the one-shot decoding ignores what follows the end (see atEnd()).
///
/// \code
/// Tarsin::ChunkDecoder decoder(Tarsin::Codec::codecForName("quoted-printable"));
/// for (const QByteArray &piece : pieces)
///     text += decoder.feed(piece);
/// text += decoder.finish();
/// \endcode
class TARSIN_EXPORT ChunkDecoder
{
public:
    /// A decoder for codec; invalid (see isValid()) when codec is null.
    explicit ChunkDecoder(const Codec *codec, Codec::NewlineType newline = Codec::NewlineLF);
    ~ChunkDecoder();

    /// False when there is no decoder: every call then returns an empty array.
    bool isValid() const;
    /// Decodes the next chunk and returns the output that is ready. After the
    /// end of the data or finish() the chunk is ignored and the result is empty.
    QByteArray feed(QByteArrayView chunk);
    /// True once the decoder has recognised the end of its data: base64
    /// padding with input after it, the "end" line of uuencode, the "=yend"
    /// line of yEnc (or a further "=ybegin"). Input after the end, in that
    /// chunk and later ones, is ignored.
    bool atEnd() const;
    /// For the codec "x-yencode": what the post's keyword lines gave and the
    /// size and CRC-32 of the data decoded so far (final after finish()), so
    /// that the caller can check YencInfo::sizeMatches() and crcMatches().
    /// Empty for every other codec.
    std::optional<YencInfo> yencInfo() const;
    /// Ends the input and returns the output still pending. Later calls
    /// return an empty array.
    QByteArray finish();

private:
    Q_DISABLE_COPY(ChunkDecoder)
    const std::unique_ptr<ChunkDecoderPrivate> d;
};

} // namespace Tarsin

#endif // TARSIN_CHUNKCODECS_H
