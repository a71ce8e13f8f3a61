// Leaf bodies. Transfer decoding is done by the codecs' streaming decoders
// (RFC 2045 sections 6.7 and 6.8, uuencode); they are tolerant, so damage is
// looked for beside them on the encoded bytes: base64 characters outside
// the alphabet (RFC 2045 section 6.8 says to ignore them, and a reader
// should warn) or a count of characters that leaves a lone one, a "=" of
// quoted-printable that is neither an escape nor a soft line break, and
// uuencode without its "begin" or "end" line.
//
// For text parts the charset is chosen at the end of the body: the declared
// one when Qt knows it and the bytes fit it (US-ASCII fits only 7-bit
// bytes, UTF-8 only well-formed UTF-8, others convert without error);
// otherwise the encoding detector decides on the first 64 KiB, with
// windows-1252 where its answer is not usable.
#include "message/bodyreader_p.h"
#include "message/headerblock_p.h"

#include "codecs/base64kernels_p.h"
#include "common/ascii_p.h"
#include "common/headerchars_p.h"
#include "common/utf8_p.h"

#include <tarsin/velencodingprober.h>

#include <cstring>

namespace Tarsin {

namespace {

constexpr qsizetype detectorSample = 64 * 1024;

const Codec *codecFor(MimePart::TransferEncoding encoding)
{
    switch (encoding) {
    case MimePart::Base64:
        return Codec::codecForName("base64");
    case MimePart::QuotedPrintable:
        return Codec::codecForName("quoted-printable");
    case MimePart::Uuencode:
        return Codec::codecForName("x-uuencode");
    default:
        return nullptr;
    }
}

// A byte of the base64 alphabet (RFC 4648 table 1).
bool isBase64Char(uchar c)
{
    return c < 0x80 && Base64Tables::decodeMap.value[c] != Base64Tables::noValue;
}

// The line-end and blank bytes that RFC 2045 base64 lines may carry.
bool isBase64Space(uchar c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

bool isAsciiName(const QByteArray &name)
{
    return name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968" || name == "us"
        || name == "iso646-us";
}

bool fits(const QByteArray &charset)
{
    return QStringDecoder(charset.constData()).isValid();
}

} // namespace

BodyReader::BodyReader(const MimePart &part)
    : m_encoding(part.transferEncoding)
{
    if (const Codec *codec = codecFor(m_encoding))
        m_decoder = std::make_unique<ChunkDecoder>(codec, Codec::NewlineLF);
    m_text = part.isText();
    if (!m_text)
        return;
    m_declared = part.declaredCharset.toLower();
    if (m_declared.isEmpty())
        m_rule = NoCharset;
    else if (isAsciiName(m_declared))
        m_rule = AsciiRule;
    else if (m_declared == "utf-8" || m_declared == "utf8")
        m_rule = Utf8Rule;
    else {
        m_fit.emplace(m_declared.constData());
        m_rule = m_fit->isValid() ? OtherRule : UnknownRule;
        if (m_rule == UnknownRule)
            m_fit.reset();
    }
}

BodyReader::~BodyReader() = default;

QByteArrayView BodyReader::feed(QByteArrayView raw, qint64 offset)
{
    switch (m_encoding) {
    case MimePart::Base64:
        checkBase64(raw, offset);
        break;
    case MimePart::QuotedPrintable:
        checkQuotedPrintable(raw, offset);
        break;
    case MimePart::Uuencode:
        checkUuencode(raw);
        break;
    default:
        break;
    }
    if (!m_decoder) {
        inspect(raw);
        return raw;
    }
    m_out = m_decoder->feed(raw);
    inspect(m_out);
    return m_out;
}

QByteArrayView BodyReader::finish()
{
    if (!m_decoder)
        return {};
    m_out = m_decoder->finish();
    inspect(m_out);
    return m_out;
}

void BodyReader::inspect(QByteArrayView decoded)
{
    m_decodedSize += decoded.size();
    if (!m_text || decoded.isEmpty())
        return;
    if (m_sample.size() < detectorSample)
        m_sample.append(decoded.first(qMin(decoded.size(), detectorSample - m_sample.size())));
    if (!m_highBytes)
        m_highBytes = containsHighByte(decoded);
    if (m_highBytes && m_utf8Valid)
        checkUtf8(decoded);
    if (m_fit) {
        const QString converted = m_fit->decode(decoded); // only its errors count
        Q_UNUSED(converted);
    }
}

// Validates UTF-8 across pieces: a character cut at the end of one piece
// is kept in m_utf8Tail and completed from the next.
void BodyReader::checkUtf8(QByteArrayView decoded)
{
    auto sequenceLength = [](uchar lead) {
        return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    };
    if (!m_utf8Tail.isEmpty()) {
        const qsizetype need = sequenceLength(uchar(m_utf8Tail[0])) - m_utf8Tail.size();
        const qsizetype take = qMin(need, decoded.size());
        m_utf8Tail.append(decoded.first(take));
        decoded = decoded.sliced(take);
        if (take < need)
            return;
        const auto *t = reinterpret_cast<const uchar *>(m_utf8Tail.constData());
        if (!isWellFormedUtf8(t, t + m_utf8Tail.size())) {
            m_utf8Valid = false;
            return;
        }
        m_utf8Tail.clear();
    }
    qsizetype cut = decoded.size();
    for (qsizetype back = 1; back <= 3 && back <= decoded.size(); ++back) {
        const uchar c = uchar(decoded[decoded.size() - back]);
        if (c >= 0xC0) {
            if (sequenceLength(c) > back)
                cut = decoded.size() - back;
            break;
        }
        if (c < 0x80)
            break;
    }
    const auto *p = reinterpret_cast<const uchar *>(decoded.data());
    if (!isWellFormedUtf8(p, p + cut)) {
        m_utf8Valid = false;
        return;
    }
    m_utf8Tail = decoded.sliced(cut).toByteArray();
}

void BodyReader::checkBase64(QByteArrayView raw, qint64 offset)
{
    const auto *p = reinterpret_cast<const uchar *>(raw.data());
    const qsizetype n = raw.size();
    qint64 count = 0;
    qsizetype i = 0;
    // Blocks of 64 bytes classified without branches (the compiler turns the
    // inner loop into vector code); a block with padding or with a byte
    // outside the alphabet and the line ends goes to the byte loop below.
    constexpr qsizetype block = 64;
    while (i < n) {
        while (!m_base64Padded && i + block <= n) {
            uint alphabet = 0;
            uint other = 0;
            for (qsizetype k = 0; k < block; ++k) {
                const uchar c = p[i + k];
                const uint a = (uchar(c - 'A') < 26) | (uchar(c - 'a') < 26)
                    | (uchar(c - '0') < 10) | (c == '+') | (c == '/');
                alphabet += a;
                other |= !(a | (c == '\n') | (c == '\r'));
            }
            if (other)
                break;
            count += alphabet;
            i += block;
        }
        // The byte loop: one block, or all the rest once padding was seen.
        const qsizetype stop = m_base64Padded ? n : qMin(n, i + block);
        for (; i < stop; ++i) {
            const uchar c = p[i];
            if (isBase64Char(c)) {
                ++count;
                if (m_base64Padded && m_badBase64 < 0)
                    m_badBase64 = offset + i; // data behind the padding
            } else if (c == '=') {
                m_base64Padded = true;
            } else if (!isBase64Space(c) && m_badBase64 < 0) {
                m_badBase64 = offset + i;
            }
        }
    }
    m_base64Count += count;
}

void BodyReader::checkQuotedPrintable(QByteArrayView raw, qint64 offset)
{
    const char *p = raw.data();
    const char *end = p + raw.size();
    while (p < end) {
        if (m_qpState == 0) {
            const void *eq = std::memchr(p, '=', size_t(end - p));
            if (!eq)
                return;
            p = static_cast<const char *>(eq);
            m_qpEscapeAt = offset + (p - raw.data());
            m_qpState = 1;
            ++p;
            continue;
        }
        const char c = *p;
        if (m_qpState == 1) {
            if (isHexDigit(c))
                m_qpState = 2;
            else if (c == '\r' || c == '\n')
                m_qpState = 0; // soft line break
            else if (c == ' ' || c == '\t')
                m_qpState = 3; // blanks before a soft line break
            else {
                if (m_badQp < 0)
                    m_badQp = m_qpEscapeAt;
                m_qpState = 0;
                continue; // the byte may be the next "="
            }
        } else if (m_qpState == 2) {
            if (!isHexDigit(c) && m_badQp < 0)
                m_badQp = m_qpEscapeAt;
            m_qpState = 0;
            if (!isHexDigit(c))
                continue;
        } else if (m_qpState == 3) {
            if (c == '\r' || c == '\n')
                m_qpState = 0;
            else if (c != ' ' && c != '\t') {
                if (m_badQp < 0)
                    m_badQp = m_qpEscapeAt;
                m_qpState = 0;
                continue;
            }
        }
        ++p;
    }
}

void BodyReader::checkUuencode(QByteArrayView raw)
{
    for (char c : raw) {
        if (c == '\n') {
            const QByteArrayView line = QByteArrayView(m_uuLine).trimmed();
            if (line.startsWith("begin ") || line == "begin")
                m_uuBegin = true;
            else if (line == "end")
                m_uuEnd = true;
            m_uuLine.resize(0); // keeps the capacity
            m_uuLineStart = true;
            continue;
        }
        if (m_uuLine.size() < 8)
            m_uuLine.append(c);
    }
}

void BodyReader::conclude(MimePart &part)
{
    part.decodedSize = m_decodedSize;
    if (m_encoding == MimePart::Uuencode)
        checkUuencode("\n"); // a last line without a line end
    if (m_badBase64 >= 0 || (m_encoding == MimePart::Base64 && m_base64Count % 4 == 1))
        addProblem(part, MimeProblem::BadBase64, m_badBase64 >= 0 ? m_badBase64 : part.bodyOffset);
    if (m_badQp >= 0 || m_qpState == 1 || m_qpState == 2)
        addProblem(part, MimeProblem::BadQuotedPrintable, m_badQp >= 0 ? m_badQp : m_qpEscapeAt);
    if (m_encoding == MimePart::Uuencode && (!m_uuBegin || !m_uuEnd))
        addProblem(part, MimeProblem::BadUuencode, part.bodyOffset,
                   m_uuBegin ? QStringLiteral("no end line") : QStringLiteral("no begin line"));
    if (!m_text) {
        part.charsetReason = MimePart::NotText;
        return;
    }
    if (!m_utf8Tail.isEmpty())
        m_utf8Valid = false; // a character cut off at the end

    bool declaredFits = false;
    switch (m_rule) {
    case NoCharset:
        if (!m_highBytes) {
            part.charsetUsed = QByteArrayLiteral("us-ascii");
            part.charsetReason = MimePart::DefaultCharset;
            return;
        }
        break;
    case AsciiRule:
        declaredFits = !m_highBytes;
        break;
    case Utf8Rule:
        declaredFits = !m_highBytes || m_utf8Valid;
        break;
    case OtherRule:
        declaredFits = !m_fit->hasError();
        break;
    case UnknownRule:
        break;
    }
    if (declaredFits) {
        part.charsetUsed = part.declaredCharset;
        part.charsetReason = MimePart::DeclaredCharset;
        return;
    }

    QByteArray guess;
    if (!m_highBytes) {
        guess = QByteArrayLiteral("us-ascii");
    } else if (m_utf8Valid) {
        guess = QByteArrayLiteral("UTF-8");
    } else {
        VelEncodingProber prober(VelEncodingProber::Universal);
        prober.feed(m_sample);
        guess = prober.encoding();
        if (guess == "UTF-8" || !fits(guess))
            guess = QByteArrayLiteral("windows-1252");
    }
    part.charsetUsed = guess;
    switch (m_rule) {
    case NoCharset:
        part.charsetReason = MimePart::DetectedMissing;
        addProblem(part, MimeProblem::CharsetMismatch, part.bodyOffset,
                   QStringLiteral("no charset declared; read as ") + QString::fromLatin1(guess));
        break;
    case UnknownRule:
        part.charsetReason = MimePart::DetectedUnknown;
        addProblem(part, MimeProblem::UnknownCharset, part.headerOffset,
                   QString::fromLatin1(part.declaredCharset) + QStringLiteral("; read as ")
                       + QString::fromLatin1(guess));
        break;
    default:
        part.charsetReason = MimePart::DetectedMismatch;
        addProblem(part, MimeProblem::CharsetMismatch, part.bodyOffset,
                   QString::fromLatin1(part.declaredCharset) + QStringLiteral("; read as ")
                       + QString::fromLatin1(guess));
        break;
    }
}

} // namespace Tarsin
