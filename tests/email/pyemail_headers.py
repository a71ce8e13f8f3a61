"""Reads header blocks (separated by blank lines) with Python's email package
and prints, per header field in order, one JSON line: the block's number, the
field name, and either the mailboxes of an address header (display name and
address specification) or the text of an unstructured header.

Only the public API is used: email.message_from_bytes with
email.policy.default, the header objects' addresses, display_name and
addr_spec, and str() of a header. Bytes that Python cannot decode (kept as
surrogate escapes) are written as U+FFFD.

usage: python3 pyemail_headers.py FIXTURE
"""

import email
import email.headerregistry
import email.policy
import json
import sys


def shown(text):
    return text.encode('utf-8', 'surrogateescape').decode('utf-8', 'replace')


def main():
    with open(sys.argv[1], 'rb') as fixture:
        data = fixture.read().replace(b'\r\n', b'\n')
    blocks = [block for block in data.split(b'\n\n') if block.strip()]
    for number, block in enumerate(blocks):
        message = email.message_from_bytes(block + b'\n\n', policy=email.policy.default)
        for name, header in message.items():
            record = {'block': number, 'field': name}
            if isinstance(header, email.headerregistry.AddressHeader):
                record['mailboxes'] = [[shown(a.display_name), shown(a.addr_spec)]
                                       for a in header.addresses]
            elif isinstance(header, email.headerregistry.UnstructuredHeader):
                record['text'] = shown(str(header))
            else:
                continue
            print(json.dumps(record))


if __name__ == '__main__':
    main()
