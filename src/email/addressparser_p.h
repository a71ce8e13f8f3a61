// The lexical address parser shared by splitAddress, extractEmailAddress,
// firstEmailAddress and the list normalisation, and the list splitter with
// the position where it stopped, for the list check.
#ifndef TARSIN_EMAIL_ADDRESSPARSER_P_H
#define TARSIN_EMAIL_ADDRESSPARSER_P_H

#include "email/mailboxscanner_p.h"

#include <tarsin/velemailaddress.h>

#include <QtCore/QStringView>

#include <functional>

namespace VelEmailAddress {

// Splits UTF-8 address bytes into display name, address specification and
// comment (see splitAddress). The scan ends at the first NUL byte.
//
// With stopAtComma the first mailbox is parsed and the rest is ignored: it
// ends at an unquoted top-level ',', at the ';' that ends a group, or where a
// second <address> follows a complete one without a comma (the mailbox then
// ends behind the first '>' and the comments right behind it). Without
// stopAtComma each of these gives StrayComma, unless the ';' ending a group
// is followed by white space alone. next, when given, receives the offset
// where the text after the mailbox starts (the size of address when nothing
// follows), so that a caller can read mailbox after mailbox.
//
// A group name ("Friends:" in "Friends: a@x.org;") is dropped, so that the
// parts are those of the group's first member. Angle brackets with nothing in
// them ("Mail Delivery System <>") give an empty address specification; only
// without angle brackets does a lone display name move to the address.
EmailParseResult parseAddressParts(QByteArrayView address, QByteArray &displayName,
                                   QByteArray &addrSpec, QByteArray &comment, bool stopAtComma,
                                   qsizetype *next = nullptr);

// Reads one entry of splitAddressList (UTF-8) mailbox after mailbox, so that
// two angle addresses without a comma between them give two mailboxes, and
// calls onMailbox(displayName, addrSpec, comment) with the parts of each one
// that parses. A mailbox that does not parse is left out.
template <typename OnMailbox>
void forEachMailbox(QByteArrayView entry, OnMailbox &&onMailbox)
{
    QByteArray displayName, addrSpec, comment;
    while (!entry.isEmpty()) {
        const MailboxScanner scanner(entry, true);
        if (scanner.parts(displayName, addrSpec, comment) == Valid)
            onMailbox(displayName, addrSpec, comment);
        entry = entry.sliced(scanner.next()); // next > 0: every round reads at least one byte
    }
}

// The same with the scan of each mailbox that parses: onScan(scanner), for
// those that write the mailbox back from its spans.
template <typename OnScan>
void forEachMailboxScan(QByteArrayView entry, OnScan &&onScan)
{
    QByteArray displayName, addrSpec, comment;
    while (!entry.isEmpty()) {
        const MailboxScanner scanner(entry, true);
        if (scanner.parts(displayName, addrSpec, comment) == Valid)
            onScan(scanner);
        entry = entry.sliced(scanner.next());
    }
}

// A display name (or group name) as written, quotes and quoted-pairs in
// place, as the text a reader shows before decoding encoded words: quotes
// and the backslashes of quoted-pairs removed (RFC 5322 section 3.2.4),
// white space outside quotes collapsed to one space and dropped at the ends.
QByteArray phraseText(QByteArrayView written);

// An address specification (trimmed) as parseAddressHeader() shows it: the
// white space around its '.' and '@' dropped, the domain in Unicode.
QString readableAddress(QByteArrayView addrSpec);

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
// the scan). A group calls groupStart(name) before its members, with the
// trimmed text before its ':', and groupEnd() behind them, at its ';' or at
// the end of the text.
SplitRest forEachListEntry(QStringView text, const std::function<bool(QStringView)> &entry,
                           const std::function<void(QStringView)> &groupStart = {},
                           const std::function<void()> &groupEnd = {});

} // namespace VelEmailAddress

#endif
