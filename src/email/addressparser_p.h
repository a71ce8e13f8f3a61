// The lexical address parser shared by splitAddress, extractEmailAddress,
// firstEmailAddress and the list normalisation, and the list splitter with
// the position where it stopped, for the list check.
#ifndef TARSIN_EMAIL_ADDRESSPARSER_P_H
#define TARSIN_EMAIL_ADDRESSPARSER_P_H

#include <tarsin/velemailaddress.h>

#include <QtCore/QStringView>

#include <functional>

namespace VelEmailAddress {

// Splits UTF-8 address bytes into display name, address specification and
// comment (see splitAddress). With stopAtComma an unquoted top-level ','
// ends the address and the rest is ignored; without it the ',' gives
// StrayComma. The scan ends at the first NUL byte.
EmailParseResult parseAddressParts(QByteArrayView address, QByteArray &displayName,
                                   QByteArray &addrSpec, QByteArray &comment, bool stopAtComma);

// What splitAddressList left out at the end of a list.
struct SplitRest {
    enum Reason {
        None,          // the whole text was accounted for
        ClosingParen,  // an unmatched ')' stopped the scan
        InQuote,       // the text ended inside a quoted string
        InComment,     // the text ended inside a comment
    };
    Reason reason = None;
    qsizetype start = 0; // where the dropped text starts (the entry start)
};

// Calls entry() with each entry of the list, in order and trimmed, as
// splitAddressList lists them, without building the list: a long list costs
// no memory beyond the entry at hand. entry() returns false to stop the scan.
// Returns what the splitter dropped at the end (nothing when entry() stopped
// the scan).
SplitRest forEachListEntry(QStringView text, const std::function<bool(QStringView)> &entry);

} // namespace VelEmailAddress

#endif
