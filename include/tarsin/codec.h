/// \file
/// The Tarsin codec framework: Codec, Encoder and Decoder.
///
/// A Codec is an immutable, process-wide object found by name with
/// Codec::codecForName(). It gives upper bounds for its output and makes
/// streaming Encoder and Decoder objects that work through a pair of cursors on
/// buffers the caller supplies.
#ifndef TARSIN_CODEC_H
#define TARSIN_CODEC_H

#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <memory>

/// Transfer encodings (base64, quoted-printable, the RFC 2047 "B" and "Q"
/// encodings, RFC 2231, uuencode, yEnc and base45 decoding) and RFC 2047
/// encoded words in header values.
namespace Tarsin {

class Encoder;
class Decoder;

/// A transfer encoding: stateless, immutable, safe to share between threads.
/// The library's codecs belong to the registry and live until the process exits.
class TARSIN_EXPORT Codec
{
public:
    /// Line-end convention of encoders and decoders. The values are part of
    /// the interface: false/true may be passed as NewlineLF/NewlineCRLF.
    enum NewlineType {
        NewlineLF = 0,   ///< a line end is one LF byte
        NewlineCRLF = 1, ///< a line end is CR followed by LF
    };

    /// Upper bound on the bytes that encoding insize input bytes produces,
    /// final line end and padding included. A bound too large for qsizetype
    /// is the largest qsizetype; a negative insize has the bound 0.
    virtual qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const = 0;
    /// Upper bound on the bytes that decoding insize input bytes produces;
    /// saturating like maxEncodedSizeFor().
    virtual qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const = 0;

    /// Returns a new encoder that the caller owns, or null when this codec
    /// cannot encode (none of the library's). Feed it with encode(), then
    /// call finish() until it returns true.
    [[nodiscard]] virtual Encoder *makeEncoder(NewlineType newline = NewlineLF) const = 0;
    /// Returns a new decoder that the caller owns; never null for the
    /// library's codecs.
    [[nodiscard]] virtual Decoder *makeDecoder(NewlineType newline = NewlineLF) const = 0;

    /// Whole-buffer conversion with a temporary streaming object. Returns false
    /// when the destination was too small (or the codec cannot encode); the
    /// cursors then show how far it got and pending output is lost.
    [[nodiscard]] virtual bool encode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend, NewlineType newline = NewlineLF) const;
    /// Whole-buffer decoding, as encode() above.
    [[nodiscard]] virtual bool decode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend, NewlineType newline = NewlineLF) const;

    /// One-shot conversion: the result is allocated once at the size bound and
    /// truncated to the bytes written.
    QByteArray encode(QByteArrayView src, NewlineType newline = NewlineLF) const;
    /// One-shot decoding, as encode() above.
    QByteArray decode(QByteArrayView src, NewlineType newline = NewlineLF) const;

    /// The registry name: "base64", "b", "q", "quoted-printable",
    /// "x-mesk-rfc2231", "x-uuencode" or "x-yencode". A static string.
    virtual const char *name() const = 0;

    virtual ~Codec();

    /// The registry's codec for name, matched without regard to case; null
    /// (after a warning) when the name is unknown. The caller must not delete it.
    [[nodiscard]] static Codec *codecForName(QByteArrayView name);

protected:
    Codec() = default;
};

class EncoderPrivate;

/// Streaming encoder. Cursor contract: a call reads from scursor up to send and
/// writes from dcursor up to dend, advancing both past what it consumed and
/// wrote, and never touches a byte at or beyond either end.
class TARSIN_EXPORT Encoder
{
public:
    virtual ~Encoder();

    /// Consumes input until it is used up (returns true) or the destination is
    /// full (returns false). Output of consumed input may still be pending.
    /// After finish() it consumes nothing and returns true.
    [[nodiscard]] virtual bool encode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend) = 0;
    /// Writes everything still pending. Returns false when the destination
    /// filled first; call again with more room.
    [[nodiscard]] virtual bool finish(char *&dcursor, const char *const dend) = 0;

    /// Helpers for concrete encoders. write() stores c at dcursor if there is
    /// room (true) or else in an 8-byte overflow buffer (false); a ninth byte is
    /// dropped with a critical message.
    bool write(char c, char *&dcursor, const char *const dend);
    /// Moves buffered bytes to the destination; true when none is left.
    bool flushOutputBuffer(char *&dcursor, const char *const dend);
    /// Writes a line end in the encoder's convention through write().
    bool writeCRLF(char *&dcursor, const char *const dend);

protected:
    /// For concrete encoders: line ends will be written in this convention.
    explicit Encoder(Codec::NewlineType newline = Codec::NewlineLF);
    /// The convention the encoder was made with.
    Codec::NewlineType newline() const;

private:
    Q_DISABLE_COPY(Encoder)
    const std::unique_ptr<EncoderPrivate> d;
};

class DecoderPrivate;

/// Streaming decoder, same cursor contract as Encoder. A decoder never writes
/// when its destination cursor is at the destination end, and never fails:
/// malformed input is passed through as each codec describes.
class TARSIN_EXPORT Decoder
{
public:
    virtual ~Decoder();

    /// Returns true when the input is used up (or the decoder has recognised
    /// the end of its data), false when it stopped early.
    [[nodiscard]] virtual bool decode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend) = 0;
    /// Writes what is still pending; false when the destination filled first.
    [[nodiscard]] virtual bool finish(char *&dcursor, const char *const dend) = 0;

protected:
    /// For concrete decoders. Decoders never write CR LF on their own; only
    /// the quoted-printable family looks at the convention, to warn.
    explicit Decoder(Codec::NewlineType newline = Codec::NewlineLF);
    /// The convention the decoder was made with.
    Codec::NewlineType newline() const;

private:
    Q_DISABLE_COPY(Decoder)
    const std::unique_ptr<DecoderPrivate> d;
};

} // namespace Tarsin

#endif // TARSIN_CODEC_H
