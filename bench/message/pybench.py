# Times Python's email package (policy.default) on the messages named on the
# command line: parse, walk, and decode every part (get_content() for text,
# get_payload(decode=True) for the rest), as often as fits in about half a
# second per message. Prints "NAME SECONDS_PER_PARSE" per message.
import email
import sys
import time
from email import policy


def parse_and_decode(data):
    message = email.message_from_bytes(data, policy=policy.default)
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_maintype() == "text":
            try:
                part.get_content()
            except LookupError:
                part.get_payload(decode=True)
        else:
            part.get_payload(decode=True)


for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    runs = 0
    start = time.perf_counter()
    while True:
        parse_and_decode(data)
        runs += 1
        elapsed = time.perf_counter() - start
        if elapsed > 0.5 and runs >= 2:
            break
    print(path.rsplit("/", 1)[-1], elapsed / runs)
