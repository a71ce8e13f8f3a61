// The upper-case hex digits that hex escapes are written with: "=XX" in
// quoted-printable (RFC 2045 section 6.7) and the RFC 2047 "Q" encoding,
// "%XX" in RFC 2231 parameter values. Not installed.
#ifndef TARSIN_COMMON_HEXDIGITS_P_H
#define TARSIN_COMMON_HEXDIGITS_P_H

namespace Tarsin {

// hexDigits[v] is the digit for v in 0 to 15.
inline constexpr char hexDigits[] = "0123456789ABCDEF";

} // namespace Tarsin

#endif
