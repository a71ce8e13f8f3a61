// The body of one leaf entity: transfer decoding through the codecs'
// streaming decoders, damage checks on the encoded bytes, and what the
// charset choice for text needs (UTF-8 validity, the fit of the declared
// charset, a sample for the detector). Not installed.
#ifndef TARSIN_MESSAGE_BODYREADER_P_H
#define TARSIN_MESSAGE_BODYREADER_P_H

#include <tarsin/chunkcodecs.h>
#include <tarsin/mimemessage.h>

#include <QtCore/QStringDecoder>

#include <memory>
#include <optional>

namespace Tarsin {

class BodyReader
{
public:
    explicit BodyReader(const MimePart &part);
    ~BodyReader();

    // Decodes the next raw bytes (at offset in the input) and returns the
    // decoded bytes ready, valid until the next call.
    QByteArrayView feed(QByteArrayView raw, qint64 offset);
    // Ends the body; returns the decoded bytes still pending.
    QByteArrayView finish();
    // Records on part what the body showed: its decoded size, the charset
    // of a text part and why, and the damage found.
    void conclude(MimePart &part);

private:
    void inspect(QByteArrayView decoded);
    void checkBase64(QByteArrayView raw, qint64 offset);
    void checkQuotedPrintable(QByteArrayView raw, qint64 offset);
    void checkUuencode(QByteArrayView raw);
    void checkUtf8(QByteArrayView decoded);

    MimePart::TransferEncoding m_encoding;
    std::unique_ptr<ChunkDecoder> m_decoder;
    QByteArray m_out;
    qint64 m_decodedSize = 0;

    // Damage seen, with the offset of the first of each kind (-1: none).
    qint64 m_badBase64 = -1;
    qint64 m_base64Count = 0;
    bool m_base64Padded = false;
    qint64 m_badQp = -1;
    int m_qpState = 0; // 0 plain, 1 after "=", 2 after "=" and a digit, 3 blanks after "="
    qint64 m_qpEscapeAt = 0;
    bool m_uuBegin = false;
    bool m_uuEnd = false;
    bool m_uuLineStart = true;
    QByteArray m_uuLine;

    // Text analysis of the decoded bytes.
    bool m_text = false;
    bool m_highBytes = false;
    bool m_utf8Valid = true;
    QByteArray m_utf8Tail;
    enum CharsetRule { NoCharset, AsciiRule, Utf8Rule, OtherRule, UnknownRule };
    CharsetRule m_rule = NoCharset;
    QByteArray m_declared;
    std::optional<QStringDecoder> m_fit;
    QByteArray m_sample; // the first bytes, for the detector
};

} // namespace Tarsin

#endif
