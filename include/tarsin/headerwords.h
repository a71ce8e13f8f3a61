/// \file
/// RFC 2047 encoded words in header values: decoding, unfolding, and the
/// encoders for unstructured and address header values.
#ifndef TARSIN_HEADERWORDS_H
#define TARSIN_HEADERWORDS_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace Tarsin {

/// How an encoded word picks the charset that converts its bytes.
enum CharsetOption {
    WordCharsetFirst = 0,   ///< the word's own charset when Qt knows it, else the default
    DefaultCharsetOnly = 1, ///< always the default charset
};

/// Decodes the RFC 2047 encoded words in a header value (UTF-8 bytes) to text.
/// Failed words are copied unchanged. If usedCharset is not null it is cleared
/// and receives the charset the words used ("UTF-8" when they differ); with
/// the defaults, decodeRFC2047String(bytes) decodes with UTF-8 as the default
/// charset and discards the used charset.
TARSIN_EXPORT QString decodeRFC2047String(QByteArrayView src, QByteArray *usedCharset = nullptr,
                                          const QByteArray &defaultCharset = QByteArrayLiteral("UTF-8"),
                                          CharsetOption option = WordCharsetFirst);
/// Convenience form: default charset UTF-8, the used charset discarded.
TARSIN_EXPORT QString decodeRFC2047String(QStringView src);

/// Reads header bytes that may hold raw 8-bit text outside RFC 2047 encoded
/// words: UTF-8 as RFC 6532 allows, or a legacy charset from an old mailer.
/// Returns the bytes with that text converted to UTF-8 and the encoded words
/// kept byte for byte, ready for the byte form of decodeRFC2047String().
/// ASCII and valid UTF-8 are kept as they are. Other text is read in the
/// first charset of charsets that Qt knows and that converts it without
/// error (the first one Qt knows when none does); when charsets is empty,
/// the encoding detector decides over that text, and windows-1252 is taken
/// when its answer does not convert it. If usedCharset is not null it
/// receives the charset the text outside the words was read in: empty when
/// it is ASCII, "UTF-8", or the fallback's name as given or detected.
TARSIN_EXPORT QByteArray decodeRawHeaderBytes(QByteArrayView bytes,
                                              const QByteArrayList &charsets = {},
                                              QByteArray *usedCharset = nullptr);

/// Unfolds a header value that was folded over several lines (RFC 5322
/// section 2.2.3): every line break (CR LF or a lone LF) that is followed by
/// a space or tab is removed; the space or tab stays. Other line breaks stay
/// as they are. The result is never longer than value.
TARSIN_EXPORT QByteArray unfoldHeaderValue(QByteArrayView value);
/// The same on text.
TARSIN_EXPORT QString unfoldHeaderValue(QStringView value);

/// The name that an encoded word (or a MIME charset parameter) should carry
/// for the charset called name: its preferred MIME name in the IANA charset
/// registry ("ISO-8859-1" for "latin1", "windows-1252" for "cp1252",
/// "Shift_JIS" for "sjis") when name is one of the registry's aliases or a
/// common spelling of one, compared without regard to letter case, "-" and
/// "_"; any other name unchanged. Returns an empty array when name is empty
/// or is no MIME charset name: RFC 2978 section 2.3 allows letters, digits
/// and "!#$%&'+-^_`{}~" only, so "cp 1252" (a blank) gives an empty array.
/// Whether a converter exists for the charset is not checked.
TARSIN_EXPORT QByteArray preferredMimeCharsetName(QByteArrayView name);

/// Encodes header text, wrapping the stretch that holds non-ASCII characters
/// into one RFC 2047 encoded word in charset (or UTF-8 when the charset cannot
/// represent the text). Never fails.
TARSIN_EXPORT QByteArray encodeRFC2047String(QStringView src, const QByteArray &charset);

/// Encodes a whole unstructured header value (Subject, Comments, ...) for
/// the header headerName as RFC 2047 sections 2 and 5 ask: only the words
/// that need it (non-ASCII, control characters, "=?") become encoded words,
/// neighbouring ones joined with the blanks between them; each encoded word
/// is at most 75 characters, holds whole characters only and is "B" or "Q",
/// whichever is shorter. Lines are folded with a line end and a blank so
/// that none is longer than 78 characters, headerName and ": " counted on
/// the first; a word too long for a line gets a longer one. Plain ASCII text
/// is only folded. The result is the value without the name, ASCII, with no
/// final line end. The text is encoded in charset, or in UTF-8 when Qt does
/// not know charset or it cannot represent the text. Decoding the result
/// with decodeRFC2047String() after unfolding (removing each line end) gives
/// text back.
TARSIN_EXPORT QByteArray encodeRFC2047Header(QStringView text, QByteArrayView headerName = {},
                                             const QByteArray &charset = QByteArrayLiteral("UTF-8"),
                                             Codec::NewlineType newline = Codec::NewlineLF);
/// As encodeRFC2047Header() for an address list (From, To, Cc, Reply-To,
/// ...), read as VelEmailAddress::parseAddressHeader() reads it, so that
/// reading the result back gives the same mailboxes. Only display names,
/// group names and the words of comments are encoded (RFC 2047 section 5),
/// never an address. A name that needs no encoding but holds one of RFC
/// 5322's specials is quoted; one that needs encoding and holds a special is
/// encoded whole. Mailboxes are written as "name <address>" joined with ", "
/// (also where the text had ";" or no comma between two of them), groups as
/// "name: members;". Comments keep their text as written, with their
/// non-ASCII words as encoded words; a comment inside a display name or an
/// address is written behind it. Entries that do not parse are left out.
/// The text is unfolded first, as Tarsin::unfoldHeaderValue() unfolds it.
/// No line break is written but those of folding: a CR or LF in a comment,
/// escaped or not, goes into an encoded word; one in an address is written
/// as a space where it is white space that the reader drops (around a "."
/// or "@"), and a mailbox whose address as
/// VelEmailAddress::parseAddressHeader() reads it holds one is left out, as
/// no header field can carry it.
/// A domain outside ASCII is written in its ACE form (as
/// VelEmailAddress::toIdn() writes it). The result is ASCII except for a
/// local part outside ASCII, which has no ASCII form: it is written as
/// UTF-8, which only mail sent with SMTPUTF8 (RFC 6531, 6532) may carry; so
/// is a domain that is no valid IDN and has no ACE form.
TARSIN_EXPORT QByteArray encodeRFC2047AddressHeader(QStringView addresses,
                                                    QByteArrayView headerName = {},
                                                    const QByteArray &charset = QByteArrayLiteral("UTF-8"),
                                                    Codec::NewlineType newline = Codec::NewlineLF);


} // namespace Tarsin

#endif // TARSIN_HEADERWORDS_H
