/// \file
/// One-shot transfer encodings: base64, quoted-printable, uudecoding and
/// base45 decoding of whole buffers.
#ifndef TARSIN_TRANSFERENCODINGS_H
#define TARSIN_TRANSFERENCODINGS_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <memory>

namespace Tarsin {

class Codec;

// One-shot conversions through the registry's codecs. Each comes in two
// forms: one returns the result, the other replaces the contents of out.

/// Base64 (RFC 2045 section 6.8): LF-terminated lines of at most 76
/// characters and a final LF.
TARSIN_EXPORT QByteArray base64Encode(QByteArrayView in);
/// As base64Encode(in), into out. withCRLF has no effect: the lines always
/// end in LF.
TARSIN_EXPORT void base64Encode(QByteArrayView in, QByteArray &out, bool withCRLF);
/// Base64 decoding; characters outside the alphabet are skipped and the data
/// ends at the padding.
TARSIN_EXPORT QByteArray base64Decode(QByteArrayView in);
/// As base64Decode(in), into out.
TARSIN_EXPORT void base64Decode(QByteArrayView in, QByteArray &out);
/// Quoted-printable (RFC 2045 section 6.7); useCRLF selects CR LF line ends,
/// else LF.
TARSIN_EXPORT QByteArray quotedPrintableEncode(QByteArrayView in, bool useCRLF);
/// As quotedPrintableEncode(in, useCRLF), into out.
TARSIN_EXPORT void quotedPrintableEncode(QByteArrayView in, QByteArray &out, bool useCRLF);
/// Quoted-printable for binary data (RFC 2045 section 6.7, rule 4): as
/// quotedPrintableEncode(), but every CR and LF of the input is data and is
/// encoded, as "=0D" and "=0A", so the only line ends of the output are soft
/// line breaks (CR LF when useCRLF, else LF) and quotedPrintableDecode() gives
/// back every byte. quotedPrintableEncode() is for text, where LF and CR LF
/// end lines and come back as LF.
TARSIN_EXPORT QByteArray quotedPrintableEncodeBinary(QByteArrayView in, bool useCRLF);
/// As quotedPrintableEncodeBinary(in, useCRLF), into out.
TARSIN_EXPORT void quotedPrintableEncodeBinary(QByteArrayView in, QByteArray &out,
                                               bool useCRLF);
/// The codec of quotedPrintableEncodeBinary(), for streaming (ChunkEncoder,
/// Codec::makeEncoder()). Its name is "quoted-printable" and it decodes as
/// that codec does; the registry's "quoted-printable" stays the text form.
TARSIN_EXPORT const Codec *quotedPrintableBinaryCodec();
/// Quoted-printable decoding, tolerant of broken escapes, which are copied.
TARSIN_EXPORT QByteArray quotedPrintableDecode(QByteArrayView in);
/// As quotedPrintableDecode(in), into out.
TARSIN_EXPORT void quotedPrintableDecode(QByteArrayView in, QByteArray &out);
/// Uudecoding: everything up to and including the "begin" line is skipped,
/// and decoding stops at the "end" line.
TARSIN_EXPORT QByteArray uudecode(QByteArrayView in);
/// As uudecode(in), into out.
TARSIN_EXPORT void uudecode(QByteArrayView in, QByteArray &out);
/// Uuencoding (POSIX uuencode, the historical algorithm): the line "begin
/// MODE NAME" with the mode in octal (the permission bits, 0644 by default),
/// lines of 45 bytes whose characters use the grave accent for zero, a line
/// "`" and the line "end". CR, LF and NUL in the name are written as "_"; an
/// empty name as "-". uudecode() of the result gives data back.
TARSIN_EXPORT QByteArray uuencode(QByteArrayView data, QByteArrayView name = "-", int mode = 0644,
                                  Codec::NewlineType newline = Codec::NewlineLF);

class UUEncoderPrivate;

/// Streaming uuencoder writing one file as uuencode() does; the codec
/// "x-uuencode" makes these with mode 0644 and the name "-".
class TARSIN_EXPORT UUEncoder : public Encoder
{
public:
    /// An encoder for a file called name with the permission bits mode
    /// (written in octal), with line ends in the given convention.
    explicit UUEncoder(QByteArrayView name = "-", int mode = 0644,
                       Codec::NewlineType newline = Codec::NewlineLF);
    ~UUEncoder() override;

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    /// Upper bound on the bytes that encoding insize bytes as a file called
    /// name writes, begin and end lines included; saturating, 0 for a
    /// negative size.
    static qsizetype maxEncodedSizeFor(qsizetype insize, QByteArrayView name,
                                       Codec::NewlineType newline = Codec::NewlineLF);
    /// The "begin MODE NAME" line with its line end.
    static QByteArray beginLine(QByteArrayView name, int mode,
                                Codec::NewlineType newline = Codec::NewlineLF);

private:
    Q_DISABLE_COPY(UUEncoder)
    const std::unique_ptr<UUEncoderPrivate> d;
};


/// Base45 (RFC 9285). Never fails: an invalid character warns on "lumo.codecs"
/// and counts as 0; a single trailing character is ignored.
TARSIN_EXPORT QByteArray base45Decode(QByteArrayView in);

} // namespace Tarsin

#endif // TARSIN_TRANSFERENCODINGS_H
