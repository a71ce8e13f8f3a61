"""Reads an mbox with Python's mailbox and email packages and prints one JSON
line per message with the fields of the index: messageId, inReplyTo,
references, date (ISO 8601) and dateRaw, the address fields (display name
and address specification of each mailbox), subject and the parts in the
order of Message.walk() with their type, declared charset, transfer
encoding, decoded size, disposition and file name; for text parts also the
number of decoded lines that begin ">From " (Python keeps the mbox quoting).

Only the public API is used: mailbox.mbox, email.message_from_bytes with
email.policy.default, the header objects (addresses, datetime) and the
Message methods walk, get_content_type, get_content_charset,
get_content_disposition, get_filename and get_payload(decode=True).
Bytes that Python cannot decode (kept as surrogate escapes) are written as
U+FFFD.

usage: python3 pymailbox_index.py MBOX
"""

import email
import email.policy
import json
import mailbox
import re
import sys


def shown(text):
    if text is None:
        return None
    return str(text).encode('utf-8', 'surrogateescape').decode('utf-8', 'replace')


def ids(value):
    if value is None:
        return []
    return re.findall(r'<\s*([^<>]*?)\s*>', str(value))


def mailboxes(message, name):
    out = []
    for header in message.get_all(name) or []:
        for address in header.addresses:
            out.append({'name': shown(address.display_name), 'address': shown(address.addr_spec)})
    return out


def main():
    archive = mailbox.mbox(sys.argv[1], create=False)
    for key in archive.keys():
        message = email.message_from_bytes(archive.get_bytes(key), policy=email.policy.default)
        date = message['Date']
        when = None
        if date is not None:
            try:
                when = date.datetime.isoformat() if date.datetime else None
            except (AttributeError, ValueError):
                when = None
        message_ids = ids(message['Message-ID'])
        record = {
            'messageId': message_ids[0] if message_ids else None,
            'inReplyTo': ids(message['In-Reply-To']),
            'references': ids(message['References']),
            'date': when,
            'dateRaw': shown(date) if date is not None and when is None else None,
            'subject': shown(message['Subject']) if message['Subject'] is not None else None,
            'parts': [],
        }
        for name, field in (('from', 'From'), ('sender', 'Sender'), ('replyTo', 'Reply-To'),
                            ('to', 'To'), ('cc', 'Cc'), ('bcc', 'Bcc')):
            record[name] = mailboxes(message, field)
        for part in message.walk():
            payload = None if part.is_multipart() else part.get_payload(decode=True)
            cte = part.get('Content-Transfer-Encoding')
            quoted = 0
            if payload is not None and part.get_content_maintype() == 'text':
                quoted = sum(1 for line in payload.split(b'\n') if line.startswith(b'>From '))
            record['parts'].append({
                'type': part.get_content_type(),
                'declaredCharset': part.get_param('charset'),
                'transferEncoding': str(cte).strip().lower() if cte is not None else None,
                'size': len(payload) if isinstance(payload, bytes) else 0,
                'disposition': part.get_content_disposition(),
                'fileName': shown(part.get_filename()),
                'quotedFromLines': quoted,
            })
        print(json.dumps(record))


if __name__ == '__main__':
    main()
